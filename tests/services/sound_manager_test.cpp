// The sound manager: catalogue lookup, the lastSound rule on the clip's asset name, effects one at
// a time, the stored switch read on every request, the two-state sound button, one manager across
// scene changes; and the demo pack's sounds.

#include "services/sound_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// Runs the sound manager inside a headless engine and checks which clips start on which player,
// what gets reported and which button shows. SoundTest writes a small pack and its scenes to a
// temporary directory, loads a scene, then compares the audio backend's history, the collected
// warnings and the events recorded here. DemoPackSoundTest boots the game on its own content
// instead. The current manager is held in a static, so SoundTest resets it before and after each
// test. Events are kept as player and entry name, such as "music:lobby", while the history holds
// clip names, such as "theme"; the tests rely on that difference.
class Recorded final : public EventSink {
public:
    void emit(std::string_view event, const EventFields& fields) override {
        // The event name is tested first because only sound events are expected to carry the two
        // string fields read here.
        if (event == "sound") sounds.push_back(fields["player"].get<std::string>() + ":" + fields["name"].get<std::string>());
    }
    std::vector<std::string> sounds;
};

// A WAV file of silence lasting `seconds` (8 kHz, 8-bit mono), enough for the engine to know
// its length.
std::string silentWav(double seconds) {
    // At one byte per sample this is also the size of the data in bytes: 2 seconds give 16000,
    // half a second gives 4000.
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::string b = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
    // host.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk
    // with its header, 8 for the data chunk's header, then the samples. Two seconds give 16036.
    put32(36 + samples);
    b += "WAVEfmt ";
    put32(16);
    put16(1);      // PCM
    put16(1);      // mono
    put32(8000);   // sample rate
    put32(8000);   // byte rate
    put16(1);      // block align
    put16(8);      // bits
    b += "data";
    put32(samples);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80 and not zero.
    b.append(samples, static_cast<char>(0x80));
    return b;
}

