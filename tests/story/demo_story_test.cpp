// The bundled demo story as a whole: five chapters of the lengths a player expects and the
// coming-soon entry after them, every kind of beat the stage can play used at least twice
// across the chapters, and every background, sound and effect the story and the game name
// present in the pack with its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <nlohmann/json.hpp>

#include "services/text_catalogue.h"

namespace sg::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Checks the story as data: the JSON under this root is read directly, with no engine booted.
// `read` resolves every path against the root, and `chapter` and `forEachNode` build on it,
// parsing the chapter files again at each call. The tests reduce nodes to tallies or sets of
// names, then compare these with the catalogues and with the files on disk. A field that a node
// leaves out takes the default given where it is read, so an absent flag counts as off.
const fs::path pack = fs::path(SG_SOURCE_DIR) / "content";

// Throws when the file cannot be opened, so the failing test reports the path and not a JSON parse
// error.
json read(const fs::path& relative) {
    std::ifstream in(pack / relative);
    if (!in) throw std::runtime_error("cannot read " + relative.string());
    return json::parse(in);
}

json chapter(int n) { return read("chapters/chapter" + std::to_string(n) + ".json"); }
// The chapter files are numbered from 0, so this covers chapter0 to chapter4. The catalogue sizes
// below are compared with it too, so a new chapter needs this number and the catalogues changed
// together.
constexpr int chapterCount = 5;

int nodesOf(const json& file) {
    int n = 0;
    for (const auto& part : file["parts"]) n += static_cast<int>(part["nodes"].size());
    return n;
}

// Calls `f` with every node of every chapter.
void forEachNode(const std::function<void(const json&)>& f) {
    // The parsed chapter lives only for one turn of this loop. A callback that wants to keep
    // something from a node must copy it.
    for (int n = 0; n < chapterCount; ++n) {
        const json file = chapter(n);
        for (const auto& part : file["parts"])
            for (const auto& node : part["nodes"]) f(node);
    }
}

TEST(DemoStory, FiveChaptersOfAFullLengthAndTheComingSoonEntry) {
    const json chapters = read("catalogs/chapters.json");
    ASSERT_EQ(chapters["Prefabs"].size(), static_cast<std::size_t>(chapterCount));
    EXPECT_GE(nodesOf(chapter(0)), 60);
    for (int n = 1; n < chapterCount; ++n) EXPECT_GE(nodesOf(chapter(n)), 25) << "chapter " << n;

    const json menu = read("catalogs/chapter_menu.json");
    const json details = read("catalogs/chapter_details.json");
    // One entry more than there are chapters: with 5 chapters there are 6 entries, and the one at
    // index 5 is the coming-soon entry. The ASSERT also guards that index below.
    ASSERT_EQ(menu["Items"].size(), static_cast<std::size_t>(chapterCount + 1));
    ASSERT_EQ(details["Items"].size(), static_cast<std::size_t>(chapterCount + 1));
    // Titles are interface texts, shown in the device language.
    std::ifstream in(pack / "Languages/Other/local_en.txt");
    // The parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextTable english;
    parseCatalogue(catalogue, CatalogueKind::Interface, english);
    // `Title` holds a key for the text table, so titles are compared as the player reads them in
    // English.
    const auto title = [&](const json& item) { return lookupText(&english, item["Title"].get<std::string>()); };
    EXPECT_EQ(title(menu["Items"][chapterCount]), "Coming soon");
    std::set<std::string> titles;
    for (const auto& item : menu["Items"]) {
        titles.insert(title(item));
        EXPECT_TRUE(fs::exists(pack / item["Img"].get<std::string>())) << item["Img"];
    }
    // The set drops duplicates, so two entries whose keys translate to the same title would make
    // it smaller than the menu.
    EXPECT_EQ(titles.size(), menu["Items"].size()) << "every entry has a title of its own";
}

// `side` is -1 for left and 1 for right, and multiplying by it lets one comparison serve both. A
// walk from -6 to -2 with side -1 gives 6 > 4 and 2 < 6, so it counts; with side 1 it gives -6 > 4
// and does not.
bool walksOnFrom(const json& c, int side) {
    const float start = c.value("PosStart", 0.0f), end = c.value("PosEnd", 0.0f);
    return c.value("IsOn", false) && side * start > 4 && side * end < side * start;
}

