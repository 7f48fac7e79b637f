/*
 * Writes a complete chapter stage into the test's pack as JSON and reads the running stage back
 * for the tests. The small builders in the unnamed namespace return pieces of JSON, and the
 * constructor combines them into the animator controller, outfit templates, catalogues and, last,
 * the main scene. Files refer to each other by path and scene objects by name, so a path in one
 * place must match what another place writes. No chapter is written here: a test calls
 * writeChapter and then start before it uses character, idle or the other helpers that need a
 * running stage.
 */
#include "tests/support/stage_fixture.h"

#include <nlohmann/json.hpp>

#include "story/model/story_names.h"

namespace sg::test {

using nlohmann::json;

namespace {

// Each reaction and the state it ends in (the state that carries the listener).
const std::vector<std::pair<std::string, std::string>>& reactionEnds() {
    // The end state is spelled out because it can't be derived from the reaction: THINKING1 ends
    // in THINKINGSTATE, while DANCE1 ends in DANCE1STATE. The table is built on the first call and
    // lives to the end of the program, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, std::string>> table{
        {"ANGRYR", "ANGRYRSTATE"},     {"CONFUSED", "CONFUSEDSTATE"},   {"DANCE", "DANCESTATE"},
        {"DANCE1", "DANCE1STATE"},     {"EXCITED", "EXCITEDSTATE"},     {"SCARED", "SCAREDSTATE"},
        {"SMILE", "SMILESTATE"},       {"SUPRISED", "SUPRISEDSTATE"},   {"THINKING1", "THINKINGSTATE"},
        {"TWISTEYES", "TWISTEYESSTATE"}, {"WINK", "WINKSTATE"},         {"WORRIED", "WORRIEDSTATE"}};
    return table;
}

// Makes one state for each name in animationNames(). A state starts as a one-second loop, and only
// the reactions and WALK are changed into timed states that lead on to another.
json characterController(double reactionSeconds) {
    json states = json::array();
    for (const std::string& listed : animationNames()) {
        // The asterisks come off before any comparison, because the reaction table and the
        // controller's default state are written without them.
        std::string name;
        for (char c : listed)
            if (c != '*') name += c;
        json state{{"name", name}, {"length", 1.0}, {"loop", true}};
        for (const auto& [reaction, end] : reactionEnds()) {
            if (name == reaction) {
                state["length"] = reactionSeconds;
                state["loop"] = false;
                // "WINK" is authored without its listener: a content fault the stage survives.
                state["next"] = json::array({{{"state", end}}});
            }
            // End states keep the looping default and have no next state of their own.
            if (name == end && name != "WINKSTATE") state["listeners"] = json::array({"ReactionStateListener"});
        }
        if (name == "WALK") {
            // WALK plays for a quarter of a second and then leads to WALKLOOP, which keeps the
            // looping default.
            state["length"] = 0.25;
            state["loop"] = false;
            state["next"] = json::array({{{"state", "WALKLOOP"}}});
        }
        states.push_back(state);
    }
    // A brace list made up of pairs that start with a string becomes a JSON object, so json::array
    // marks the places where a list is meant.
    return json{{"parameters", json::array({{{"name", "isTalking"}, {"value", false}}})},
                {"defaultState", "IDDLENORMAL"},
                {"states", states}};
}

// The root carries both the Animator and the sprite, half a unit above its parent's origin. The
// name equals the template's file name without the extension, which lets outfitOf tell the outfits
// apart.
json outfit(const std::string& name) {
    return json{{"name", name},
                {"transform", {{"position", {0, 0.5, 0}}}},
                {"components",
                 json::array({{{"type", "Animator"}, {"controller", "animators/character.json"}},
                              {{"type", "SpriteRenderer"}, {"size", {2, 4}}}})}};
}

// The root has no components of its own. The two Animators sit at different depths, one on Body
// and one on Skirt under Dress, and both use the same controller file.
json twoPartOutfit(const std::string& name) {
    auto part = [](const std::string& n) {
        return json{{"name", n},
                    {"components", json::array({{{"type", "Animator"}, {"controller", "animators/character.json"}},
                                                {{"type", "SpriteRenderer"}, {"size", {2, 4}}}})}};
    };
    return json{{"name", name}, {"children", json::array({part("Body"), {{"name", "Dress"}, {"children", json::array({part("Skirt")})}}})}};
}

// Lists outfits but does not write them: the caller must write the templates numbered 0 to count -
// 1 itself. Prices rise by ten from zero, so a count of 3 gives 0, 10 and 20.
json clothCatalogue(const std::string& prefix, int count) {
    json cloths = json::array();
    for (int i = 0; i < count; ++i)
        cloths.push_back({{"PrefabCloth", "templates/" + prefix + "_" + std::to_string(i) + ".json"},
                          {"Price", i * 10},
                          {"Name", prefix + "_name_" + std::to_string(i)}});
    return json{{"type", "ClothScriptable"}, {"Cloths", cloths}};
}

json rect(json anchorMin, json anchorMax, json position, json size) {
    return json{{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"anchoredPosition", position}, {"sizeDelta", size}};
}

// Anchors at opposite corners with no offset and no extra size make the object cover its parent.
json full() { return rect({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

// With raycastTarget off the text does not catch taps, so they reach the full-screen story button
// beneath it.
json label(const std::string& name) {
    return json{{"name", name},
                {"rect", full()},
                {"components", json::array({{{"type", "Text"}, {"raycastTarget", false}}})}};
}

json box(const std::string& name, json r, std::vector<json> children) {
    return json{{"name", name},
                {"rect", r},
                {"components", json::array({{{"type", "Image"}, {"raycastTarget", false}}})},
                {"children", children}};
}

}  // namespace

// The base constructor has already written a small main scene, a start scene and game.json; this
// one adds the stage's files and replaces the main scene.
StageFixture::StageFixture() {
    pack.write("animators/character.json", characterController(reactionSeconds).dump(1));
    // Two skins of 13 outfits each make 26 templates, main0_0 to main1_12, and one catalogue per
    // skin.
    for (int skin = 0; skin < 2; ++skin) {
        const std::string prefix = "main" + std::to_string(skin);
        for (int i = 0; i < 13; ++i)
            pack.write("templates/" + prefix + "_" + std::to_string(i) + ".json", outfit(prefix + "_" + std::to_string(i)).dump());
        pack.write("catalogs/" + prefix + ".json", clothCatalogue(prefix, 13).dump());
    }
    for (int i = 0; i < 3; ++i) {
        pack.write("templates/other_" + std::to_string(i) + ".json", outfit("other_" + std::to_string(i)).dump());
        pack.write("templates/dress_" + std::to_string(i) + ".json", twoPartOutfit("dress_" + std::to_string(i)).dump());
    }
    pack.write("catalogs/other.json", clothCatalogue("other", 3).dump());
    pack.write("catalogs/dress.json", clothCatalogue("dress", 3).dump());
    pack.write("templates/kiss_0.json", outfit("kiss_0").dump());
    pack.write("catalogs/kiss.json", clothCatalogue("kiss", 1).dump());

    json backgrounds = json::array();
    for (const char* name : {"office", "rooftop", "BED"}) {
        pack.write(std::string("templates/bg_") + name + ".json",
                   json{{"name", name}, {"components", json::array({{{"type", "SpriteRenderer"}, {"size", {20, 10}}}})}}.dump());
        backgrounds.push_back(std::string("templates/bg_") + name + ".json");
    }
    pack.write("catalogs/backgrounds.json", json{{"type", "ScriptableObj"}, {"Prefabs", backgrounds}}.dump());
    json entering = json::array();
    for (const char* name : {"Dog", "Roses"}) {
        pack.write(std::string("templates/enter_") + name + ".json",
                   json{{"name", name}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 100})},
                        {"components", json::array({{{"type", "Image"}, {"raycastTarget", false}}})}}.dump());
        entering.push_back(std::string("templates/enter_") + name + ".json");
    }
    pack.write("catalogs/entering.json", json{{"type", "EnteringObjectScriptable"}, {"Prefabs", entering}}.dump());
    pack.write("templates/rain.json", json{{"name", "Rain"}}.dump());
    // BackgroundName has to match a background template's name, here rooftop; the other two
    // backgrounds get no effect.
    pack.write("catalogs/effects.json",
               json{{"type", "ParticlesScriptable"},
                    {"Items", json::array({{{"Template", "templates/rain.json"}, {"BackgroundName", "rooftop"}}})}}
                   .dump());

