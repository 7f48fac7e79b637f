// Phone calls: the split screen with a background behind each party, the call lines typed
// into the speaker's line box, and the ringing incoming-call button.

#include <algorithm>

#include "platform/engine.h"
#include "platform/framed_text.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/story_services.h"
#include "story/typing_pace.h"

namespace sg {

namespace {

// Runs a phone call over members that outlast each step. OpenPh records where both parties stand
// and how large they are, moves them into the two halves and opens the screen; CreatePhone types
// one line into the speaker's box; ClosePhone puts the parties back from those records. WhoFirst
// and WhoSecond hold cast positions for the whole call, -1 for a half with no one, which
// castMember turns into null. setCallLines, when called ahead of the lines, gives them one font
// size that lasts until ClosePhone resets it.
constexpr std::size_t charactersPerStep = 3;
// The parties are shown this much larger than a figure as drawn, whatever size the stage shows its
// cast at (the call frames them in world units of its own), and this much lower (world units).
constexpr float callScale = 1.2f;
constexpr float callDrop = 4;

// The loop asks for child 0 again each time, so it ends only because a destroyed child leaves the
// holder at once.
void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

// Cuts the text between neighbouring offsets, so a character of several bytes stays whole: offsets
// 0, 1, 3 give one piece of one byte and one of two. Testing i + 1 rather than size() - 1 keeps an
// empty offset list from wrapping around.
std::vector<std::string> charactersOf(const std::string& text) {
    const std::vector<std::size_t> offsets = utf8Offsets(text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) out.push_back(text.substr(offsets[i], offsets[i + 1] - offsets[i]));
    return out;
}

// The first label on the object or below it.
Text* labelOf(GameObject* object) { return object ? object->getComponentInChildren<Text>(true) : nullptr; }

// Null is accepted, because a call may lack a speaker and the speaker may also be gone by the time
// the line has been typed.
void setTalking(CharControl* c, bool talking) {
    if (!c) return;
    // A two-part outfit's dress follows the body, so it is told too.
    if (Animator* a = c->AnimCurrect.get()) a->setBool("isTalking", talking);
    if (Animator* a = c->AnimDressCurent.get()) a->setBool("isTalking", talking);
}

}  // namespace

// Null for an index outside the cast, which includes the -1 that findParty stores, and for an
// entry whose character is gone. Callers test the pointer, not the index.
CharControl* MainManager::castMember(int index) const {
    if (index < 0 || index >= static_cast<int>(Chars.size())) return nullptr;
    return Chars[static_cast<std::size_t>(index)].Character.get();
}

void MainManager::OpenPhone(const std::string& Who1, const std::string& Who2, const std::string& Bg1,
                            const std::string& Bg2) {
    startRoutine(OpenPh(Who1, Who2, Bg1, Bg2), "OpenPh");
}

// The strings are taken by value so that the coroutine owns them however long it is suspended;
// references could outlive the caller's strings.
Routine MainManager::OpenPh(std::string Who1, std::string Who2, std::string Bg1, std::string Bg2) {
    if (Engine* e = engine()) e->events().emit("call", EventFields{{"first", Who1}, {"second", Who2}});
    // The cover turns opaque at once, so the rearranging below happens behind it. It then clears
    // in about 25 steps of 0.04 s, roughly one second.
    fadeCover(0.04f, 0.04f, 1);
    if (Camera* cam = Cam.get()) {
        Ref<Camera> camRef(*cam);
        // The tween calls back on later frames, so it holds a Ref and tests it: the camera may be
        // gone by then.
        engine()->tweens().value(cam->gameObject(), cam->orthographicSize, 5, 0.05).setOnUpdate([camRef](float v) {
            if (camRef) camRef->orthographicSize = v;
        });
    }
    IncommingPhoneED(false, {});

    const ScriptableObj* backgrounds = Prefabss.get();
    // A name that matches nothing leaves its half of the call empty (no background, no one).
    auto placeBackground = [&](const std::string& name, int& index, std::size_t holder) {
        index = backgrounds ? backgrounds->indexOf(name) : -1;
        if (index < 0) Log::warning("call background '" + name + "' has no template: that half of the call has none");
        GameObject* parent = holder < CaseForPhoneBg.size() ? CaseForPhoneBg[holder].get() : nullptr;
        if (!parent) {
            Log::warning("the chapter scene has no phone background holder (CaseForPhoneBg#" + std::to_string(holder) + ")");
            return;
        }
        // One background per holder, also when a call was never closed.
        destroyChildren(*parent);
        if (!backgrounds || index < 0 || index >= static_cast<int>(backgrounds->Prefabs.size())) return;
        if (const Template* t = backgrounds->Prefabs[static_cast<std::size_t>(index)].get())
            engine()->instantiate(*t->root, *parent);
    };
    placeBackground(Bg1, BgFirst, 0);
    placeBackground(Bg2, BgSecond, 1);

    // The first cast entry with the name wins. A miss writes -1 over the index of an earlier call,
    // which would otherwise put that call's party on the screen.
    auto findParty = [&](const std::string& name, int& index) {
        for (std::size_t k = 0; k < Chars.size(); ++k) {
            if (Chars[k].NameOfChar == name) {
                index = static_cast<int>(k);
                return;
            }
        }
        index = -1;
        Log::warning("call party '" + name + "' is not in the cast: that half of the call has no one");
    };
    findParty(Who1, WhoFirst);
    findParty(Who2, WhoSecond);

    CharControl* first = castMember(WhoFirst);
    CharControl* second = castMember(WhoSecond);
    // Both records get two entries even when a party is missing, so index 0 stays the first
    // party's and 1 the second's. They must be filled before the move below, since ClosePhone
    // restores from them.
    CurrectPositions.assign(2, Vec3{});
    callScales_.assign(2, Vec3{1, 1, 1});
    if (first) {
        CurrectPositions[0] = first->transform().position();
        callScales_[0] = first->transform().localScale();
    }
    if (second) {
        CurrectPositions[1] = second->transform().position();
        callScales_[1] = second->transform().localScale();
    }

    co_await endOfFrame();

    // Looked up again because the plain pointers from before the wait may no longer be valid a
    // frame later.
    first = castMember(WhoFirst);
    second = castMember(WhoSecond);
    if (PositionPhone.size() < 2) Log::warning("the chapter scene has fewer than two call positions (PositionPhone)");
    // The counter also advances for a missing party; otherwise a second party without a first
    // would land in the first one's place.
    int k = 0;
    for (CharControl* party : {first, second}) {
        const std::size_t at = static_cast<std::size_t>(k++);
        if (!party) continue;
        Transform& t = party->transform();
        if (at < PositionPhone.size()) t.setPosition(PositionPhone[at]);
        const Vec3 s = t.localScale();
        // The sign of x is the way the figure faces, so it is kept while the size is replaced: a
        // scale of (-0.8, 0.8, 1) becomes (-1.2, 1.2, 1.2).
        t.setLocalScale({s.x < 0 ? -callScale : callScale, callScale, s.z * callScale});
        // Read after the move, so the drop counts from the call position: y 1 becomes -3. When the
        // scene gives no call position, it counts from where the party already stood.
        const Vec3 p = t.position();
        t.setPosition({p.x, p.y - callDrop, p.z});
        party->PlayAnim("PHONECALL", 0.02f, 0);
    }
    if (!PhoneUI) Log::warning("the chapter scene has no call screen (PhoneUI)");
    showPanel(PhoneUI, "PhoneUI", true);
    if (Camera* cam = Cam.get()) engine()->tweens().moveX(cam->gameObject(), 0, 0.2);
}

void MainManager::CreatePhoneText(const std::string& Text, bool Who, const std::string& Anim1,
                                  const std::string& Reaction, float delay) {
    startRoutine(CreatePhone(Text, Who, Anim1, Reaction, delay), "CreatePhone");
}

namespace {

// A call line reads at the size a bubble gives it (never below the box's own).
int callLineSize(const std::string& line, const sg::Text* full, const sg::Text& label) {
    // The floor is the font size of the box's own text component; a box without one uses the
    // label's present size. If the length suggests 30 and the floor is 36, the line starts from
    // 36.
    return std::max(MainManager::dialogFontSize(utf8Length(line)), full ? full->fontSize : label.fontSize);
}

}  // namespace

// Fits each line to its speaker's box and keeps the smallest result, so the text does not change
// size from line to line: fitted sizes of 40, 34 and 38 give 34. Lines whose box or label is
// missing are skipped. If none could be measured the size stays 0, and CreatePhone then sizes its
// line alone.
void MainManager::setCallLines(const std::vector<std::pair<std::string, bool>>& lines) {
    callFontSize_ = 0;
    int common = 0;
    for (const auto& [line, first] : lines) {
        GameObject* box = CaseForTextPhone.size() > (first ? 0u : 1u) ? CaseForTextPhone[first ? 0 : 1].get() : nullptr;
        sg::Text* label = box ? labelOf(box->child(0)) : nullptr;
        if (!label) continue;
        // A box not shown yet has not put its label in its frame.
        FramedText::placeIfFramed(*label);
        const int size = label->sizeToFit(line, callLineSize(line, box->getComponent<sg::Text>(), *label));
        common = common == 0 ? size : std::min(common, size);
    }
    callFontSize_ = common;
}

// Who is true when the first party speaks, which also selects box 0; the other party is the
// listener and gets Reaction after the delay. A missing box or party drops just its own part, and
// the line is still paced to its end.
Routine MainManager::CreatePhone(std::string Text, bool Who, std::string Anim1, std::string Reaction, float delay) {
    const int speakerIndex = Who ? WhoFirst : WhoSecond;
    const int listenerIndex = Who ? WhoSecond : WhoFirst;
    const std::size_t k = Who ? 0 : 1;
    TextToSetPhone = charactersOf(Text);

    GameObject* box = k < CaseForTextPhone.size() ? CaseForTextPhone[k].get() : nullptr;
    if (!box) Log::warning("the chapter scene has no line box for the call's " + std::string(Who ? "first" : "second") +
                           " party (CaseForTextPhone#" + std::to_string(k) + "): the line is not shown");
    for (std::size_t other = 0; other < CaseForTextPhone.size(); ++other)
        if (GameObject* b = CaseForTextPhone[other].get(); b && other != k) b->setActive(false);
    const std::string speakerName = speakerIndex >= 0 && speakerIndex < static_cast<int>(Chars.size())
                                        ? Chars[static_cast<std::size_t>(speakerIndex)].NameOfChar
                                        : std::string();
    if (Engine* e = engine()) e->events().emit("call-line", EventFields{{"who", speakerName}, {"text", Text}});
    Ref<sg::Text> typed;
    if (box) {
        sg::Text* full = box->getComponent<sg::Text>();
        if (full) full->text = Text;
        // Shown before the label is measured below, because a box not shown yet has not put its
        // label in its frame. setCallLines, which measures hidden boxes, has to place the label
        // itself.
        box->setActive(true);
        if (sg::Text* name = labelOf(box->child(1))) name->text = translate(speakerName);
        if (sg::Text* label = labelOf(box->child(0))) {
            label->alignment = storyAlignment(label->alignment);
            typed = Ref<sg::Text>(*label);
            label->fontSize = label->sizeToFit(Text, callFontSize_ > 0 ? callFontSize_ : callLineSize(Text, full, *label));
        }
    }

    // Held as a Ref because typing spans many frames and the character may be destroyed meanwhile.
    Ref<CharControl> speaker;
    if (CharControl* c = castMember(speakerIndex)) speaker = Ref<CharControl>(*c);
    setTalking(speaker.get(), true);
    // A line may leave either animation out: that party keeps what it plays.
    if (CharControl* s = speaker.get(); s && !Anim1.empty()) s->PlayAnim(Anim1, 0.1f, 0);
    if (CharControl* l = castMember(listenerIndex); l && !Reaction.empty()) l->PlayAnim(Reaction, 0.1f, delay);

    // Stays false while the line is being typed. Both ways out of the loop lead to the line that
    // sets it back, and an empty text skips the loop and gets there without waiting a frame.
    NodeManager::CanPhone = false;
    if (sg::Text* label = typed.get()) {
        label->text.clear();
        label->finalText = Text;  // laid out as the whole line while it is typed
    }
    TypingPace pace(TextToSetPhone.size(), charactersPerStep);
    while (!TextToSetPhone.empty()) {
        co_await endOfFrame();
        // Fetched anew each frame, as the label may disappear between two of them. Without a label
        // the pace still runs, so the line ends and CanPhone comes back.
        sg::Text* label = typed.get();
        if (pace.typeDue(TextToSetPhone, label ? &label->text : nullptr, engine() ? engine()->realTime() : 0)) break;
    }
    if (sg::Text* label = typed.get()) label->finalText.clear();
    NodeManager::CanPhone = true;
    setTalking(speaker.get(), false);
}

void MainManager::ClosePhone() {
    for (auto& holder : CaseForPhoneBg)
        if (GameObject* h = holder.get()) destroyChildren(*h);
    // The order of parties and the counting match OpenPh, so each one gets back the record made
    // for that half. With no records, as before the first call, no one is moved.
    int k = 0;
    for (CharControl* party : {castMember(WhoFirst), castMember(WhoSecond)}) {
        const std::size_t at = static_cast<std::size_t>(k++);
        if (!party || at >= CurrectPositions.size()) continue;
        Transform& t = party->transform();
        t.setPosition(CurrectPositions[at]);
        // The enlargement goes too: a party who stays put in the next beat would stay large.
        if (at < callScales_.size()) t.setLocalScale(callScales_[at]);
        party->PlayAnim("IDDLENORMAL", 0.05f, 0);
    }
    for (auto& box : CaseForTextPhone)
        if (GameObject* b = box.get()) b->setActive(false);
    callFontSize_ = 0;
    showPanel(PhoneUI, "PhoneUI", false);
    stopClick = false;
    // Started in the same step as the changes above, so they are covered when next drawn. It takes
    // about 40 steps of 0.03 s, or 1.2 s.
    fadeCover(0.025f, 0.03f, 1.2f);
    if (Engine* e = engine()) e->events().emit("call-end", EventFields::object());
}

void MainManager::IncommingPhoneED(bool i, std::function<void()> Act) {
    incomingButton(IncommingPhone, "IncommingPhone", "incoming_call", i, std::move(Act));
}

// Offers (i true) or withdraws (i false) a button that takes a call or chat. The name serves the
// log and the dialog event.
void MainManager::incomingButton(const Ref<Button>& button, std::string_view name, std::string_view sound, bool i,
                                 std::function<void()> Act) {
    Button* b = button.get();
    if (i) {
        if (!b) {
            // Nothing could be tapped to take it: the call or chat goes on without the offer.
            Log::warning("the chapter scene has no " + std::string(name) + " button: it is taken at once");
            if (Act) Act();
            return;
        }
        showPanel(Ref<GameObject>(b->gameObject()), name, true);
        // The listener is added to those already there. An offer has to be withdrawn with i false
        // before the next one, or a tap would run the earlier action as well.
        if (Act) b->onClick.addListener(std::move(Act));
        stopClick = true;
        stopClickTimer();
        playEffect(sound);
        return;
    }
    if (b) {
        b->onClick.removeAllListeners();
        showPanel(Ref<GameObject>(b->gameObject()), name, false);
    }
    // Done even when the scene has no button, so that withdrawing an offer gives the taps back in
    // either case.
    stopClick = false;
    stopClickTimer();
    clickTimer();
}

}  // namespace sg