TEST(DemoStory, EveryBeatKindComesAtLeastTwice) {
    std::map<std::string, int> seen;
    // Tallies count occurrences and not nodes, so two characters flipped in one node already meet
    // the minimum of two.
    const auto count = [&](const std::string& kind, bool yes = true) {
        if (yes) ++seen[kind];
    };
    forEachNode([&](const json& node) {
        count("background change", node.value("ChangeBg", false));
        // A change to BED is tallied under both kinds, here and as an ordinary background change.
        count("the bed background", node.value("ChangeBg", false) && node.value("BgName", "") == "BED");
        for (const auto& c : node.value("Characterrs", json::array())) {
            count("walk on from the left", walksOnFrom(c, -1));
            count("walk on from the right", walksOnFrom(c, 1));
            count("walk off", !c.value("IsOn", false));
            count("flip", c.value("Flip", false));
            count("layer", c.value("Layer", 0) > 0);
            count("delayed walk", c.value("Delay", 0.0f) > 0);
        }
        // `value()` returns a copy, so the animations of the lines can be appended to it below
        // without touching the node.
        json animations = node.value("AnimationList", json::array());
        // This kind follows the node's flag and not the list, so a filled list without the flag
        // adds nothing to it.
        count("animations without a line", node.value("EnableAnimations", false));
        for (const auto& line : node.value("Texts", json::array())) {
            for (const auto& a : line.value("AnimList", json::array())) animations.push_back(a);
            const bool thought = line.value("IsThinking", false);
            // The thinking flag is decided first, so a thought without animations stays a thought.
            // Only a line with neither counts as the narrator's.
            const bool narrator = !thought && line.value("AnimList", json::array()).empty();
            const bool custom = line.value("customPositions", false);
            if (narrator) {
                count("narrator line");
                // The presence of the key is what counts, so a position of 0 is also one placed by
                // hand.
                count("narrator line placed by hand", line.contains("naratorVerticalPosition"));
            } else {
                const std::string kind = thought ? "thought" : "speech";
                // The names put together here must match the strings in `kinds` exactly, for
                // example "speech placed by hand".
                count(kind + (custom ? " placed by hand" : " placed automatically"));
            }
        }
        for (const auto& a : animations) {
            const std::string name = a.value("Animation", "");
            count("animation with a delay", a.value("Delay", 0.0f) > 0);
            count("reaction", name.ends_with("*"));
            count("KISS1", name == "KISS1");
        }
        count("camera move", node.value("MoveCamera", false));
        count("phone framing", node.value("zoomForPhoneCall", false));
        count("blur", node.value("IsBlur", false));
        if (node.value("IsEnteringObject", false)) {
            count("entering object");
            // A second tally under the object's own name, which the loop over the catalogue at the
            // end of the test looks up.
            count("entering " + node.value("EnteringObject", ""));
        }
        for (const auto& answer : node.value("Choices", json::array())) {
            // The sub-choice flag comes before the price, so an answer with both is tallied only
            // as a sub-choice answer.
            if (answer.value("HaveSubChoice", false)) count("sub-choice answer");
            else if (answer.value("Price", 0) > 0) count("priced answer");
            else count("plain answer");
        }
        if (node.value("EnablePhone", false)) count(node.value("IncommingPhone", false) ? "incoming call" : "direct call");
        if (node.value("EnableSms", false)) count(node.value("IncomingSms", false) ? "incoming chat" : "direct chat");
        if (node.value("IsCloth", false)) {
            // An empty outfit list means that every outfit is offered. Outside the dress room an
            // empty list is not counted as a direct change.
            const bool restricted = !node.value("Cloths", json::array()).empty();
            if (node.value("GoToWardrobe", false)) {
                count(restricted ? "dress room, some outfits" : "dress room, every outfit");
                count(node.value("AfterClothQuest", false) ? "dress room with a question" : "dress room without a question");
            } else {
                count("direct outfit change", restricted);
            }
        }
    });
    const char* kinds[] = {
        "background change", "the bed background", "walk on from the left", "walk on from the right", "walk off",
        "flip", "layer", "delayed walk", "animations without a line", "narrator line",
        "narrator line placed by hand", "speech placed automatically", "speech placed by hand",
        "thought placed automatically", "thought placed by hand", "animation with a delay", "reaction", "KISS1",
        "camera move", "phone framing", "blur", "entering object", "plain answer", "priced answer",
        "sub-choice answer", "incoming call", "direct call", "incoming chat", "direct chat",
        "dress room, some outfits", "dress room, every outfit", "dress room with a question",
        "dress room without a question", "direct outfit change",
    };
    // `[]` on the map creates a zero for a kind that was never counted, so that kind fails the
    // comparison with its name in the message.
    for (const char* kind : kinds) EXPECT_GE(seen[kind], 2) << kind;
    // Every entering object of the catalogue appears in the story.
    const json objects = read("catalogs/entering_objects.json");
    for (const auto& item : objects["Prefabs"]) {
        // The catalogue lists template paths while nodes refer to objects by name, so each
        // template is opened to get its name.
        const std::string name = read(item.get<std::string>())["name"];
        EXPECT_GE(seen["entering " + name], 1) << name;
    }
}