    // The two lists are filled in step: cast holds the scene objects placed under Stage/Chars, and
    // chars ties each story name to the path of its object.
    json cast = json::array();
    json chars = json::array();
    const auto& names = characterNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first character's object is called Char1 while its story name stays names[0], so
        // look it up by story name and not by object name.
        const std::string object = i == 0 ? "Char1" : names[i];
        json control{{"type", "CharControl"}};
        if (i == 0) {
            // The array index is the skin number, which gives the main character one catalogue per
            // skin; the others have a single everyday catalogue.
            control["ClothsForSkin"] = json::array({"catalogs/main0.json", "catalogs/main1.json"});
        } else {
            const std::string clothes = names[i] == "Maria" ? "catalogs/dress.json" : "catalogs/other.json";
            control["Cloth"] = clothes;
            control["ClothCustom"] = clothes;
            control["Backend"] = "catalogs/kiss.json";
        }
        // Cast members start inactive and at x -50, far from the camera at x 0.
        cast.push_back({{"name", object}, {"active", false}, {"transform", {{"position", {-50, -1, 0}}}},
                        {"components", json::array({control})}});
        chars.push_back({{"NameOfChar", names[i]}, {"Character", "Stage/Chars/" + object}});
    }

    // Later children of the canvas lie above earlier ones, so the story's tap button comes first
    // and the cover near the end. The strings in the Director's component are paths through the
    // names in this tree, or catalogue files, and a renamed object needs its path changed too.
    // catalogs/chapters.json is not written here; it comes from writeChapter.
    json scene{
        {"roots",
         json::array({
             {{"name", "Main Camera"}, {"transform", {{"position", {0, 0, -10}}}},
              {"components", json::array({{{"type", "Camera"}}})}},
             {{"name", "Stage"},
              {"children", json::array({{{"name", "Chapters"}, {"active", false}},
                                        {{"name", "Bg"}, {"transform", {{"position", {0, 0, 10}}}}},
                                        {{"name", "Chars"}, {"children", cast}},
                                        {{"name", "Effects"}}})}},
             {{"name", "Canvas"},
              {"components", json::array({{{"type", "Canvas"}}})},
              {"children",
               json::array({
                   {{"name", "GlobalClickButton"}, {"rect", full()},
                    {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}},
                   {{"name", "Entering"}, {"active", false}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {10, 10})}},
                   {{"name", "CaseAll"},
                    {"rect", full()},
                    {"children",
                     json::array({
                         {{"name", "Narrator"}, {"active", false}, {"rect", full()},
                          {"children", json::array({box("Box", rect({0.5, 0}, {0.5, 0}, {0, 150}, {640, 200}),
                                                        {label("Full"), label("Typed")})})}},
                         {{"name", "Speech"}, {"active", false}, {"rect", full()},
                          {"children", json::array({box("Bubble", rect({0.5, 1}, {0.5, 1}, {0, -250}, {600, 220}),
                                                        {label("Full"), label("Typed"), label("Name")}),
                                                    box("Pointer", rect({0.5, 1}, {0.5, 1}, {0, -380}, {60, 60}), {})})}},
                         {{"name", "Thought"}, {"active", false}, {"rect", full()},
                          {"children", json::array({box("Bubble", rect({0.5, 1}, {0.5, 1}, {0, -250}, {600, 220}),
                                                        {label("Full"), label("Typed"), label("Name")}),
                                                    box("Cloud", rect({0.5, 1}, {0.5, 1}, {0, -380}, {60, 60}), {})})}},
                         {{"name", "WardButton"}, {"active", false}, {"rect", rect({1, 1}, {1, 1}, {-60, -60}, {80, 80})},
                          {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}},
                     })}},
                   {{"name", "Blur"}, {"active", false}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 100})},
                    {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}},
                   {{"name", "Cover"}, {"active", false}, {"rect", full()},
                    {"components", json::array({{{"type", "Image"}, {"color", "#000000"}, {"raycastTarget", false}}})}},
                   {{"name", "Tap"}, {"active", false}, {"rect", rect({0.5, 0}, {0.5, 0}, {0, 80}, {100, 40})},
                    {"components", json::array({{{"type", "Text"}, {"text", "Tap"}, {"raycastTarget", false}}})}},
               })}},
             {{"name", "Director"},
              {"components",
               json::array({{{"type", "MainManager"},
                             {"ChaptersSciptable", "catalogs/chapters.json"},
                             {"Chapters", "Stage/Chapters"},
                             {"GlobalClickButton", "Canvas/GlobalClickButton"},
                             {"Tap", "Canvas/Tap"},
                             {"Prefabss", "catalogs/backgrounds.json"},
                             {"CaseForBg", "Stage/Bg"},
                             {"Cam", "Main Camera"},
                             {"Cases", json::array({"Canvas/CaseAll/Narrator", "Canvas/CaseAll/Speech",
                                                    "Canvas/CaseAll/Thought"})},
                             {"FirstText", "Canvas/CaseAll/Narrator/Box/Full"},
                             {"NormalText", "Canvas/CaseAll/Narrator/Box/Typed"},
                             {"FirstTextConversation", "Canvas/CaseAll/Speech/Bubble/Full"},
                             {"ConversationText", "Canvas/CaseAll/Speech/Bubble/Typed"},
                             {"NameTextConversation", "Canvas/CaseAll/Speech/Bubble/Name"},
                             {"TextDialog", "Canvas/CaseAll/Speech/Bubble"},
                             {"TextDialogPointer", "Canvas/CaseAll/Speech/Pointer"},
                             {"FirstTextThink", "Canvas/CaseAll/Thought/Bubble/Full"},
                             {"ThinkText", "Canvas/CaseAll/Thought/Bubble/Typed"},
                             {"NameTextThink", "Canvas/CaseAll/Thought/Bubble/Name"},
                             {"ThinkDialog", "Canvas/CaseAll/Thought/Bubble"},
                             {"ThinkCloud", "Canvas/CaseAll/Thought/Cloud"},
                             {"NaratorDialog", "Canvas/CaseAll/Narrator/Box"},
                             {"PhoneCallEnd", "Canvas/Cover"},
                             {"CharsRoot", "Stage/Chars"},
                             {"Chars", chars},
                             {"CaseAll", "Canvas/CaseAll"},
                             {"WardButton", "Canvas/CaseAll/WardButton"},
                             {"Blur", "Canvas/Blur"},
                             {"EnteringObjects", "catalogs/entering.json"},
                             {"EnteringObject", "Canvas/Entering"},
                             {"EffectsRoot", "Stage/Effects"},
                             {"particles", "catalogs/effects.json"}}})}},
         })}};
    // Replaces the scene of the base constructor. WardrobeFixture reads this file back and extends
    // it, so its object names matter there as well.
    pack.write("scenes/Main.json", scene.dump(1));
}

