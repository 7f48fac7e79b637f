#pragma once
// Web addresses the game hands to the system browser. Only http:// and https:// addresses are
// opened, and only those taken from the pack's settings or catalogues; anything else is
// refused with a message in the log.

#include <string_view>

namespace sg {

class Engine;

// An http:// or https:// address with a host, no blanks or control characters, at most 2048
// bytes.
[[nodiscard]] bool isWebAddress(std::string_view address);

// Opens the address through the engine's app services; `what` names it for the log (for
// example "the privacy page"). False when it was refused.
bool openWebAddress(Engine& engine, std::string_view address, std::string_view what);
// The same, through the system's share sheet where there is one.
bool shareWebAddress(Engine& engine, std::string_view address, std::string_view what);

}  // namespace sg
