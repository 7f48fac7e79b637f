/*
 * Extends the stage pack with a dress room and gives tests the means to open it, tap in it and
 * read its state. The base constructors write their files first; this constructor adds a third
 * skin, pictures, skin choices, sounds and a shop scene, then reads the main scene back, inserts
 * the new objects, points the MainManager component at them and writes the scene again. A test
 * puts dressRoomNode's JSON in a chapter and calls startInDressRoom; after that the tap helpers
 * act through the driver, and the other helpers read the stage or the recorded events.
 */
#include "tests/support/wardrobe_fixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace sg::test {

using nlohmann::json;

namespace {

json rect(json anchorMin, json anchorMax, json position, json size) {
    return json{{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"anchoredPosition", position}, {"sizeDelta", size}};
}

json full() { return rect({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

json label(const std::string& name) {
    return json{{"name", name}, {"rect", full()}, {"components", json::array({{{"type", "Text"}, {"raycastTarget", false}}})}};
}

json localised(const std::string& name, const std::string& key) {
    json l = label(name);
    l["components"].push_back({{"type", "tx_LOC"}, {"STRING", key}});
    return l;
}

json button(const std::string& name, json r, json extra = json::array(), json children = json::array()) {
    json components = json::array({{{"type", "Image"}}, {{"type", "Button"}}});
    for (auto& c : extra) components.push_back(c);
    return json{{"name", name}, {"rect", r}, {"components", components}, {"children", children}};
}

json dressButton(const std::string& name, json r, const std::string& action, json children = json::array()) {
    return button(name, r, json::array({{{"type", "DressRoomButton"}, {"action", action}}}), children);
}

json panel(const std::string& name) {
    return json{{"name", name}, {"active", false}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 100})}};
}

// Silence lasting `seconds` (8 kHz, 8-bit mono): a clip the engine can play.
std::string silentWav(double seconds) {
    // At 8000 one-byte samples a second this is also the number of data bytes: 0.2 seconds give
    // 1600.
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::string b = "RIFF";
    // WAV numbers are little-endian, so the lowest byte goes first: 1600 (0x640) is written as 40
    // 06 00 00.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. With 1600 samples it is 1636, in a file of 1644 bytes.
    put32(36 + samples);
    b += "WAVEfmt ";
    // The format chunk is 16 bytes: PCM, one channel, 8000 samples and 8000 bytes a second, one
    // byte per frame, 8 bits per sample. The order and widths are fixed by the WAV format.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    b += "data";
    put32(samples);
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not zero.
    b.append(samples, static_cast<char>(0x80));
    return b;
}

// Returns a reference into the tree, so the caller edits the scene itself and not a copy. Adding
// to the same child list afterwards can make the reference invalid.
json& childNamed(json& parent, const std::string& name) {
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return c;
    throw std::runtime_error("the stage pack has no " + name);
}

}  // namespace

