/*
 * Walks a loaded chapter part by part and node by node and turns each non-empty text key it
 * accepts into a record of key, role, JSON pointer and position. Within a node the records come
 * out in a fixed order: choice, dialogue lines, dress-room question, then either chat or call. The
 * node's own switches decide which groups are read, so text left in a group that is switched off
 * yields nothing. The role helpers hold no state and work on the role alone.
 */
#include "tools/authoring/text_uses.h"

#include "story/model/node_manager.h"
#include "tools/authoring/lint.h"
#include "tools/authoring/pack.h"

namespace sg {

// There is no default case, so a compiler can warn when a new role lacks a name; a value outside
// the listed roles falls through to "text".
const char* roleName(TextRole role) {
    switch (role) {
        case TextRole::Narrator: return "narrator line";
        case TextRole::Speech: return "speech line";
        case TextRole::Thought: return "thought";
        case TextRole::SpeakerName: return "speaker's name";
        case TextRole::Message: return "chat message";
        case TextRole::ChatName: return "chat partner's name";
        case TextRole::CallLine: return "call line";
        case TextRole::CallName: return "caller's name";
        case TextRole::Question: return "question";
        case TextRole::QuestionName: return "name with the question";
        case TextRole::Answer: return "answer";
        case TextRole::DressQuestion: return "dress-room question";
    }
    return "text";
}

bool isDialogueLine(TextRole role) {
    return role == TextRole::Narrator || role == TextRole::Speech || role == TextRole::Thought ||
           role == TextRole::Message || role == TextRole::CallLine;
}

std::vector<TextUse> textUses(const PackChapter& chapter) {
    std::vector<TextUse> uses;
    for (std::size_t p = 0; p < chapter.partCount(); ++p) {
        for (std::size_t n = 0; n < chapter.nodeCount(p); ++n) {
            const NodeManager* node = chapter.node(p, n);
            // A null node is skipped but still counted by n, so the pointers of the nodes after it
            // keep matching their places in the file.
            if (!node || node->ChangeBg) continue;
            const std::string at = nodePointer(p, n);
            // Captures p and n by reference and is made anew for each node, so a record carries
            // the position being visited. Empty keys are dropped here, which spares every caller
            // the test.
            auto use = [&](const std::string& key, TextRole role, std::string pointer, bool mine = false,
                           bool firstParty = false) {
                if (!key.empty()) uses.push_back({key, role, std::move(pointer), p, n, mine, firstParty});
            };
            if (node->IsChoice) {
                use(node->QuestionChoice, TextRole::Question, at + "/QuestionChoice");
                use(node->CharNameChoice, TextRole::QuestionName, at + "/CharNameChoice");
                for (std::size_t i = 0; i < node->Choices.size(); ++i)
                    use(node->Choices[i].TextToSet, TextRole::Answer, at + "/Choices/" + std::to_string(i) + "/TextToSet");
            }
            if (node->EnableText) {
                for (std::size_t i = 0; i < node->Texts.size(); ++i) {
                    const Texts& line = node->Texts[i];
                    const std::string lineAt = at + "/Texts/" + std::to_string(i);
                    // Only the first animation entry names the speaker. An empty list or the name
                    // "NONE" makes a narrator line, and that wins over IsThinking: "NONE" with
                    // IsThinking set gives Narrator, not Thought.
                    const std::string speaker = line.AnimList.empty() ? "" : line.AnimList.front().Character;
                    const bool narrator = speaker.empty() || speaker == "NONE";
                    const TextRole role =
                        narrator ? TextRole::Narrator : (line.IsThinking ? TextRole::Thought : TextRole::Speech);
                    use(line.TextToSet, role, lineAt + "/TextToSet");
                    // The pointer's index 0 is sure to exist, since a line with an empty AnimList
                    // was classed as narrator above.
                    if (!narrator) use(speaker, TextRole::SpeakerName, lineAt + "/AnimList/0/Character");
                }
            }
            if (node->IsCloth && node->AfterClothQuest) {
                use(node->AfterClothQuestion, TextRole::DressQuestion, at + "/AfterClothQuestion");
                use(node->AfterClothAnswer1, TextRole::DressQuestion, at + "/AfterClothAnswer1");
                use(node->AfterClothAnswer2, TextRole::DressQuestion, at + "/AfterClothAnswer2");
            }
            // Must stay below the choice, line and dress-room groups: those are still collected
            // for a camera node, and only chat and call are left out.
            if (node->MoveCamera) continue;  // a camera node starts no chat or call
            // Chat comes before call: a node with both switches on yields its messages and no call
            // lines.
            if (node->EnableSms) {
                for (std::size_t i = 0; i < node->SMS.size(); ++i)
                    use(node->SMS[i].SmsText, TextRole::Message, at + "/SMS/" + std::to_string(i) + "/SmsText",
                        node->SMS[i].MyPhone);
                if (node->SmsCustomName.empty()) use(node->CharName, TextRole::ChatName, at + "/CharName");
            } else if (node->EnablePhone) {
                // The explicit false fills the "mine" slot so that IsFirst lands in firstParty.
                for (std::size_t i = 0; i < node->Phone.size(); ++i)
                    use(node->Phone[i].PhoneText, TextRole::CallLine, at + "/Phone/" + std::to_string(i) + "/PhoneText",
                        false, node->Phone[i].IsFirst);
                use(node->CharPhone1, TextRole::CallName, at + "/CharPhone1");
                use(node->CharPhone2, TextRole::CallName, at + "/CharPhone2");
            }
        }
    }
    return uses;
}

}  // namespace sg
