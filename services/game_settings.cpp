#include "services/game_settings.h"

#include "platform/log.h"
#include "platform/object_loader.h"

namespace sg {

GameSettings GameSettings::current;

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
    auto json = parsePackJson(assets, "game.json", report);
    if (!json.is_null()) readRecord(json, settings, assets, report, "game.json");
    report.logAll();
    return settings;
}

}  // namespace sg
