/*
 * Puts interface texts on the Text beside a tx_LOC and, for Arabic, passes the label to ArabicText
 * two frame ends later. onEnable, Show and ShowCount all lead to localise(), which aligns the
 * label and fetches its text from TxtUIMng. refreshAll gets there by switching objects off and on,
 * so that onEnable runs again.
 */
#include "services/tx_loc.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/arabic_text.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"

namespace sg {

void tx_LOC::onEnable() { localise(); }

bool tx_LOC::rightToLeft() {
    // Goes by the stored preference, not the loaded file, so the layout stays right to left even
    // when the table holds the English fallback.
    return PrefsManager::readString(PrefsManager::languageKey, PrefsManager::languageDefault) == "ar";
}

void tx_LOC::align(Text& label) {
    if (!mirrorInRightToLeft) return;
    // Kept from the first call because the label's alignment is overwritten below; a later call
    // would otherwise start from a mirrored anchor and could not restore the authored one.
    if (!authoredAlignment_) authoredAlignment_ = label.alignment;
    label.alignment = rightToLeft() ? rightToLeftAnchor(*authoredAlignment_) : *authoredAlignment_;
}

void tx_LOC::localise() {
    if (Text* label = gameObject().getComponent<Text>()) align(*label);
    if (rightToLeft()) {
        // A second Show within the two frames starts the wait afresh, so one run, the latest,
        // hands the label to FixDirrect.
        stopRoutine("WaitSec");
        startRoutine(WaitSec(), "WaitSec");
        return;
    }
    if (Text* label = gameObject().getComponent<Text>()) {
        label->text = localisedText();
    } else {
        Log::warning("self-localising label " + gameObject().path() + " has no Text");
    }
}

void tx_LOC::Show(std::string key, std::vector<std::string> values) {
    STRING = std::move(key);
    arguments = std::move(values);
    // localisedText looks at the count first, so one left from ShowCount would hide the new
    // arguments.
    count.reset();
    if (gameObject().activeInHierarchy()) localise();
}

void tx_LOC::ShowCount(std::string key, long long howMany) {
    STRING = std::move(key);
    arguments.clear();
    count = howMany;
    if (gameObject().activeInHierarchy()) localise();
}

std::string tx_LOC::localisedText() const {
    if (count) return TxtUIMng::GetCount(STRING, *count);
    // Without arguments the text is not filled in, so a placeholder in it shows as written.
    return arguments.empty() ? TxtUIMng::GetText(STRING) : TxtUIMng::Format(STRING, arguments);
}

tx_LOC* tx_LOC::of(GameObject* object) {
    Text* label = object ? object->getComponentInChildren<Text>(true) : nullptr;
    if (!label) return nullptr;
    GameObject& owner = label->gameObject();
    if (auto* loc = owner.getComponent<tx_LOC>()) return loc;
    return &owner.addComponent<tx_LOC>();
}

Routine tx_LOC::WaitSec() {
    Text* label = gameObject().getComponent<Text>();
    if (!label) {
        Log::warning("self-localising label " + gameObject().path() + " has no Text");
        co_return;
    }
    label->text = localisedText();
    co_await endOfFrame();
    co_await endOfFrame();
    // The routine ends with its object, so the label is still there; the instance may not be.
    if (ArabicText* rtl = ArabicText::instance.get()) rtl->FixDirrect(*label);
}

void tx_LOC::refreshAll(Engine& engine) {
    // Gathered before anything is toggled, since the hooks a toggle runs may add or remove objects
    // during the walk.
    std::vector<Ref<tx_LOC>> labels;
    engine.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (std::size_t i = 0; i < object.componentCount(); ++i)
            if (auto* label = dynamic_cast<tx_LOC*>(object.component(i))) labels.emplace_back(label);
    });
    std::vector<Ref<GameObject>> toggled;
    for (const Ref<tx_LOC>& label : labels) {
        // An earlier toggle may have run hooks that removed or hid this label.
        if (!label || !label->gameObject().activeInHierarchy()) continue;
        GameObject& owner = label->gameObject();
        GameObject& target = owner.parent() ? *owner.parent() : owner;
        Ref<GameObject> keep(target);
        // Three labels under one parent need one toggle: it wakes them all.
        if (std::find(toggled.begin(), toggled.end(), keep) != toggled.end()) continue;
        toggled.push_back(keep);
        target.setActive(false);
        // Hooks run by the deactivation may have destroyed the object, hence the Ref.
        if (keep) keep->setActive(true);
    }
}

}  // namespace sg
