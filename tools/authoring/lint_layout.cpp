// Layout: every dialogue line, in every language that has it, laid out with the engine's font
// metrics into the label the game types it into, at the size the game gives it.

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "platform/framed_text.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "services/language_codes.h"
#include "story/main_manager.h"
#include "tools/authoring/lint.h"
#include "tools/authoring/text_uses.h"

namespace sg {

namespace {

std::string codepointText(std::uint32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", c);
    std::string glyph;
    const bool privateUse = (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
    if (c >= 0x20 && c != 0x7F && c < 0x110000 && !privateUse) {
        // The character itself, encoded again, so the author sees which one it is.
        if (c < 0x80) glyph += static_cast<char>(c);
        else if (c < 0x800) glyph += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            glyph += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                      static_cast<char>(0x80 | (c & 0x3F))};
        else
            glyph += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                      static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        return "'" + glyph + "' (" + hex + ")";
    }
    return hex;
}

// The box a kind of line is shown in: its label (the full-text copy where the stage has one:
// it measures the line as the game does), whether the game sizes the text from the line's
// length (dialogue boxes) or keeps the label's own size (chat bubbles, call boxes), and whether
// the line is made smaller where it would not fit (a label with best fit; a call line, typed at
// the size that fits it).
struct Box {
    const char* name = "";
    Text* label = nullptr;
    bool gameSize = true;
    bool shrinks = false;
};

// Which box a line goes to: dialogue boxes by role; a chat bubble by whose message it is; a
// call box by which party speaks.
enum class BoxKind { Narrator, Speech, Thought, MyMessage, OtherMessage, FirstCaller, SecondCaller };

std::optional<BoxKind> boxFor(const TextUse& use) {
    switch (use.role) {
        case TextRole::Narrator: return BoxKind::Narrator;
        case TextRole::Speech: return BoxKind::Speech;
        case TextRole::Thought: return BoxKind::Thought;
        case TextRole::Message: return use.mine ? BoxKind::MyMessage : BoxKind::OtherMessage;
        case TextRole::CallLine: return use.firstParty ? BoxKind::FirstCaller : BoxKind::SecondCaller;
        default: return std::nullopt;
    }
}

Text* firstLabel(GameObject* object) { return object ? object->getComponentInChildren<Text>(true) : nullptr; }

// A scene never goes live in the tools, so its root canvases have not taken the canvas's
// reference rectangle yet; give them the one the engine gives them when they wake.
void placeRootCanvases(Scene& scene) {
    for (std::size_t r = 0; r < scene.rootCount(); ++r) {
        GameObject& root = *scene.root(r);
        if (!root.getComponent<Canvas>()) continue;
        RectTransform* rect = root.rectTransform();
        if (!rect) rect = &root.addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = {Canvas::referenceWidth, Canvas::referenceHeight};
        rect->anchoredPosition = {Canvas::referenceWidth / 2, Canvas::referenceHeight / 2};
    }
}

class LayoutCheck {
public:
    LayoutCheck(AuthoringPack& pack, Findings& findings) : pack_(pack), findings_(findings) {}

    void run() {
        if (!pack_.stage || !pack_.mainScene) return;
        placeRootCanvases(*pack_.mainScene);
        MainManager& stage = *pack_.stage;
        auto measured = [](const Ref<Text>& full, const Ref<Text>& typed) { return full ? full.get() : typed.get(); };
        boxes_[BoxKind::Narrator] = {"narrator box", measured(stage.FirstText, stage.NormalText)};
        boxes_[BoxKind::Speech] = {"speech bubble", measured(stage.FirstTextConversation, stage.ConversationText)};
        boxes_[BoxKind::Thought] = {"thought bubble", measured(stage.FirstTextThink, stage.ThinkText)};
        const std::string director = pack_.stagePointer;
        for (const auto& [kind, field] : {std::pair{BoxKind::Narrator, "NormalText"},
                                          std::pair{BoxKind::Speech, "ConversationText"},
                                          std::pair{BoxKind::Thought, "ThinkText"}}) {
            Box& box = boxes_[kind];
            if (!box.label)
                findings_.error(Check::Layout, "scenes/Main.json", director,
                                std::string("the stage has no ") + field + ": its lines have no label to be typed into");
            else if (!box.label->gameObject().rectTransform())
                findings_.error(Check::Layout, "scenes/Main.json", director,
                                std::string(field) + " is not on a canvas: its box has no size");
        }
        // A message bubble is made from its template in the chat's column: one of each, there.
        for (std::size_t i = 0; i < 2 && i < stage.SmsPrefabs.size(); ++i) {
            const auto& bubble = stage.SmsPrefabs[i];
            if (!bubble || !bubble->root || !stage.CaseForSmss) continue;
            GameObject& made = stage.CaseForSmss->adopt(bubble->root->cloneTree());
            Text* label = made.child(1) ? firstLabel(made.child(1)) : firstLabel(&made);
            boxes_[i == 0 ? BoxKind::MyMessage : BoxKind::OtherMessage] = {i == 0 ? "own message bubble" : "message bubble",
                                                                           label, false};
        }
        // A call line is typed into child 0's child 0 of its party's line box.
        for (std::size_t k = 0; k < 2 && k < stage.CaseForTextPhone.size(); ++k) {
            GameObject* box = stage.CaseForTextPhone[k].get();
            GameObject* typed = box && box->child(0) ? box->child(0)->child(0) : nullptr;
            boxes_[k == 0 ? BoxKind::FirstCaller : BoxKind::SecondCaller] = {
                k == 0 ? "first caller's line box" : "second caller's line box", typed ? firstLabel(typed) : firstLabel(box),
                false, typed != nullptr};
        }
        // Each label where the game shows it: a framed one in its frame less the padding.
        for (auto& [kind, box] : boxes_) {
            if (!box.label) continue;
            FramedText::placeIfFramed(*box.label);
            box.shrinks = box.shrinks || box.label->bestFit;
        }
        for (const auto& chapter : pack_.chapters)
            if (chapter.chapter && chapter.index >= 0) checkChapter(chapter);
    }

private:
    void checkChapter(const PackChapter& chapter) {
        const auto uses = textUses(chapter);
        for (std::string_view code : languageCodes) {
            const std::string file = AuthoringPack::chapterTextsPath(chapter.index, code);
            auto text = pack_.resources().readFile(file);
            if (!text) continue;
            TextTable table;
            std::map<std::string, int> keyLines;
            parseCatalogue(*text, CatalogueKind::Chapter, table, [&](const CatalogueLine& l) {
                if (l.effect == CatalogueLineEffect::Key) keyLines.try_emplace(std::string(l.key), static_cast<int>(l.number));
            });
            std::set<std::pair<std::string, BoxKind>> done;
            for (const auto& use : uses) {
                const auto kind = boxFor(use);
                if (!kind) continue;
                auto box = boxes_.find(*kind);
                if (box == boxes_.end() || !box->second.label || !box->second.label->gameObject().rectTransform())
                    continue;
                if (!done.insert({use.key, *kind}).second) continue;
                auto it = table.find(use.key);
                if (it == table.end() || it->second.empty()) continue;  // the texts check says so
                const int line = keyLines.contains(use.key) ? keyLines[use.key] : 0;
                layOut(box->second, it->second, use, file, line);
            }
        }
    }

