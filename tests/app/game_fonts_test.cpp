// The pack's font families (game.json) reach the engine's real metrics when the game starts.

#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/log.h"
#include "services/game_settings.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

float measured(const std::string& gameJson, std::string_view text) {
    TempDir pack;
    pack.write("game.json", gameJson);
    EngineSetup setup;
    setup.packs = {pack.path()};
    setup.textMetrics = std::make_unique<SdlTextMetrics>();
    Game game(std::move(setup));
    return game.engine().textMetrics().width(text, 40, {});
}

TEST(GameFontsTest, TheFamiliesOfGameJsonMeasureEveryLabel) {
    const std::string digits = "0123456789";
    const float naskh = SdlTextMetrics({"Noto Naskh Arabic"}).width(digits, 40, {});
    const float dejavu = SdlTextMetrics({"DejaVu Sans"}).width(digits, 40, {});
    ASSERT_NE(naskh, dejavu);
    EXPECT_FLOAT_EQ(measured(R"({"fonts": ["Noto Naskh Arabic", "DejaVu Sans"]})", digits), naskh);
    EXPECT_FLOAT_EQ(measured(R"({"fonts": ["DejaVu Sans", "Noto Naskh Arabic"]})", digits), dejavu);
    // Cyrillic, which the Arabic font lacks, still comes from the next family.
    EXPECT_FLOAT_EQ(measured(R"({"fonts": ["Noto Naskh Arabic", "DejaVu Sans"]})", "Привет"),
                    SdlTextMetrics({"DejaVu Sans"}).width("Привет", 40, {}));
}

// A family is its name or {"family", "scale"}: a scaled family measures its characters that
// much wider; a scale out of reason is reported and the family drawn at the label's size.
TEST(GameFontsTest, AFamilyOfGameJsonMayBeScaled) {
    const std::string digits = "0123456789";
    const float naskh = SdlTextMetrics({"Noto Naskh Arabic"}).width(digits, 40, {});
    struct Case {
        const char* what;
        std::string gameJson;
        float scale;  // the width measured, in widths of the family alone
        bool warned;
    };
    const Case cases[] = {
        {"a name", R"({"fonts": ["Noto Naskh Arabic", "DejaVu Sans"]})", 1, false},
        {"a scaled family", R"({"fonts": [{"family": "Noto Naskh Arabic", "scale": 1.5}, "DejaVu Sans"]})", 1.5f, false},
        {"no scale given", R"({"fonts": [{"family": "Noto Naskh Arabic"}, "DejaVu Sans"]})", 1, false},
        {"a scale of nothing", R"({"fonts": [{"family": "Noto Naskh Arabic", "scale": 0}, "DejaVu Sans"]})", 1, true},
        {"a scale beyond reason", R"({"fonts": [{"family": "Noto Naskh Arabic", "scale": 40}, "DejaVu Sans"]})", 1, true},
    };
    for (const Case& c : cases) {
        TempDir pack;
        pack.write("game.json", c.gameJson);
        EngineSetup setup;
        setup.packs = {pack.path()};
        setup.textMetrics = std::make_unique<SdlTextMetrics>();
        Game game(std::move(setup));
        EXPECT_NEAR(game.engine().textMetrics().width(digits, 40, {}), naskh * c.scale, naskh * 1e-4f) << c.what;
        // The game logs into its own stream: the settings read again tell what they report.
        std::vector<std::string> warnings;
        auto previous = Log::setSink([&](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
        });
        const GameSettings settings = GameSettings::load(game.engine().assets());
        Log::setSink(previous);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.what;
        ASSERT_EQ(settings.fonts.size(), 2u) << c.what;
        EXPECT_EQ(settings.fonts[0].family, "Noto Naskh Arabic") << c.what;
    }
}

}  // namespace
}  // namespace sg::test
