#include "tools/authoring/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "home/global_controls.h"
#include "platform/framed_text.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/stage.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "story/bubble_layout.h"
#include "story/head_box.h"
#include "story/main_manager.h"

namespace sg {

namespace {

struct Head {
    std::string who;
    Rect rect;
    Vec2 mouth;
};

const Rect screen{0, 0, Canvas::referenceWidth, Canvas::referenceHeight};

std::string rectText(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", r.x, r.x + r.width, r.y, r.y + r.height);
    return text;
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// The first characters of a text (not bytes: a character is never cut), for a message.
std::string opening(const std::string& text) {
    constexpr std::size_t most = 45;
    const std::vector<std::size_t> offsets = utf8Offsets(text);
    if (offsets.size() <= most + 4) return text;
    return text.substr(0, offsets[most]) + "...";
}

// Everyone on stage whose art says where the head is, as the camera shows it now.
std::vector<Head> headsOnScreen(const MainManager& stage) {
    std::vector<Head> heads;
    const Camera* camera = stage.Cam.get();
    if (!camera) return heads;
    for (const auto& entry : stage.Chars) {
        const CharControl* c = entry.Character.get();
        if (!c || !shown(&c->gameObject()) || !c->item) continue;
        const HeadBox* box = c->item->getComponent<HeadBox>();
        if (!box) continue;
        if (auto visible = intersection(box->canvasRect(*camera), screen))
            heads.push_back({entry.NameOfChar, *visible, box->canvasMouth(*camera)});
    }
    return heads;
}

// Labels and lists, wherever they are shown.
class SceneWalker {
public:
    explicit SceneWalker(const GameObject* column) : column_(column) {}
    std::vector<std::string> run(const Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) walk(*scene.root(i), screen, nullptr);
        return std::move(problems_);
    }

private:
    // The viewport of a list whose content `o` is: a scroll view's, or the chat column's parent.
    const RectTransform* viewportOf(const GameObject& o) const {
        // The chat's column shows through its parent.
        if (column_ && &o == column_) return o.parent() ? o.parent()->rectTransform() : nullptr;
        for (const GameObject* p = o.parent(); p; p = p->parent())
            if (const ScrollRect* scroll = p->getComponent<ScrollRect>(); scroll && scroll->content.get() == o.rectTransform())
                return scroll->viewport ? scroll->viewport.get() : p->rectTransform();
        return nullptr;
    }

    // Every shown object: framed labels against their padding, other labels outside lists
    // against the screen's sides; what a list shows (within the masks around it) against its
    // viewport.
    void walk(const GameObject& o, Rect clip, const RectTransform* list) {
        if (!o.activeInHierarchy()) return;
        if (const FramedText* framed = o.getComponent<FramedText>()) {
            const std::string over = framed->overflow();
            if (!over.empty()) problems_.push_back("the text \"" + labelText(o) + "\" of " + o.path() + ": " + over);
        }
        if (const RectTransform* viewport = viewportOf(o)) list = viewport;
        if (!list && !o.getComponent<FramedText>()) besideTheScreensSides(o);
        if (list && o.getComponent<Graphic>() && o.rectTransform()) {
            if (auto drawn = intersection(o.rectTransform()->worldRect(), clip)) {
                const Rect view = list->worldRect();
                constexpr float slack = 1;
                if (drawn->x < view.x - slack || drawn->y < view.y - slack || drawn->x + drawn->width > view.x + view.width + slack ||
                    drawn->y + drawn->height > view.y + view.height + slack)
                    problems_.push_back(o.path() + " draws " + rectText(*drawn) + ", outside the viewport " +
                                        rectText(view) + " of its list");
            }
        }
        if (const RectMask* mask = o.getComponent<RectMask>()) {
            const auto inner = intersection(clip, mask->clipRect());
            if (!inner) return;
            clip = *inner;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), clip, list);
    }

