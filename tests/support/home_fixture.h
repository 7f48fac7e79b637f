#pragma once
// The whole game on the bundled demo pack, with small plain chapters laid over it so that
// every chapter plays to its end in a few taps. Runs headless on simulated time with the
// script host; test steps are script lines (the game's own script language). Its saves have
// had today's daily reward offered already (at the start instant, day 1), so that the daily
// reward dialog does not come up unless a test stores another date.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {

class HomeFixture : public ::testing::Test {
protected:
    HomeFixture();
    ~HomeFixture() override;

    // Builds the game and runs its first frame: the splash, or chapter N opened directly.
    // `authoring` runs without a native host.
    void start(std::optional<int> chapter = std::nullopt, bool authoring = false);
    // Script lines, run at once; a script error fails the test.
    void run(const std::string& script);
    // From the splash to the home screen.
    void toHome();
    // From the home screen's loading dialog into the chapter, through it to its reward panel.
    void playChapterFromLoading();

    // "Name+" / "Name-" for every dialog shown or hidden since the start (or the last clear).
    [[nodiscard]] std::vector<std::string> dialogs() const;
    // "Call(arg, ...)" for every call to the host.
    [[nodiscard]] std::vector<std::string> hostCalls() const;
    [[nodiscard]] std::vector<std::string> scenes() const;
    [[nodiscard]] std::vector<std::string> warnings() const;
    void clearEvents() { events->all.clear(); }
    // The stored form ("OldDate") of a daily reward offered at that instant.
    [[nodiscard]] static std::string dailyRewardDate(SystemTime utc);

    // The object a script path names (null when none), the text of its first label, whether
    // it is active.
    GameObject* find(const std::string& path);
    std::string label(const std::string& path);
    bool active(const std::string& path);

    PreferenceStore& store() { return game->engine().prefs(); }
    Engine& engine() { return game->engine(); }
    std::vector<std::string> openedUrls();

    TempDir pack;
    std::unique_ptr<PreferenceStore> pendingStore;  // set values before start()
    std::unique_ptr<Game> game;
    std::unique_ptr<ScriptRunner> runner;
    ScriptHost* host = nullptr;
    SimulatedClock* clock = nullptr;
    RecordedEvents* events = nullptr;
};

}  // namespace sg::test
