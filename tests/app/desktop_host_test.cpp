// The desktop host: its rewarded-video overlay inside the game's interface, analytics lines
// next to the save, sharing (the share sheet) and rating (the browser), and the system opener itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/desktop_host.h"
#include "app/url_opener.h"
#include "home/process_state.h"
#include "platform/event_system.h"
#include "platform/headless/headless_driver.h"
#include "platform/ui.h"
#include "services/game_settings.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// An engine with the desktop host on a simulated clock. The engine owns both the host and the
// clock, so the raw pointers are taken before ownership moves and are valid only while `engine`
// lives. Host callbacks are recorded as "name(argument)".
class DesktopHostTest : public ::testing::Test {
protected:
    DesktopHostTest() {
        // Process-wide state outlives a single test, so it is reset here and again in the
        // destructor.
        resetProcessState();
        EngineSetup setup;
        // The 3 is the length of a video in seconds; the times the tests advance by are chosen
        // around it.
        auto h = std::make_unique<DesktopHost>(dir.path() / "saves" / "analytics.jsonl", 3);
        host = h.get();
        setup.host = std::move(h);
        auto c = std::make_unique<SimulatedClock>(fixedStart());
        clock = c.get();
        setup.clock = std::move(c);
        engine = std::make_unique<Engine>(std::move(setup));
        // Set before attach(), so that a callback caused by attaching is recorded too.
        engine->setHostCallbackHandler(
            [this](const std::string& n, const std::string& a) { callbacks.push_back(n + "(" + a + ")"); });
        host->attach(*engine);
        driver = std::make_unique<HeadlessDriver>(*engine, *clock);
    }
    ~DesktopHostTest() override {
        // The driver refers to the engine and its clock, so it goes first.
        driver.reset();
        engine.reset();
        resetProcessState();
    }
    // Searched anew on each call and null while no video plays. The tests call it again after
    // advancing, since the object disappears when the video ends.
    GameObject* overlay() { return engine->scenes().persistentScene().findRoot("HostVideo"); }
    // Reads the whole file each time; a file that was never written gives an empty list.
    std::vector<std::string> analytics() {
        std::ifstream in(host->analyticsFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
    DesktopHost* host = nullptr;
    SimulatedClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessDriver> driver;
    std::vector<std::string> callbacks;
};

TEST_F(DesktopHostTest, AVideoWatchedToTheEndGrantsItsKind) {
    EXPECT_TRUE(host->call("ShowVideo", {"keys"}));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getComponent<Canvas>()->sortingOrder, 1000);
    driver->frames(1);
    EXPECT_EQ(overlay()->find("Countdown")->getComponent<Text>()->text, "3");
    // Opaque over the whole screen: nothing of the screen below shows through.
    const Image* backdrop = overlay()->find("Backdrop")->getComponent<Image>();
    EXPECT_EQ(backdrop->color.a, 1);
    const Rect whole = backdrop->gameObject().rectTransform()->worldRect();
    // The edges may lie outside the canvas but not inside it, so a backdrop larger than the screen
    // passes as well.
    EXPECT_TRUE(whole.x <= 0 && whole.y <= 0 && whole.width >= Canvas::referenceWidth && whole.height >= Canvas::referenceHeight);
    const Image* bar = overlay()->find("Progress")->getComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_LT(bar->fillAmount, 0.05f);
    host->call("ShowVideo", {"diamonts"});  // a second request while one plays is dropped
    // Half a second is left of three, which the countdown rounds up to 1, and the bar stands near
    // 2.5 / 3, about 0.83.
    driver->advance(2.5);
    EXPECT_EQ(overlay()->find("Countdown")->getComponent<Text>()->text, "1");
    EXPECT_NEAR(overlay()->find("Progress")->getComponent<Image>()->fillAmount, 2.5f / 3, 0.05f) << "the bar fills as it plays";
    EXPECT_TRUE(callbacks.empty());
    // 3.1 seconds in total, just past the end.
    driver->advance(0.6);
    EXPECT_EQ(overlay(), nullptr);
    // The callback is looked for only after one more frame, so the test does not require it in the
    // frame that removes the overlay.
    driver->frames(1);
    EXPECT_THAT(callbacks, ElementsAre("VideoEndedGood(keys)"));
}

TEST_F(DesktopHostTest, AVideoClosedEarlyGrantsNothingAndAnotherIsReady) {
    host->call("ShowVideo", {"DoubleReward"});
    driver->frames(1);
    // The tap aims at wherever the button is laid out, so moving it does not break the test.
    const Vec2 close = overlay()->find("Close")->rectTransform()->worldRect().center();
    driver->tap(close);
    EXPECT_EQ(overlay(), nullptr);
    // Longer than the whole video: a countdown still running after the close would have granted
    // the reward by now.
    driver->advance(4);
    EXPECT_THAT(callbacks, ElementsAre("SetVideoTrue()"));
}

TEST_F(DesktopHostTest, TheOverlayTakesEveryTap) {
    Scene& scene = engine->scenes().createScene("Game");
    GameObject& canvas = scene.createRoot("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& below = canvas.createChild("Below");
    auto& rect = below.addComponent<RectTransform>();
    // Anchors at opposite corners and no extra size stretch the button over its whole canvas, so
    // the tap below would hit it if the overlay let it through.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    below.addComponent<Image>();
    int taps = 0;
    below.addComponent<Button>().onClick.addListener([&] { ++taps; });
    host->call("ShowVideo", {"keys"});
    driver->frames(1);
    driver->tap({360, 900});
    EXPECT_EQ(taps, 0);
    // The video has ended by now. The same tap then counts, which shows that it was the overlay
    // that held back the first one.
    driver->advance(3.5);
    driver->tap({360, 900});
    EXPECT_EQ(taps, 1);
}

TEST_F(DesktopHostTest, AnalyticsAreJsonLinesNextToTheSave) {
    host->call("FlurryCall", {"Video: keys"});
    // Sets the two lines five seconds apart, so the second shows that the time is taken at each
    // call.
    clock->advance(std::chrono::seconds(5));
    host->call("FlurryCall2", {"level***\"3\""});
    const auto lines = analytics();
    ASSERT_EQ(lines.size(), 2u);
    // Compared as raw text, which fixes the field order and the spacing. The second line is parsed
    // instead, to show that its quotes survive the escaping.
    EXPECT_EQ(lines[0], R"({"time":"2026-12-23T10:00:00Z","event":"Video: keys"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level***\"3\"");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["time"], "2026-12-23T10:00:05Z");
}

// Sharing goes through the share sheet (the browser's, where it has one), rating opens the
// store page; only web addresses leave the game.
TEST_F(DesktopHostTest, ShareAndRateHandOverThePacksAddresses) {
    GameSettings::current.shareUrl = "https://storygame.example/share";
    // One address is a web address and the other is not, and the roles are swapped further down,
    // so both calls are seen to accept and to refuse.
    GameSettings::current.storeUrl = "ftp://storygame.example/store";
    host->call("Share", {});
    host->call("Rate", {});
    auto* app = dynamic_cast<RecordingAppServices*>(&engine->app());
    ASSERT_NE(app, nullptr);
    EXPECT_THAT(app->sharedUrls, ElementsAre("https://storygame.example/share"));
    EXPECT_TRUE(app->openedUrls.empty()) << "only web addresses are opened";
    GameSettings::current.shareUrl = "javascript:alert(1)";
    GameSettings::current.storeUrl = "https://storygame.example/store";
    host->call("Share", {});
    host->call("Rate", {});
    // Still the single entry from before: the second Share added nothing.
    EXPECT_THAT(app->sharedUrls, ElementsAre("https://storygame.example/share"));
    EXPECT_THAT(app->openedUrls, ElementsAre("https://storygame.example/store"));
    EXPECT_FALSE(host->call("HasAudioRecordingPremission", {}));
}

TEST_F(DesktopHostTest, TheDeviceLanguageComesFromTheLocale) {
    EXPECT_EQ(DesktopHost::languageOfLocale("de_DE.UTF-8"), "de");
    EXPECT_EQ(DesktopHost::languageOfLocale("pt_BR"), "pt");
    EXPECT_EQ(DesktopHost::languageOfLocale("tr"), "tr");
    EXPECT_EQ(DesktopHost::languageOfLocale("C.UTF-8"), "");
    // Well formed like "de_DE.UTF-8", yet it yields no language, so the shape of the locale alone
    // does not decide.
    EXPECT_EQ(DesktopHost::languageOfLocale("ja_JP.UTF-8"), "");
    EXPECT_EQ(DesktopHost::languageOfLocale(""), "");
    // Attached once more with a given locale, so the result does not depend on the machine running
    // the test. The callback is checked after a frame.
    host->attach(*engine, "fr_FR.UTF-8");
    driver->frames(1);
    EXPECT_THAT(callbacks, ElementsAre("SetLanguage(fr)"));
}

class UrlOpener : public ::testing::Test {
protected:
    // A stand-in opener that writes each argument it gets on a line of its own.
    std::filesystem::path fakeOpener() {
        const auto script = dir.path() / "opener";
        // The quoted "$@" keeps each argument whole, so an address that had been split would show
        // up as several lines.
        dir.write("opener", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                (dir.path() / "args").string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script;
    }
    std::string argsSeen(DesktopAppServices& opener) {
        // The opener runs as a process of its own, so its output may not exist yet when open()
        // returns. Waits at most 200 times 10 ms, two seconds, and then reads whatever is there.
        for (int i = 0; i < 200 && opener.running() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir.path() / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempDir dir;
};

TEST_F(UrlOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    DesktopAppServices opener(fakeOpener().string());
    std::string error;
    // Holds characters a shell would act on: &, ;, |, $( ) and backquotes. They must arrive
    // unchanged and in one piece.
    const std::string address = "https://example.org/a?b=1&c=$(touch%20x);`id`|y";
    ASSERT_TRUE(opener.open(address, error)) << error;
    EXPECT_EQ(argsSeen(opener), address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

TEST_F(UrlOpener, RefusesWhatIsNoWebAddress) {
    DesktopAppServices opener(fakeOpener().string());
    // Other schemes, something an opener would read as an option, an address with a space and an
    // empty one: each is refused with a reason.
    for (const char* address : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", ""}) {
        std::string error;
        EXPECT_FALSE(opener.open(address, error)) << address;
        EXPECT_FALSE(error.empty());
    }
    // The script writes this file whenever it runs, so its absence shows that no address reached
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "args"));
}

TEST_F(UrlOpener, AMissingOpenerIsReportedNotFatal) {
    DesktopAppServices opener((dir.path() / "no-such-opener").string());
    std::string error;
    EXPECT_FALSE(opener.open("https://example.org", error));
    EXPECT_NE(error.find("cannot start"), std::string::npos);
    // Takes no error string, so the failure cannot reach the caller; the test only requires that
    // the call returns.
    opener.openUrl("https://example.org");  // logged only
}

}  // namespace
}  // namespace sg::test
