/*
 * Boots the game without a display on the repository's own content, with in-memory preferences, a
 * simulated clock and recorded events, then runs some frames; stage() needs that boot first.
 */
#include "tests/support/demo_fixture.h"

#include <filesystem>

#include "platform/preference_store.h"
#include "story/main_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {

void DemoFixture::bootDemo(bool skinChosen, int frames) {
    EngineSetup setup;
    setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
    setup.prefs = makeMemoryPreferenceStore();
    if (skinChosen) setup.prefs->setInt("mainCharacterSkinSelected", 1);
    auto clock = std::make_unique<SimulatedClock>(fixedStart());
    // Taken before the move empties clock; the driver advances this same clock, which the setup
    // hands on to the game.
    clockPtr = clock.get();
    setup.clock = std::move(clock);
    auto sink = std::make_unique<RecordedEvents>();
    events = sink.get();
    setup.events = std::move(sink);
    game = std::make_unique<Game>(std::move(setup));
    driver = std::make_unique<HeadlessDriver>(game->engine(), *clockPtr);
    game->boot(0);
    driver->frames(frames);
}

MainManager& DemoFixture::stage() { return *MainManager::instance; }

}  // namespace sg::test
