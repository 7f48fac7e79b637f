#pragma once
// The stage fixture's chapter scene with the panels a node can open on top of the stage: the
// choice panel (answer templates free and priced, whose animator has an "Idle" default and a
// "Picked" state), the split-screen call (two background holders, two line boxes), the chat
// (the message column and its two bubble templates) and the two incoming buttons; plus a
// wallet (ValueManager) with a shop scene for it to open, and a sound manager whose effects
// "click", "choices", "incoming_call" and "sms" have clips. The store it starts with counts
// the writes of every key; it holds chapter 0's reward as collected, so its end goes home.
//
// Layout the tests rely on:
//   answers: the templates sit at anchored y `answerY` inside `Canvas/Choice/Answers`;
//   call positions (-1, 2, -6) and (1, -3, -7); call background holders at the world origin;
//   cast sender pictures "images/p_<name>.svg", the unknown sender "images/unknown.svg".

#include <map>
#include <string>

#include "platform/preference_store.h"
#include "tests/support/stage_fixture.h"

namespace sg::test {

// A memory store that counts how often each key is written.
class CountingStore final : public PreferenceStore {
public:
    CountingStore() : store_(makeMemoryPreferenceStore()) {}
    int getInt(std::string_view key, int defaultValue) override { return store_->getInt(key, defaultValue); }
    std::string getString(std::string_view key, std::string_view defaultValue) override {
        return store_->getString(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override {
        ++writes[std::string(key)];
        store_->setInt(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        store_->setString(key, value);
    }
    bool flush() override { return store_->flush(); }

    std::map<std::string, int> writes;

private:
    std::unique_ptr<PreferenceStore> store_;
};

class PanelsFixture : public StageFixture {
protected:
    PanelsFixture();

    static constexpr float answerY = 100;

    // The store the game runs on (valid from construction; the game owns it after start()).
    CountingStore& counted() { return *counting_; }
    // The button of answer k of the open choice (in the order the answers were made).
    GameObject* answer(std::size_t k);
    // A tap on answer k, through the hit test.
    void choose(std::size_t k);
    // Plays the chapter to its end: story taps whenever the stage takes one, the next of
    // `picks` whenever a choice waits for an answer, the button whenever a call or a message
    // rings. False when the chapter did not end within `limit` seconds.
    bool playThrough(const std::vector<std::size_t>& picks, double limit = 120);
    // Story taps until the chapter waits for something else (a choice, an incoming button);
    // false when it did not within `limit` seconds.
    bool playUntilAsked(double limit = 30);
    // The parts in the order they were played (a part counts again each time it starts over).
    [[nodiscard]] std::vector<int> partsPlayed() const;
    [[nodiscard]] bool chapterEnded() const { return !events->of("chapter-end").empty(); }
    // The names of the sound effects played so far.
    [[nodiscard]] std::vector<std::string> effectsPlayed() const;

private:
    Ref<CountingStore> counting_;
};

}  // namespace sg::test
