#include "story/story_services.h"

#include "platform/log.h"

namespace sg {

// The chapter catalogue and the sound manager are not part of this build yet: keys are shown
// as they are (the catalogue's own fallback) and sounds are only named in the debug log.
std::string translate(std::string_view key) { return std::string(key); }

void playMusic(std::string_view name) { Log::debug("music '" + std::string(name) + "' (no sound in this build)"); }

void playEffect(std::string_view name) {
    Log::debug("sound effect '" + std::string(name) + "' (no sound in this build)");
}

}  // namespace sg