    // A label outside any list keeps its rows clear of the screen's sides.
    void besideTheScreensSides(const GameObject& o) {
        // Asking for its rows lays the label out, as drawing it would.
        Text* label = const_cast<GameObject&>(o).getComponent<Text>();
        if (!label || label->text.empty()) return;
        constexpr float margin = 24;
        for (const auto& [i, row] : label->shownRows()) {
            if (!intersection(row, screen)) continue;
            if (row.x < margin - 1 || row.x + row.width > screen.width - margin + 1) {
                problems_.push_back("the text \"" + labelText(o) + "\" of " + o.path() + " reaches " + rectText(row) +
                                    ", within " + std::to_string(int(margin)) + " units of the screen's side");
                return;
            }
        }
    }

    static std::string labelText(const GameObject& o) {
        const Text* t = o.getComponent<Text>();
        return t ? opening(t->text) : std::string();
    }

    const GameObject* column_;
    std::vector<std::string> problems_;
};

class Checker {
public:
    explicit Checker(const MainManager& stage) : stage_(stage), heads_(headsOnScreen(stage)) {}

    std::vector<std::string> run() {
        topBar();
        headsWithinTheScreen();
        callBoxes();
        dialogueBoxes();
        choiceBoxes();
        dressRoom();
        tapHint();
        if (const Scene* scene = stage_.gameObject().scene())
            for (std::string& p : sceneLayoutProblems(*scene, stage_.CaseForSmss.get())) problems_.push_back(std::move(p));
        return std::move(problems_);
    }

private:
    // `except`: whose head the part may meet (a speech tail points into its speaker's face).
    void clearOfHeads(const GameObject* part, const std::string& what, const std::string& except = {}) {
        if (!shown(part) || !part->rectTransform()) return;
        const Rect r = part->rectTransform()->worldRect();
        for (const Head& head : heads_) {
            if (head.who == except || !overlaps(r, head.rect)) continue;
            problems_.push_back("the " + what + " " + rectText(r) + " meets " + head.who + "'s head " + rectText(head.rect));
        }
    }

    // A part of the dialogue box shown now; a speech tail points into its speaker's face.
    struct DialoguePart {
        const GameObject* object;
        std::string what;
        bool pointsAtSpeaker = false;
    };

    bool caseShown(std::size_t k) const { return k < stage_.Cases.size() && shown(stage_.Cases[k].get()); }

    static const GameObject* tagOf(const Text* name) { return name ? name->gameObject().parent() : nullptr; }

    std::vector<DialoguePart> shownDialogueParts() const {
        auto objectOf = [](const auto& ref) -> const GameObject* { return ref ? &ref->gameObject() : nullptr; };
        std::vector<DialoguePart> parts;
        if (caseShown(0)) parts.push_back({objectOf(stage_.NaratorDialog), "narrator box"});
        if (caseShown(1)) {
            parts.push_back({objectOf(stage_.TextDialog), "speech bubble"});
            parts.push_back({tagOf(stage_.NameTextConversation.get()), "speech bubble's name tag"});
            parts.push_back({objectOf(stage_.TextDialogPointer), "speech bubble's tail", true});
        }
        if (caseShown(2)) {
            parts.push_back({objectOf(stage_.ThinkDialog), "thought bubble"});
            parts.push_back({tagOf(stage_.NameTextThink.get()), "thought bubble's name tag"});
            parts.push_back({objectOf(stage_.ThinkCloud), "thought bubble's circles"});
        }
        return parts;
    }

    void dialogueBoxes() {
        const std::string line = lineText();
        for (const DialoguePart& part : shownDialogueParts())
            clearOfHeads(part.object, part.what + line, part.pointsAtSpeaker ? speakerName() : std::string());
        if (caseShown(1)) {
            tagBySpeaker(tagOf(stage_.NameTextConversation.get()), stage_.TextDialogPointer.get(), "speech bubble" + line);
            tailAtSpeaker(stage_.TextDialogPointer.get(), "speech bubble" + line);
        }
        if (caseShown(2)) tagBySpeaker(tagOf(stage_.NameTextThink.get()), stage_.ThinkCloud.get(), "thought bubble" + line);
        if (caseShown(1)) {
            rowsClearOfTag(stage_.ConversationText.get(), tagOf(stage_.NameTextConversation.get()), "speech bubble" + line);
            tailClearOfTag(stage_.TextDialogPointer.get(), tagOf(stage_.NameTextConversation.get()), "speech bubble" + line);
        }
        if (caseShown(1) || caseShown(2)) speakerInFrame(line);
        if (caseShown(2))
            rowsClearOfTag(stage_.ThinkText.get(), tagOf(stage_.NameTextThink.get()), "thought bubble" + line);
    }

