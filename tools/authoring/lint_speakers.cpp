// Speakers and names: who speaks, who is named, which animations are asked for.

#include <algorithm>

#include "story/model/node_manager.h"
#include "story/model/story_names.h"
#include "tools/authoring/lint.h"

namespace sg {

namespace {

// Walks the nodes of each loaded chapter and reports character and animation names that the story,
// or the stage's cast, does not know. checkSpeakers makes one SpeakerCheck per chapter, whose run
// hands every node to checkNode. From there each name goes down to character or animation,
// together with the JSON pointer built on the way, so a finding lands on the exact field. The
// spoken lines get one more test in line: their speaker must also stand in the node. The checker
// holds references alone and keeps nothing between nodes.
bool isCharacter(std::string_view name) { return characterIndex(name) >= 0; }
// Empty and "NONE" count alike for animation cues, but character() tells them apart: an empty name
// is an error there even where "NONE" is allowed.
bool isNone(std::string_view name) { return name.empty() || name == "NONE"; }

std::string castList() {
    std::string out;
    for (const auto& n : characterNames()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

class SpeakerCheck {
public:
    SpeakerCheck(const AuthoringPack& pack, const PackChapter& chapter, Findings& findings)
        : pack_(pack), chapter_(chapter), findings_(findings) {}

    void run() {
        for (std::size_t p = 0; p < chapter_.partCount(); ++p)
            for (std::size_t n = 0; n < chapter_.nodeCount(p); ++n)
                if (const NodeManager* node = chapter_.node(p, n)) checkNode(*node, nodePointer(p, n));
    }

private:
    void checkNode(const NodeManager& node, const std::string& at) {
        if (node.ChangeBg) return;  // nothing else of a background node is read
        for (std::size_t i = 0; i < node.Characterrs.size(); ++i)
            character(node.Characterrs[i].Name, at + "/Characterrs/" + std::to_string(i) + "/Name", false);
        // Lists behind a flag that is off are skipped, so leftover names in a disabled list give
        // no findings.
        if (node.EnableText) {
            for (std::size_t i = 0; i < node.Texts.size(); ++i) line(node, node.Texts[i], at + "/Texts/" + std::to_string(i));
        }
        if (node.EnableAnimations)
            for (std::size_t i = 0; i < node.AnimationList.size(); ++i)
                cue(node.AnimationList[i], at + "/AnimationList/" + std::to_string(i));
        if (node.EnableSms && !node.MoveCamera)
            for (std::size_t i = 0; i < node.SMS.size(); ++i)
                if (!node.SMS[i].MyPhone || !node.SMS[i].Character.empty())  // the player's own need no sender
                    character(node.SMS[i].Character, at + "/SMS/" + std::to_string(i) + "/Character", true);
        // Messages win over a call: with EnableSms and EnablePhone both set, the SMS list is
        // checked and the phone fields are not. MoveCamera rules out both.
        if (node.EnablePhone && !node.MoveCamera && !node.EnableSms) {
            character(node.CharPhone1, at + "/CharPhone1", false);
            character(node.CharPhone2, at + "/CharPhone2", false);
            for (std::size_t i = 0; i < node.Phone.size(); ++i) {
                const std::string lineAt = at + "/Phone/" + std::to_string(i);
                animation(node.Phone[i].Animation, lineAt + "/Animation");
                animation(node.Phone[i].ReactionOfOther, lineAt + "/ReactionOfOther");
            }
        }
        if (node.IsCloth)
            for (std::size_t i = 0; i < node.Cloths.size(); ++i)
                character(node.Cloths[i].NameOfChar, at + "/Cloths/" + std::to_string(i) + "/NameOfChar", false);
    }

    void line(const NodeManager& node, const Texts& text, const std::string& at) {
        for (std::size_t i = 0; i < text.AnimList.size(); ++i) cue(text.AnimList[i], at + "/AnimList/" + std::to_string(i));
        // The first AnimList entry is the speaker. Later entries have their names checked as cues
        // but do not affect who speaks.
        const std::string speaker = text.AnimList.empty() ? std::string() : text.AnimList.front().Character;
        if (isNone(speaker)) {
            if (text.IsThinking)
                findings_.warning(Check::Speakers, chapter_.path, at + "/IsThinking",
                                  "a thought needs a speaker: this line has none and shows in the narrator box");
            return;
        }
        // An unknown name was already reported by cue() for entry 0, at this same pointer. The
        // isCharacter test keeps that one mistake from giving two errors.
        if (!node.getCharacterWithName(speaker) && isCharacter(speaker))
            findings_.error(Check::Speakers, chapter_.path, at + "/AnimList/0/Character",
                            std::string(text.IsThinking ? "thinker" : "speaker") + " '" + speaker +
                                "' is not in the node's Characterrs: the " +
                                (text.IsThinking ? "thought bubble" : "speech bubble") + " cannot be placed");
    }

    void cue(const AnimChar& cue, const std::string& at) {
        // A cue without a character is accepted, yet an animation given with it is still checked.
        if (!isNone(cue.Character)) character(cue.Character, at + "/Character", false);
        if (!isNone(cue.Character) || !cue.Animation.empty()) animation(cue.Animation, at + "/Animation");
    }

    void character(const std::string& name, const std::string& at, bool noneAllowed) {
        if (noneAllowed && name == "NONE") return;
        if (isCharacter(name)) {
            // A pack with an empty cast skips the membership test; names are then held against the
            // known characters alone.
            if (!pack_.cast.empty() && !pack_.castMember(name))
                findings_.error(Check::Speakers, chapter_.path, at,
                                "'" + name + "' is not in the stage's cast (MainManager.Chars in scenes/Main.json)");
            return;
        }
        findings_.error(Check::Speakers, chapter_.path, at,
                        (name.empty() ? std::string("no character named") : "unknown character '" + name + "'") +
                            " (the cast: " + castList() + ")");
    }

    // One of the 44 names; a reaction may also be played without its "*" (it then holds no taps).
    void animation(const std::string& name, const std::string& at) {
        if (name.empty() || isKnownAnimation(name)) return;
        const auto& names = animationNames();
        std::string hint;
        // The hint is for a known name with a "*" added: if "Wave" is in the list and "Wave*" is
        // not, "Wave*" fails the test above and bare becomes "Wave", which is found. Other unknown
        // names get the plain message.
        if (name.ends_with('*')) {
            const std::string bare = name.substr(0, name.size() - 1);
            if (std::find(names.begin(), names.end(), bare) != names.end())
                hint = ": '" + bare + "' is no reaction, and with a \"*\" it would hold taps for a reaction state that never comes";
        }
        findings_.error(Check::Speakers, chapter_.path, at, "unknown animation '" + name + "'" + hint);
    }

    const AuthoringPack& pack_;
    const PackChapter& chapter_;
    Findings& findings_;
};

}  // namespace

void checkSpeakers(const AuthoringPack& pack, Findings& findings) {
    // Entries whose chapter pointer is null have no nodes to walk and are passed over.
    for (const auto& chapter : pack.chapters)
        if (chapter.chapter) SpeakerCheck(pack, chapter, findings).run();
}

}  // namespace sg
