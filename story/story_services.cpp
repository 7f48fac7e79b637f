/*
 * Forwards story text lookups to TextManager and sounds to the SoundManager instance, dropping a
 * sound when there is no instance. An authored alignment is mirrored only while the selected
 * language is "ar".
 */
#include "story/story_services.h"

#include "services/prefs_manager.h"
#include "services/sound_manager.h"
#include "services/text_manager.h"

namespace sg {

std::string translate(std::string_view key) { return TextManager::GetText(key); }

TextAnchor storyAlignment(TextAnchor authored) {
    return PrefsManager::getSelectedLanguage() == "ar" ? rightToLeftAnchor(authored) : authored;
}

void playMusic(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(name);
}

void playEffect(std::string_view name) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySoundEffect(name);
}

}  // namespace sg