    const Head* speakerHead() const {
        const std::string who = speakerName();
        const auto speaker = std::find_if(heads_.begin(), heads_.end(), [&](const Head& h) { return h.who == who; });
        return speaker == heads_.end() ? nullptr : &*speaker;
    }

    // With others on the screen, a bubble's name tag lies nearer its speaker's head than anyone
    // else's, or right beside the tail that points at her; else it reads as the neighbour's.
    void tagBySpeaker(const GameObject* tag, const RectTransform* tail, const std::string& what) {
        if (!shown(tag) || !tag->rectTransform()) return;
        const std::string who = speakerName();
        const Head* speaker = speakerHead();
        if (!speaker) return;
        const Rect plate = tag->rectTransform()->worldRect();
        const std::optional<Rect> pointer =
            tail && shown(&tail->gameObject()) ? std::optional<Rect>(tail->worldRect()) : std::nullopt;
        for (const Head& head : heads_) {
            if (head.who == who || !tagStrays(plate, speaker->rect, {head.rect}, pointer ? &*pointer : nullptr)) continue;
            problems_.push_back("the name tag " + rectText(plate) + " of the " + what + " lies nearer " + head.who +
                                "'s head " + rectText(head.rect) + " than " + who + "'s " + rectText(speaker->rect));
        }
    }

    // A speech tail's tip lies nearer its speaker's mouth than anyone else's: it points at her.
    void tailAtSpeaker(const RectTransform* tail, const std::string& what) {
        const Head* speaker = speakerHead();
        if (!speaker || !tail || !shown(&tail->gameObject())) return;
        // The tail points down from its pivot, where it leaves the outline, to its picture's bottom.
        const Rect own = tail->rect();
        const Vec3 tip = tail->gameObject().transform().transformPoint({0, own.y, 0});
        for (const Head& head : heads_) {
            if (&head == speaker || !tailStrays({tip.x, tip.y}, speaker->mouth, {head.mouth})) continue;
            char at[48];
            std::snprintf(at, sizeof at, "(%.0f, %.0f)", tip.x, tip.y);
            problems_.push_back("the tail of the " + what + " points at " + std::string(at) + ", nearer " + head.who +
                                "'s mouth than " + speaker->who + "'s");
        }
    }

    // The name tag sits on its box's edge: the box's rows keep clear of it.
    void rowsClearOfTag(Text* label, const GameObject* tag, const std::string& what) {
        if (!label || !shown(&label->gameObject()) || !shown(tag) || !tag->rectTransform()) return;
        const Rect plate = tag->rectTransform()->worldRect();
        for (const auto& [i, row] : label->shownRows()) {
            if (overlaps(row, plate)) {
                problems_.push_back("row " + std::to_string(i + 1) + " " + rectText(row) + " of the " + what +
                                    " meets its name tag " + rectText(plate));
                return;
            }
        }
    }

    // The tail leaves the bubble beside its name tag, never over it.
    void tailClearOfTag(const RectTransform* tail, const GameObject* tag, const std::string& what) {
        if (!tail || !shown(&tail->gameObject()) || !shown(tag) || !tag->rectTransform()) return;
        const Rect pointer = tail->worldRect(), plate = tag->rectTransform()->worldRect();
        if (overlaps(pointer, plate))
            problems_.push_back("the tail " + rectText(pointer) + " of the " + what + " meets its name tag " + rectText(plate));
    }

