// The host bridge: calls to the host, its callbacks by name between frames, the video poll on
// real time, the microphone permission, and what a failing host or an odd argument does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "home/process_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/notification_manager.h"
#include "services/permissions_for_talking.h"
#include "services/prefs_manager.h"
#include "services/web_address.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Stands in for the host: it writes down what the game asks of it and answers from what the test
// has set up. A name in failing throws, a name in answers gives its value, and any other name
// gives false.
class TestHost final : public NativeHost {
public:
    bool call(std::string_view name, const std::vector<std::string>& arguments) override {
        std::string line = std::string(name) + "(";
        // The separator goes before each argument but the first, so {"a", "b"} for a call f is
        // recorded as "f(a, b)" and no arguments give "f()".
        for (std::size_t i = 0; i < arguments.size(); ++i) line += (i ? ", " : "") + arguments[i];
        calls.push_back(line + ")");
        // The throw comes after the recording, so failed calls are counted too. The poll tests
        // rely on this when they count tries against a host that is down.
        if (failing.contains(std::string(name))) throw std::runtime_error("the host is down");
        // The lookup inserts false for a name that has no entry yet.
        return answers[std::string(name)];
    }
    // Plays the host's side of a callback. The game sees it only when the engine steps, so tests
    // call frames() before they look at the result.
    void send(std::string_view name, std::string_view argument) { deliver(name, argument); }
    std::vector<std::string> calls;
    std::set<std::string> failing;
    std::map<std::string, bool> answers;
};

// Counts flushes, so that the tests can tell a written value from a stored one.
class CountingStore final : public PreferenceStore {
public:
    int getInt(std::string_view k, int d) override { return inner->getInt(k, d); }
    std::string getString(std::string_view k, std::string_view d) override { return inner->getString(k, d); }
    void setInt(std::string_view k, int v) override { inner->setInt(k, v); }
    void setString(std::string_view k, std::string_view v) override { inner->setString(k, v); }
    bool flush() override {
        ++flushes;
        return inner->flush();
    }
    std::unique_ptr<PreferenceStore> inner = makeMemoryPreferenceStore();
    int flushes = 0;
};

// Much of what is tested lives in static members, so the process state is reset both before and
// after each test. A test first fills stored if it needs saved values, then calls build(), and
// only then may use host, store, clock or engine.
class HostBridge : public ::testing::Test {
protected:
    HostBridge() { resetProcessState(); }
    ~HostBridge() override {
        // The engine goes first, while the static state its parts may refer to is still in place;
        // the reset follows.
        engine.reset();
        resetProcessState();
    }

    // Builds an engine around a test host, a counting store and a simulated clock, then connects
    // the static services to it. Ownership of the three moves into the engine, so the raw pointers
    // kept here are valid only as long as that engine lives.
    void build(bool authoring = false) {
        EngineSetup setup;
        auto h = std::make_unique<TestHost>();
        host = h.get();
        setup.host = std::move(h);
        auto s = std::make_unique<CountingStore>();
        store = s.get();
        // Saved values go in before the engine exists, so whatever it reads at start already finds
        // them. Setting them does not touch the flush counter.
        for (const auto& [k, v] : stored) s->setInt(k, v);
        setup.prefs = std::move(s);
        auto c = std::make_unique<SimulatedClock>(fixedStart());
        clock = c.get();
        setup.clock = std::move(c);
        engine = std::make_unique<Engine>(std::move(setup));
        // Set before any test calls Ads::Instance().
        engine->app().isAuthoringEnvironment = authoring;
        PrefsManager::use(engine->prefs(), engine->clock());
        Ads::use(*engine);
        engine->setHostCallbackHandler([](const std::string& n, const std::string& a) { deliverHostCallback(n, a); });
        // The order of this list decides which reward belongs to which kind: diamonts, keys,
        // DoubleReward, speedUpTime, and last the handler for a video that ended without its
        // reward. The first four only count, so a double grant would show up as 2.
        Ads::videoRewards = {[this] { ++granted["diamonts"]; }, [this] { ++granted["keys"]; },
                             [this] { ++granted["DoubleReward"]; }, [this] { ++granted["speedUpTime"]; },
                             [this](std::string_view kind) { notWatched.emplace_back(kind); }};
        Log::setSink([this](LogLevel level, std::string_view m) {
            // Lower levels are dropped, so a test can ask for an empty list although ordinary
            // messages were logged.
            if (level >= LogLevel::Warning) problems.emplace_back(m);
        });
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(frameTime);
    }
    // The loop is bound to the engine's real time and not to its game time, so it also ends when
    // timeScale is 0. The steps are a quarter of a second, hence a wait of 10.5 seconds can cover
    // 42 of them.
    void realSecondsPass(double s) {
        const double end = engine->realTime() + s;
        while (engine->realTime() < end) engine->step(0.25);
    }
    // Compares whole recorded lines, so the parentheses and arguments belong in the text:
    // "HaveWW()" matches, "HaveWW" does not.
    long count(const std::string& call) const { return std::count(host->calls.begin(), host->calls.end(), call); }

