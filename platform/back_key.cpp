/*
 * Answers a back request by gathering the active keys under every canvas in draw order, choosing
 * one, acting on it and emitting the outcome as an event. Only the chosen key is tried: if it
 * turns out covered or holding, no other key gets a turn.
 */
#include "platform/back_key.h"

#include <vector>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/ui.h"

namespace sg {
namespace {

// Parents are added before their children and siblings in order, so later entries lie further on
// top. An inactive object hides its whole subtree.
void collectKeys(GameObject& object, std::vector<BackKey*>& keys) {
    if (!object.activeInHierarchy()) return;
    if (auto* key = object.getComponent<BackKey>()) keys.push_back(key);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectKeys(*object.child(i), keys);
}

const char* outcomeName(BackOutcome outcome) {
    switch (outcome) {
        case BackOutcome::Pressed: return "pressed";
        case BackOutcome::Quit: return "quit";
        case BackOutcome::Covered: return "covered";
        case BackOutcome::Held: return "held";
        case BackOutcome::Nothing: break;
    }
    return "nothing";
}

BackOutcome act(Engine& engine, BackKey& key) {
    // Checked first, so a quit key needs no button and is not tested for being covered.
    if (key.quit) {
        engine.app().quit();
        return BackOutcome::Quit;
    }
    auto* button = key.gameObject().getComponent<Button>();
    RectTransform* rect = key.gameObject().rectTransform();
    if (!button || !rect) return BackOutcome::Held;
    if (!button->interactable) return BackOutcome::Covered;
    if (engine.eventSystem().clickTargetAt(rect->worldRect().center()) != &key.gameObject())
        return BackOutcome::Covered;
    button->onClick.invoke();
    return BackOutcome::Pressed;
}

}  // namespace

BackOutcome handleBack(Engine& engine) {
    // Bottom-most first, so the last key of each kind is the top-most one.
    std::vector<BackKey*> keys;
    for (Canvas* canvas : canvasesInDrawOrder(engine)) collectKeys(canvas->gameObject(), keys);
    // The last match wins: with a fallback, a screen key and a dialog key in that order, the
    // dialog key is chosen. The second loop runs only when all keys are fallbacks.
    BackKey* chosen = nullptr;
    for (BackKey* key : keys)
        if (!key->fallback) chosen = key;
    if (!chosen)
        for (BackKey* key : keys) chosen = key;
    const BackOutcome outcome = chosen ? act(engine, *chosen) : BackOutcome::Nothing;
    EventFields fields{{"outcome", outcomeName(outcome)}};
    if (chosen) fields["key"] = chosen->gameObject().name();
    engine.events().emit("back", fields);
    return outcome;
}

}  // namespace sg