    // Whoever speaks or thinks on stage is seen doing it: most of the head lies on the screen,
    // below the top bar.
    void speakerInFrame(const std::string& line) {
        const Camera* camera = stage_.Cam.get();
        if (!camera) return;
        const std::string who = speakerName();
        Rect view = screen;
        const GlobalControls* shell = GlobalControls::instance.get();
        if (const GameObject* header = shell ? shell->MainHeader.get() : nullptr; shown(header) && header->rectTransform())
            view.height = std::min(view.height, header->rectTransform()->worldRect().y);
        for (const auto& entry : stage_.Chars) {
            const CharControl* c = entry.Character.get();
            if (entry.NameOfChar != who || !c || !shown(&c->gameObject()) || !c->item) continue;
            const HeadBox* box = c->item->getComponent<HeadBox>();
            if (!box) continue;
            const Rect head = box->canvasRect(*camera);
            const auto seen = intersection(head, view);
            const float area = head.width * head.height;
            if (area > 0 && (!seen || seen->width * seen->height < area / 2))
                problems_.push_back(who + "'s head " + rectText(head) + " lies off the screen " + rectText(view) +
                                    " while the bubble" + line + " is shown");
        }
    }

    std::string speakerName() const {
        const std::string& who = stage_.currentCharacterForText;
        return who == "Char1" ? "Destiny" : who;
    }

    std::string lineText() const {
        std::string text;
        for (const auto& c : stage_.TextToSet) text += c;
        return text.empty() ? std::string() : " of \"" + opening(text) + "\"";
    }

    // The top bar (the wallet's header, the way home) cuts no head that the screen shows whole.
    void topBar() {
        const GlobalControls* shell = GlobalControls::instance.get();
        const GameObject* header = shell ? shell->MainHeader.get() : nullptr;
        if (!shown(header) || !header->rectTransform()) return;
        const Rect bar = header->rectTransform()->worldRect();
        const Camera* camera = stage_.Cam.get();
        for (const auto& entry : stage_.Chars) {
            const CharControl* c = entry.Character.get();
            const HeadBox* box = c && shown(&c->gameObject()) && c->item ? c->item->getComponent<HeadBox>() : nullptr;
            if (!box || !camera) continue;
            const Rect head = box->canvasRect(*camera);
            // A head box has some air around the hair: reaching that far under the bar cuts nothing.
            constexpr float air = 10;
            const float reach = head.y + head.height - bar.y;
            if (head.y + head.height <= screen.height && reach > air && head.x < bar.x + bar.width && bar.x < head.x + head.width)
                problems_.push_back("the top bar " + rectText(bar) + " cuts " + entry.NameOfChar + "'s head " + rectText(head));
        }
        // Nor does a dialogue box reach under it.
        for (const RectTransform* box : {stage_.NaratorDialog.get(), stage_.TextDialog.get(), stage_.ThinkDialog.get()}) {
            if (!box || !shown(&box->gameObject())) continue;
            if (overlaps(box->worldRect(), bar))
                problems_.push_back("the " + box->gameObject().name() + " " + rectText(box->worldRect()) + lineText() +
                                    " reaches under the top bar " + rectText(bar));
        }
    }

    // Everyone standing on stage (her walk over) shows her whole head: hair or a face cut by the
    // screen's edge reads as a staging fault. Someone wholly off the screen is not on stage.
    // Close-ups (a camera node's move or zoom) frame on purpose; the speaker's head is looked
    // at there by speakerInFrame.
    void headsWithinTheScreen() {
        const Camera* camera = stage_.Cam.get();
        if (!camera || shown(stage_.SmsPanel.get())) return;
        constexpr float standingSize = 5;  // the camera's size outside camera nodes
        if (std::abs(camera->gameObject().transform().position().x) > 0.01f || camera->orthographicSize < standingSize - 0.01f)
            return;
        // Half a unit for rounding.
        constexpr float slack = 0.5f;
        for (const auto& entry : stage_.Chars) {
            const CharControl* c = entry.Character.get();
            const HeadBox* box = c && shown(&c->gameObject()) && c->item ? c->item->getComponent<HeadBox>() : nullptr;
            if (!box || c->isWalking()) continue;
            const Rect head = box->canvasRect(*camera);
            if (!intersection(head, screen)) continue;
            if (!screen.grown(slack).encloses(head))
                problems_.push_back(entry.NameOfChar + "'s head " + rectText(head) + " reaches past the edge of the screen " +
                                    rectText(screen) + lineText());
        }
    }