// The picture file of a background template (its sprite), or "".
std::string pictureOf(const json& object) {
    // Searches depth first and stops at the first renderer. A renderer on this object decides the
    // result even when it has no sprite, and the children are then not searched.
    for (const auto& c : object.value("components", json::array()))
        if (c.value("type", "") == "SpriteRenderer" || c.value("type", "") == "Image") return c.value("sprite", "");
    for (const auto& child : object.value("children", json::array()))
        if (std::string p = pictureOf(child); !p.empty()) return p;
    return "";
}

TEST(DemoStory, EveryBackgroundHasItsPictureAndTheNamedSoundsTheirClips) {
    std::map<std::string, std::string> pictures;
    const json backgrounds = read("catalogs/backgrounds.json");
    for (const auto& item : backgrounds["Prefabs"]) {
        const json t = read(item.get<std::string>());
        pictures[t["name"]] = pictureOf(t);
    }
    std::set<std::string> named;
    forEachNode([&](const json& node) {
        // Both phone backgrounds are collected as well, and `BgName` is taken whether or not the
        // node changes the background. Empty names mean no background and are skipped.
        for (const char* field : {"BgName", "BgPhone1", "BgPhone2"})
            if (node.contains(field) && !node[field].get<std::string>().empty()) named.insert(node[field]);
    });
    EXPECT_GE(named.size(), 15u);
    for (const auto& name : named) {
        ASSERT_TRUE(pictures.contains(name)) << "no background " << name;
        EXPECT_TRUE(!pictures[name].empty() && fs::exists(pack / pictures[name])) << name << ": " << pictures[name];
    }

    std::map<std::string, std::string> clips;
    const json sounds = read("catalogs/sounds.json");
    // `emplace` keeps the first clip when a sound name is listed twice.
    for (const auto& s : sounds["Sounds"]) clips.emplace(s["name"], s["sound"]);
    for (const char* name : {"default", "click", "choices", "incoming_call", "sms", "look"}) {
        ASSERT_TRUE(clips.contains(name)) << name;
        EXPECT_TRUE(fs::exists(pack / clips[name])) << clips[name];
    }
    std::set<std::string> music;  // the clips of the backgrounds that have music of their own
    // A background need not have a sound under its name. Those without one are passed over, and
    // those with one must have the file.
    for (const auto& name : named)
        if (clips.contains(name)) {
            EXPECT_TRUE(fs::exists(pack / clips[name])) << clips[name];
            music.insert(clips[name]);
        }
    // The set holds clip files and not background names, so backgrounds sharing a tune count once.
    // Taking out the default clip also discounts a background that merely names the default tune.
    music.erase(clips["default"]);
    EXPECT_GE(music.size(), 4u) << "backgrounds with a tune of their own besides the default one";
}

}  // namespace
}  // namespace sg::test