// The manager's object as a scene authors it: music and effects players, the two buttons.
std::string soundObject(bool keepAcrossScenes, const std::string& name = "Sound") {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Canvas", "sortingOrder": 5 },
        { "type": "SoundManager", "audioSource": ")" + name + R"(/Music", "audioSourceForEffects": ")" + name +
           R"(/Effects", "soundScriptable": "catalogs/sounds.json", "globalSoundButton": ")" + name + R"(/Buttons",
          "keepAcrossScenes": )" + (keepAcrossScenes ? "true" : "false") + R"( } ],
      "children": [
        { "name": "Music", "components": [ { "type": "AudioSource", "loop": true } ] },
        { "name": "Effects", "components": [ { "type": "AudioSource" } ] },
        { "name": "Buttons", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50] },
          "children": [
            { "name": "On", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Off", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })";
}

class SoundTest : public EngineFixture {
protected:
    TempDir pack;
    // Borrowed: the engine owns the sink, so this pointer is good only as long as the engine keeps
    // it.
    Recorded* events = nullptr;
    std::vector<std::string> warnings;

    SoundTest() {
        // Clears whatever an earlier test in the same process left in the static instance, before
        // a scene can load a new manager.
        SoundManager::resetStatics();
        auto sink = std::make_unique<Recorded>();
        events = sink.get();
        engine->setEventSink(std::move(sink));
        engine->resources().addPack(pack.path());
        engine->types().registerComponent<SoundManager>();
        PrefsManager::use(engine->prefs(), engine->clock());
        // The sink captures this fixture, so the destructor has to take it out again before the
        // warnings vector goes away.
        Log::setSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        // Music and the message sound last 2 seconds, the click only 0.5. The tests use the gap:
        // 0.6 seconds is enough to end a click but not an sms.
        for (const char* clip : {"theme", "office", "sms"}) pack.write(std::string("sounds/") + clip + ".wav", silentWav(2));
        pack.write("sounds/click.wav", silentWav(0.5));
        // "lobby" shares the clip of "default"; "click" is listed twice, the first one counts.
        pack.write("catalogs/sounds.json", R"({ "type": "SoundScriptable", "Sounds": [
            { "name": "default", "sound": "sounds/theme.wav" },
            { "name": "office", "sound": "sounds/office.wav" },
            { "name": "lobby", "sound": "sounds/theme.wav" },
            { "name": "click", "sound": "sounds/click.wav" },
            { "name": "click", "sound": "sounds/sms.wav" },
            { "name": "sms", "sound": "sounds/sms.wav" } ] })");
        writeScene("Home", soundObject(true));
        writeScene("Chapter", soundObject(true));
    }
    ~SoundTest() override {
        Log::setSink(nullptr);
        PrefsManager::resetStatics();
        SoundManager::resetStatics();
    }

    // Puts the roots, one or several joined by commas, into a scene file and registers a loader
    // for it. The loader parses the file when the scene loads, not here. It outlives this call, so
    // it captures the file name by value and the engine as a plain pointer. Tests call this again
    // with the same name to replace the scenes written by the constructor.
    void writeScene(const std::string& name, const std::string& roots) {
        const std::string file = "scenes/" + name + ".json";
        pack.write(file, R"({ "roots": [ )" + roots + " ] }");
        Engine* e = engine.get();
        engine->scenes().registerScene(name, [e, file](Scene& scene, std::string&) {
            LoadReport report;
            loadSceneRoots(scene, parsePackJson(e->assets(), file, report), e->assets(), report, file);
            EXPECT_TRUE(report.ok()) << report.describe();
            return true;
        });
    }
    // Returns whichever manager is current one frame after the load. That need not be one from the
    // scene just loaded: a manager kept from an earlier scene stays the current one.
    SoundManager& load(const std::string& scene = "Home") {
        engine->scenes().loadScene(scene);
        frames(1);
        SoundManager* manager = SoundManager::instance.get();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // The cast is to a reference, so a different audio backend throws std::bad_cast here instead
    // of yielding null.
    RecordingAudioBackend& audio() { return dynamic_cast<RecordingAudioBackend&>(engine->audio()); }
    // Clips started so far on the player of `source`, in order.
    std::vector<std::string> started(const AudioSource& source) {
        // The history mixes the plays of every source. An entry belongs to this source when its
        // player id equals the source's address taken as an integer.
        std::vector<std::string> clips;
        for (const auto& p : audio().history)
            if (p.player == reinterpret_cast<std::uintptr_t>(&source)) clips.push_back(p.clip);
        return clips;
    }
    // Presses and releases at the centre of the object, then runs one frame to deliver both. The
    // On and Off buttons cover the same spot, so the tap reaches the one that is active; tests
    // must tap the button currently shown.
    void tap(GameObject& object) {
        const Vec2 at = object.rectTransform()->worldRect().center();
        engine->queuePointer({PointerInput::Phase::Down, at, 0});
        engine->queuePointer({PointerInput::Phase::Up, at, 0});
        frames(1);
    }
    // Child 0 is On, shown while sound is on; child 1 is Off.
    static GameObject& button(SoundManager& m, int child) { return *m.globalSoundButton->child(child); }
};

TEST_F(SoundTest, ANewManagerWithSoundOnShowsTheOnButtonAndStartsTheDefaultMusicLooping) {
    SoundManager& m = load();
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"theme"}));
    ASSERT_EQ(audio().history.size(), 1u);
    EXPECT_TRUE(audio().history[0].loop);
    EXPECT_EQ(m.lastSound, "theme");
    EXPECT_TRUE(button(m, 0).activeSelf());
    EXPECT_FALSE(button(m, 1).activeSelf());
    EXPECT_EQ(events->sounds, (std::vector<std::string>{"music:default"}));
    // Ten seconds is five times the length of the 2-second clip, so only a looping player can
    // still be playing.
    runFor(10);
    EXPECT_TRUE(m.audioSource->isPlaying()) << "music loops past the end of its clip";
}

TEST_F(SoundTest, ANewManagerWithSoundOffShowsTheOffButtonAndStaysSilent) {
    // Stored before the scene loads, because the manager decides at its start which button to show
    // and whether to play.
    engine->prefs().setInt("SoundEnable", 0);
    SoundManager& m = load();
    EXPECT_TRUE(audio().history.empty());
    EXPECT_EQ(m.lastSound, "");
    EXPECT_FALSE(button(m, 0).activeSelf());
    EXPECT_TRUE(button(m, 1).activeSelf());
    EXPECT_TRUE(events->sounds.empty());
}

// Requests after the manager has started "default" (clip "theme").
struct MusicCase {
    const char* what;
    std::vector<std::string> requests;
    std::vector<std::string> startedAfterDefault;  // clips
    std::vector<std::string> eventsAfterDefault;
    const char* lastSound;
};