WardrobeFixture::WardrobeFixture() {
    // Skin 2 for the main character, like the stage pack's skins 0 and 1.
    for (int i = 0; i < 13; ++i)
        pack.write("templates/main2_" + std::to_string(i) + ".json",
                   json{{"name", "main2_" + std::to_string(i)},
                        {"components", json::array({{{"type", "Animator"}, {"controller", "animators/character.json"}}})}}
                       .dump());
    {
        json cloths = json::array();
        for (int i = 0; i < 13; ++i)
            cloths.push_back({{"PrefabCloth", "templates/main2_" + std::to_string(i) + ".json"},
                              {"Price", i * 10},
                              {"Name", "main2_name_" + std::to_string(i)}});
        pack.write("catalogs/main2.json", json{{"type", "ClothScriptable"}, {"Cloths", cloths}}.dump());
    }
    // The three pictures look the same; only their paths differ, and litDots tells a lit dot by
    // its path.
    for (const char* picture : {"dot_on", "dot_off", "swatch"})
        pack.write(std::string("images/") + picture + ".svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle cx="10" cy="10" r="8"/></svg>)");
    pack.write("templates/dot.json",
               json{{"name", "Dot"}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {20, 20})},
                    {"components", json::array({{{"type", "Image"}, {"sprite", "images/dot_off.svg"}, {"raycastTarget", false}}})}}
                   .dump());
    pack.write("templates/swatch.json",
               json{{"name", "Swatch"}, {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 100})},
                    {"components", json::array({{{"type", "Image"}, {"sprite", "images/swatch.svg"}}, {{"type", "Button"}}})}}
                   .dump());
    // The items share one swatch template but have a preview each. Their colours come in three
    // forms: six hex digits, four hex digits and a word that is no hex number.
    json skins = json::array();
    const char* colours[] = {"#FF0000", "#0F08", "skin"};
    for (int p = 0; p < 3; ++p) {
        pack.write("templates/preview_" + std::to_string(p) + ".json",
                   json{{"name", "preview_" + std::to_string(p)},
                        {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 100}, {300, 600})},
                        {"components", json::array({{{"type", "Image"}, {"raycastTarget", false}}})}}
                       .dump());
        skins.push_back({{"SkinTemplate", "templates/swatch.json"},
                         {"CharacterTemplate", "templates/preview_" + std::to_string(p) + ".json"},
                         {"color", colours[p]}});
    }
    pack.write("catalogs/skins.json", json{{"type", "CharacterSkinScriptable"}, {"Items", skins}}.dump());

    pack.write("sounds/click.wav", silentWav(0.2));
    pack.write("sounds/look.wav", silentWav(0.2));
    pack.write("catalogs/sounds.json", R"({ "type": "SoundScriptable", "Sounds": [
        { "name": "click", "sound": "sounds/click.wav" }, { "name": "look", "sound": "sounds/look.wav" } ] })");
    pack.write("scenes/Shop.json", json{{"roots", json::array({{{"name", "ShopCanvas"},
                                                                 {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 20}}})}}})}}
                                           .dump());

    json scene;
    {
        // The inner block closes the file before the constructor writes to the same path at the
        // end.
        std::ifstream in(pack.path() / "scenes/Main.json");
        scene = json::parse(in);
    }
    json& roots = scene["roots"];
    // These pointers lead into the roots array and hold only while it does not grow, so new roots
    // are added after the last use of them.
    json* stageRoot = nullptr;
    json* canvas = nullptr;
    json* director = nullptr;
    for (auto& root : roots) {
        if (root["name"] == "Stage") stageRoot = &root;
        if (root["name"] == "Canvas") canvas = &root;
        if (root["name"] == "Director") director = &root;
    }
    (*stageRoot)["children"].push_back({{"name", "DressRoom"}, {"active", false}, {"transform", {{"position", {0, 0, 5}}}}});
    (*stageRoot)["children"].push_back({{"name", "DressSparkle"}, {"active", false}, {"children", json::array({{{"name", "Sparkle"}}})}});
    // The position in this list is the skin number, so main2.json must come third. The control is
    // the character's first component.
    for (auto& c : childNamed(*stageRoot, "Chars")["children"])
        if (c["name"] == "Char1")
            c["components"][0]["ClothsForSkin"] = json::array({"catalogs/main0.json", "catalogs/main1.json", "catalogs/main2.json"});

    // Wearing, Select and Buy occupy the same place, so the tests tell by the active flags which
    // one is offered. The names here reappear in the paths given to MainManager below.
    json controls{{"name", "Controls"},
                  {"rect", full()},
                  {"children",
                   json::array({dressButton("Previous", rect({0, 0.5}, {0, 0.5}, {60, 0}, {80, 80}), "Previous"),
                                dressButton("Next", rect({1, 0.5}, {1, 0.5}, {-60, 0}, {80, 80}), "Next"),
                                button("Wearing", rect({0.5, 0}, {0.5, 0}, {0, 80}, {300, 90})),
                                button("Select", rect({0.5, 0}, {0.5, 0}, {0, 80}, {300, 90})),
                                button("Buy", rect({0.5, 0}, {0.5, 0}, {0, 80}, {300, 90}), json::array(),
                                       json::array({label("Price"), localised("Label", "dress_buy")})),
                                json{{"name", "Name"}, {"rect", rect({0.5, 1}, {0.5, 1}, {0, -150}, {400, 60})},
                                     {"components", json::array({{{"type", "Text"}, {"raycastTarget", false}}})}},
                                json{{"name", "Dots"}, {"rect", rect({0.5, 1}, {0.5, 1}, {0, -220}, {400, 30})},
                                     {"components", json::array({{{"type", "RowLayout"}, {"spacing", 30}}})}}})}};
    // The picture is fully transparent but does not turn raycastTarget off, so it can still catch
    // taps meant for what lies beneath it.
    json clothroom{{"name", "Clothroom"}, {"active", false}, {"rect", full()},
                   {"components", json::array({{{"type", "Image"}, {"color", "#00000000"}}})},
                   {"children", json::array({controls})}};
    // The answers are 90 units high with centres 120 apart, which leaves a gap of 30 between them.
    // They differ in action: Again carries ContinueToDressRoom and Done carries CloseDressRoom.
    json question{
        {"name", "ClothQuestion"},
        {"active", false},
        {"rect", full()},
        {"components", json::array({{{"type", "Image"}, {"color", "#00000080"}}})},
        {"children",
         json::array({{{"name", "Answers"},
                       {"rect", full()},
                       {"children", json::array({dressButton("Again", rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {400, 90}),
                                                             "ContinueToDressRoom", json::array({label("Label")})),
                                                 dressButton("Done", rect({0.5, 0.5}, {0.5, 0.5}, {0, -120}, {400, 90}),
                                                             "CloseDressRoom", json::array({label("Label")}))})}},
                      {{"name", "Question"},
                       {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, 150}, {500, 100})},
                       {"children", json::array({label("Label")})}}})}};
    json choose{{"name", "ChooseCharacter"},
                {"active", false},
                {"rect", full()},
                {"components", json::array({{{"type", "Image"}}})},
                {"children",
                 json::array({{{"name", "Preview"}, {"rect", full()}},
                              {{"name", "Swatches"}, {"rect", rect({0.5, 0}, {0.5, 0}, {0, 300}, {500, 100})},
                               {"components", json::array({{{"type", "RowLayout"}, {"spacing", 150}}})}},
                              button("Confirm", rect({0.5, 0}, {0.5, 0}, {0, 120}, {300, 90}))})}};

    // Under the black cover, above the story's tap area and the dialogue boxes.
    json& canvasChildren = (*canvas)["children"];
    // In the stage scene Cover is child 4, so the seven new objects take places 4 to 10 and Cover
    // moves to 11. The scene must have a Cover, since its name is what ends the search.
    std::size_t cover = 0;
    while (canvasChildren[cover]["name"] != "Cover") ++cover;
    const json added = json::array({clothroom, question, choose, panel("ChoiceUI"), panel("SmsPanel"), panel("PhoneUI"),
                                    button("GoHome", rect({0, 1}, {0, 1}, {60, -60}, {80, 80}))});
    canvasChildren.insert(canvasChildren.begin() + static_cast<std::ptrdiff_t>(cover), added.begin(), added.end());

    json& m = (*director)["components"][0];
    m["Clothroom"] = json::array({"Stage/DressRoom", "Canvas/Clothroom"});
    // The order sets the numbers buttonsShown reports: 0 for Wearing, 1 for Select, 2 for Buy.
    m["Buttons"] = json::array({"Canvas/Clothroom/Controls/Wearing", "Canvas/Clothroom/Controls/Select",
                                "Canvas/Clothroom/Controls/Buy"});
    m["NameOfCloth"] = "Canvas/Clothroom/Controls/Name";
    m["Price"] = "Canvas/Clothroom/Controls/Buy/Price";
    m["PositionCloth"] = json::array({{dressRoomX, -1, 0}, {0, 0, 0}});
    m["ClothPositionPointersRoot"] = "Canvas/Clothroom/Controls/Dots";
    m["ClothPositionSelected"] = "images/dot_on.svg";
    m["ClothPositionUnselected"] = "images/dot_off.svg";
    m["ClothePointerTemplate"] = "templates/dot.json";
    m["ClothQuestion"] = "Canvas/ClothQuestion";
    m["dressParticle"] = "Stage/DressSparkle";
    m["GoToHomeButton"] = "Canvas/GoHome";
    m["ChooseCharacter"] = "Canvas/ChooseCharacter";
    m["SkinScriptable"] = "catalogs/skins.json";
    m["SkinItemsRoot"] = "Canvas/ChooseCharacter/Swatches";
    m["CharacterSkinChooseItemsRoot"] = "Canvas/ChooseCharacter/Preview";
    m["SelectSkinButton"] = "Canvas/ChooseCharacter/Confirm";
    m["ChoiceUI"] = "Canvas/ChoiceUI";
    m["SmsPanel"] = "Canvas/SmsPanel";
    m["PhoneUI"] = "Canvas/PhoneUI";

    // From here on stageRoot, canvas, director and m may no longer be used, because growing the
    // array can move its elements.
    roots.push_back({{"name", "Wallet"},
                     {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 10}},
                                                 {{"type", "ValueManager"}, {"DiamondText", "Wallet/Diamonds"}, {"TicketText", "Wallet/Keys"}}})},
                     {"children", json::array({label("Diamonds"), label("Keys")})}});
    roots.push_back({{"name", "Sound"},
                     {"components", json::array({{{"type", "SoundManager"}, {"audioSource", "Sound/Music"},
                                                  {"audioSourceForEffects", "Sound/Effects"},
                                                  {"soundScriptable", "catalogs/sounds.json"}}})},
                     {"children", json::array({{{"name", "Music"}, {"components", json::array({{{"type", "AudioSource"}, {"loop", true}}})}},
                                               {{"name", "Effects"}, {"components", json::array({{{"type", "AudioSource"}}})}}})}});
    pack.write("scenes/Main.json", scene.dump(1));
}