    void callBoxes() {
        if (!shown(stage_.PhoneUI.get())) return;
        for (std::size_t k = 0; k < stage_.CaseForTextPhone.size(); ++k) {
            const GameObject* box = stage_.CaseForTextPhone[k].get();
            const std::string what = std::string(k == 0 ? "first" : "second") + " caller's line box";
            clearOfHeads(box, what);
            if (!box) continue;
            clearOfHeads(box->find("Box"), what);
            clearOfHeads(box->find("NameTag"), what + "'s name tag");
            GameObject* line = box->find("Box/Line");
            rowsClearOfTag(line ? line->getComponent<Text>() : nullptr, box->find("NameTag"), what);
        }
    }

    void choiceBoxes() {
        if (!shown(stage_.ChoiceUI.get())) return;
        clearOfHeads(stage_.QuestionChoice.get(), "choice's question box");
        clearOfHeads(stage_.NoQuestionName.get(), "choice's name box");
        // A tap meant to move the story on must not pick an answer as the panel comes up.
        const GameObject* answers = stage_.CaseForChoices.get();
        const RectTransform* tapArea = stage_.GlobalClickButton ? stage_.GlobalClickButton->gameObject().rectTransform() : nullptr;
        if (!answers || !tapArea) return;
        const Vec2 storyTap = tapArea->worldRect().center();
        for (std::size_t k = 0; k < answers->childCount(); ++k) {
            const GameObject* answer = answers->child(k);
            if (shown(answer) && answer->rectTransform() && answer->rectTransform()->worldRect().contains(storyTap))
                problems_.push_back("answer " + std::to_string(k) + " " + rectText(answer->rectTransform()->worldRect()) +
                                    " lies on the story's tap point: a tap meant to read on would pick it");
        }
    }

    void dressRoom() {
        if (stage_.Clothroom.size() < 2 || !shown(stage_.Clothroom[1].get())) return;
        const CharControl* heroine = stage_.Chars.empty() ? nullptr : stage_.Chars.front().Character.get();
        const std::string name = stage_.Chars.empty() ? std::string() : stage_.Chars.front().NameOfChar;
        // She stays clear of every control of the room, from her hair to her feet: the outfit is
        // what the room shows.
        const HeadBox* box = heroine && heroine->item ? heroine->item->getComponent<HeadBox>() : nullptr;
        const std::optional<Rect> figure =
            box && stage_.Cam ? intersection(box->canvasFigureRect(*stage_.Cam), screen) : std::nullopt;
        if (const GameObject* controls = stage_.Clothroom[1]->child(0); controls && figure) {
            std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
                if (!o.activeInHierarchy()) return;
                if (o.getComponent<Graphic>()) {
                    const Rect r = o.rectTransform() ? o.rectTransform()->worldRect() : Rect{};
                    if (overlaps(r, *figure))
                        problems_.push_back("the dress room's " + o.name() + " " + rectText(r) + " meets " + name + " " +
                                            rectText(*figure));
                }
                for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
            };
            visit(*controls);
        }
        // Nobody else stands in front of the room's backdrop.
        const GameObject* backdrop = stage_.Clothroom[0].get();
        if (!shown(backdrop) || !heroine) return;
        const float backdropZ = backdrop->transform().position().z;
        for (const auto& entry : stage_.Chars) {
            const CharControl* c = entry.Character.get();
            if (!c || c == heroine || !shown(&c->gameObject())) continue;
            if (c->gameObject().transform().position().z < backdropZ && headsInclude(entry.NameOfChar))
                problems_.push_back(entry.NameOfChar + " stands in front of the dress room with her");
        }
    }