TEST_F(SoundTest, MusicRestartsOnlyForAnotherClipOfAnEntryThatExists) {
    const std::vector<MusicCase> cases = {
        {"the same name again", {"default"}, {}, {}, "theme"},
        {"another entry with the same clip", {"lobby"}, {}, {}, "theme"},
        {"another clip", {"office"}, {"office"}, {"music:office"}, "office"},
        {"another clip twice", {"office", "office"}, {"office"}, {"music:office"}, "office"},
        {"back to a shared clip under its other name", {"office", "lobby"}, {"office", "theme"},
         {"music:office", "music:lobby"}, "theme"},
        {"a name without entry", {"nowhere"}, {}, {}, "theme"},
        {"names are case-sensitive", {"Office"}, {}, {}, "theme"},
        {"names match whole", {"offic"}, {}, {}, "theme"},
        {"the empty name", {""}, {}, {}, "theme"},
    };
    // With managers that belong to their scene, each load in the loop replaces the last one's. A
    // kept manager would survive into the next case with its lastSound.
    writeScene("Home", soundObject(false));
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.what);
        SoundManager::resetStatics();
        // History and events are emptied per case, so the first entry of each is the default music
        // of this case's own manager.
        audio().history.clear();
        events->sounds.clear();
        SoundManager& m = load();
        for (const auto& name : c.requests) m.PlaySound(name);
        std::vector<std::string> clips = started(*m.audioSource);
        // Stops the test before the erase below, which is undefined on an empty vector. The erase
        // drops the default music, leaving only what the requests started.
        ASSERT_FALSE(clips.empty());
        clips.erase(clips.begin());
        EXPECT_EQ(clips, c.startedAfterDefault);
        std::vector<std::string> reported = events->sounds;
        reported.erase(reported.begin());
        EXPECT_EQ(reported, c.eventsAfterDefault);
        EXPECT_EQ(m.lastSound, c.lastSound);
        EXPECT_TRUE(m.audioSource->isPlaying()) << "the music playing before goes on";
    }
    // Asking for an unknown name is ignored without a warning. The message after the check is
    // evaluated only when it fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SoundTest, EffectsPlayOnceOnTheirOwnPlayerOneAtATimeAndLeaveTheMusicAlone) {
    SoundManager& m = load();
    m.PlaySoundEffect("click");
    EXPECT_EQ(started(*m.audioSourceForEffects), (std::vector<std::string>{"click"}))
        << "the first of two entries named click";
    EXPECT_FALSE(audio().history.back().loop);
    EXPECT_TRUE(m.audioSourceForEffects->isPlaying());
    runFor(0.6);
    EXPECT_FALSE(m.audioSourceForEffects->isPlaying()) << "an effect plays once";
    EXPECT_TRUE(m.audioSource->isPlaying());

    m.PlaySoundEffect("sms");
    m.PlaySoundEffect("click");  // cuts the message sound off
    // The sms alone would last 2 seconds, so silence after 0.6 shows that the click replaced it
    // and did not play on top of it.
    runFor(0.6);
    EXPECT_FALSE(m.audioSourceForEffects->isPlaying()) << "only the click (0.5 s) was still playing";
    m.PlaySoundEffect("nowhere");
    EXPECT_EQ(started(*m.audioSourceForEffects), (std::vector<std::string>{"click", "sms", "click"}));
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"theme"}));
    EXPECT_EQ(events->sounds,
              (std::vector<std::string>{"music:default", "effect:click", "effect:sms", "effect:click"}));
    EXPECT_EQ(m.lastSound, "theme") << "effects are not music";
}

TEST_F(SoundTest, SwitchingOffStopsTheMusicAtOnceButLetsAPlayingEffectFinish) {
    SoundManager& m = load();
    m.PlaySound("office");
    m.PlaySoundEffect("click");
    tap(button(m, 0));
    EXPECT_FALSE(m.audioSource->isPlaying());
    // The click lasts 0.5 seconds and the tap runs a single frame, so it is still in progress
    // here.
    EXPECT_TRUE(m.audioSourceForEffects->isPlaying());
    EXPECT_EQ(m.lastSound, "");
    // The fallback of -1 tells a stored 0 from a switch that was never written.
    EXPECT_EQ(engine->prefs().getInt("SoundEnable", -1), 0);
    EXPECT_FALSE(button(m, 0).activeSelf());
    EXPECT_TRUE(button(m, 1).activeSelf());

    const std::size_t before = audio().history.size();
    m.PlaySound("office");
    m.PlaySoundEffect("sms");
    EXPECT_EQ(audio().history.size(), before) << "every request is refused while sound is off";
}

