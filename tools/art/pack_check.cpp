// Loads the demo pack's art and chapter drafts through the game's own loaders and checks what
// the stage will rely on: every catalogue, template and controller loads without a message;
// every cast member's controller offers every animation state; reactions lead to a state with
// the reaction listener; chapters name only known backgrounds, objects, animations, outfits and
// text keys. Build and run with tools/art/check.sh.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "home/game_types.h"
#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/type_registry.h"
#include "story/model/catalogues.h"
#include "story/model/chapter_loader.h"
#include "story/model/node_manager.h"

using namespace sg;
namespace fs = std::filesystem;

static int problems = 0;
// Prints each problem at once and counts it, so one run reports them all. The count decides the
// exit status at the end of main.
static void problem(const std::string& what) {
    ++problems;
    std::printf("problem: %s\n", what.c_str());
}

// Reads the whole file in one go. A file that can't be opened gives an empty string rather than an
// error.
static std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects the text keys from the lines of a catalogue that begin with msgid and a quote.
static std::set<std::string> catalogueKeys(const fs::path& p) {
    std::set<std::string> keys;
    std::ifstream in(p);
    std::string line;
    // The prefix takes 7 characters and the closing quote 1, hence the 8. A line holding the key
    // abc is 11 characters long, so 3 are kept from position 7. A length of exactly 8 means an
    // empty key, which is left out.
    while (std::getline(in, line))
        if (line.rfind("msgid \"", 0) == 0 && line.size() > 8) keys.insert(line.substr(7, line.size() - 8));
    return keys;
}