std::string WardrobeFixture::dressRoomNode(const std::vector<int>& selection, bool asked, float standsAt) {
    // Equal start and end positions give the character no distance to walk.
    json node{{"Characterrs", json::array({{{"Name", "Destiny"}, {"IsOn", true}, {"PosStart", standsAt}, {"PosEnd", standsAt}}})},
              {"IsCloth", true},
              {"GoToWardrobe", true}};
    // Starts as an array so that an empty selection gives [] and not null. Otherwise there is one
    // entry per outfit in the given order: {2, 5} gives two entries for the same character.
    json cloths = json::array();
    for (int outfit : selection) cloths.push_back({{"NameOfChar", "Destiny"}, {"WhatOutfit", outfit}});
    node["Cloths"] = cloths;
    if (asked) {
        node["AfterClothQuest"] = true;
        node["AfterClothQuestion"] = "q_again";
        node["AfterClothAnswer1"] = "a_browse";
        node["AfterClothAnswer2"] = "a_done";
    }
    return node.dump();
}

// The chapter must be written beforehand, and its first node has to open the dress room within
// half a simulated second. When the assertion fails, only this helper returns, and the calling
// test goes on.
void WardrobeFixture::startInDressRoom() {
    start(0);
    advance(0.5);
    ASSERT_TRUE(stage().dressRoomOpen());
}

