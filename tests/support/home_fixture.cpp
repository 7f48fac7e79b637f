/*
 * Prepares a store and a folder of small chapters, builds the whole game from them, then drives it
 * with script lines and reads back what it recorded. The constructor only fills `pendingStore` and
 * `pack`, so a test can still change both before start() hands them to the game. The query methods
 * parse the recorded events by kind, while find(), label() and active() look at the live objects
 * through the script runner's paths.
 */
#include "tests/support/home_fixture.h"

#include "app/script.h"
#include "platform/app_services.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"

namespace sg::test {

HomeFixture::HomeFixture() {
    pendingStore = makeMemoryPreferenceStore();
    pendingStore->setInt("mainCharacterSkinSelected", 1);
    // Today's daily reward was offered at the start instant, so that home visits offer none
    // unless a test sets its own date.
    pendingStore->setString("OldDate", dailyRewardDate(fixedStart()));
    pendingStore->setInt("WhichDay", 1);
    // Chapters of two parts with one plain node each: two taps from start to end.
    for (int n = 0; n < 5; ++n)
        pack.write("chapters/chapter" + std::to_string(n) + ".json",
                   R"({"parts": [ {"nodes": [ {} ]}, {"nodes": [ {} ]} ]})");
}

std::string HomeFixture::dailyRewardDate(SystemTime utc) {
    // The code holds the UTC instant, whatever the local zone.
    return PrefsManager::formatLocalDateCode(utc, 0);
}

HomeFixture::~HomeFixture() {
    // The runner holds a reference to the game, and pointers to a clock and a host that went into
    // the game's setup, so it has to go first.
    runner.reset();
    game.reset();
}

void HomeFixture::start(std::optional<int> chapter, bool authoring) {
    EngineSetup setup;
    // The temporary folder comes second, so its plain chapters are laid over those of the bundled
    // pack.
    setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content", pack.path()};
    // From here on `pendingStore` is empty: later reads and writes go through store().
    setup.prefs = std::move(pendingStore);
    auto simulated = std::make_unique<SimulatedClock>(fixedStart());
    // The plain pointers are taken before ownership moves into the setup; they stay usable only
    // while the game lives.
    clock = simulated.get();
    setup.clock = std::move(simulated);
    auto sink = std::make_unique<RecordedEvents>();
    events = sink.get();
    setup.events = std::move(sink);
    if (!authoring) {
        // The game does not exist yet at this point. The lambda looks it up when called, so the
        // host must not ask for its event sink before `game` is assigned.
        auto scripted = std::make_unique<ScriptHost>([this]() -> EventSink& { return game->engine().events(); });
        host = scripted.get();
        setup.host = std::move(scripted);
    }
    game = std::make_unique<Game>(std::move(setup));
    runner = std::make_unique<ScriptRunner>(*game, *clock, host, std::nullopt);
    game->boot(chapter);
    runner->driver().frame();
}

void HomeFixture::run(const std::string& script) {
    std::vector<ScriptCommand> commands;
    ScriptError parseError;
    // A failed ASSERT leaves only this method: the test body goes on after run() returns, with the
    // failure recorded.
    ASSERT_TRUE(parseScript(script, commands, parseError)) << parseError.line << ": " << parseError.message;
    std::string error;
    ASSERT_TRUE(runner->runFrom(commands, 0, error)) << error;
}

void HomeFixture::toHome() {
    run("wait 3\ntap @SplashScript.continueButton\nwait 0.2");
}

void HomeFixture::playChapterFromLoading() {
    run("wait 5.5\ntap @HomeManager.LoadingDialog/#12\nwait 0.5\nplay 20\nwait 0.2");
}

std::vector<std::string> HomeFixture::dialogs() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("dialog")) {
        auto j = nlohmann::json::parse(fields);
        out.push_back(j["name"].get<std::string>() + (j["open"].get<bool>() ? "+" : "-"));
    }
    return out;
}

std::vector<std::string> HomeFixture::hostCalls() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("host")) {
        auto j = nlohmann::json::parse(fields);
        std::string call = j["call"].get<std::string>() + "(";
        // Arguments are joined with ", " and a call without any gives "Call()". Each one has to be
        // a JSON string, since get<std::string>() throws on other types.
        bool first = true;
        for (const auto& a : j["args"]) {
            call += (first ? "" : ", ") + a.get<std::string>();
            first = false;
        }
        out.push_back(call + ")");
    }
    return out;
}

std::vector<std::string> HomeFixture::scenes() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("scene")) out.push_back(nlohmann::json::parse(fields)["name"].get<std::string>());
    return out;
}

std::vector<std::string> HomeFixture::warnings() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("warning")) out.push_back(nlohmann::json::parse(fields)["what"].get<std::string>());
    return out;
}

GameObject* HomeFixture::find(const std::string& path) {
    std::string why;
    return runner->resolve(path, why);
}

std::string HomeFixture::label(const std::string& path) {
    GameObject* object = find(path);
    Text* text = object ? object->getComponentInChildren<Text>(true) : nullptr;
    // A missing object or label gives a text that holds the path, so a failed comparison shows
    // which lookup went wrong.
    return text ? text->text : "<no label at " + path + ">";
}

// A path that names nothing counts as inactive, so expecting false also holds for an object that
// was never made.
bool HomeFixture::active(const std::string& path) {
    GameObject* object = find(path);
    return object && object->activeInHierarchy();
}

std::vector<std::string> HomeFixture::openedUrls() {
    // The list exists only on the recording services; with other ones the result is empty.
    auto* app = dynamic_cast<RecordingAppServices*>(&engine().app());
    return app ? app->openedUrls : std::vector<std::string>{};
}

}  // namespace sg::test
