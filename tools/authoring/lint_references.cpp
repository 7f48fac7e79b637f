// References the loaders cannot see: names looked up in catalogues and controllers at run time.

#include <algorithm>
#include <set>

#include "platform/game_object.h"
#include "story/model/node_manager.h"
#include "story/model/story_names.h"
#include "tools/authoring/lint.h"

namespace sg {

namespace {

// The sounds the game itself asks for by name.
const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> names{"default", "click", "choices", "incoming_call", "sms", "look"};
    return names;
}

std::string stripReaction(std::string name) {
    if (name.ends_with('*')) name.pop_back();
    return name;
}

void collectControllers(const GameObject& root, std::map<std::string, const AnimatorController*>& out) {
    if (auto* animator = root.getComponent<Animator>(); animator && animator->controller)
        out[animator->controller.path()] = animator->controller.get();
    for (std::size_t i = 0; i < root.childCount(); ++i) collectControllers(*root.child(i), out);
}

class ReferenceCheck {
public:
    ReferenceCheck(AuthoringPack& pack, Findings& findings) : pack_(pack), findings_(findings) {}

    void run() {
        catalogues();
        controllers();
        for (const auto& chapter : pack_.chapters)
            if (chapter.chapter) chapterNames(chapter);
    }

private:
    void catalogues() {
        if (!pack_.backgrounds)
            findings_.error(Check::References, "", "", "no background catalogue (ScriptableObj): no background can be shown");
        if (pack_.particles && pack_.backgrounds) {
            for (std::size_t i = 0; i < pack_.particles->Items.size(); ++i) {
                const auto& item = pack_.particles->Items[i];
                if (pack_.backgrounds->indexOf(item.BackgroundName) < 0)
                    findings_.warning(Check::References, pack_.particles.path(),
                                      "/Items/" + std::to_string(i) + "/BackgroundName",
                                      "the effect is for background '" + item.BackgroundName +
                                          "', which the background catalogue does not have");
            }
        }
        if (!pack_.sounds) {
            findings_.error(Check::References, "", "", "no sound catalogue (SoundScriptable): the game plays no sound");
        } else {
            for (const auto& name : gameSounds())
                if (!pack_.sounds->find(name))
                    findings_.error(Check::References, pack_.sounds.path(), "/Sounds",
                                    "the game plays the sound \"" + name + "\", but the catalogue has no entry of that name");
            for (std::size_t i = 0; i < pack_.sounds->Sounds.size(); ++i) {
                const auto& item = pack_.sounds->Sounds[i];
                const bool known = std::find(gameSounds().begin(), gameSounds().end(), item.name) != gameSounds().end() ||
                                   (pack_.backgrounds && pack_.backgrounds->indexOf(item.name) >= 0);
                if (!known)
                    findings_.warning(Check::References, pack_.sounds.path(), "/Sounds/" + std::to_string(i) + "/name",
                                      "no one plays the sound \"" + item.name +
                                          "\": it is neither one of the game's sounds nor a background's music");
            }
        }
        // The controllers the cast wears: those of every outfit's template.
        for (const auto& [path, catalogue] : pack_.outfitCatalogues)
            for (const auto& cloth : catalogue->Cloths)
                if (cloth.PrefabCloth && cloth.PrefabCloth->root)
                    collectControllers(*cloth.PrefabCloth->root, castControllers_);
    }

    // Inside every controller: the parameters transitions test (the loader checks the states).
    void controllers() {
        for (const auto& [path, controller] : pack_.controllers) {
            for (std::size_t s = 0; s < controller->states.size(); ++s) {
                const auto& state = controller->states[s];
                for (std::size_t t = 0; t < state.next.size(); ++t) {
                    const auto& next = state.next[t];
                    if (!next.when.empty() && !controller->parameters.contains(next.when))
                        findings_.error(Check::References, path,
                                        "/states/" + std::to_string(s) + "/next/" + std::to_string(t) + "/when",
                                        "'" + state.name + "' goes on to '" + next.state + "' when parameter '" +
                                            next.when + "' is set, but the controller has no such parameter");
                }
            }
        }
    }

    void background(const PackChapter& chapter, const std::string& name, const std::string& at, const char* what) {
        if (!pack_.backgrounds) return;
        if (name.empty()) {
            findings_.error(Check::References, chapter.path, at, std::string(what) + " names no background");
        } else if (pack_.backgrounds->indexOf(name) < 0) {
            findings_.error(Check::References, chapter.path, at,
                            "unknown background '" + name + "': " + pack_.backgrounds.path() +
                                " has no template of that name");
        }
    }

    void animation(const PackChapter& chapter, const std::string& name, const std::string& at) {
        if (name.empty() || castControllers_.empty()) return;
        const std::string state = stripReaction(name);
        for (const auto& [path, controller] : castControllers_) {
            if (controller->state(state)) continue;
            findings_.error(Check::References, chapter.path, at,
                            "animation '" + name + "': the character controller " + path + " has no state '" + state +
                                "'");
        }
    }

    void chapterNames(const PackChapter& chapter) {
        for (std::size_t p = 0; p < chapter.partCount(); ++p) {
            for (std::size_t n = 0; n < chapter.nodeCount(p); ++n) {
                const NodeManager* node = chapter.node(p, n);
                if (!node) continue;
                const std::string at = nodePointer(p, n);
                if (node->ChangeBg) {
                    background(chapter, node->BgName, at + "/BgName", "the background change");
                    continue;
                }
                if (node->IsEnteringObject) {
                    if (!pack_.enteringObjects)
                        findings_.error(Check::References, chapter.path, at + "/EnteringObject",
                                        "no entering-object catalogue (EnteringObjectScriptable) to find '" +
                                            node->EnteringObject + "' in");
                    else if (pack_.enteringObjects->indexOf(node->EnteringObject) < 0)
                        findings_.error(Check::References, chapter.path, at + "/EnteringObject",
                                        "unknown entering object '" + node->EnteringObject + "': " +
                                            pack_.enteringObjects.path() + " has no template of that name");
                }
                if (node->EnablePhone && !node->MoveCamera && !node->EnableSms) {
                    background(chapter, node->BgPhone1, at + "/BgPhone1", "the first caller's side");
                    background(chapter, node->BgPhone2, at + "/BgPhone2", "the second caller's side");
                    for (std::size_t i = 0; i < node->Phone.size(); ++i) {
                        const std::string lineAt = at + "/Phone/" + std::to_string(i);
                        animation(chapter, node->Phone[i].Animation, lineAt + "/Animation");
                        animation(chapter, node->Phone[i].ReactionOfOther, lineAt + "/ReactionOfOther");
                    }
                }
                if (node->EnableText)
                    for (std::size_t t = 0; t < node->Texts.size(); ++t)
                        for (std::size_t a = 0; a < node->Texts[t].AnimList.size(); ++a)
                            animation(chapter, node->Texts[t].AnimList[a].Animation,
                                      at + "/Texts/" + std::to_string(t) + "/AnimList/" + std::to_string(a) + "/Animation");
                if (node->EnableAnimations)
                    for (std::size_t a = 0; a < node->AnimationList.size(); ++a)
                        animation(chapter, node->AnimationList[a].Animation,
                                  at + "/AnimationList/" + std::to_string(a) + "/Animation");
            }
        }
    }

    AuthoringPack& pack_;
    Findings& findings_;
    std::map<std::string, const AnimatorController*> castControllers_;  // by pack path
};

}  // namespace

void checkReferences(AuthoringPack& pack, Findings& findings) { ReferenceCheck(pack, findings).run(); }

}  // namespace sg