GameObject& WardrobeFixture::object(const std::string& scenePath) {
    Scene* scene = game->engine().scenes().sceneNamed("Main");
    GameObject* found = scene ? scene->find(scenePath) : nullptr;
    // An exception is used because the function returns a reference and has nothing to return for
    // a missing object.
    if (!found) throw std::runtime_error("no " + scenePath + " in the chapter scene");
    return *found;
}

void WardrobeFixture::tap(GameObject& target) {
    RectTransform* rect = target.rectTransform();
    ASSERT_NE(rect, nullptr) << target.path();
    // The tap goes to a point on the screen, so an object covering the target's centre can receive
    // it instead.
    driver->tap(rect->worldRect().center());
}

void WardrobeFixture::tap(const std::string& scenePath) { tap(object(scenePath)); }

std::string WardrobeFixture::buttonsShown() {
    std::string out;
    // activeSelf looks at the button's own flag only, so a button counts even while the room
    // around it is hidden. With the first and third active the result is [0][2].
    for (std::size_t b = 0; b < stage().Buttons.size(); ++b)
        if (stage().Buttons[b]->activeSelf()) out += "[" + std::to_string(b) + "]";
    return out;
}

std::vector<int> WardrobeFixture::litDots() {
    std::vector<int> out;
    const auto& dots = stage().pointers;
    for (std::size_t k = 0; k < dots.size(); ++k) {
        // A missing dot is skipped but keeps its place, so the numbers are positions in the row
        // and not a count.
        Image* image = dots[k] ? dots[k]->getComponent<Image>() : nullptr;
        if (image && image->sprite.path() == "images/dot_on.svg") out.push_back(static_cast<int>(k));
    }
    return out;
}

std::vector<std::string> WardrobeFixture::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("sound")) {
        auto j = json::parse(fields);
        // Sounds from any other player are left out, and the rest keep the order they were played
        // in.
        if (j["player"] == "effect") out.push_back(j["name"]);
    }
    return out;
}

std::vector<std::string> WardrobeFixture::dialogs() const {
    std::vector<std::string> out;
    for (const auto& fields : events->of("dialog")) {
        auto j = json::parse(fields);
        out.push_back(j["name"].get<std::string>() + ":" + (j["open"].get<bool>() ? "open" : "close"));
    }
    return out;
}

}  // namespace sg::test