    void layOut(const Box& box, const std::string& text, const TextUse& use, const std::string& file, int line) {
        Text& label = *box.label;
        const std::string what = std::string(roleName(use.role)) + " '" + use.key + "'";
        for (std::uint32_t c : pack_.engine().textMetrics().missingCharacters(text, label.font))
            findings_.errorAt(Check::Layout, file, line, "no font draws " + codepointText(c) + " of the " + what);
        const int authoredSize = label.fontSize;
        const int size =
            box.gameSize ? MainManager::lineFontSize(use.role == TextRole::Narrator, utf8Length(text)) : authoredSize;
        // Shown as the game shows it: at its size, or the largest smaller one that fits.
        label.text = text;
        label.fontSize = box.shrinks ? label.sizeToFit(text, size) : size;
        const bool keptFit = label.bestFit;
        label.bestFit = false;
        const auto& rows = label.rows();
        const Vec2 room = label.gameObject().rectTransform()->size();
        const float rowHeight = label.lineHeight() * label.lineSpacing;
        const float height = static_cast<float>(rows.size()) * rowHeight;
        if (height > room.y + 0.5f) {
            const int fits = rowHeight > 0 ? static_cast<int>(std::floor(room.y / rowHeight)) : 0;
            findings_.errorAt(Check::Layout, file, line,
                              "the " + what + " overflows its " + box.name + ": at size " +
                                  std::to_string(label.fontSize) + " it takes " + std::to_string(rows.size()) +
                                  " rows, the box holds " + std::to_string(fits));
        } else if (const FramedText* framed = label.gameObject().getComponent<FramedText>()) {
            const std::string outside = framed->overflow();
            if (!outside.empty())
                findings_.errorAt(Check::Layout, file, line, "the " + what + " leaves the padding of its " + box.name + ": " + outside);
        }
        // A word wider than the box is broken inside it.
        const std::vector<std::size_t> offsets = utf8Offsets(text);
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            const int end = rows[r].firstCharacter + rows[r].length;
            if (rows[r + 1].firstCharacter != end || end <= 0) continue;
            const char at = text[offsets[static_cast<std::size_t>(end)]];
            if (at == ' ' || at == '\n') continue;
            int from = end, to = end;
            while (from > 0 && text[offsets[static_cast<std::size_t>(from - 1)]] != ' ') --from;
            while (to + 1 < static_cast<int>(offsets.size()) && text[offsets[static_cast<std::size_t>(to)]] != ' ') ++to;
            const std::string word = text.substr(offsets[static_cast<std::size_t>(from)],
                                                 offsets[static_cast<std::size_t>(to)] - offsets[static_cast<std::size_t>(from)]);
            findings_.warningAt(Check::Layout, file, line,
                                "the " + what + ": the word '" + word + "' is wider than the " + box.name +
                                    " and breaks inside");
            break;
        }
        label.fontSize = authoredSize;
        label.bestFit = keptFit;
    }

    AuthoringPack& pack_;
    Findings& findings_;
    std::map<BoxKind, Box> boxes_;
};

}  // namespace

void checkLayout(AuthoringPack& pack, Findings& findings) { LayoutCheck(pack, findings).run(); }

}  // namespace sg
