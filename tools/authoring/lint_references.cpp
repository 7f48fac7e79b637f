// References the loaders cannot see: names looked up in catalogues and controllers at run time.

#include <algorithm>
#include <set>

#include "platform/game_object.h"
#include "story/char_control.h"
#include "story/model/node_manager.h"
#include "story/model/story_names.h"
#include "tools/authoring/lint.h"

namespace sg {

namespace {

// The sounds the game itself asks for by name.
const std::vector<std::string>& gameSounds() {
    // Built on the first call and handed out by reference, so later calls cost nothing.
    // catalogues() reads the list both ways: a name here without a catalogue entry is an error,
    // and a catalogue entry that is neither here nor a background's name is a warning. A new sound
    // the game asks for by name has to be added here, or its entry is reported as unplayed.
    static const std::vector<std::string> names{"default", "click", "choices", "incoming_call", "sms", "look"};
    return names;
}

// Takes the name by value, so the caller keeps the written form for its message. One trailing star
// goes and no more: "Smile*" gives "Smile", "Smile" stays as it is, and an empty name stays empty.
std::string stripReaction(std::string name) {
    if (name.ends_with('*')) name.pop_back();
    return name;
}

// Walks the object and its whole subtree, depth first. The map is keyed by the controller's path,
// so a controller shared by several outfits is entered once and later reported once. The pointers
// are borrowed from the assets the templates hold, so the map must not outlive them.
void collectControllers(const GameObject& root, std::map<std::string, const AnimatorController*>& out) {
    // An object without an animator, or with an animator that has no controller, adds nothing, but
    // the walk still goes down into its children.
    if (auto* animator = root.getComponent<Animator>(); animator && animator->controller)
        out[animator->controller.path()] = animator->controller.get();
    for (std::size_t i = 0; i < root.childCount(); ++i) collectControllers(*root.child(i), out);
}

// One pass over a loaded pack. catalogues() does two jobs: it checks the catalogues and fills the
// controller maps that animation() reads later, which ties the order of the calls in run().
class ReferenceCheck {
public:
    ReferenceCheck(AuthoringPack& pack, Findings& findings) : pack_(pack), findings_(findings) {}