    std::vector<std::pair<std::string, int>> stored;
    std::unique_ptr<Engine> engine;
    TestHost* host = nullptr;
    CountingStore* store = nullptr;
    SimulatedClock* clock = nullptr;
    std::map<std::string, int> granted;
    std::vector<std::string> notWatched;  // kinds of requested videos that ended without reward
    std::vector<std::string> problems;
};

TEST_F(HostBridge, TheAuthoringEnvironmentCallsNothingAndAlwaysHasAVideo) {
    build(true);
    Ads::Instance();
    frames(2);
    EXPECT_TRUE(Ads::IHaveWW);
    Ads::ShowVideo("keys");
    Ads::ShowBanner("UP");
    Ads::Flurry("x");
    EXPECT_FALSE(Ads::IHaveWW) << "the offer is used up";
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(granted.empty()) << "a request grants nothing by itself";
    EXPECT_FALSE(PermissionsForTalking::hasRecPremission);
}

// No answer is set, so the host returns false to HaveWW, and still the video counts as ready: a
// call that does not throw is enough. After that, 35 seconds bring no second call.
TEST_F(HostBridge, ThePollAsksOnceWhenAVideoIsReady) {
    build();
    Ads::Instance();
    frames(1);
    EXPECT_TRUE(Ads::IHaveWW);
    realSecondsPass(35);
    EXPECT_EQ(count("HaveWW()"), 1);
}

TEST_F(HostBridge, ThePollRunsOnRealTime) {
    build();
    // With the call failing no video becomes ready, which keeps the poll going so that its timing
    // can be measured.
    host->failing.insert("HaveWW");
    Ads::Instance();
    frames(1);
    engine->timeScale = 0;  // game time stands still
    realSecondsPass(10.5);
    // One call on the first frame and one more within 10.5 real seconds, although game time did
    // not move.
    EXPECT_EQ(count("HaveWW()"), 2);
}

// The expected calls add up like this: the first on frame one and the second within 10.5 seconds
// both fail, the third within the next 10.5 seconds succeeds, and the last 30 seconds add none.
TEST_F(HostBridge, AFailingHostLeavesNoVideoAndThePollTriesAgain) {
    build();
    host->failing.insert("HaveWW");
    Ads::Instance();
    frames(1);
    EXPECT_FALSE(Ads::IHaveWW);
    ASSERT_FALSE(problems.empty());
    // The log entry has to name the host call that failed.
    EXPECT_NE(problems.front().find("HaveWW"), std::string::npos);
    realSecondsPass(10.5);
    EXPECT_EQ(count("HaveWW()"), 2);
    host->failing.clear();
    realSecondsPass(10.5);
    EXPECT_TRUE(Ads::IHaveWW);
    realSecondsPass(30);
    EXPECT_EQ(count("HaveWW()"), 3);
}

// One kind as the host sends it, and the counter that should rise. The spelling in granted is the
// key used in build(), so it must match that exactly.
struct KindCase {
    const char* name;
    const char* kind;
    const char* granted;  // nullptr: nothing
};

