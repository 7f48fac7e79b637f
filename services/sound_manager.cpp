/*
 * Plays catalogue clips on a music source and an effects source, and keeps the stored sound
 * switch, the two-state button and lastSound in step. awake() claims the shared instance, then
 * initSound() shows the stored state, starts the "default" music if sound is on and binds the two
 * taps. Both play methods resolve the name through lookUp() and reread the stored switch.
 */
#include "services/sound_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"

namespace sg {

Ref<SoundManager> SoundManager::instance;

void SoundManager::resetStatics() { instance.reset(); }

void SoundManager::awake() {
    Engine* e = engine();
    // A second manager returns before initSound(), so it starts no music and binds no taps.
    if (instance && instance.get() != this) {
        if (e) e->destroy(gameObject());
        return;
    }
    if (keepAcrossScenes && e) e->scenes().dontDestroyOnLoad(gameObject());
    instance = Ref<SoundManager>(*this);
    initSound();
}

void SoundManager::initSound() {
    if (PrefsManager::isSoundEnable()) {
        enableGlobalSound(true);
        PlaySound("default");
    } else {
        enableGlobalSound(false);
    }
    GameObject* holder = globalSoundButton.get();
    if (!holder) return;
    Ref<SoundManager> self(*this);
    const auto bind = [&](std::size_t index, void (SoundManager::*step)()) {
        GameObject* child = holder->child(index);
        Button* button = child ? child->getComponent<Button>() : nullptr;
        if (!button) {
            Log::warning("the sound button " + holder->path() + " has no button at child " + std::to_string(index));
            return;
        }
        // The listener holds a Ref and tests it on each tap, so a tap does nothing once that Ref
        // yields null.
        button->onClick.addListener([self, step] {
            if (SoundManager* manager = self.get()) (manager->*step)();
        });
    };
    bind(0, &SoundManager::switchSoundOff);
    bind(1, &SoundManager::switchSoundOn);
}

void SoundManager::enableGlobalSound(bool status) {
    GameObject* holder = globalSoundButton.get();
    if (!holder) return;
    if (GameObject* on = holder->child(0)) on->setActive(status);
    if (GameObject* off = holder->child(1)) off->setActive(!status);
}

void SoundManager::switchSoundOff() {
    enableGlobalSound(false);
    if (AudioSource* music = audioSource.get()) music->stop();
    // Forgets the clip; otherwise switchSoundOn() asking for the same one would take it as already
    // playing and stay silent.
    lastSound.clear();
    PrefsManager::setSoundEnable(false);
}

void SoundManager::switchSoundOn() {
    enableGlobalSound(true);
    // Stored before the play request, because PlaySound() returns early while the stored switch is
    // off.
    PrefsManager::setSoundEnable(true);
    PlaySound("default");
}

const SoundItem* SoundManager::lookUp(std::string_view name) const {
    const SoundScriptable* catalogue = soundScriptable.get();
    const SoundItem* item = catalogue ? catalogue->find(name) : nullptr;
    // An entry without a clip counts as missing, so callers may use item->sound once they have
    // checked the item for null.
    if (item && !item->sound) {
        Log::warning("the sound catalogue entry \"" + std::string(name) + "\" has no clip");
        return nullptr;
    }
    return item;
}

void SoundManager::PlaySound(std::string_view name) {
    const SoundItem* item = lookUp(name);
    if (!item || !PrefsManager::isSoundEnable()) return;
    if (lastSound == item->sound->name) return;
    AudioSource* music = audioSource.get();
    if (!music) {
        Log::warning("the sound manager has no music player (audioSource): \"" + std::string(name) + "\" not played");
        return;
    }
    music->clip = item->sound;
    music->play();
    // Set after play(): a request that stopped at a missing player leaves it unchanged and can be
    // tried again.
    lastSound = item->sound->name;
    reportStarted("music", name);
}

void SoundManager::PlaySoundEffect(std::string_view name) {
    const SoundItem* item = lookUp(name);
    if (!item || !PrefsManager::isSoundEnable()) return;
    AudioSource* effects = audioSourceForEffects.get();
    if (!effects) {
        Log::warning("the sound manager has no effects player (audioSourceForEffects): \"" + std::string(name) +
                     "\" not played");
        return;
    }
    // There is no lastSound test here, so asking for the same effect twice starts it again.
    effects->clip = item->sound;
    effects->play();
    reportStarted("effect", name);
}

void SoundManager::reportStarted(std::string_view player, std::string_view name) {
    if (Engine* e = engine()) e->events().emit("sound", EventFields{{"player", player}, {"name", name}});
}

}  // namespace sg