TEST_F(SoundTest, SwitchingOnStartsTheDefaultMusicWhateverWasAskedForMeanwhile) {
    SoundManager& m = load();
    m.PlaySound("office");
    tap(button(m, 0));
    m.PlaySound("office");
    tap(button(m, 1));
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"theme", "office", "theme"}));
    EXPECT_EQ(events->sounds, (std::vector<std::string>{"music:default", "music:office", "music:default"}));
    EXPECT_EQ(engine->prefs().getInt("SoundEnable", -1), 1);
    EXPECT_TRUE(button(m, 0).activeSelf());
    EXPECT_FALSE(button(m, 1).activeSelf());
    // Off and on again while the default music was playing: it starts anew all the same.
    tap(button(m, 0));
    tap(button(m, 1));
    EXPECT_EQ(started(*m.audioSource).size(), 4u);
}

TEST_F(SoundTest, TheStoredSwitchIsReadOnEveryRequest) {
    SoundManager& m = load();
    // Goes past the manager, so its buttons and lastSound take no part; only reading the
    // preference again on each request can refuse the two calls below.
    PrefsManager::setSoundEnable(false);  // as another scene's button would
    m.PlaySound("office");
    m.PlaySoundEffect("click");
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"theme"}));
    EXPECT_TRUE(started(*m.audioSourceForEffects).empty());
    PrefsManager::setSoundEnable(true);
    // The office request refused above must not have been remembered as the last sound, or this
    // one would be taken for a repeat and start nothing.
    m.PlaySound("office");
    m.PlaySoundEffect("click");
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"theme", "office"}));
    EXPECT_EQ(started(*m.audioSourceForEffects), (std::vector<std::string>{"click"}));
}

TEST_F(SoundTest, AManagerKeptAcrossScenesGoesOnPlayingAndTheNextScenesOwnRemovesItself) {
    SoundManager& first = load("Home");
    first.PlaySound("office");
    // The reference turns empty when its manager is destroyed, so it shows whether the manager
    // survived the scene change; a plain C++ reference could not be checked.
    Ref<SoundManager> kept(first);
    engine->scenes().loadScene("Chapter");
    frames(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(SoundManager::instance.get(), kept.get());
    EXPECT_EQ(engine->scenes().sceneNamed("Chapter")->findRoot("Sound"), nullptr)
        << "the chapter's own manager removed its object";
    // The two are theme and office, both started in the first scene.
    EXPECT_EQ(audio().history.size(), 2u) << "no second default music";
    EXPECT_TRUE(kept->audioSource->isPlaying());
    EXPECT_EQ(kept->lastSound, "office");
    // Its buttons live with it and still work.
    tap(button(*kept, 0));
    EXPECT_FALSE(kept->audioSource->isPlaying());
}

TEST_F(SoundTest, ManagersOfTheirOwnSceneHandOverAtASceneChange) {
    // Replaces the constructor's scenes, whose managers are kept across scenes, with ones whose
    // managers go away with their scene.
    writeScene("Home", soundObject(false));
    writeScene("Chapter", soundObject(false));
    SoundManager& first = load("Home");
    first.PlaySound("office");
    Ref<SoundManager> old(first);
    SoundManager& second = load("Chapter");
    EXPECT_FALSE(old);
    EXPECT_EQ(started(*second.audioSource), (std::vector<std::string>{"theme"}))
        << "the chapter's manager starts the default music";
    EXPECT_EQ(events->sounds, (std::vector<std::string>{"music:default", "music:office", "music:default"}));
}

TEST_F(SoundTest, ASecondManagerWhileOneIsLiveRemovesItsOwnObjectSilently) {
    writeScene("Home", soundObject(false) + ", " + soundObject(false, "Second"));
    load("Home");
    EXPECT_EQ(engine->scenes().sceneNamed("Home")->findRoot("Second"), nullptr);
    EXPECT_NE(engine->scenes().sceneNamed("Home")->findRoot("Sound"), nullptr);
    // Only the first manager's default music; the second one started nothing before it was
    // removed.
    EXPECT_EQ(audio().history.size(), 1u);
}

TEST_F(SoundTest, BrokenContentIsReportedAndPlaysNothing) {
    // Rewritten before the load, so the manager meets the broken catalogue at its start. The
    // default entry names a file the pack does not contain, while the office entry stays usable
    // and must still play afterwards.
    pack.write("catalogs/sounds.json", R"({ "type": "SoundScriptable", "Sounds": [
        { "name": "default", "sound": "sounds/missing.ogg" },
        { "name": "office", "sound": "sounds/office.wav" } ] })");
    SoundManager& m = load();
    EXPECT_TRUE(audio().history.empty());
    bool reported = false;
    for (const auto& w : warnings) reported = reported || w.find("\"default\" has no clip") != std::string::npos;
    EXPECT_TRUE(reported);
    m.PlaySound("office");
    EXPECT_EQ(started(*m.audioSource), (std::vector<std::string>{"office"}));

    // A manager without players or catalogue says so and goes on.
    writeScene("Chapter", R"({ "name": "Bare", "components": [ { "type": "SoundManager" } ] })");
    // The Home manager is kept across scenes. Without this reset it would still count as the
    // current one, and load() would hand it back in place of the bare manager.
    SoundManager::resetStatics();
    SoundManager& bare = load("Chapter");
    bare.PlaySound("default");
    bare.PlaySoundEffect("click");
}