class WatchedVideo : public HostBridge, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WatchedVideo, GrantsByExactKindAndAlwaysReportsIt) {
    build();
    Ads::Instance();
    frames(1);
    Ads::ShowVideo(GetParam().kind);
    // Drops the calls made by the start and by ShowVideo, so the list compared below holds only
    // what the callback causes.
    host->calls.clear();
    host->send("VideoEndedGood", GetParam().kind);
    EXPECT_TRUE(host->calls.empty()) << "callbacks wait for the frame";
    frames(1);
    std::map<std::string, int> expected;
    // For a kind that is not known the expected map stays empty: "Keys" must not count as "keys".
    if (GetParam().granted) expected[GetParam().granted] = 1;
    EXPECT_EQ(granted, expected);
    // The order matters as well as the content: the new poll comes before the report. The kind is
    // passed on unchanged, even when it is empty or holds a line break and a control character.
    EXPECT_THAT(host->calls, ElementsAre("HaveWW()", "FlurryCall(Video: " + std::string(GetParam().kind) + ")"))
        << "the poll starts again at once";
    EXPECT_TRUE(Ads::IHaveWW);
    // A refused kind has to leave a warning, and a granted one must leave none.
    EXPECT_EQ(problems.empty(), GetParam().granted != nullptr);
}

