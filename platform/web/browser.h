#pragma once
// The browser around the page: addresses open in a new tab, and the share sheet where the
// browser has one. Both need the player's recent touch, which the game's tap handlers have.

#include <string>

namespace sg {

void openInNewTab(const std::string& url);
// Hands the address to the browser's share sheet; false when the browser has none.
bool shareThroughSheet(const std::string& url, const std::string& title);

}  // namespace sg
