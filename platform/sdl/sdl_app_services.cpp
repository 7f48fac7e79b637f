/*
 * Hands an address to the system through SDL; a failure is only logged.
 */
#include "platform/sdl/sdl_app_services.h"

#include <SDL.h>

#include "platform/log.h"

namespace sg {

void SdlAppServices::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::warning("cannot open " + url + " in the browser: " + SDL_GetError());
}

}  // namespace sg
