#pragma once
// The pack's settings (game.json): web addresses, the test switch that opens locked chapters,
// splash timing, fonts and the game's version.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/text_metrics.h"

namespace sg {

struct GameSettings {
    std::string privacyPolicyUrl;
    std::string facebookUrl;
    std::string instagramUrl;
    std::string pinterestUrl;
    std::string youtubeUrl;
    std::string storeUrl;
    std::string shareUrl;  // what the desktop host opens to share the game
    std::vector<std::string> crossPromoLinks;
    bool unlockAllChaptersForTest = true;
    float splashTime = 3;
    float splashStepTime = 0.05f;
    // Font families (fontconfig names, e.g. "DejaVu Sans") tried in order for every character
    // of every label: the first that has a glyph draws it. In game.json a family is its name,
    // or {"family": name, "scale": s} to draw it s times the label's size.
    std::vector<FontFamily> fonts;
    std::string version;  // the game's version as the about screen shows it; "": the build's

    // `version`, or the version of the build when the pack gives none.
    [[nodiscard]] std::string gameVersion() const;

    void visitFields(FieldVisitor& v);

    // The settings of the running game (defaults until loaded).
    static GameSettings current;
    static void resetStatics() { current = GameSettings(); }
    // Reads game.json from the packs; problems are logged and the defaults kept for them.
    static GameSettings load(Assets& assets);
};

}  // namespace sg