// ---- the demo pack ----------------------------------------------------------------------------

class DemoPackSoundTest : public ::testing::Test {
protected:
    DemoPackSoundTest() {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        setup.prefs = makeMemoryPreferenceStore();
        setup.prefs->setInt("mainCharacterSkinSelected", 1);
        auto clock = std::make_unique<SimulatedClock>(fixedStart());
        // The raw pointer is taken before ownership moves into the setup, because the driver needs
        // the same clock that the engine runs on.
        clockPtr = clock.get();
        setup.clock = std::move(clock);
        auto sink = std::make_unique<Recorded>();
        events = sink.get();
        setup.events = std::move(sink);
        game = std::make_unique<Game>(std::move(setup));
        driver = std::make_unique<HeadlessDriver>(game->engine(), *clockPtr);
    }
    RecordingAudioBackend& audio() { return dynamic_cast<RecordingAudioBackend&>(game->engine().audio()); }

    SimulatedClock* clockPtr = nullptr;
    Recorded* events = nullptr;
    std::unique_ptr<Game> game;
    // Declared after the game so that it is destroyed first, while the engine and clock it was
    // given still exist.
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(DemoPackSoundTest, TheChapterSceneStartsTheDefaultMusicLoopingAndPlaysEffectsOnce) {
    game->boot(0);
    driver->frames(1);
    SoundManager* m = SoundManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(audio().history.empty());
    EXPECT_TRUE(audio().history[0].loop);
    EXPECT_EQ(events->sounds.front(), "music:default");
    m->PlaySoundEffect("click");
    EXPECT_FALSE(audio().history.back().loop);
    driver->advance(1);
    EXPECT_FALSE(m->audioSourceForEffects->isPlaying());
    EXPECT_TRUE(m->audioSource->isPlaying());

    // What the node player asks for when a node sets a background.
    m->PlaySound("office");
    m->PlaySound("rooftop");
    EXPECT_EQ(events->sounds,
              (std::vector<std::string>{"music:default", "effect:click", "music:office", "music:rooftop"}));
    // The last clip started is the rooftop music, so a change of background loops just as the
    // default does.
    EXPECT_TRUE(audio().history.back().loop);
}

TEST_F(DemoPackSoundTest, EveryNameTheGamePassesAndEveryBackgroundOfChapterZeroHasAClip) {
    auto catalogue = game->engine().assets().load<SoundScriptable>("catalogs/sounds.json");
    ASSERT_TRUE(catalogue);
    // Names passed from code; the chapter's backgrounds are added below. Repeated names do no
    // harm, they are just checked again.
    std::vector<std::string> names = {"default", "click", "choices", "incoming_call", "sms", "look"};
    std::ifstream chapter(std::filesystem::path(SG_SOURCE_DIR) / "content/chapters/chapter0.json");
    const auto json = nlohmann::json::parse(chapter);
    int backgrounds = 0;
    for (const auto& part : json["parts"])
        for (const auto& node : part["nodes"])
            if (node.value("ChangeBg", false)) {
                names.push_back(node["BgName"].get<std::string>());
                ++backgrounds;
            }
    // Keeps the test from passing on an empty loop, should the chapter's layout change and no
    // background be found.
    EXPECT_GE(backgrounds, 2);
    for (const auto& name : names) {
        const SoundItem* item = catalogue->find(name);
        // Entry and clip are asserted, not just expected, because the lines after them dereference
        // both.
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->sound) << name;
        EXPECT_GT(item->sound->length, 0.05) << name << ": " << item->sound->path;
        EXPECT_LT(item->sound->length, 15.0) << name << ": clips stay short";
    }
}

}  // namespace
}  // namespace sg::test