CharControl& StageFixture::character(const std::string& storyName) {
    CharControl* c = stage().characterNamed(storyName);
    EXPECT_NE(c, nullptr) << storyName;
    return *c;
}

std::string StageFixture::outfitOf(const std::string& storyName) {
    GameObject* item = character(storyName).item.get();
    return item ? item->name() : std::string();
}

std::string StageFixture::stateOf(const std::string& storyName) {
    Animator* a = character(storyName).AnimCurrect.get();
    return a ? a->currentStateName() : std::string();
}

bool StageFixture::idle(double limit) {
    // The stage is looked up again at each check, and the limit counts simulated seconds, not real
    // ones.
    return driver->advanceUntil([this] { return stage().storyTapWouldAct(); }, limit);
}

std::vector<std::string> StageFixture::linesShown() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("line")) {
        auto j = json::parse(fields);
        // A missing or non-string field makes get throw, so a malformed event fails the test
        // instead of giving an empty part. Colons within the text are not escaped.
        out.push_back(j["kind"].get<std::string>() + ":" + j["who"].get<std::string>() + ":" + j["text"].get<std::string>());
    }
    return out;
}

std::vector<std::string> StageFixture::warnings() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("warning")) out.push_back(json::parse(fields)["what"].get<std::string>());
    return out;
}

std::string StageFixture::onePart(const std::vector<std::string>& nodes) {
    std::string json = R"({"parts": [{"nodes": [)";
    // Nodes go in as given and must be valid JSON. A comma precedes each but the first, so two {}
    // nodes give {"parts": [{"nodes": [{},{}]}]}.
    for (std::size_t i = 0; i < nodes.size(); ++i) json += (i ? "," : "") + nodes[i];
    return json + "]}]}";
}

}  // namespace sg::test
