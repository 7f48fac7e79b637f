// The pack's font families (game.json) reach the engine's real metrics when the game starts.

#include <gtest/gtest.h>

#include "app/game.h"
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

}  // namespace
}  // namespace sg::test
