#include "story/story_services.h"

#include "services/sound_manager.h"

namespace sg {

// The chapter catalogue is not part of this build yet: keys are shown as they are (which is
// the catalogue's own fallback for a key without a text).
std::string translate(std::string_view key) { return std::string(key); }

void playMusic(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(name);
}

void playEffect(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySoundEffect(name);
}

}  // namespace sg