// The name of each row becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores; that is why the odd kinds need a separate name.
INSTANTIATE_TEST_SUITE_P(Table, WatchedVideo,
                         ::testing::Values(KindCase{"Diamonds", "diamonts", "diamonts"}, KindCase{"Keys", "keys", "keys"},
                                           KindCase{"Double", "DoubleReward", "DoubleReward"},
                                           KindCase{"SpeedUp", "speedUpTime", "speedUpTime"},
                                           KindCase{"CapitalisedKeys", "Keys", nullptr},
                                           KindCase{"Empty", "", nullptr},
                                           KindCase{"Garbage", "keys\n\x01", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A requested video ends without its reward when the host call fails, when the host offers a
// video again, or when the game's window is back in focus (the host's video screen has gone);
// once, and never after it was watched.
TEST_F(HostBridge, ARequestedVideoThatIsNotWatchedIsToldOnce) {
    // The end step is what happens to the requested video, and told is what the handler should
    // have heard one frame later.
    struct Case {
        const char* name;
        std::function<void()> end;
        std::vector<std::string> told;
    };
    // The steps capture the fixture and not the host, so each one works on the host and engine
    // that the loop has built by the time it runs.
    const std::vector<Case> cases{
        {"the host call fails", [this] { host->failing.insert("ShowVideo"); }, {"speedUpTime"}},
        {"a video is offered again", [this] { host->send("SetVideoTrue", ""); }, {"speedUpTime"}},
        {"focus comes back", [this] { engine->sendFocus(true); }, {"speedUpTime"}},
        {"focus goes", [this] { engine->sendFocus(false); }, {}},
        {"watched to the end, then focus and an offer",
         [this] {
             host->send("VideoEndedGood", "speedUpTime");
             frames(1);
             engine->sendFocus(true);
             host->send("SetVideoTrue", "");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture object, so each pass has to tear down and rebuild what the
        // constructor and destructor otherwise take care of.
        engine.reset();
        resetProcessState();
        notWatched.clear();
        build();
        Ads::Instance();
        frames(1);
        const bool failing = std::string(c.name) == "the host call fails";
        // The failure must be in place before the request, because it is the request itself that
        // fails. The other endings need a video already requested, so they run after ShowVideo.
        if (failing) c.end();
        Ads::ShowVideo("speedUpTime");
        if (!failing) c.end();
        frames(1);
        EXPECT_EQ(notWatched, c.told);
        // Sends both endings once more. A case already told stays at one, "focus goes" is told
        // only now and reaches one, and the watched video stays at zero.
        host->send("SetVideoTrue", "");
        engine->sendFocus(true);
        frames(1);
        const bool watched = std::string(c.name).starts_with("watched");
        EXPECT_EQ(notWatched.size(), watched ? 0u : 1u) << "told once, and never after it was watched";
    }
}

// Ads::VideoEndedGood is called directly, without a frame in between, so both host calls must
// happen inside it, after the reward has thrown.
TEST_F(HostBridge, AGrantThatFailsStillRestartsThePollAndReports) {
    build();
    Ads::videoRewards.keys = [] { throw std::runtime_error("no wallet"); };
    Ads::VideoEndedGood("keys");
    EXPECT_THAT(host->calls, ElementsAre("HaveWW()", "FlurryCall(Video: keys)"));
    EXPECT_FALSE(problems.empty());
}

// The text "(none)" in stored means that nothing was written: the test passes it as the default
// when it reads the key back.
struct LanguageCase {
    const char* name;
    int isSelectLang;
    const char* reported;
    const char* stored;
};

class DeviceLanguage : public HostBridge, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DeviceLanguage, IsStoredAsReportedUnlessChosenOrNoLanguage) {
    stored = {{"IsSelectLang", GetParam().isSelectLang}};
    build();
    // Taken after build(), so that only flushes caused by the callback count.
    const int flushes = store->flushes;
    host->send("SetLanguage", GetParam().reported);
    frames(1);
    EXPECT_EQ(store->getString("Language", "(none)"), GetParam().stored);
    // The flush is tied to the write: an accepted language is flushed, and a refused one causes no
    // flush at all.
    EXPECT_EQ(store->flushes > flushes, std::string(GetParam().stored) != "(none)");
}

// The -7 row shows that any non-zero IsSelectLang blocks the host's language, not just 1. Nine
// letters in a row are refused while "zh_Hant_TW" with its ten characters passes, so the limit is
// not one on the whole text.
INSTANTIATE_TEST_SUITE_P(Table, DeviceLanguage,
                         ::testing::Values(LanguageCase{"German", 0, "de", "de"},
                                           LanguageCase{"ChosenInTheGame", 1, "de", "(none)"},
                                           LanguageCase{"ChosenAnyValue", -7, "de", "(none)"},
                                           // Outside the ten: stored as reported all the same.
                                           LanguageCase{"Unknown", 0, "xx", "xx"},
                                           LanguageCase{"WithARegion", 0, "pt-BR", "pt-BR"},
                                           LanguageCase{"WithAScriptAndRegion", 0, "zh_Hant_TW", "zh_Hant_TW"},
                                           LanguageCase{"UpperCase", 0, "DE", "DE"},
                                           // No language at all: refused.
                                           LanguageCase{"APath", 0, "../Other/local_de", "(none)"},
                                           LanguageCase{"Empty", 0, "", "(none)"},
                                           LanguageCase{"OneLetter", 0, "x", "(none)"},
                                           LanguageCase{"ASpace", 0, "de ", "(none)"},
                                           LanguageCase{"TooLong", 0, "abcdefghi", "(none)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once set, the flag survives a second callback with some other text and the unrelated
// NoExitPanelAd.
TEST_F(HostBridge, PreregistrationStaysDue) {
    build();
    host->send("Preregistration", "");
    host->send("Preregistration", "whatever");
    host->send("NoExitPanelAd", "");
    frames(1);
    EXPECT_TRUE(Ads::preregistrationReward);
}

TEST_F(HostBridge, UnknownCallbacksAreLoggedAndChangeNothing) {
    build();
    host->send("GiveMeDiamonds", "1000");
    frames(1);
    EXPECT_TRUE(granted.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("GiveMeDiamonds"), std::string::npos);
}

// The host answers false by default, so a switch saved as 1 must be written back as 0. The
// expected calls also fix the order: the permission is asked before the first poll.
TEST_F(HostBridge, WithoutThePermissionTheMicrophoneSwitchIsOff) {
    stored = {{"MicOn", 1}};
    build();
    Ads::Instance();
    frames(1);
    EXPECT_THAT(host->calls, ElementsAre("HasAudioRecordingPremission()", "HaveWW()"));
    EXPECT_FALSE(PermissionsForTalking::hasRecPremission);
    EXPECT_EQ(store->getInt("MicOn", -1), 0);
}

TEST_F(HostBridge, AFailedPermissionQueryCountsAsNoPermission) {
    stored = {{"MicOn", 1}};
    build();
    // The answer would be yes, but the call throws before it is given, so only the failure can
    // explain the result.
    host->answers["HasAudioRecordingPremission"] = true;
    host->failing.insert("HasAudioRecordingPremission");
    Ads::Instance();
    EXPECT_FALSE(PermissionsForTalking::hasRecPremission);
    EXPECT_EQ(store->getInt("MicOn", -1), 0);
}

// Follows the switch through a series of answers: "TRUE" takes it from unset to 1, "true" to 0,
// "True" to 1, "yes" leaves it there, and "FaLsE" takes it to 0 and withdraws the permission.
// Upper and lower case make no difference.
TEST_F(HostBridge, PermissionAnswersToggleTheSwitchOrTurnItOff) {
    build();
    host->answers["HasAudioRecordingPremission"] = true;
    Ads::Instance();
    EXPECT_TRUE(PermissionsForTalking::hasRecPremission);
    auto answer = [&](const char* text) {
        host->send("GivePremissionToRecordAudioFromAS", text);
        frames(1);
    };
    int flushes = store->flushes;
    answer("TRUE");
    EXPECT_EQ(store->getInt("MicOn", -1), 1);
    EXPECT_GT(store->flushes, flushes);
    flushes = store->flushes;
    answer("true");
    EXPECT_EQ(store->getInt("MicOn", -1), 0) << "each grant flips the switch";
    EXPECT_GT(store->flushes, flushes);
    answer("True");
    answer("yes");
    EXPECT_EQ(store->getInt("MicOn", -1), 1) << "a text that is no boolean changes nothing";
    EXPECT_TRUE(PermissionsForTalking::hasRecPremission);
    // The single problem comes from "yes"; the three grants before it log nothing at warning
    // level.
    EXPECT_EQ(problems.size(), 1u);
    answer("FaLsE");
    EXPECT_FALSE(PermissionsForTalking::hasRecPremission);
    EXPECT_EQ(store->getInt("MicOn", -1), 0);
    PermissionsForTalking::instance->EnableRecorder();
    EXPECT_EQ(store->getInt("MicOn", -1), 0) << "without the permission nothing flips";
}

// Flurry2 joins its two texts with "***" into one argument. Two separate arguments would have been
// recorded as "level, 3".
TEST_F(HostBridge, OtherCallsCarryTheirArguments) {
    build();
    Ads::Flurry2("level", "3");
    Ads::HideBanner();
    Ads::SendLevel("7");
    Ads::MoveToBack();
    EXPECT_THAT(host->calls, ElementsAre("FlurryCall2(level***3)", "HideBanner()", "LevelComplete(7)", "moveToBack()"));
}

// A list shorter than four is replaced by four zeros, so its values 1 and 2 are not kept; a list
// of five stays at five. The component added first remains the instance even after a second one
// was added and both objects were switched off.
TEST_F(HostBridge, NotificationDelaysAreKeptAtFourOrMore) {
    build();
    Scene& scene = engine->scenes().createScene("Test");
    GameObject& a = scene.createRoot("A");
    auto& shortList = a.addComponent<NotificationManager>();
    shortList.ListFloats = {1, 2};
    GameObject& b = scene.createRoot("B");
    auto& longList = b.addComponent<NotificationManager>();
    longList.ListFloats = {1, 2, 3, 4, 5};
    a.setActive(false);
    b.setActive(false);
    EXPECT_EQ(shortList.ListFloats, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(longList.ListFloats.size(), 5u);
    EXPECT_EQ(NotificationManager::instance.get(), &shortList);
}

struct AddressCase {
    const char* address;
    bool web;
};

// Takes no part in the engine fixture, because isWebAddress is called with nothing but the text.
class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyHttpAndHttpsWithAHostAndNoBlanks) {
    EXPECT_EQ(isWebAddress(GetParam().address), GetParam().web) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Table, WebAddresses,
                         ::testing::Values(AddressCase{"https://storygame.example/privacy", true},
                                           AddressCase{"http://example.org", true},
                                           AddressCase{"https://example.org/a?b=c&d=$(rm%20-rf);x", true},
                                           AddressCase{"", false}, AddressCase{"https://", false},
                                           AddressCase{"https:///etc/passwd", false},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"HTTPS://EXAMPLE.ORG", false},
                                           AddressCase{"--help", false},
                                           AddressCase{"https://exa mple.org", false},
                                           AddressCase{"https://example.org/\n--x", false}));

}  // namespace
}  // namespace sg::test