    void run() {
        // Has to come before chapterNames(): with the maps still empty, animation() would find no
        // controller to test and let wrong animation names through without a word.
        catalogues();
        controllers();
        cast();
        // A chapter that did not load has a null pointer here and is passed over, since it has no
        // nodes to look at.
        for (const auto& chapter : pack_.chapters)
            if (chapter.chapter) chapterNames(chapter);
    }

private:
    void catalogues() {
        if (!pack_.backgrounds)
            findings_.error(Check::References, "", "", "no background catalogue (ScriptableObj): no background can be shown");
        // Both catalogues are needed for the comparison. Without the background catalogue the
        // error above stands alone, instead of being followed by a warning for each effect.
        if (pack_.particles && pack_.backgrounds) {
            for (std::size_t i = 0; i < pack_.particles->Items.size(); ++i) {
                const auto& item = pack_.particles->Items[i];
                // indexOf gives a negative number for a name it does not find; the other lookups
                // by name in this class read it the same way.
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
            // First direction, from the game to the catalogue: one error for each name the
            // catalogue lacks, placed on the whole list because there is no entry to point at.
            for (const auto& name : gameSounds())
                if (!pack_.sounds->find(name))
                    findings_.error(Check::References, pack_.sounds.path(), "/Sounds",
                                    "the game plays the sound \"" + name + "\", but the catalogue has no entry of that name");
            // Second direction, from the catalogue to the game. Background music is looked up
            // under the background's own name, so a sound named like a background counts as used.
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
        // The controllers each character wears: those of its outfits' templates. Without a
        // cast, every outfit catalogue's controllers stand for everybody.
        auto collect = [](const Asset<ClothScriptable>& catalogue, std::map<std::string, const AnimatorController*>& out) {
            // A character need not have all kinds of catalogue, so an empty slot simply adds
            // nothing to the map.
            if (!catalogue) return;
            for (const auto& cloth : catalogue->Cloths)
                if (cloth.PrefabCloth && cloth.PrefabCloth->root) collectControllers(*cloth.PrefabCloth->root, out);
        };
        if (pack_.cast.empty()) {
            for (const auto& [path, catalogue] : pack_.outfitCatalogues) collect(catalogue, anyoneControllers_);
        }
        for (const auto& member : pack_.cast) {
            // A member without a stage object gets no map entry at all, and animation() then
            // treats it like a name outside the cast and stays silent; cast() reports the missing
            // object.
            if (!member.character) continue;
            // The entry is made even if none of the catalogues below yields a controller.
            // animation() then finds the name with an empty map and has nothing to test. Two
            // members of the same name would share one entry holding the controllers of both.
            auto& out = castControllers_[member.name];
            const CharControl& c = *member.character;
            // The maps are joined across the member's catalogues, because a node may play an
            // animation whichever outfit is on. animation() therefore asks for the state in each
            // controller gathered here.
            collect(c.Cloth, out);
            collect(c.ClothCustom, out);
            collect(c.Backend, out);
            for (const auto& skin : c.ClothsForSkin) collect(skin, out);
        }
    }

    // The cast in the chapter scene: every story character in its place, skins with outfits.
    void cast() {
        // Without a stage there is no cast list to compare, and the paths below, built on the
        // stage's pointer, would lead nowhere.
        if (!pack_.stage) return;
        const std::string scene = "scenes/Main.json";
        const std::string chars = pack_.stagePointer + "/Chars";
        const auto& names = characterNames();
        if (pack_.cast.empty()) {
            findings_.error(Check::References, scene, pack_.stagePointer,
                            "the stage has no cast (MainManager.Chars): no character can come on stage");
            // Leaving here also protects what follows: skinPictures() and the code after it take
            // the first cast entry, which an empty cast does not have.
            return;
        }
        if (pack_.cast.size() < names.size()) {
            std::string missing;
            // Starts at the first place the cast does not reach. With a cast of 3 and a table of 5
            // names, it lists the names at 3 and 4, joined by a comma.
            for (std::size_t i = pack_.cast.size(); i < names.size(); ++i) missing += (missing.empty() ? "" : ", ") + names[i];
            findings_.error(Check::References, scene, chars,
                            "the cast has " + std::to_string(pack_.cast.size()) + " entries, the name table " +
                                std::to_string(names.size()) + ": " + missing +
                                " have no place (a character's place in the cast is its place in the name table)");
        }
        // Runs to the shorter of the two lists, so neither is read past its end; places missing
        // from the cast were reported above in one error.
        for (std::size_t i = 0; i < names.size() && i < pack_.cast.size(); ++i) {
            const std::string at = chars + "/" + std::to_string(i);
            const CastMember& member = pack_.cast[i];
            // Compared by place, not by membership: two entries that have swapped places give two
            // errors, although both names are in the table.
            if (member.name != names[i])
                findings_.error(Check::References, scene, at + "/NameOfChar",
                                "cast entry " + std::to_string(i) + " is '" + member.name + "', but that place is " +
                                    names[i] + "'s (the order of the name table)");
            if (!member.character)
                findings_.error(Check::References, scene, at + "/Character",
                                "cast entry " + std::to_string(i) + " (" + member.name + ") names no CharControl on stage");
        }
        // Called before the return below, so the pictures are checked even when the main character
        // has no object on stage.
        skinPictures(scene, chars);
        const CastMember& main = pack_.cast.front();
        if (!main.character) return;
        if (!main.character->isMainCharacter())
            findings_.error(Check::References, scene, chars + "/0/Character",
                            "the main character's stage object must be named Char1, not '" +
                                main.character->gameObject().name() + "'");
        if (pack_.skins) {
            const auto& perSkin = main.character->ClothsForSkin;
            // Starts at the number of catalogues she has, so only skins past the end of her list
            // are reported: with 2 catalogues and 4 skins, skins 2 and 3. If the list is as long
            // as the skins or longer, the loop does not run.
            for (std::size_t s = perSkin.size(); s < pack_.skins->Items.size(); ++s)
                findings_.error(Check::References, pack_.skins.path(), "/Items/" + std::to_string(s),
                                "skin " + std::to_string(s) + " has no outfit catalogue in Char1's ClothsForSkin");
        }
    }

    // The main character's sender pictures per skin: where she has them, one for every skin
    // (a skin without one shows her ImgToSet, not her look). Nobody else has skins.
    void skinPictures(const std::string& scene, const std::string& chars) {
        // Starts at 1 because entry 0 is the main character, who is allowed these pictures and is
        // checked below.
        for (std::size_t i = 1; i < pack_.cast.size(); ++i)
            if (pack_.cast[i].entry && !pack_.cast[i].entry->ImgForSkin.empty())
                findings_.warning(Check::References, scene, chars + "/" + std::to_string(i) + "/ImgForSkin",
                                  "only the main character has skins: " + pack_.cast[i].name +
                                      "'s ImgForSkin is never shown (the chat shows ImgToSet)");
        const Characters* main = pack_.cast.front().entry;
        // An empty list means she has no pictures per skin at all, which is allowed. Once there is
        // one picture, each skin needs its own.
        if (!main || main->ImgForSkin.empty() || !pack_.skins) return;
        const auto& pictures = main->ImgForSkin;
        const std::size_t skins = pack_.skins->Items.size();
        const std::string at = chars + "/0/ImgForSkin";
        // The error points at the slot if there is one but it is empty, and at the list if it is
        // too short. With 3 skins and 2 pictures, the second of them empty, skin 1 is reported at
        // ImgForSkin/1 and skin 2 at ImgForSkin.
        for (std::size_t s = 0; s < skins; ++s)
            if (s >= pictures.size() || !pictures[s])
                findings_.error(Check::References, scene, s < pictures.size() ? at + "/" + std::to_string(s) : at,
                                "skin " + std::to_string(s) + " has no picture in " + pack_.cast.front().name +
                                    "'s ImgForSkin: the chat shows her ImgToSet, not the look she was given");
        // Points at the first picture too many: with 5 pictures and 3 skins that is index 3. It is
        // a warning because the extra pictures do no harm to the chat.
        if (pictures.size() > skins)
            findings_.warning(Check::References, scene, at + "/" + std::to_string(skins),
                              "ImgForSkin has " + std::to_string(pictures.size()) + " pictures, the skin catalogue (" +
                                  pack_.skins.path() + ") " + std::to_string(skins) +
                                  " skins: the pictures past the last skin are never shown");
    }

    // An outfit put on a character by a node (or offered in the dress room).
    void outfit(const PackChapter& chapter, const std::string& who, int index, const std::string& at, bool dressRoom) {
        // Must come before the size tests below. They ask whether the index is at or past the
        // size, and a negative number would pass them unnoticed.
        if (index < 0) {
            findings_.error(Check::References, chapter.path, at, "an outfit number cannot be negative");
            return;
        }
        const CastMember* member = pack_.castMember(who);
        if (!member || !member->character) return;  // the speaker check names it
        const CharControl& c = *member->character;
        const std::string outfitText = "outfit " + std::to_string(index) + " of " + who;
        if (c.isMainCharacter()) {
            // In the dress room 0 is an outfit on offer like the others, so there it goes on to
            // the size tests.
            if (index == 0 && !dressRoom) return;  // 0 puts her own wardrobe's outfit back on
            // Needs no return of its own: with no catalogues the loop below does not run, so this
            // stays the one error.
            if (c.ClothsForSkin.empty())
                findings_.error(Check::References, chapter.path, at,
                                outfitText + ": the main character has no outfit catalogues (ClothsForSkin)");
            // The node does not say which skin is worn, so the number must exist in each skin's
            // catalogue. With 12 outfits the numbers 0 to 11 pass and 12 is an error, given once
            // for each catalogue that is too short.
            for (std::size_t s = 0; s < c.ClothsForSkin.size(); ++s) {
                const auto& catalogue = c.ClothsForSkin[s];
                if (catalogue && index >= static_cast<int>(catalogue->Cloths.size()))
                    findings_.error(Check::References, chapter.path, at,
                                    outfitText + ": the outfit catalogue of skin " + std::to_string(s) + " (" +
                                        catalogue.path() + ") has " + std::to_string(catalogue->Cloths.size()));
            }
            return;
        }
        // The number itself is not tested in this case, since the outfit is not put on anyone.
        if (dressRoom) {
            findings_.warning(Check::References, chapter.path, at,
                              "the dress room dresses the main character only: " + who + " is not dressed here");
            return;
        }
        if (!c.ClothCustom)
            findings_.error(Check::References, chapter.path, at,
                            outfitText + ": " + who + " has no custom outfit catalogue (ClothCustom)");
        else if (index >= static_cast<int>(c.ClothCustom->Cloths.size()))
            findings_.error(Check::References, chapter.path, at,
                            outfitText + ": " + c.ClothCustom.path() + " has " +
                                std::to_string(c.ClothCustom->Cloths.size()));
    }

    // A dress room with no restricted selection offers the first (size - 1) outfits.
    void dressRoom(const PackChapter& chapter, const std::string& at) {
        // The dress room is for the main character, so the first cast entry is taken rather than a
        // name looked up. Without her or her stage object there is nothing to count, and cast()
        // reports that.
        const CastMember* main = pack_.cast.empty() ? nullptr : &pack_.cast.front();
        if (!main || !main->character) return;
        for (std::size_t s = 0; s < main->character->ClothsForSkin.size(); ++s) {
            const auto& catalogue = main->character->ClothsForSkin[s];
            // With the last outfit left out, a catalogue of one offers 1 - 1 = 0 outfits and the
            // player has nothing to choose; two is the smallest that offers one.
            if (catalogue && catalogue->Cloths.size() < 2)
                findings_.error(Check::References, chapter.path, at,
                                "the dress room offers all outfits but the last, and the catalogue of skin " +
                                    std::to_string(s) + " (" + catalogue.path() + ") has fewer than two");
        }
    }

    // Inside every controller: the parameters transitions test (the loader checks the states).
    void controllers() {
        // Goes through all controllers of the pack, whether or not an outfit in the cast wears
        // them, so the result does not depend on the cast.
        for (const auto& [path, controller] : pack_.controllers) {
            for (std::size_t s = 0; s < controller->states.size(); ++s) {
                const auto& state = controller->states[s];
                for (std::size_t t = 0; t < state.next.size(); ++t) {
                    const auto& next = state.next[t];
                    // An empty condition tests no parameter and is allowed. The indices of state
                    // and transition go into the pointer, so the author is led to the exact
                    // condition.
                    if (!next.when.empty() && !controller->parameters.contains(next.when))
                        findings_.error(Check::References, path,
                                        "/states/" + std::to_string(s) + "/next/" + std::to_string(t) + "/when",
                                        "'" + state.name + "' goes on to '" + next.state + "' when parameter '" +
                                            next.when + "' is set, but the controller has no such parameter");
                }
            }
        }
    }

    // The words in what open the message for an empty name, where there is no name to quote.
    // Callers pass the name as the node gives it.
    void background(const PackChapter& chapter, const std::string& name, const std::string& at, const char* what) {
        // catalogues() has reported the missing catalogue once; going on would repeat it for each
        // node that shows a background.
        if (!pack_.backgrounds) return;
        if (name.empty()) {
            findings_.error(Check::References, chapter.path, at, std::string(what) + " names no background");
        } else if (pack_.backgrounds->indexOf(name) < 0) {
            findings_.error(Check::References, chapter.path, at,
                            "unknown background '" + name + "': " + pack_.backgrounds.path() +
                                " has no template of that name");
        }
    }

    // An animation played on a character: every controller it may wear has the state.
    void animation(const PackChapter& chapter, const std::string& who, const std::string& name, const std::string& at) {
        // An empty name means no animation is asked for, so callers can pass optional fields such
        // as ReactionOfOther without testing them first.
        if (name.empty() || !isKnownAnimation(name)) return;  // the speaker check names it
        // Starts with the map for a pack without a cast. If there is a cast, that map is empty and
        // the speaker's own is taken instead.
        const auto* controllers = &anyoneControllers_;
        if (!pack_.cast.empty()) {
            auto it = castControllers_.find(who);
            if (it == castControllers_.end()) return;  // not in the cast: the speaker check names it
            controllers = &it->second;
        }
        // Controllers name their states without the star, so the lookup uses the bare name, while
        // the message quotes both the written name and the state looked for.
        const std::string state = stripReaction(name);
        // One error for each controller that lacks the state, so a name missing from 3 of a
        // character's controllers gives 3 errors, each with the path to mend.
        for (const auto& [path, controller] : *controllers) {
            if (controller->state(state)) continue;
            findings_.error(Check::References, chapter.path, at,
                            "animation '" + name + "' of " + who + ": the controller " + path + " has no state '" +
                                state + "'");
        }
    }

    // Follows the node's flags and checks the names of the parts that are switched on. Names left
    // over in a part that is off are not reported.
    void chapterNames(const PackChapter& chapter) {
        for (std::size_t p = 0; p < chapter.partCount(); ++p) {
            for (std::size_t n = 0; n < chapter.nodeCount(p); ++n) {
                const NodeManager* node = chapter.node(p, n);
                if (!node) continue;
                const std::string at = nodePointer(p, n);
                // A background change is taken as the whole of the node: after its name is
                // checked, the loop moves on and the other flags are not looked at.
                if (node->ChangeBg) {
                    background(chapter, node->BgName, at + "/BgName", "the background change");
                    // The background named BED brings an outfit change that no field of the node
                    // spells out, so any finding is placed on BgName. Number 12 needs a catalogue
                    // of at least 13 outfits.
                    if (node->BgName == "BED") outfit(chapter, "Destiny", 12, at + "/BgName", false);
                    continue;
                }
                if (node->IsCloth) {
                    // GoToWardrobe tells outfit() whether the list is a selection offered in the
                    // dress room or clothes put on at once; the two have different rules for 0 and
                    // for other characters.
                    for (std::size_t i = 0; i < node->Cloths.size(); ++i)
                        outfit(chapter, node->Cloths[i].NameOfChar, node->Cloths[i].WhatOutfit,
                               at + "/Cloths/" + std::to_string(i) + "/WhatOutfit", node->GoToWardrobe);
                    // With entries in Cloths the selection is restricted and was checked one by
                    // one above; with none, the whole catalogues are on offer and their sizes
                    // count instead.
                    if (node->GoToWardrobe && node->Cloths.empty()) dressRoom(chapter, at + "/GoToWardrobe");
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
                // Call fields are checked only when neither a camera move nor a message chat is
                // switched on in the same node.
                if (node->EnablePhone && !node->MoveCamera && !node->EnableSms) {
                    background(chapter, node->BgPhone1, at + "/BgPhone1", "the first caller's side");
                    background(chapter, node->BgPhone2, at + "/BgPhone2", "the second caller's side");
                    for (std::size_t i = 0; i < node->Phone.size(); ++i) {
                        const auto& line = node->Phone[i];
                        const std::string lineAt = at + "/Phone/" + std::to_string(i);
                        // The party that speaks the line plays Animation and the other plays
                        // ReactionOfOther. If IsFirst is set, CharPhone1 speaks and CharPhone2
                        // reacts; if not, they change places.
                        const std::string& speaker = line.IsFirst ? node->CharPhone1 : node->CharPhone2;
                        const std::string& listener = line.IsFirst ? node->CharPhone2 : node->CharPhone1;
                        animation(chapter, speaker, line.Animation, lineAt + "/Animation");
                        animation(chapter, listener, line.ReactionOfOther, lineAt + "/ReactionOfOther");
                    }
                }
                if (node->EnableText)
                    for (std::size_t t = 0; t < node->Texts.size(); ++t)
                        for (std::size_t a = 0; a < node->Texts[t].AnimList.size(); ++a) {
                            // Each cue names its own character, who need not be the one speaking
                            // the line, so the controllers are looked up by the cue.
                            const auto& cue = node->Texts[t].AnimList[a];
                            animation(chapter, cue.Character, cue.Animation,
                                      at + "/Texts/" + std::to_string(t) + "/AnimList/" + std::to_string(a) + "/Animation");
                        }
                // Not an alternative to the texts above: a node with both flags has both of its
                // lists checked.
                if (node->EnableAnimations)
                    for (std::size_t a = 0; a < node->AnimationList.size(); ++a) {
                        const auto& cue = node->AnimationList[a];
                        animation(chapter, cue.Character, cue.Animation,
                                  at + "/AnimationList/" + std::to_string(a) + "/Animation");
                    }
            }
        }
    }

    // Both are held by reference and not owned, so the pack and the findings must outlive the
    // check.
    AuthoringPack& pack_;
    Findings& findings_;
    // Controllers by pack path: per cast member, and for anyone when there is no cast.
    std::map<std::string, std::map<std::string, const AnimatorController*>> castControllers_;
    // At most one of the two maps has entries: this one is filled when the cast is empty, the
    // other when it is not.
    std::map<std::string, const AnimatorController*> anyoneControllers_;
};

}  // namespace

// The check object lives for this one call, so its maps are built afresh each time and no borrowed
// controller pointer is kept after it.
void checkReferences(AuthoringPack& pack, Findings& findings) { ReferenceCheck(pack, findings).run(); }

}  // namespace sg
