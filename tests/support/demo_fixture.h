#pragma once
// The whole game on the bundled demo pack, headless on simulated time: the checks that the
// shipped pack's scenes hold what the stage needs.

#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "platform/clock.h"
#include "platform/headless/headless_driver.h"
#include "tests/support/story_fixture.h"

namespace sg {
class MainManager;
}

namespace sg::test {

class DemoFixture : public ::testing::Test {
protected:
    // Boots chapter 0 on a fresh store (its look already chosen, or not) and runs `frames`.
    void bootDemo(bool skinChosen, int frames);
    MainManager& stage();

    SimulatedClock* clockPtr = nullptr;
    RecordedEvents* events = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace sg::test
