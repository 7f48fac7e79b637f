/*
 * Extends the chapter scene on disk with the panels a node can open, then plays that chapter by
 * reacting to what the stage waits for. The small builders in the anonymous namespace return JSON
 * for objects and templates; the constructor writes those files, reads scenes/Main.json, adds the
 * panels, points the director's fields at them and writes the scene back. All of this has to
 * happen before the game starts and loads the pack. Once it runs, playThrough() and
 * playUntilAsked() choose each tap from the stage's state, and the remaining queries read the
 * recorded events.
 */
#include "tests/support/panels_fixture.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "story/model/story_names.h"

namespace sg::test {

using nlohmann::json;

namespace {

// Anchors and pivot are fractions of the parent's and the object's own size. With both anchors
// equal, `size` is the size itself; with anchors apart it is added to the stretched span.
json rect(json anchorMin, json anchorMax, json position, json size, json pivot = {0.5, 0.5}) {
    return json{{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot},
                {"anchoredPosition", position}, {"sizeDelta", size}};
}

// Anchors at opposite corners and a zero size delta make the object exactly as large as its
// parent.
json full() { return rect({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

// Raycasts are off here and in picture(), so that a text or picture lying over a button is not
// what a tap hits.
json label(const std::string& name) {
    return json{{"name", name}, {"rect", full()}, {"components", json::array({{{"type", "Text"}, {"raycastTarget", false}}})}};
}

// Has no components of its own: it only groups children, and the scene can switch them on or off
// together.
json holder(const std::string& name, json r, json children, bool active = true) {
    return json{{"name", name}, {"active", active}, {"rect", r}, {"children", children}};
}

json picture(const std::string& name, json r, json children = json::array()) {
    return json{{"name", name}, {"rect", r},
                {"components", json::array({{{"type", "Image"}, {"raycastTarget", false}}})},
                {"children", children}};
}

// Starts inactive, as nothing rings at first. With the centred pivot it spans 50 to 250 above the
// lower edge of its parent.
json button(const std::string& name) {
    // Low on the screen, away from the point where the story's taps land.
    return json{{"name", name}, {"active", false}, {"rect", rect({0.5, 0}, {0.5, 0}, {0, 150}, {200, 200})},
                {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}};
}

// `y` places the centre above the parent's lower edge: at `answerY` = 100 and a height of 80 the
// answer spans 60 to 140. The image keeps its raycasts, unlike those of picture(), because the
// button needs something to be hit.
json answerTemplate(const std::string& name, bool priced, float y) {
    json children = json::array({label("Label")});
    // Only the priced template has a badge, and it starts hidden, so a price shows only once
    // something activates it.
    if (priced)
        children.push_back(holder("Badge", rect({1, 0.5}, {1, 0.5}, {-40, 0}, {80, 60}), json::array({label("Price")}), false));
    return json{{"name", name},
                {"rect", rect({0.5, 0}, {0.5, 0}, {0, y}, {500, 80})},
                {"components", json::array({{{"type", "Image"}},
                                            {{"type", "Button"}},
                                            {{"type", "Animator"}, {"controller", "animators/answer.json"}}})},
                {"children", children}};
}

// Both chat templates share this tree and differ in the root name alone. Their child names are
// looked up from outside, so a renamed child has to be renamed there too.
json bubbleTemplate(const std::string& name) {
    return json{{"name", name},
                {"rect", rect({0.5, 1}, {0.5, 1}, {0, 0}, {500, 200})},
                {"children", json::array({picture("Bubble", full()), label("Message"),
                                          picture("Sender", rect({0, 0.5}, {0, 0.5}, {50, 0}, {80, 80}))})}};
}

// `y` is measured from the parent's centre. The call's two boxes, at 300 and -300 with a height of
// 120, cover 240 to 360 and -360 to -240 and so never overlap.
json lineBox(const std::string& name, float y) {
    return json{{"name", name},
                {"active", false},
                {"rect", rect({0.5, 0.5}, {0.5, 0.5}, {0, y}, {600, 120})},
                {"components", json::array({{{"type", "Text"}, {"raycastTarget", false}}})},
                {"children", json::array({picture("Box", full(), json::array({label("Typed")})),
                                          holder("Tag", rect({0, 1}, {0, 1}, {100, 0}, {200, 50}),
                                                 json::array({label("Name")}))})}};
}

// Draws nothing, but is a valid picture file, which is enough where a test only cares which
// picture was set.
const char* emptySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>)";

// A short WAV file of silence (8 kHz, 8-bit mono).
std::string silentWav() {
    // At 8000 samples a second this is a tenth of a second, and with one byte per sample it is
    // also the size of the data in bytes.
    const std::uint32_t samples = 800;
    std::string b = "RIFF";
    // WAV numbers are little-endian, so the lowest byte goes first: 836 (0x344) becomes 44 03 00
    // 00 in hex. Shifting by hand keeps this independent of the machine's byte order.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size leaves out its own 8-byte header: 44 bytes of headers plus 800 samples make a
    // file of 844 bytes, and 836 is written.
    put32(36 + samples);
    b += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    b += "data";
    put32(samples);
    // Samples of 8 bits are unsigned in WAV, so silence is the middle value 0x80 and not 0.
    b.append(samples, static_cast<char>(0x80));
    return b;
}

}  // namespace

PanelsFixture::PanelsFixture() {
    auto store = std::make_unique<CountingStore>();
    // Taken before the store is moved away, so that counted() reaches the same object before and
    // after the game takes it over.
    counting_ = Ref<CountingStore>(*store);
    store->setInt("mainCharacterSkinSelected", 1);
    // The chapter's end goes straight home, as after a reading whose reward was collected.
    store->setInt("isRewardedForChapter0", 1);
    // The values set above are starting state; clearing the counts leaves only writes made after
    // this point.
    store->writes.clear();
    pendingStore = std::move(store);

    pack.write("animators/answer.json", json{{"parameters", json::array()},
                                             {"defaultState", "Idle"},
                                             {"states", json::array({{{"name", "Idle"}, {"length", 1}, {"loop", true}},
                                                                     {{"name", "Picked"}, {"length", 0.5}}})}}
                                            .dump());
    pack.write("templates/answer_free.json", answerTemplate("free", false, answerY).dump());
    pack.write("templates/answer_priced.json", answerTemplate("priced", true, answerY).dump());
    pack.write("templates/sms_mine.json", bubbleTemplate("mine").dump());
    pack.write("templates/sms_other.json", bubbleTemplate("other").dump());
    pack.write("images/unknown.svg", emptySvg);
    // One file per known character name, matching the `ImgToSet` paths given to the cast below; a
    // cast member outside characterNames() would point at a picture that is not written here.
    for (const auto& name : characterNames()) pack.write("images/p_" + name + ".svg", emptySvg);
    pack.write("scenes/Shop.json", R"({"roots": [{"name": "ShopRoot"}]})");
    json sounds = json::array();
    for (const char* effect : {"click", "choices", "incoming_call", "sms"}) {
        pack.write(std::string("sounds/") + effect + ".wav", silentWav());
        // The catalog pairs each name with the file just written, so an effect has to be added to
        // this one list only.
        sounds.push_back({{"name", effect}, {"sound", std::string("sounds/") + effect + ".wav"}});
    }
    pack.write("catalogs/sounds.json", json{{"type", "SoundScriptable"}, {"Sounds", sounds}}.dump());

    // The scene has to be in the pack already: it is read here, changed in memory and written back
    // under the same name at the end.
    std::ifstream in(pack.path() / "scenes/Main.json");
    json scene = json::parse(in);
    json& roots = scene["roots"];
    // Roots are told apart by name, and any other root passes through unchanged.
    for (json& root : roots) {
        if (root["name"] == "Stage") {
            // Where a root has no children yet, operator[] adds a null that push_back turns into
            // an array.
            root["children"].push_back({{"name", "PhoneBg0"}});
            root["children"].push_back({{"name", "PhoneBg1"}});
        } else if (root["name"] == "Canvas") {
            json& children = root["children"];
            children.push_back(holder("Phone", full(), json::array({lineBox("LineFirst", 300), lineBox("LineSecond", -300)}),
                                      false));
            children.push_back(holder(
                "Chat", full(),
                json::array({holder("View", full(),
                                    json::array({holder("Column", rect({0.5, 0.5}, {0.5, 0.5}, {0, -568.14}, {600, 200}),
                                                        json::array())})),
                             holder("Header", rect({0.5, 1}, {0.5, 1}, {0, -50}, {600, 100}), json::array({label("Name")}))}),
                false));
            children.push_back(holder(
                "Choice", full(),
                json::array({{{"name", "Dim"}, {"rect", full()}, {"components", json::array({{{"type", "Image"}}})}},
                             holder("Answers", full(), json::array()),
                             picture("Question", rect({0.5, 0}, {0.5, 0}, {0, 0}, {600, 100}),
                                     json::array({label("Text"), holder("Tag", full(), json::array({label("Name")}))})),
                             picture("NameOnly", rect({0.5, 0}, {0.5, 0}, {0, 0}, {400, 60}),
                                     json::array({label("Name")}))}),
                false));
            // The ringing buttons name who calls or writes on a plate of their own.
            for (const char* ringing : {"IncomingCall", "IncomingMessage"}) {
                json b = button(ringing);
                b["children"] = json::array({holder("Caller", rect({0.5, 0}, {0.5, 0}, {0, -40}, {200, 40}),
                                                    json::array({label("Name")}), false)});
                children.push_back(b);
            }
        } else if (root["name"] == "Director") {
            // The component is picked by position, not by type, so the one that takes these fields
            // has to stay first on the director.
            json& m = root["components"][0];
            m["UnknownImage"] = "images/unknown.svg";
            for (json& entry : m["Chars"]) entry["ImgToSet"] = "images/p_" + entry["NameOfChar"].get<std::string>() + ".svg";
            // Object fields hold paths from the root's name downwards. They have to match the
            // names given in the Canvas and Stage branches, so renaming a panel means changing
            // both places.
            m["ChoiceUI"] = "Canvas/Choice";
            m["CaseForChoices"] = "Canvas/Choice/Answers";
            m["ChoiceTemplate"] = "templates/answer_priced.json";
            m["ChoiceTemplateFree"] = "templates/answer_free.json";
            m["QuestionChoice"] = "Canvas/Choice/Question";
            m["NoQuestionName"] = "Canvas/Choice/NameOnly";
            m["CaseForPhoneBg"] = json::array({"Stage/PhoneBg0", "Stage/PhoneBg1"});
            m["PositionPhone"] = json::array({json::array({-1, 2, -6}), json::array({1, -3, -7})});
            m["PhoneUI"] = "Canvas/Phone";
            m["CaseForTextPhone"] = json::array({"Canvas/Phone/LineFirst", "Canvas/Phone/LineSecond"});
            m["IncommingPhone"] = "Canvas/IncomingCall";
            m["SmsPanel"] = "Canvas/Chat";
            m["CaseForSmss"] = "Canvas/Chat/View/Column";
            m["SmsPrefabs"] = json::array({"templates/sms_mine.json", "templates/sms_other.json"});
            m["IncommingSms"] = "Canvas/IncomingMessage";
            m["SmsCharacterName"] = "Canvas/Chat/Header/Name";
        }
    }
    // Added after the loop, because growing the array while iterating over it would invalidate the
    // iterators.
    roots.push_back({{"name", "Wallet"}, {"components", json::array({{{"type", "ValueManager"}}})}});
    roots.push_back({{"name", "Sound"},
                     {"components", json::array({{{"type", "SoundManager"},
                                                  {"audioSource", "Sound/Music"},
                                                  {"audioSourceForEffects", "Sound/Effects"},
                                                  {"soundScriptable", "catalogs/sounds.json"}}})},
                     {"children", json::array({{{"name", "Music"}, {"components", json::array({{{"type", "AudioSource"}, {"loop", true}}})}},
                                               {{"name", "Effects"}, {"components", json::array({{{"type", "AudioSource"}}})}}})}});
    pack.write("scenes/Main.json", scene.dump(1));
}

GameObject* PanelsFixture::answer(std::size_t k) {
    GameObject* answers = stage().CaseForChoices.get();
    return answers ? answers->child(k) : nullptr;
}

void PanelsFixture::choose(std::size_t k) {
    // The tap goes to the middle of the answer's rectangle, so the answer has to be laid out and
    // uncovered for it to count.
    GameObject* button = answer(k);
    ASSERT_NE(button, nullptr) << "no answer " << k;
    driver->tap(button->rectTransform()->worldRect().center());
}

// Each round does one thing: answer a ringing button, make the next pick, tap the story, or let a
// frame pass. With picks {1, 0} the first choice gets answer 1 and the second answer 0; a third
// choice fails the test.
bool PanelsFixture::playThrough(const std::vector<std::size_t>& picks, double limit) {
    std::size_t next = 0;
    const double end = driver->seconds() + limit;
    while (!chapterEnded() && driver->seconds() < end) {
        MainManager& m = stage();
        // Checked before the story tap, since a waiting choice or button needs its own tap.
        if (m.needsOtherInput()) {
            // The reference may be empty and the button exists while hidden, so only one that is
            // active in the scene counts as ringing.
            auto ringing = [](const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); };
            if (ringing(m.IncommingPhone)) {
                driver->tap(m.IncommingPhone->gameObject().rectTransform()->worldRect().center());
            } else if (ringing(m.IncommingSms)) {
                driver->tap(m.IncommingSms->gameObject().rectTransform()->worldRect().center());
            } else {
                if (next >= picks.size()) {
                    ADD_FAILURE() << "a choice waits, but the " << picks.size() << " picks are used up";
                    return false;
                }
                choose(picks[next++]);
            }
        } else if (m.storyTapWouldAct()) {
            tapStory(false);
        } else {
            // Nothing takes input now. Without this frame simulated time would stand still and the
            // loop would not end.
            frames(1);
        }
    }
    // Also reached when the time limit runs out, so a stuck chapter reports its unused picks as
    // well.
    EXPECT_EQ(next, picks.size()) << "picks left over";
    return chapterEnded();
}

// Leaves the choice or the ringing button unanswered for the test to examine. If one waits
// already, it returns true without a tap or a frame.
bool PanelsFixture::playUntilAsked(double limit) {
    const double end = driver->seconds() + limit;
    while (driver->seconds() < end && !chapterEnded()) {
        if (stage().needsOtherInput()) return true;
        if (stage().storyTapWouldAct()) tapStory(false);
        else frames(1);
    }
    return false;
}

std::vector<std::string> PanelsFixture::effectsPlayed() const {
    std::vector<std::string> out;
    // Other players report under the same event kind, so entries are filtered by their "player"
    // field.
    for (const auto& fields : events->of("sound")) {
        const json sound = json::parse(fields);
        if (sound["player"] == "effect") out.push_back(sound["name"].get<std::string>());
    }
    return out;
}

// Turns the list of played nodes into a list of part starts. Part and node pairs (0,0), (0,1),
// (1,0), (1,0) give {0, 1, 1}: the last pair does not move past the node before it, so part 1 has
// started again.
std::vector<int> PanelsFixture::partsPlayed() const {
    std::vector<int> parts;
    int lastNode = -1;
    for (const auto& fields : events->of("node")) {
        const json node = json::parse(fields);
        const int part = node["part"].get<int>();
        const int index = node["node"].get<int>();
        // A part played again right after itself starts over at a lower node.
        if (parts.empty() || parts.back() != part || index <= lastNode) parts.push_back(part);
        lastNode = index;
    }
    return parts;
}

}  // namespace sg::test
