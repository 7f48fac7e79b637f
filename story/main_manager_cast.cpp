// The stage director's side of the cast: starting moves after their delay, showing and hiding
// characters, finding them, playing their animations, and dressing them for a node.

#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/model/story_names.h"

namespace sg {

// Starts, shows, hides, finds, animates and dresses the members of Chars, whose entries may have
// no Character and are checked for it. A move goes from GoChar into the WaitSecChar routine, which
// waits out the delay, asks SetCustomCloth for an outfit if the object has no children, shows it
// and hands the positions to CharControl::SetPref. SetCustomCloth stores the main character's
// outfit in PrefsManager, and WaitSecChar reads it from there later. CheckContinueChar turns the
// cast's walking state into ChapterManager::CanClick.
void MainManager::GoChar(int Who, float PosS, float PosE, int Layerr, bool Flipp, float Delayy, bool Enabled) {
    startRoutine(WaitSecChar(Who, PosS, PosE, Layerr, Flipp, Delayy, Enabled), "WaitSecChar");
}

Routine MainManager::WaitSecChar(int Who, float PosS, float PosE, int Layerr, bool Flipp, float Delayy, bool Enabled) {
    co_await seconds(Delayy);
    // Checked after the wait, so the cast counts as it stands when the move begins. With three
    // entries, 0 to 2 can pass, while -1 and 3 are dropped.
    if (Who < 0 || Who >= static_cast<int>(Chars.size()) || !Chars[static_cast<std::size_t>(Who)].Character) {
        Log::warning("cast position " + std::to_string(Who) + " has no character on this stage: the move is dropped");
        co_return;
    }
    CharControl& c = *Chars[static_cast<std::size_t>(Who)].Character;
    GameObject& object = c.gameObject();
    if (Enabled) {
        // Dressing comes before showing. An object that already has children keeps what it wears;
        // otherwise the main character gets her stored wardrobe and anyone else outfit 0.
        if (object.childCount() == 0)
            SetCustomCloth(object.name(), object.name() == CharControl::mainCharacterObject ? PrefsManager::getWardrobe() : 0);
        object.setActive(true);
    }
    // An object under an inactive parent is still hidden after setActive(true), and its move is
    // skipped. With Enabled false nobody is switched on here, but a character already visible
    // still receives SetPref.
    if (object.activeInHierarchy()) c.SetPref(PosS, PosE, Layerr, Flipp, Enabled);
}

// Flags pair with Chars by index, and true shows as well as false hides. The shorter list ends the
// loop: with five entries and three flags, entries 3 and 4 keep their state.
void MainManager::closeAllCharacters(const std::vector<bool>& flags) {
    for (std::size_t i = 0; i < Chars.size() && i < flags.size(); ++i) {
        CharControl* c = Chars[i].Character.get();
        if (!c) continue;
        if (flags[i]) {
            if (!c->gameObject().activeSelf()) c->gameObject().setActive(true);
        } else {
            c->gameObject().setActive(false);
        }
    }
}

void MainManager::DisableAllCharacters() {
    for (auto& entry : Chars)
        if (CharControl* c = entry.Character.get()) c->gameObject().setActive(false);
}

// The index must be inside Chars, as it is not checked here. The result refers into the entry
// itself, so it must not outlive a change to Chars. Only entry 0 has pictures by skin.
const Asset<Sprite>& MainManager::castPicture(std::size_t index) const {
    const Characters& entry = Chars[index];
    if (index != 0 || entry.ImgForSkin.empty()) return entry.ImgToSet;
    const int skin = PrefsManager::getMainCharacterSkin();
    // With three skin pictures, 0 to 2 select one; skin 3, a negative skin or an empty slot falls
    // through to ImgToSet.
    if (skin >= 0 && skin < static_cast<int>(entry.ImgForSkin.size()) && entry.ImgForSkin[static_cast<std::size_t>(skin)])
        return entry.ImgForSkin[static_cast<std::size_t>(skin)];
    Log::warning("the main character has no picture for skin " + std::to_string(skin) +
                 " in her ImgForSkin: her ImgToSet is shown");
    return entry.ImgToSet;
}

// One walker is enough to refuse clicks, wherever it is in the list, because the loop returns on
// it after any earlier true. An empty cast leaves CanClick as it was.
void MainManager::CheckContinueChar() {
    for (auto& entry : Chars) {
        CharControl* c = entry.Character.get();
        if (c && c->isWalking()) {
            ChapterManager::CanClick = false;
            return;
        }
        ChapterManager::CanClick = true;
    }
}

bool MainManager::castWalking() const {
    for (const auto& entry : Chars)
        if (entry.Character && entry.Character->isWalking()) return true;
    return false;
}

// Compares the stage object's name, whereas characterNamed compares NameOfChar. Returns -1 when
// nobody matches.
int MainManager::getCharacterPositionInList(const std::string& name) const {
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        const CharControl* c = Chars[i].Character.get();
        if (!c) continue;
        const std::string& objectName = c->gameObject().name();
        if (objectName == name) return static_cast<int>(i);
        // The story name differs from the object's name, so it is accepted here as an alias and
        // answers with index 0.
        if (objectName == CharControl::mainCharacterObject && name == "Destiny") return 0;
    }
    return -1;
}

