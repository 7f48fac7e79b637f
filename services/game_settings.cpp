/*
 * Builds a settings value from game.json on top of the struct's defaults, so a missing or
 * unreadable file still gives usable settings. The loader first brings short font entries into
 * object form, then lets readRecord fill the fields through visitFields, and last checks the font
 * scales. The result is returned and the shared current settings stay untouched, so the caller has
 * to store it there.
 */
#include "services/game_settings.h"

#include <sstream>

#include "platform/log.h"
#include "platform/object_loader.h"

namespace sg {

GameSettings GameSettings::current;

namespace {

// A family drawn a quarter of its size or four times it is an authoring slip, not a design.
constexpr float minFontScale = 0.25f, maxFontScale = 4;

}  // namespace

// These names are the keys looked up in game.json; changing one cuts existing packs off from that
// setting.
void GameSettings::visitFields(FieldVisitor& v) {
    field(v, "privacyPolicyUrl", privacyPolicyUrl);
    field(v, "facebookUrl", facebookUrl);
    field(v, "instagramUrl", instagramUrl);
    field(v, "pinterestUrl", pinterestUrl);
    field(v, "youtubeUrl", youtubeUrl);
    field(v, "storeUrl", storeUrl);
    field(v, "shareUrl", shareUrl);
    field(v, "crossPromoLinks", crossPromoLinks);
    field(v, "unlockAllChaptersForTest", unlockAllChaptersForTest);
    field(v, "splashTime", splashTime);
    field(v, "splashStepTime", splashStepTime);
    field(v, "fonts", fonts);
    field(v, "version", version);
}

std::string GameSettings::gameVersion() const { return version.empty() ? std::string(SG_BUILD_VERSION) : version; }

GameSettings GameSettings::load(Assets& assets) {
    GameSettings settings;
    if (!assets.resources().exists("game.json")) {
        Log::warning("the content pack has no game.json: default settings are used");
        return settings;
    }
    LoadReport report;
    // After a failed parse the value is null and the fields keep their defaults; the report is
    // logged below in either case.
    auto json = parsePackJson(assets, "game.json", report);
    if (!json.is_null()) {
        // A family given by its name alone is drawn at the label's size.
        if (auto fonts = json.find("fonts"); fonts != json.end() && fonts->is_array())
            for (auto& family : *fonts)
                if (family.is_string()) family = nlohmann::json{{"family", family}};
        // Runs after the font entries are rewritten, so that a bare name arrives here as
        // {"family": name}.
        readRecord(json, settings, assets, report, "game.json");
    }
    report.logAll();
    for (FontFamily& family : settings.fonts) {
        // Both limits are accepted: 0.25 and 4 stay, 5 is reset to 1. Testing for the good range
        // also sends a NaN scale to the reset, as it fails both comparisons.
        if (family.scale >= minFontScale && family.scale <= maxFontScale) continue;
        std::ostringstream message;
        message << "game.json: the font family '" << family.family << "' has the scale " << family.scale << ", outside "
                << minFontScale << " to " << maxFontScale << ": it is drawn at the label's size";
        Log::warning(message.str());
        family.scale = 1;
    }
    return settings;
}

}  // namespace sg
