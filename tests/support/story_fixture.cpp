/*
 * Writes a small pack that a chapter can run on, boots the game on it and records the events it
 * emits. The constructor writes the scenes, writeChapter adds chapters and their catalogue, and
 * start hands the pack, the preference store, a simulated clock and the event sink to the game.
 * After that the helpers drive frames and read the recorded events back as short strings.
 */
#include "tests/support/story_fixture.h"

#include "home/global_data.h"
#include "story/main_manager.h"

namespace sg::test {

void RecordedEvents::emit(std::string_view event, const EventFields& fields) {
    // As the transcript writes them: a byte that is not UTF-8 becomes U+FFFD.
    all.emplace_back(std::string(event), fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> RecordedEvents::of(std::string_view event) const {
    std::vector<std::string> out;
    for (const auto& [e, f] : all)
        if (e == event) out.push_back(f);
    return out;
}

StoryFixture::StoryFixture() {
    pendingStore = makeMemoryPreferenceStore();
    // Set here because start() moves this store into the game; a test that wants another value
    // must set it before start().
    pendingStore->setInt("mainCharacterSkinSelected", 1);
    pack.write("scenes/Main.json", R"({ "roots": [
      { "name": "Main Camera", "components": [ { "type": "Camera" } ] },
      { "name": "Stage", "children": [ { "name": "Chapters", "active": false } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
          { "name": "GlobalClickButton", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            "components": [ { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Tap", "active": false, "rect": { "sizeDelta": [100, 40] }, "components": [ { "type": "Text", "text": "Tap", "raycastTarget": false } ] } ] },
      { "name": "Director", "components": [ { "type": "MainManager", "ChaptersSciptable": "catalogs/chapters.json",
          "Chapters": "Stage/Chapters", "GlobalClickButton": "Canvas/GlobalClickButton", "Tap": "Canvas/Tap" } ] } ] })");
    pack.write("scenes/Start.json", R"({ "roots": [ { "name": "Home" } ] })");
    pack.write("game.json", "{}");
}

// The driver was built on the game's engine and clock, so it goes first.
StoryFixture::~StoryFixture() {
    driver.reset();
    game.reset();
}

void StoryFixture::writeChapter(int number, const std::string& json) {
    pack.write("chapters/chapter" + std::to_string(number) + ".json", json);
    chapters.push_back(number);
    std::string entries;
    int highest = 0;
    // The catalogue is rebuilt on each call so that an entry's index equals its chapter number:
    // chapters 0 and 2 give three entries, the middle one an empty object.
    for (int c : chapters) highest = std::max(highest, c);
    for (int i = 0; i <= highest; ++i) {
        const bool present = std::find(chapters.begin(), chapters.end(), i) != chapters.end();
        entries += std::string(i ? "," : "") +
                   (present ? R"({"Prefabb": "chapters/chapter)" + std::to_string(i) + R"(.json"})" : "{}");
    }
    pack.write("catalogs/chapters.json", R"({"type": "ChapterSciptable", "Prefabs": [)" + entries + "]}");
}

void StoryFixture::start(int chapter) {
    EngineSetup setup;
    setup.packs = {pack.path()};
    setup.prefs = std::move(pendingStore);
    auto simulated = std::make_unique<SimulatedClock>(fixedStart());
    // The game takes ownership of the clock and the sink, so plain pointers are kept before the
    // moves; they are valid only while the game lives.
    clock = simulated.get();
    setup.clock = std::move(simulated);
    auto sink = std::make_unique<RecordedEvents>();
    events = sink.get();
    setup.events = std::move(sink);
    game = std::make_unique<Game>(std::move(setup));
    driver = std::make_unique<HeadlessDriver>(game->engine(), *clock);
    game->boot(chapter);
    frames(1);
}

void StoryFixture::tapStory(bool waitDebounce) {
    MainManager* stage = MainManager::instance.get();
    // A failed assertion leaves this helper only, not the test that called it.
    ASSERT_NE(stage, nullptr);
    driver->tap(stage->GlobalClickButton->gameObject().rectTransform()->worldRect().center());
    if (waitDebounce) advance(0.7);
}

std::vector<std::string> StoryFixture::nodesPlayed() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("node")) {
        auto j = nlohmann::json::parse(fields);
        out.push_back(std::to_string(j["part"].get<int>()) + "." + std::to_string(j["node"].get<int>()));
    }
    return out;
}

std::string plainChapter(const std::vector<int>& nodes) {
    std::string json = R"({"parts": [)";
    // Node counts {2, 1} give two parts, the first with two empty nodes and the second with one; a
    // count of 0 gives an empty node list.
    for (std::size_t p = 0; p < nodes.size(); ++p) {
        json += std::string(p ? "," : "") + R"({"nodes": [)";
        for (int n = 0; n < nodes[p]; ++n) json += std::string(n ? "," : "") + "{}";
        json += "]}";
    }
    return json + "]}";
}

}  // namespace sg::test