    // Wherever a tap would move the story on, the tap hint (shown then, or as soon as its
    // timer is due) lies on nothing the player reads: no face, box, tag, tail or message.
    void tapHint() {
        const GameObject* hint = stage_.Tap.get();
        if (!hint || !hint->rectTransform() || !stage_.storyTapWouldAct()) return;
        const Rect plate = hint->rectTransform()->worldRect();
        for (const Head& head : heads_)
            if (overlaps(plate, head.rect))
                problems_.push_back("the tap hint " + rectText(plate) + " meets " + head.who + "'s head " + rectText(head.rect));
        auto clear = [&](const GameObject* part, const std::string& what) {
            if (!shown(part) || !part->rectTransform()) return;
            const Rect r = part->rectTransform()->worldRect();
            if (overlaps(plate, r)) problems_.push_back("the tap hint " + rectText(plate) + " meets the " + what + " " + rectText(r));
        };
        // The box being read keeps a clear gap round its frame, so that the hint never reads as
        // part of it; a hint on the text itself is named by the row it covers.
        auto clearOfBox = [&](const GameObject* box, const std::string& what) {
            if (!shown(box) || !box->rectTransform()) return;
            std::vector<Text*> labels;
            box->getComponentsInChildren(labels, false);
            for (Text* label : labels)
                for (const auto& [i, row] : label->shownRows())
                    if (overlaps(plate, row)) {
                        problems_.push_back("the tap hint " + rectText(plate) + " meets row " + std::to_string(i + 1) + " " +
                                            rectText(row) + " of the " + what);
                        return;
                    }
            const Rect r = box->rectTransform()->worldRect();
            constexpr float gap = MainManager::tapHintGap - 0.5f;  // half a unit for rounding
            if (overlaps(plate, r.grown(gap)))
                problems_.push_back("the tap hint " + rectText(plate) + " comes within " +
                                    std::to_string(static_cast<int>(MainManager::tapHintGap)) + " of the " + what + "'s frame " +
                                    rectText(r));
        };
        for (const DialoguePart& part : shownDialogueParts()) {
            const bool box = part.what == "narrator box" || part.what == "speech bubble" || part.what == "thought bubble";
            if (box) clearOfBox(part.object, part.what);
            else clear(part.object, part.what);
        }
        // Nor on anyone's feet, at the foot of the screen (the chat's phone hides the stage).
        if (const Camera* camera = stage_.Cam.get(); camera && !shown(stage_.SmsPanel.get()))
            for (const auto& entry : stage_.Chars) {
                const CharControl* c = entry.Character.get();
                const HeadBox* box = c && shown(&c->gameObject()) && c->item ? c->item->getComponent<HeadBox>() : nullptr;
                if (!box) continue;
                const Rect feet = box->canvasFeetRect(*camera);
                if (intersection(feet, screen) && overlaps(plate, feet))
                    problems_.push_back("the tap hint " + rectText(plate) + " meets " + entry.NameOfChar + "'s feet " + rectText(feet));
            }
        if (shown(stage_.PhoneUI.get()))
            for (const auto& line : stage_.CaseForTextPhone)
                if (shown(line.get())) {
                    clear(line->find("Box"), "caller's line box");
                    clear(line->find("NameTag"), "caller's name tag");
                }
        // The chat's messages, as far as its screen shows them.
        const GameObject* column = stage_.CaseForSmss.get();
        const GameObject* screenOfChat = column ? column->parent() : nullptr;
        if (!shown(column) || !screenOfChat || !screenOfChat->rectTransform()) return;
        const Rect view = screenOfChat->rectTransform()->worldRect();
        for (std::size_t k = 0; k < column->childCount(); ++k) {
            const GameObject* message = column->child(k);
            if (!shown(message) || !message->rectTransform()) continue;
            const auto seen = intersection(message->rectTransform()->worldRect(), view);
            if (seen && overlaps(plate, *seen))
                problems_.push_back("the tap hint " + rectText(plate) + " meets the chat's message " + std::to_string(k + 1) + " " +
                                    rectText(*seen));
        }
    }

    bool headsInclude(const std::string& who) const {
        return std::any_of(heads_.begin(), heads_.end(), [&](const Head& h) { return h.who == who; });
    }

    const MainManager& stage_;
    std::vector<Head> heads_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> stageLayoutProblems(const MainManager& stage) { return Checker(stage).run(); }

std::vector<std::string> sceneLayoutProblems(const Scene& scene, const GameObject* column) {
    return SceneWalker(column).run(scene);
}

}  // namespace sg
