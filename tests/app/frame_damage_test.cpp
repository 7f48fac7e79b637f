// A frame drawn over the one before, only where it changed, is the frame drawn whole, pixel for
// pixel: on the demo pack's home screen while its strip turns (under the daily reward dialog and
// without it), and on a busy chapter stage (characters walking, a line typed, the cover fading).

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/sdl/frame_drawer.h"
#include "platform/sdl/offscreen_renderer.h"
#include "story/main_manager.h"
#include "story/model/story_names.h"
#include "tests/support/demo_fixture.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

// Draws every frame twice, offscreen: over the last frame (only what changed; into the output
// itself, or into a kept frame copied out as for a window's back buffer) and whole, and
// compares the two.
class TwinDrawing final : public Renderer {
public:
    TwinDrawing(int width, int height, FrameDrawer::Output output = FrameDrawer::Output::Kept)
        : partial_(width, height, output), whole_(width, height, FrameDrawer::Output::Kept) {}

    void render(Engine& engine) override {
        partial_.drawer->build(engine, partial_.width, partial_.height, true);
        if (!partial_.drawer->unchanged()) {
            partial_.drawer->draw();
            ++drawn;
            damaged += partial_.drawer->damagedPixels();
        }
        whole_.drawer->build(engine, whole_.width, whole_.height, true);
        whole_.drawer->invalidate();
        whole_.drawer->draw();
        SDL_RenderFlush(partial_.renderer);
        SDL_RenderFlush(whole_.renderer);
        ++frames;
        for (int y = 0; y < partial_.height; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(partial_.surface->pixels) + y * partial_.surface->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(whole_.surface->pixels) + y * whole_.surface->pitch);
            for (int x = 0; x < partial_.width; ++x) {
                if (a[x] == b[x]) continue;
                if (mismatches == 0) {
                    first = "frame " + std::to_string(frames) + " at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                            std::to_string(a[x]) + " drawn over, " + std::to_string(b[x]) + " drawn whole";
                }
                ++mismatches;
            }
        }
    }
    bool screenshot(Engine&, const std::filesystem::path&, std::string& error) override {
        error = "not here";
        return false;
    }

    long long frames = 0, drawn = 0, damaged = 0, mismatches = 0;
    std::string first;

private:
    struct Output {
        Output(int w, int h, FrameDrawer::Output output) : width(w), height(h) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
            drawer = std::make_unique<FrameDrawer>(renderer, output);
        }
        ~Output() {
            drawer.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        int width, height;
        SDL_Surface* surface;
        SDL_Renderer* renderer;
        std::unique_ptr<FrameDrawer> drawer;
    };
    Output partial_, whole_;
};

void expectSame(const TwinDrawing& twin, const char* what) {
    EXPECT_EQ(twin.mismatches, 0) << what << ": " << twin.first;
    // Something moved, and less than everything was drawn again.
    EXPECT_GT(twin.drawn, 2) << what;
    EXPECT_LT(twin.damaged, twin.drawn * 360LL * 640) << what;
}

class HomeDamageTest : public HomeFixture {};

TEST_F(HomeDamageTest, TheStripTurningUnderTheDailyRewardAndWithoutIt) {
    for (bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "dialog open" : "no dialog");
        pendingStore = makeMemoryPreferenceStore();
        pendingStore->setInt("mainCharacterSkinSelected", 1);
        if (!dialog) {
            pendingStore->setString("OldDate", dailyRewardDate(fixedStart()));
            pendingStore->setInt("WhichDay", 1);
        }
        start();
        toHome();
        run("wait 1.2");  // the daily reward comes up a second after the home screen
        ASSERT_EQ(active("@HomeManager.DailyRewardDialog"), dialog);
        run("wait 2.2");  // just before the strip turns by itself
        TwinDrawing twin(360, 640);
        engine().setRenderer(&twin);
        run("wait 1.2");
        engine().setRenderer(nullptr);
        expectSame(twin, "the strip turning");
        runner.reset();
        game.reset();
    }
}

class StageDamageTest : public DemoFixture {};

TEST_F(StageDamageTest, CharactersWalkingALineTypedAndTheCoverFading) {
    bootDemo(true, 1);
    MainManager& s = stage();
    s.Chap->setActive(false);  // the chapter steps aside; the moment is set up by hand
    s.SetBg("cofeeny");
    const auto& names = characterNames();
    for (int i = 0; i < 3; ++i) {
        s.Chars[static_cast<std::size_t>(i)].Character->gameObject().setActive(true);
        s.SetCustomCloth(names[static_cast<std::size_t>(i)], 0);
        s.GoChar(i, i % 2 ? 2.2f : -2.2f, i % 2 ? -2.2f : 2.2f, i, i % 2 == 1, 0, true);
    }
    s.SetText("Sophia looked up from her desk and smiled.", 0, "Sophia");
    s.fadeCover(0.05f, 1.0f / 60, 1);
    TwinDrawing twin(360, 640);
    game->engine().setRenderer(&twin);
    driver->frames(60);
    expectSame(twin, "a busy stage");
    // The same, drawn into a kept frame that is copied out each time.
    TwinDrawing copied(360, 640, FrameDrawer::Output::Presented);
    game->engine().setRenderer(&copied);
    driver->frames(30);
    game->engine().setRenderer(nullptr);
    expectSame(copied, "a busy stage, copied out");
}

}  // namespace
}  // namespace sg::test
