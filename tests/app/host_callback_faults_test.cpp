// Host callbacks with odd arguments, delivered to the whole game on the bundled pack, on the
// home screen and in a chapter: nothing crashes, nothing is granted or stored from a value the
// game does not know, the odd ones are named in a bounded warning, and the game plays on.

#include <gtest/gtest.h>

#include "app/game.h"
#include "app/script_host.h"
#include "platform/headless/headless_driver.h"
#include "services/language_codes.h"
#include "story/main_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

// Floods a whole game with host callbacks whose names or arguments are misspelt, malformed or
// huge, and checks that the stored values hold. boot() builds the game and keeps raw pointers to
// the clock, event sink and script host it hands over, so these are usable only while game lives.
// A test boots into a chapter or the home screen, calls deliverAll(), checks the store and the
// warnings with expectSoundState(), and then shows that the game still responds.
class OddHostCallbacks : public ::testing::Test {
public:
    void boot(std::optional<int> chapter) {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        auto store = makeMemoryPreferenceStore();
        // Without a stored skin a chapter opens the ChooseCharacter dialog first and plays no
        // node.
        store->setInt("mainCharacterSkinSelected", 1);
        setup.prefs = std::move(store);
        auto simulated = std::make_unique<SimulatedClock>(fixedStart());
        clock = simulated.get();
        setup.clock = std::move(simulated);
        auto sink = std::make_unique<RecordedEvents>();
        events = sink.get();
        setup.events = std::move(sink);
        // The lambda reads events at each call, so events must be set before the host first
        // reports anything.
        auto scriptHost = std::make_unique<ScriptHost>([this]() -> EventSink& { return *events; });
        host = scriptHost.get();
        setup.host = std::move(scriptHost);
        game = std::make_unique<Game>(std::move(setup));
        driver = std::make_unique<HeadlessDriver>(game->engine(), *clock);
        game->boot(chapter);
        driver->advance(chapter ? 1.0 : 8.0);  // the splash has passed on the way home
    }
    void TearDown() override {
        // The driver was built on the game's engine and clock, so it goes before the game that
        // owns them.
        driver.reset();
        game.reset();
    }
    int stored(const char* key, int otherwise = -99) { return game->engine().prefs().getInt(key, otherwise); }

    SimulatedClock* clock = nullptr;
    RecordedEvents* events = nullptr;
    ScriptHost* host = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
};

const std::vector<std::string>& oddArguments() {
    // The explicit length 5 keeps the NUL inside "ke\0ys"; built from the bare literal, the string
    // would end after "ke". The longest entry has 1 << 20 = 1,048,576 characters.
    static const std::vector<std::string> arguments = {
        "",        "KEYS",    " keys",   "keys ",        "Keys\n", std::string("ke\0ys", 5), "\xff\xfe\xc3",
        "-1",      "1e309",   "null",    "../../x", "\"; DROP TABLE prefs; --",     std::string(1 << 20, 'k'),
        "diamonts\r", "speedUpTime\t", "doublereward",
    };
    return arguments;
}

const std::vector<std::string>& callbackNames() {
    static const std::vector<std::string> names = {
        "SetVideoTrue", "VideoEndedGood", "SetLanguage", "Preregistration", "NoExitPanelAd",
        "GivePremissionToRecordAudioFromAS", "", "videoendedgood", "VideoEndedGood ", std::string(5000, 'V'),
    };
    return names;
}

// Pairs every name with every argument, 10 by 16 or 160 callbacks, with a frame after each so that
// its effects run before the next one arrives. The closing second gives delayed effects time to
// show.
void deliverAll(ScriptHost& host, HeadlessDriver& driver) {
    for (const std::string& name : callbackNames()) {
        for (const std::string& argument : oddArguments()) {
            host.callback(name, argument);
            driver.frame();
        }
    }
    driver.advance(1.0);
}

void expectSoundState(OddHostCallbacks& test, const RecordedEvents& events) {
    SCOPED_TRACE("after every odd callback");
    PreferenceStore& prefs = test.game->engine().prefs();
    // The fallback equals the expected amount, so a key that was never written passes too; only a
    // different stored amount fails.
    EXPECT_EQ(prefs.getInt("DiamondsCount", 25), 25) << "no video kind the game knows was reported";
    EXPECT_EQ(prefs.getInt("TicketsCount", 2), 2);
    const std::string device = prefs.getString("Language", "en");
    EXPECT_TRUE(isLanguageTag(device)) << "stored device language: " << device.substr(0, 80);
    const int mic = prefs.getInt("MicOn", 0);
    EXPECT_TRUE(mic == 0 || mic == 1) << mic;
    bool namedUnknown = false;
    for (const std::string& warning : events.of("warning")) {
        EXPECT_LT(warning.size(), 600u) << "a warning quotes a bounded part of what the host sent";
        // The recorded event is JSON text, so the quotes around the name are matched in their
        // escaped form, backslashes included.
        namedUnknown = namedUnknown || warning.find("unknown host callback \\\"videoendedgood\\\"") != std::string::npos;
    }
    EXPECT_TRUE(namedUnknown) << "a misspelt callback is named in a warning";
}

TEST_F(OddHostCallbacks, InAChapterChangeNothingAndTheStoryPlaysOn) {
    boot(0);
    ASSERT_NE(MainManager::instance.get(), nullptr);
    const std::size_t nodesBefore = events->of("node").size();
    deliverAll(*host, *driver);
    expectSoundState(*this, *events);
    ASSERT_NE(MainManager::instance.get(), nullptr) << "still in the chapter";
    driver->tap(MainManager::instance->GlobalClickButton->gameObject().rectTransform()->worldRect().center());
    driver->advance(1.0);
    EXPECT_GT(events->of("node").size(), nodesBefore) << "a story tap still moves the chapter on";
}

TEST_F(OddHostCallbacks, OnTheHomeScreenChangeNothing) {
    boot(std::nullopt);
    ASSERT_EQ(MainManager::instance.get(), nullptr);
    deliverAll(*host, *driver);
    expectSoundState(*this, *events);
    // The game still answers a valid callback afterwards.
    host->callback("VideoEndedGood", "keys");
    driver->advance(0.5);
    // The count was 2 in the check above, so one valid report must make it 3. The fallback of 2
    // makes a callback that does nothing fail here.
    EXPECT_EQ(game->engine().prefs().getInt("TicketsCount", 2), 3);
}

}  // namespace
}  // namespace sg::test
