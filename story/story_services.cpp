#include "story/story_services.h"

#include "services/prefs_manager.h"
#include "services/sound_manager.h"
#include "services/text_manager.h"

namespace sg {

std::string translate(std::string_view key) { return TextManager::GetText(key); }

TextAnchor storyAlignment(TextAnchor authored) {
    if (PrefsManager::getSelectedLanguage() != "ar") return authored;
    switch (authored) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        default: return authored;
    }
}

void playMusic(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(name);
}

void playEffect(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySoundEffect(name);
}

}  // namespace sg
