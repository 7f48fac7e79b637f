/*
 * Checks the form of an address and hands it to the engine's app to be opened or shared. Both
 * public functions go through handOver, which differs between them by a flag and logs a refusal as
 * well as a hand-over.
 */
#include "services/web_address.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"

namespace sg {

bool isWebAddress(std::string_view address) {
    if (address.size() > 2048) return false;
    std::string_view rest;
    if (address.starts_with("https://")) rest = address.substr(8);
    else if (address.starts_with("http://")) rest = address.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Unsigned, so that bytes above 0x7F, as in UTF-8 text, do not turn negative and count as
    // control characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

namespace {

bool handOver(Engine& engine, std::string_view address, std::string_view what, bool share) {
    if (!isWebAddress(address)) {
        Log::warning(std::string(what) + " has no http:// or https:// address in the pack's settings (" +
                     Log::quoted(address) + "): nothing is " + (share ? "shared" : "opened"));
        return false;
    }
    Log::info((share ? "sharing " : "opening ") + std::string(what) + ": " + std::string(address));
    if (share) engine.app().shareUrl(std::string(address));
    else engine.app().openUrl(std::string(address));
    // Means the address was handed over, not that a page was shown.
    return true;
}

}  // namespace

bool openWebAddress(Engine& engine, std::string_view address, std::string_view what) {
    return handOver(engine, address, what, false);
}

bool shareWebAddress(Engine& engine, std::string_view address, std::string_view what) {
    return handOver(engine, address, what, true);
}

}  // namespace sg
