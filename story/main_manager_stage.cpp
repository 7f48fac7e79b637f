// The stage director's scene operations: background, black cover fade, blur overlay,
// entering object, background effects, clearing the main interface, showing the panels.

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "platform/ui.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"

namespace sg {

namespace {

// Changes what surrounds the cast. Backgrounds, entering objects and effects share one pattern:
// find a template by name in a catalogue, empty the holder, then instantiate the template in it.
// The cover fade is a coroutine that restarts itself and counts down a progress value in members
// shared by all fades. An entering object is remembered in world units, so that
// keepEnteringObjectOnStage can work out its canvas place again after the camera has moved or
// zoomed.
void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

}  // namespace

// An unknown name falls back to index 0. The old background is removed before any check, so
// without a catalogue the stage ends up bare. The event carries the name asked for, even when the
// first background is shown in its place, and the node is saved on every path.
void MainManager::SetBg(const std::string& Bg) {
    BgCurrect = 0;
    if (GameObject* holder = CaseForBg.get()) destroyChildren(*holder);
    const ScriptableObj* catalogue = Prefabss.get();
    const int found = catalogue ? catalogue->indexOf(Bg) : -1;
    if (found >= 0) {
        BgCurrect = found;
    } else {
        Log::warning("background '" + Bg + "' has no template in the background catalogue: the first one is shown");
    }
    if (Engine* e = engine()) e->events().emit("bg", EventFields{{"name", Bg}});
    if (!catalogue || catalogue->Prefabs.empty() || !CaseForBg) {
        Log::warning("the chapter scene has no background catalogue (Prefabss) or holder (CaseForBg): no background");
    } else if (const Template* t = catalogue->Prefabs[static_cast<std::size_t>(BgCurrect)].get()) {
        engine()->instantiate(*t->root, *CaseForBg);
    }
    ChapterManager::SaveCurrectNode();
}

// At this step the cover needs 38 steps of 0.04 s (1 / 0.0267 is 37.5), which comes to about the
// 1.5 s given as length.
void MainManager::blackTransition() { fadeCover(0.026666667f, 0.04f, 1.5f); }

void MainManager::fadeCover(float step, float stepSeconds, float length) {
    // A fade started while one runs does not stop it: both step the shared progress, so the
    // cover goes faster, hidden by whichever first sees the progress at or below 0.
    if (Image* cover = PhoneCallEnd.get()) cover->color.a = 1;
    progress = 1;
    progressCount = step;
    stepTime = stepSeconds;
    // Just recorded here: how long the fade lasts follows from step and stepSeconds, so the three
    // arguments have to be kept in agreement by hand.
    timeForSplash = length;
    if (!PhoneCallEnd) {
        Log::warning("the chapter scene has no black cover (PhoneCallEnd): nothing fades");
        return;
    }
    PhoneCallEnd->gameObject().setActive(true);
    if (step <= 0) {
        Log::warning("a cover fade with a step of " + std::to_string(step) + " would never end: the cover is hidden");
        PhoneCallEnd->gameObject().setActive(false);
        return;
    }
    startRoutine(CallEndProgress(), "CallEndProgress");
}

// One step for each run, after which it starts itself again. With a step of 0.04 the cover goes
// from 1 to 0.96 after the first wait. The cover is fetched after the wait because it may be gone
// by then; the count still runs down without it.
Routine MainManager::CallEndProgress() {
    progress -= progressCount;
    co_await seconds(stepTime);
    Image* cover = PhoneCallEnd.get();
    if (cover) cover->color.a = progress;
    if (progress > 0) {
        startRoutine(CallEndProgress(), "CallEndProgress");
    } else if (cover) {
        cover->gameObject().setActive(false);
    }
}

void MainManager::setBlur(float width, float height, float posX, float posY) {
    GameObject* blur = Blur.get();
    if (!blur) {
        Log::warning("the chapter scene has no blur overlay (Blur)");
        return;
    }
    if (RectTransform* rect = blur->rectTransform()) {
        rect->anchoredPosition = {posX, posY};
        rect->setSize({width, height});
    }
    blur->setActive(true);
    // The overlay can be resized while it is up. A second listener would make one tap advance the
    // chapter twice, so the flag allows one until hideBlur removes it.
    if (blurForwarding_) return;
    Button* button = blur->getComponent<Button>();
    if (!button) {
        Log::warning("the blur overlay has no button: taps on it do nothing");
        return;
    }
    Ref<MainManager> self(*this);
    button->onClick.addListener([self] {
        if (!self || self->stopClick || self->dressRoomOpen()) return;
        // Neither waits for the tap area's debounce nor starts it.
        if (ChapterManager* chapter = self->runner()) chapter->Click();
    });
    blurForwarding_ = true;
}

void MainManager::hideBlur() {
    GameObject* blur = Blur.get();
    if (!blur) return;
    blur->setActive(false);
    if (Button* button = blur->getComponent<Button>()) button->onClick.removeAllListeners();
    // Cleared together with the listener; if it stayed true, the next setBlur would add none and
    // taps on the overlay would do nothing.
    blurForwarding_ = false;
}

// Note the order of the parameters: height comes before width, while the sizes below are built as
// width, height. An unknown name changes nothing, and NONE does so without a warning.
void MainManager::setEnteringObject(const std::string& name, float x, float y, float height, float width) {
    const EnteringObjectScriptable* catalogue = EnteringObjects.get();
    const int found = catalogue ? catalogue->indexOf(name) : -1;
    if (found < 0) {
        if (name != "NONE") Log::warning("entering object '" + name + "' has no template: the holder stays as it was");
        return;
    }
    GameObject* holder = EnteringObject.get();
    if (!holder) {
        Log::warning("the chapter scene has no entering-object holder (EnteringObject)");
        return;
    }
    // Read before the holder is switched on below, since an object that was hidden counts as newly
    // placed even with the same name and place.
    const bool wasShown = holder->activeSelf();
    destroyChildren(*holder);
    GameObject* instance = nullptr;
    if (const Template* t = catalogue->Prefabs[static_cast<std::size_t>(found)].get())
        instance = &engine()->instantiate(*t->root, *holder);
    if (RectTransform* rect = holder->rectTransform()) rect->anchoredPosition = {x, y};
    if (RectTransform* rect = instance ? instance->rectTransform() : nullptr) rect->setSize({width, height});
    // The same object at the same place again stays on its spot of the stage, wherever the
    // camera has gone since; anything else is placed as the camera frames the stage now.
    const EnteringObjectPlacement placement{name, {x, y}, {width, height}};
    const Camera* camera = Cam.get();
    if (!(enteringObjectPlaced_ && wasShown && placement == enteringObjectPlacement_) && camera) {
        const float scale = camera->canvasUnitsPerWorldUnit();
        const Vec3 eye = camera->gameObject().transform().position();
        // Turns canvas units into a fixed spot in the world. With 100 canvas units to a world unit
        // and the camera at x 2, an x of 150 gives 3.5, and a width of 300 is kept as 3.
        enteringObjectSpot_ = {eye.x + x / scale, eye.y + y / scale, 0};
        enteringObjectWorldSize_ = {width / scale, height / scale};
    }
    enteringObjectPlacement_ = placement;
    // Without a camera there is no spot in the world to follow, so the canvas position and size
    // set above simply stand.
    enteringObjectPlaced_ = instance != nullptr && camera;
    holder->setActive(true);
    keepEnteringObjectOnStage();
}

// The way back from the world to the canvas, to be run again whenever the camera has changed. It
// does nothing while the holder is hidden or nothing has been placed.
void MainManager::keepEnteringObjectOnStage() {
    GameObject* holder = EnteringObject.get();
    const Camera* camera = Cam.get();
    if (!enteringObjectPlaced_ || !holder || !camera || !holder->activeSelf()) return;
    RectTransform* rect = holder->rectTransform();
    GameObject* instance = holder->child(0);
    RectTransform* box = instance ? instance->rectTransform() : nullptr;
    if (!rect || !box) return;
    const Vec2 onCanvas = camera->worldToCanvas(enteringObjectSpot_);
    // The canvas point is shifted by half the reference size because the holder's position is
    // measured from the middle. A kept width of 3 shows as 300 at a scale of 100 and as 150 at 50.
    rect->anchoredPosition = {onCanvas.x - Canvas::referenceWidth / 2, onCanvas.y - Canvas::referenceHeight / 2};
    const float scale = camera->canvasUnitsPerWorldUnit();
    box->setSize({enteringObjectWorldSize_.x * scale, enteringObjectWorldSize_.y * scale});
}

// True hides, false shows. The instance and its placement are kept, so showing it again does not
// build it anew.
void MainManager::hideEnteringObject(bool flag) {
    if (GameObject* holder = EnteringObject.get()) holder->setActive(!flag);
}

// Old effects go first, so a background without an entry ends with none. The first entry with the
// name decides, even when its template is missing.
void MainManager::showEffect(const std::string& background) {
    closeAllEffects();
    const ParticlesScriptable* catalogue = particles.get();
    if (!catalogue || !EffectsRoot) return;
    for (const ParticleItem& item : catalogue->Items) {
        if (item.BackgroundName != background) continue;
        if (const Template* t = item.Template.get()) engine()->instantiate(*t->root, *EffectsRoot);
        return;
    }
}

void MainManager::closeAllEffects() {
    if (GameObject* root = EffectsRoot.get()) destroyChildren(*root);
}

// The event goes out only on a real change, so callers may repeat a request freely. The panel's
// own switch is compared, not whether its parents are visible.
void MainManager::showPanel(const Ref<GameObject>& panel, std::string_view name, bool shown) {
    GameObject* object = panel.get();
    if (!object || object->activeSelf() == shown) return;
    object->setActive(shown);
    if (Engine* e = engine()) e->events().emit("dialog", EventFields{{"name", name}, {"open", shown}});
}

// True while something on the screen wants its own tap. A choice panel counts only while it holds
// choices and none has been taken.
bool MainManager::needsOtherInput() const {
    const bool choiceOpen = ChoiceUI && ChoiceUI->activeInHierarchy() && CaseForChoices &&
                            CaseForChoices->childCount() > 0 && !choiceTaken_;
    auto showing = [](const Ref<Button>& button) { return button && button->gameObject().activeInHierarchy(); };
    auto panelShowing = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    return choiceOpen || showing(IncommingPhone) || showing(IncommingSms) || dressRoomOpen() || skinChoiceOpen() ||
           panelShowing(GetRewardPanel) || panelShowing(RateDialog);
}

// Hides the first four children without destroying them; a missing child is skipped.
void MainManager::clearNode() {
    GameObject* all = CaseAll.get();
    if (!all) return;
    for (std::size_t i = 0; i < 4; ++i)
        if (GameObject* child = all->child(i)) child->setActive(false);
}

}  // namespace sg