// Null means either that the name is unknown or that its first entry has no Character; callers
// cannot tell which.
CharControl* MainManager::characterNamed(std::string_view name) const {
    for (const auto& entry : Chars)
        if (entry.NameOfChar == name) return entry.Character.get();
    return nullptr;
}

void MainManager::PlayAnimCharacter(const std::string& Who, const std::string& Animation, float delay) {
    int found = -1;
    for (std::size_t i = 0; i < Chars.size() && found < 0; ++i)
        if (Chars[i].NameOfChar == Who) found = static_cast<int>(i);
    // "NONE" (or nothing) is how a cue says it has no character.
    if (found < 0 || !Chars[static_cast<std::size_t>(found)].Character) {
        if (!Who.empty() && Who != "NONE")
            Log::warning("animation '" + Animation + "' is for '" + Who + "', who is not in the cast: nothing plays");
        return;
    }
    PlayAnimInt = found;
    CharControl& c = *Chars[static_cast<std::size_t>(found)].Character;
    if (!c.gameObject().activeSelf()) c.gameObject().setActive(true);
    // Switching on the character's own object does not help while a parent is inactive, hence this
    // second test.
    if (!c.gameObject().activeInHierarchy()) {
        Log::warning("animation '" + Animation + "' for '" + Who + "': the cast is hidden, nothing plays");
        return;
    }
    c.PlayAnim(Animation, 0.1f, delay);
    c.startAnimation = false;
}

void MainManager::SetCustomCloth(const std::string& Who, int What) {
    // The main character answers to her story name and to her stage object's name.
    const bool main = Who == "Destiny" || Who == CharControl::mainCharacterObject;
    int found = -1;
    for (std::size_t i = 0; i < Chars.size() && found < 0; ++i) {
        const CharControl* c = Chars[i].Character.get();
        // The main character is also matched by isMainCharacter, so either of her names finds her
        // whatever her NameOfChar is.
        if (Chars[i].NameOfChar == Who || (main && c && c->isMainCharacter())) found = static_cast<int>(i);
    }
    if (found < 0 || !Chars[static_cast<std::size_t>(found)].Character) {
        Log::warning("outfit " + std::to_string(What) + " is for '" + Who + "', who is not in the cast: nobody is dressed");
        return;
    }
    CharControl& c = *Chars[static_cast<std::size_t>(found)].Character;
    if (main) {
        // Her outfit is stored: an outfit her catalogue does not have would undress her at the
        // next chapter start, so it is neither put on nor stored.
        const ClothScriptable* catalogue = c.wardrobeCatalogue();
        if (!catalogue || What < 0 || What >= static_cast<int>(catalogue->Cloths.size())) {
            Log::warning("outfit " + std::to_string(What) + " is not in the main character's outfit catalogue: " +
                         "she keeps her outfit and nothing is stored");
            return;
        }
    }
    CharToSetCustom = found;
    c.SetClothCustom(What);
    if (main) {
        // Only the main character's outfit is stored, once for this chapter and once as the
        // wardrobe that WaitSecChar reads when it has to dress her.
        PrefsManager::setLastClothForChapter(ChapterManager::Chapter, What);
        PrefsManager::setWardrobe(What);
    }
}

}  // namespace sg
