#pragma once
// The whole game on a small pack written by the test: a chapter scene with its stage, the
// chapter catalogue and the chapters the test gives. Runs headless on simulated time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless_driver.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {

class RecordedEvents final : public EventSink {
public:
    void emit(std::string_view event, const EventFields& fields) override;
    // Events of one kind, each as its fields' JSON.
    [[nodiscard]] std::vector<std::string> of(std::string_view event) const;
    std::vector<std::pair<std::string, std::string>> all;
};

class StoryFixture : public ::testing::Test {
protected:
    StoryFixture();
    ~StoryFixture() override;

    // Writes chapter N of the pack (its JSON) and the scenes; call before start().
    void writeChapter(int number, const std::string& json);
    // Builds the game on the pack, sets stored values, and opens chapter N as the home screen
    // would. The chapter's runner starts in the first frame.
    void start(int chapter = 0);

    void frames(int n = 1) { driver->frames(n); }
    void advance(double seconds) { driver->advance(seconds); }
    // A tap on the story's full-screen tap area, then frames until the debounce is over.
    void tapStory(bool waitDebounce = true);

    // "part.node" of every node activated so far.
    [[nodiscard]] std::vector<std::string> nodesPlayed() const;
    PreferenceStore& store() { return game->engine().prefs(); }

    TempDir pack;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
    SimulatedClock* clock = nullptr;
    RecordedEvents* events = nullptr;
    std::unique_ptr<PreferenceStore> pendingStore;  // the store the game will use; set values before start()
    std::vector<int> chapters;
};

// A chapter file of `parts` parts with `nodes[i]` plain nodes each.
std::string plainChapter(const std::vector<int>& nodes);

}  // namespace sg::test