// The order of the stages matters: the catalogues give the outfits, the outfits give the
// controllers, and the chapters are checked against all of these. Returns 2 for missing arguments,
// 1 if there was a problem and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: pack_check PACK [CHAPTER.json CATALOGUE.txt]...\n");
        return 2;
    }
    const fs::path pack = argv[1];
    // Set before anything is loaded, so that a warning logged by a loader counts as a problem even
    // when the load itself succeeds. Messages below Warning are dropped.
    Log::setSink([](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Warning) problem(std::string(message));
    });
    Resources resources;
    resources.addPack(pack);
    TypeRegistry types;
    // The engine's and the game's types are both registered before the first load through assets,
    // which works with this registry.
    types.registerEngineComponents();
    registerGameTypes(types);
    Assets assets(resources, types);

    // Catalogues.
    std::map<std::string, std::shared_ptr<const ClothScriptable>> cloths;
    // Stays null if no such catalogue loads, and the chapter checks then report every background
    // or entering object they look up. If several load, the last one listed is used.
    std::shared_ptr<const ScriptableObj> backgrounds;
    std::shared_ptr<const EnteringObjectScriptable> objects;
    for (const auto& path : resources.list("catalogs")) {
        const std::string text = readAll(pack / path);
        std::string error;
        auto typeAt = text.find("\"type\"");
        // The type is looked for only in the 60 characters from the type field on, so that a type
        // name further down in the data can't decide which loader is used.
        const std::string head = text.substr(typeAt, 60);
        // The tag argument only carries the type to load, since a lambda parameter can't be given
        // as a plain type name. A failed load is reported here and returns null, so cloths can
        // hold null entries that later code has to test for.
        auto load = [&](auto tag) {
            using T = typename decltype(tag)::type;
            auto c = assets.load<T>(path, &error);
            if (!c) problem(path + ": " + error);
            return c.shared();
        };
        if (head.find("ClothScriptable") != std::string::npos) cloths[path] = load(std::type_identity<ClothScriptable>{});
        else if (head.find("\"ScriptableObj\"") != std::string::npos) backgrounds = load(std::type_identity<ScriptableObj>{});
        else if (head.find("EnteringObjectScriptable") != std::string::npos) objects = load(std::type_identity<EnteringObjectScriptable>{});
        else if (head.find("ParticlesScriptable") != std::string::npos) load(std::type_identity<ParticlesScriptable>{});
        else if (head.find("CharacterSkinScriptable") != std::string::npos) load(std::type_identity<CharacterSkinScriptable>{});
        else if (head.find("ChapterSciptable") != std::string::npos) load(std::type_identity<ChapterSciptable>{});
    }
    std::printf("catalogues: %zu outfit catalogues\n", cloths.size());

    // Every template and controller.
    int templates = 0;
    for (const auto& path : resources.list("templates")) {
        std::string error;
        // The loaded template isn't kept here; the load is done for the errors it may report.
        if (!assets.load<Template>(path, &error)) problem(path + ": " + error);
        ++templates;
    }
    for (const auto& path : resources.list("animators")) {
        std::string error;
        if (!assets.load<AnimatorController>(path, &error)) problem(path + ": " + error);
    }
    std::printf("templates: %d\n", templates);

    // The cast's controllers: the one each outfit template's Animator names.
    static const char* names[] = {
        "WALK", "WALKLOOP", "ANGRYP1", "HAPPYP1", "NORMALP1", "PHONECALL", "PHONECALLANGRY", "PHONECALLHAPPY",
        "PHONECALLSAD", "SADP1", "IDDLEANGRYP1", "IDDLEHAPPYP1", "IDDLENORMAL", "IDDLESADP1", "PHONECALLIDDLE",
        "PHONECALLIDDLEANGRY", "PHONECALLIDDLEHAPPY", "PHONECALLIDDLESAD", "ANGRYR*", "CONFUSED*", "DANCE*", "DANCE1*",
        "EXCITED*", "KISS", "KISS1", "SCARED*", "SMILE*", "SUPRISED*", "THINKING1*", "TWISTEYES*", "WINK*", "WORRIED*",
        "ANGRYRSTATE", "CONFUSEDSTATE", "DANCE1STATE", "DANCESTATE", "EXCITEDSTATE", "SCAREDSTATE", "SMILESTATE",
        "SUPRISEDSTATE", "THINKINGSTATE", "TWISTEYESSTATE", "WORRIEDSTATE", "WINKSTATE"};
    // Strips the star that marks a reaction, so SMILE* becomes the state name SMILE. Animation
    // names from chapters go through it too, as they may carry the same mark.
    auto played = [](std::string n) {
        std::erase(n, '*');
        return n;
    };
    // Reports each expected state that the controller lacks, then checks where the reactions lead.
    auto checkController = [&](const std::string& path, const AnimatorController& controller) {
        for (const char* n : names) {
            const std::string name = played(n);
            const AnimatorState* s = controller.state(name);
            if (!s) {
                problem(path + " lacks state " + name);
                continue;
            }
            // Tests the name as listed, because played has already removed the star from the other
            // copy.
            if (std::string(n).back() == '*') {
                // A reaction plays once and must reach a state that carries the listener.
                if (s->loop || s->next.empty()) problem(path + ": " + name + " should play once and go on");
                // Only the first transition is followed. Without one the target is null, so such a
                // reaction is reported twice: for not going on and for not reaching the listener.
                const AnimatorState* target = s->next.empty() ? nullptr : controller.state(s->next[0].state);
                if (!target || std::find(target->listeners.begin(), target->listeners.end(), "ReactionStateListener") ==
                                   target->listeners.end())
                    problem(path + ": " + name + " does not lead to a state with ReactionStateListener");
            }
        }
    };
    // Outfit templates: an Animator with a controller whose every keyframe target exists in the outfit.
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    for (const auto& [path, cat] : cloths) {
        if (!cat) continue;
        for (const auto& c : cat->Cloths) {
            if (!c.PrefabCloth) {
                problem(path + ": an outfit without a template");
                continue;
            }
            // The test above for a missing template has to come first, since this line
            // dereferences it.
            const GameObject& root = *c.PrefabCloth->root;
            const Animator* animator = root.getComponent<Animator>();
            if (!animator || !animator->controller) {
                problem(c.PrefabCloth.path() + " has no Animator with a controller");
                continue;
            }
            const std::string controllerPath = animator->controller.path();
            // Outfits may share a controller, so its states are checked only the first time its
            // path turns up. Keeping the shared pointer makes it available to the chapter checks
            // below.
            if (!controllers.contains(controllerPath)) {
                controllers[controllerPath] = animator->controller.shared();
                checkController(controllerPath, *animator->controller);
            }
            // Gathered into a set so that a part moved by many keyframes is reported once per
            // outfit. This runs for each outfit even when the controller is shared, because each
            // template has its own tree of parts.
            std::set<std::string> targets;
            for (const auto& s : animator->controller->states)
                for (const auto& f : s.frames) targets.insert(f.target);
            for (const auto& t : targets)
                if (!root.find(t)) problem(c.PrefabCloth.path() + " has no part " + t);
        }
    }
    // The test for an empty map avoids reading through begin() when no controller was found.
    std::printf("controllers: %zu, with %zu states each\n", controllers.size(),
                controllers.empty() ? std::size_t{0} : controllers.begin()->second->states.size());

    // Chapters.
    std::set<std::string> cast = {"Destiny", "Sophia", "Maria", "Olivia", "Emma", "Dylan", "Logan", "George", "Jack", "Richard"};
    // Arguments from the third on are read in pairs, a chapter and then its text catalogue. A last
    // argument without a partner is not read.
    for (int i = 2; i + 1 < argc; i += 2) {
        const fs::path chapterFile = argv[i];
        const auto keys = catalogueKeys(argv[i + 1]);
        LoadReport report;
        auto json = nlohmann::json::parse(readAll(chapterFile));
        auto root = buildChapterTree(json, assets, report, chapterFile.filename().string());
        // The tree may have been built in spite of issues, so these are reported first, and the
        // chapter is skipped only if there is no tree at all.
        for (const auto& issue : report.issues) problem(issue.file + ":" + issue.where + ": " + issue.message);
        if (!root) continue;
        const std::string where = chapterFile.filename().string();
        // An empty key passes, as it means that no text was set; any other key must be in this
        // chapter's own catalogue.
        auto key = [&](const std::string& k, const std::string& what) {
            if (!k.empty() && !keys.contains(k)) problem(where + ": " + what + " key '" + k + "' has no text");
        };
        // An empty name is looked up like any other here, so callers ask only when the node really
        // uses a background.
        auto bg = [&](const std::string& b) {
            if (!backgrounds || backgrounds->indexOf(b) < 0) problem(where + ": unknown background '" + b + "'");
        };
        // The name must exist in every collected controller, not just in that of the character who
        // plays it. An empty name passes.
        auto anim = [&](const std::string& a) {
            for (const auto& [path, controller] : controllers)
                if (!a.empty() && !controller->state(played(a)))
                    problem(where + ": animation '" + a + "' unknown to " + path);
        };
        auto who = [&](const std::string& w) {
            if (!cast.contains(w)) problem(where + ": unknown character '" + w + "'");
        };
        int nodes = 0;
        // The tree has two levels below the root: parts, then the nodes of each part.
        for (std::size_t p = 0; p < root->childCount(); ++p) {
            for (std::size_t n = 0; n < root->child(p)->childCount(); ++n) {
                const NodeManager& node = *root->child(p)->child(n)->getComponent<NodeManager>();
                ++nodes;
                if (node.ChangeBg) bg(node.BgName);
                for (const auto& c : node.Characterrs) who(c.Name);
                for (const auto& t : node.Texts) {
                    key(t.TextToSet, "line");
                    for (const auto& a : t.AnimList) {
                        who(a.Character);
                        anim(a.Animation);
                    }
                    // The first entry of AnimList is taken as the speaker, who must be among the
                    // characters the node lists. Further entries need only be known cast members.
                    if (!t.AnimList.empty()) {
                        bool listed = false;
                        for (const auto& c : node.Characterrs) listed |= c.Name == t.AnimList[0].Character;
                        if (!listed) problem(where + ": speaker " + t.AnimList[0].Character + " not in the node's Characterrs");
                    }
                }
                for (const auto& a : node.AnimationList) {
                    who(a.Character);
                    anim(a.Animation);
                }
                for (const auto& s : node.SMS) key(s.SmsText, "message");
                // The character's name is needed as a text key only when no custom chat name
                // replaces it.
                if (node.EnableSms && node.SmsCustomName.empty()) key(node.CharName, "chat name");
                // The phone fields are checked only with the flag set, because who and bg would
                // report the empty names of a node without a call.
                if (node.EnablePhone) {
                    who(node.CharPhone1);
                    who(node.CharPhone2);
                    bg(node.BgPhone1);
                    bg(node.BgPhone2);
                    for (const auto& l : node.Phone) {
                        key(l.PhoneText, "call line");
                        anim(l.Animation);
                        anim(l.ReactionOfOther);
                    }
                }
                if (node.IsChoice) {
                    key(node.QuestionChoice, "question");
                    key(node.CharNameChoice, "name");
                    for (const auto& c : node.Choices) key(c.TextToSet, "answer");
                }
                if (node.IsCloth) {
                    for (const auto& c : node.Cloths) {
                        who(c.NameOfChar);
                        std::string lower = c.NameOfChar;
                        for (auto& ch : lower) ch = static_cast<char>(std::tolower(ch));
                        // Builds the path under which the catalogue was stored in cloths: Sophia
                        // gives catalogs/cloth_sophia.json, while Destiny's file also has a skin
                        // number in its name.
                        const std::string cat = c.NameOfChar == "Destiny" ? "catalogs/cloth_destiny_skin0.json"
                                                                          : "catalogs/cloth_" + lower + ".json";
                        auto it = cloths.find(cat);
                        // The order matters: the entry must exist and be non-null before its size
                        // is read. The size is cast to int so that a negative outfit is compared
                        // as signed and caught by the last test. With three outfits, 0 to 2 pass.
                        if (it == cloths.end() || !it->second ||
                            c.WhatOutfit >= static_cast<int>(it->second->Cloths.size()) || c.WhatOutfit < 0)
                            problem(where + ": outfit " + std::to_string(c.WhatOutfit) + " of " + c.NameOfChar);
                    }
                    if (node.AfterClothQuest) {
                        key(node.AfterClothQuestion, "dress-room question");
                        key(node.AfterClothAnswer1, "dress-room answer");
                        key(node.AfterClothAnswer2, "dress-room answer");
                    }
                }
                // Without an object catalogue the name can't be confirmed, so it is reported as
                // unknown.
                if (node.IsEnteringObject && (!objects || objects->indexOf(node.EnteringObject) < 0))
                    problem(where + ": unknown entering object '" + node.EnteringObject + "'");
            }
        }
        std::printf("%s: %zu parts, %d nodes\n", where.c_str(), root->childCount(), nodes);
    }
    std::printf("%d problem(s)\n", problems);
    return problems == 0 ? 0 : 1;
}
