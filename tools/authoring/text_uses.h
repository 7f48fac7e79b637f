#pragma once
// The text keys a chapter has the game look up, where each is used and in what role: what the
// node player translates with TextManager.GetText, following its rules on which settings of a
// node are read (a background change reads nothing else, a camera node starts no chat or call).

#include <string>
#include <vector>

namespace sg {

struct PackChapter;

enum class TextRole {
    Narrator,       // a line in the narrator box
    Speech,         // a line in the speech bubble
    Thought,        // a line in the thought bubble
    SpeakerName,    // the name label of a speech or thought bubble
    Message,        // a chat message
    ChatName,       // the chat partner's name (CharName)
    CallLine,       // a line of a phone call
    CallName,       // a call party's name
    Question,       // a choice's question
    QuestionName,   // the name shown with a choice
    Answer,         // an answer of a choice
    DressQuestion,  // the question after the dress room, and its two answers
};

[[nodiscard]] const char* roleName(TextRole role);
// Whether the key is a dialogue line laid out in one of the dialogue boxes.
[[nodiscard]] bool isDialogueLine(TextRole role);

struct TextUse {
    std::string key;
    TextRole role = TextRole::Narrator;
    std::string pointer;  // JSON pointer of the key in the chapter file
    std::size_t part = 0, node = 0;
    bool mine = false;        // chat messages: the player's own
    bool firstParty = false;  // call lines: spoken by the first party (CharPhone1)
};

[[nodiscard]] std::vector<TextUse> textUses(const PackChapter& chapter);

}  // namespace sg
