// The node player: what a node does when the runner activates it, and how its dialogue, chat
// and call sequences advance tap by tap.

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/char_control.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/part_index.h"
#include "story/story_services.h"

namespace sg {

namespace {

// Asked for again after each wait in the routines below, since the stage may have changed or gone
// by the time they resume. Null means there is no stage, and the calls on it are skipped.
MainManager* stage() { return MainManager::instance.get(); }

constexpr float phoneFraming = 2.53f;   // camera y and size of the phone-call framing
constexpr float defaultZoom = 5;        // the camera's orthographic size outside camera nodes
constexpr const char* bedBackground = "BED";
constexpr int bedOutfit = 12;

// How long a camera move or zoom at `speed` lasts; a speed that is not positive (the authored
// default is 0) would never arrive, so the move is made at once.
double cameraTime(float speed, std::string_view what) {
    // The duration is the inverse of the speed: 2 gives half a second, 0.5 gives two seconds. A
    // NaN also fails this test and ends up at 0.
    if (speed > 0) return 1.0 / speed;
    Log::warning(std::string("a camera node has ") + std::string(what) + " " + std::to_string(speed) +
                 ", which never arrives: it is done at once");
    return 0;
}

// "NONE" is the pick list's entry for nobody; an empty name is treated alike.
bool hasNoSpeaker(const std::string& name) { return name.empty() || name == "NONE"; }

}  // namespace

// Climbs exactly two levels, from node to part to root. If the node hangs anywhere else the result
// is null, and clickRunner does nothing.
ChapterManager* NodeManager::runner() const {
    GameObject* part = gameObject().parent();
    GameObject* root = part ? part->parent() : nullptr;
    return root ? root->getComponent<ChapterManager>() : nullptr;
}

// Deactivating a parent makes this false too, even if the node's own object stays active.
bool NodeManager::isCurrent() const { return gameObject().activeInHierarchy(); }

void NodeManager::clickRunner() const {
    if (ChapterManager* r = runner()) r->Click();
}

void NodeManager::onEnable() {
    // Put away before the routine starts, so that this call cannot undo the choice WaitAll may
    // open through SetChoices.
    if (MainManager* m = stage()) m->EDChoices(false, "", "");
    startRoutine(WaitAll(), "WaitAll");
}

// Reset here as well, so that a node disabled in the middle of its background change does not
// carry the flag into its next activation.
void NodeManager::onDisable() { changingBackground_ = false; }

// A node with ChangeBg does its background change and nothing else. Other nodes set up choice,
// dialogue and clothes, then at most one of camera move, chat and call, tested in that order, so
// MoveCamera wins over EnableSms and EnableSms over EnablePhone. Character moves, cues, blur and
// the entering object come last.
Routine NodeManager::WaitAll() {
    MainManager* m = stage();
    if (m) m->EnableClick();

    if (ChangeBg) {
        changingBackground_ = true;
        ChapterManager::CanClick = false;
        if (m) {
            m->blackTransition();
            m->SetBg(BgName);
            m->DisableAllCharacters();
        }
        co_await seconds(0.2);
        // The runner moves on at once (the next node starts inside this call); the rest of
        // this step still runs, after which this node is done.
        changingBackground_ = false;
        // Set before the runner is clicked, because the next node starts inside that call and may
        // block taps for itself; setting it afterwards would undo that block.
        ChapterManager::CanClick = true;
        clickRunner();
        resetCamera();
        bedSceneRule();
        if ((m = stage())) m->showEffect(BgName);
        playMusic(BgName);
        co_return;
    }

    bool disableClick = false;
    closeInactiveCharacters();
    co_await endOfFrame();

    if (IsChoice) {
        SetChoices();
        ChapterManager::CanClick = false;
        // Remembered until the end of the routine, where StopClick is called, because a step in
        // between can set CanClick to true again, as GoToText does when the list of lines is
        // empty.
        disableClick = true;
    }
    if (EnableText) {
        CountIt = 0;
        // One more than the number of lines, because a count of 1 means that all have been shown.
        // Three lines start at 4, the three calls that show them bring it to 1, and the fourth
        // call closes the dialogue. Chat and call are counted in the same way.
        CountOfTexts = static_cast<int>(Texts.size()) + 1;
        ChapterManager::CanClick = false;
        CanText = true;
        co_await endOfFrame();
        GoToText();
    } else if ((m = stage())) {
        m->closeAllText();
    }

    if (IsCloth) {
        startRoutine(WaitCloth(), "WaitCloth");
        if (AfterClothQuest && (m = stage()))
            m->setAfterClothQuestion(translate(AfterClothQuestion), translate(AfterClothAnswer1),
                                     translate(AfterClothAnswer2));
    }

    bool movingCamera = false;
    if (MoveCamera) {
        movingCamera = DelayMove > 0 || DelayZoom > 0;
        ChapterManager::CanClick = false;
        // Stays set until both the move and the zoom have reported, through MoveCamContinue and
        // ZoomCamContinue.
        ChapterManager::cameraMooving = true;
        co_await endOfFrame();
        startCameraMove();
        co_await endOfFrame();
    } else if (EnableSms) {
        CountItSms = 0;
        CountOfSms = static_cast<int>(SMS.size()) + 1;
        ChapterManager::CanClick = false;
        CanSms = true;
        co_await endOfFrame();
        if ((m = stage())) {
            // The callback can run long after this step, when the node may be gone, so it holds a
            // Ref and tests it instead of capturing the bare pointer.
            Ref<NodeManager> self(*this);
            if (IncomingSms) {
                m->IncommingSmsED(true, [self] {
                    if (self) self->IncommingSms();
                });
            } else {
                m->EDSms(true);
                // A chat that is not incoming opens here at once, with 0.5 handed on for its first
                // message; an incoming one waits for the callback and passes 0.
                GoToSms(0.5f);
            }
            // SmsCustomName is shown as written and takes precedence; only CharName goes through
            // translate.
            if ((m = stage())) m->setSmsCharName(!SmsCustomName.empty() ? SmsCustomName : translate(CharName));
        }
        co_await endOfFrame();
    } else if (EnablePhone) {
        CountItPhone = 0;
        CountOfPhone = static_cast<int>(Phone.size()) + 1;
        ChapterManager::CanClick = false;
        CanPhone = true;
        co_await endOfFrame();
        if ((m = stage())) {
            std::vector<std::pair<std::string, bool>> lines;
            // The type is written ::sg::Phone because the node's own member Phone hides the
            // record's name here. The same holds for Texts in GoToText.
            for (const ::sg::Phone& line : Phone) lines.emplace_back(translate(line.PhoneText), line.IsFirst);
            m->setCallLines(lines);
            Ref<NodeManager> self(*this);
            if (IncommingPhone) {
                // The one calling the heroine (the other party), by her name in the chapter's texts.
                const std::string& caller = CharPhone1 == "Destiny" || CharPhone1 == CharControl::mainCharacterObject ? CharPhone2 : CharPhone1;
                m->setRingingName(m->IncommingPhone, caller.empty() ? std::string() : translate(caller));
                m->IncommingPhoneED(true, [self] {
                    if (self) self->IncommingPhonee();
                });
            } else {
                m->OpenPhone(CharPhone1, CharPhone2, BgPhone1, BgPhone2);
                GoToPhone(0);
            }
        }
        co_await endOfFrame();
    } else {
        co_await endOfFrame();
    }

    // Chat and call nodes do not start their character moves here; GoCharacters starts the same
    // routine separately.
    if (!EnablePhone && !EnableSms) startRoutine(WaitGo(), "WaitGo");
    if (EnableAnimations)
        for (const AnimChar& cue : AnimationList) playAnimation(cue);
    if ((m = stage())) {
        // The else branches matter as much as the others: they take away a blur or an object that
        // an earlier node left on the stage.
        if (IsBlur) m->setBlur(BlurWidht, BlurHeight, BlurX, BlurY);
        else m->hideBlur();
        if (IsEnteringObject)
            m->setEnteringObject(EnteringObject, EnteringObjectX, EnteringObjectY, EnteringObjectHeight,
                                 EnteringObjectWidth);
        else m->hideEnteringObject(true);
    }
    co_await seconds(0.3);

    if (disableClick && (m = stage())) m->StopClick();
    if (movingCamera) {
        // A delayed move that has already arrived has nobody left to release the tap.
        if (!(MoveContinue && ZoomContinue)) ChapterManager::CanClick = false;
        movingCamera = false;
    }
}

void NodeManager::startCameraMove() {
    // Both flags are cleared before any tween exists. Clearing them later could wipe out a
    // completion already reported, and the taps would stay blocked.
    MoveContinue = false;
    ZoomContinue = false;
    MainManager* m = stage();
    Camera* cam = m ? m->Cam.get() : nullptr;
    if (!cam) {
        Log::warning("a camera node plays on a stage without a camera (Cam): the move is skipped");
        // Without a camera no tween will ever report, so both halves are reported by hand; the
        // second call lifts the block that WaitAll has set.
        MoveCamContinue();
        ZoomCamContinue();
        return;
    }
    TweenManager& tweens = engine()->tweens();
    GameObject& camera = cam->gameObject();
    Ref<NodeManager> self(*this);
    Ref<Camera> camRef(*cam);
    auto moved = [self] {
        if (self) self->MoveCamContinue();
    };
    auto zoomed = [self] {
        if (self) self->ZoomCamContinue();
    };
    const double moveTime = cameraTime(SpeedMove, "SpeedMove");
    const double zoomTime = cameraTime(SpeedZoom, "SpeedZoom");
    // For the phone framing any zoomPosition other than "up" counts as down and gives y -2.53;
    // MoveVertical and Zoom are then ignored.
    const float y = zoomForPhoneCall ? (zoomPosition == "up" ? phoneFraming : -phoneFraming) : MoveVertical;
    const float size = zoomForPhoneCall ? phoneFraming : Zoom;
    // The x and y tweens share duration, delay and callback, so the first of them to finish marks
    // the whole move as done.
    tweens.moveX(camera, Move, moveTime).setDelay(DelayMove).setOnComplete(moved);
    tweens.moveY(camera, y, moveTime).setDelay(DelayMove).setOnComplete(moved);
    // The starting size is read now, not once DelayZoom has passed.
    tweens.value(camera, cam->orthographicSize, size, zoomTime)
        .setDelay(DelayZoom)
        .setOnUpdate([camRef](float value) {
            if (camRef) camRef->orthographicSize = value;
        })
        .setOnComplete(zoomed);
}

// Glides back to x 0 and y 0 in 0.2 seconds and to size 5 in 0.05. WaitAll calls this after
// clicking the runner, so the tweens may finish while another node is playing.
void NodeManager::resetCamera() {
    MainManager* m = stage();
    Camera* cam = m ? m->Cam.get() : nullptr;
    Engine* e = engine();
    if (!cam || !e) return;
    GameObject& camera = cam->gameObject();
    Ref<NodeManager> self(*this);
    Ref<Camera> camRef(*cam);
    auto moved = [self] {
        if (self) self->MoveCamContinue();
    };
    e->tweens().moveX(camera, 0, 0.2).setOnComplete(moved);
    e->tweens().moveY(camera, 0, 0.2).setOnComplete(moved);
    e->tweens()
        .value(camera, cam->orthographicSize, defaultZoom, 0.05)
        .setOnUpdate([camRef](float value) {
            if (camRef) camRef->orthographicSize = value;
        })
        .setOnComplete([self] {
            if (self) self->ZoomCamContinue();
        });
}

// A stored outfit of -1 means there is nothing to restore. If she wears outfit 3, a "BED"
// background stores 3 and puts on 12; the next background of another name puts 3 back and stores
// -1, so later changes leave her clothes alone.
void NodeManager::bedSceneRule() const {
    MainManager* m = stage();
    if (BgName == bedBackground) {
        // The outfit to go back to is the one she wears, unless that is the bed outfit itself
        // (a second bed scene in a row keeps the one stored).
        if (const int wearing = PrefsManager::getWardrobe(); wearing != bedOutfit)
            PrefsManager::setLastClothBeforeBad(wearing);
        if (m) m->SetCustomCloth("Destiny", bedOutfit);
    } else if (const int before = PrefsManager::getLastClothBeforeBad(); before != -1) {
        if (m) m->SetCustomCloth("Destiny", before);
        PrefsManager::setLastClothBeforeBad(-1);
    }
}

// Move and zoom end independently, and whichever reports second finds the other flag set and frees
// the taps. With no delays, a half-second move and a two-second zoom free them after two seconds.
void NodeManager::MoveCamContinue() {
    MoveContinue = true;
    // The camera reset after a background change belongs to a node that has already passed
    // the story on: it must not release the camera block of the node playing now.
    if (ZoomContinue && (MoveCamera || isCurrent())) {
        ChapterManager::CanClick = true;
        ChapterManager::cameraMooving = false;
    }
}

void NodeManager::ZoomCamContinue() {
    ZoomContinue = true;
    if (MoveContinue && (MoveCamera || isCurrent())) {
        ChapterManager::CanClick = true;
        ChapterManager::cameraMooving = false;
    }
}

void NodeManager::playAnimation(const AnimChar& cue) const {
    if (hasNoSpeaker(cue.Character)) return;  // a cue for nobody
    if (MainManager* m = stage()) m->PlayAnimCharacter(cue.Character, cue.Animation, cue.Delay);
}

// Each call shows one line, or, when none is left, closes the dialogue and passes the story on.
void NodeManager::GoToText() {
    if (!CanText) return;
    MainManager* m = stage();
    if (CountOfTexts <= 1 || CountIt < 0 || CountIt >= static_cast<int>(Texts.size())) {
        ChapterManager::CanClick = true;
        CountOfTexts = 0;
        CountIt = 0;
        // Cleared before clickRunner, which may start the next node or lead back here; a repeated
        // call then returns at the first test.
        CanText = false;
        if (m) m->DisableText();
        clickRunner();
        return;
    }
    // A copy, so that nothing the stage calls below set off can change the line while it is being
    // played.
    const ::sg::Texts line = Texts[static_cast<std::size_t>(CountIt)];
    const std::string speaker = line.AnimList.empty() ? std::string() : line.AnimList.front().Character;
    const std::string text = translate(line.TextToSet);
    if (m && hasNoSpeaker(speaker)) {
        // The second argument selects the kind of bubble: 2 for the narrator here, 1 for a thought
        // and 0 for speech further down.
        m->SetText(text, 2, "");
        m->setNaratorDialog(line.naratorVerticalPosition);
    } else if (m) {
        const bool thought = line.IsThinking;
        // Found among this node's moves, the speaker counts as standing at PosEnd, where she will
        // arrive, not where she is now. Null means the node does not move her, and the camera's x
        // stands in for her place.
        const Characterr* standing = getCharacterWithName(speaker);
        // The bubble waits for its speaker where the node moves her.
        if (standing) m->speakerWalksTo(standing->PosEnd, standing->Delay);
        m->SetText(text, thought ? 1 : 0, speaker);
        if (!standing)
            Log::warning("line '" + line.TextToSet + "': its speaker '" + speaker +
                         "' is not among the node's characters; the bubble is placed as for a speaker at the camera");
        if ((m = stage()) && line.customPositions) {
            if (thought)
                m->setThinkDialog(line.textDialogPosition, 0, line.pointerPosition, line.pointerRotation,
                                  line.pointerSide);
            else
                m->setNormalTextDialog(line.textDialogPosition, 0, line.pointerPosition, line.pointerRotation,
                                       line.pointerSide);
        } else if (m) {
            const float cameraX = m->Cam ? m->Cam->gameObject().transform().position().x : 0.0f;
            const float standsAt = standing ? standing->PosEnd : cameraX;
            // Clamped on both sides: a speaker far to the left would otherwise push the bubble
            // (and its pointer, twice as far) off the screen.
            const float d = std::clamp(standsAt - cameraX, -2.0f, 2.0f) * 100.0f;
            // A speaker at 1.5 with the camera at 0 gives d = 150: the bubble sits at 75, the
            // pointer at 150, on the "right". From 2 units away d stays at 200, and a speaker
            // exactly at the camera gets "left".
            const std::string side = d > 0 ? "right" : "left";
            if (thought) m->setThinkDialog(d * 0.5f, d, line.pointerRotation, side);
            else m->setNormalTextDialog(d * 0.5f, d, line.pointerRotation, side);
        }
    }
    // The first cue plays too, although it has already served to name the speaker; cues for nobody
    // are dropped in playAnimation.
    for (const AnimChar& cue : line.AnimList) playAnimation(cue);
    CountOfTexts -= 1;
    CountIt += 1;
}

void NodeManager::GoToSms(float time) {
    if (!CanSms) return;
    MainManager* m = stage();
    if (CountOfSms <= 1 || CountItSms < 0 || CountItSms >= static_cast<int>(SMS.size())) {
        // A finished chat takes no more taps: they go to the node's dialogue, if it has one.
        ChapterManager::CanClick = true;
        CountOfSms = 0;
        if (m) m->EDSms(false);
        // Must be false before the runner is clicked, so that a tap coming back to this node no
        // longer reaches the finished chat.
        CanSms = false;
        clickRunner();
        return;
    }
    const Sms message = SMS[static_cast<std::size_t>(CountItSms)];
    if (m) m->CreateSms(translate(message.SmsText), message.Character, message.MyPhone, time);
    CountOfSms -= 1;
    CountItSms += 1;
}

void NodeManager::GoToPhone(float) {
    if (!CanPhone) return;
    MainManager* m = stage();
    // The range test on CountItPhone backs up the countdown, so a list that has become shorter
    // ends the call instead of being read past its end.
    if (CountOfPhone <= 1 || CountItPhone < 0 || CountItPhone >= static_cast<int>(Phone.size())) {
        ChapterManager::CanClick = true;
        CountOfPhone = 0;
        if (m) m->ClosePhone();
        CanPhone = false;
        clickRunner();
        return;
    }
    const ::sg::Phone line = Phone[static_cast<std::size_t>(CountItPhone)];
    // One call carries both sides of the line: the text with the speaker's animation, and the
    // other party's reaction with its own delay.
    if (m) m->CreatePhoneText(translate(line.PhoneText), line.IsFirst, line.Animation, line.ReactionOfOther,
                              line.DelayForOther);
    CountOfPhone -= 1;
    CountItPhone += 1;
}

// Runs from the callback WaitAll gave to IncommingSmsED. It relies on the counters and CanSms
// having been set there; without CanSms, GoToSms would return at once.
void NodeManager::IncommingSms() {
    if (MainManager* m = stage()) {
        m->clearNode();
        m->EDSms(true);
    }
    GoToSms(0);
}

// The counterpart for calls: it opens the same phone view that WaitAll opens directly when the
// call is not an incoming one.
void NodeManager::IncommingPhonee() {
    if (MainManager* m = stage()) m->OpenPhone(CharPhone1, CharPhone2, BgPhone1, BgPhone2);
    GoToPhone(0);
}

void NodeManager::SetChoices() {
    MainManager* m = stage();
    if (!m) return;
    m->EDChoices(true, translate(QuestionChoice), translate(CharNameChoice));
    // Counts are authored: summed wide, so that no count overflows the sums.
    PartIndex total = 0;
    bool plain = false;
    // A loop of its own, because each answer with sub-parts is given the complete total, which
    // must be known before the first one is created.
    for (const Choice& c : Choices) {
        total += c.count;
        plain = plain || !c.HaveSubChoice;
    }
    // A plain answer leads to part P + k + 1 and back to P + N + 1: with sub-parts in the same
    // choice those parts belong to other answers.
    if (plain && total > 0)
        Log::warning("the choice '" + QuestionChoice +
                     "' mixes plain answers with answers that have sub-parts: the plain answers lead into those parts");
    const int options = static_cast<int>(Choices.size());
    // The sum of the counts of the answers before k. Counts of 2, 3 and 1 give a total of 6 and
    // skipped values of 0, 2 and 5.
    PartIndex skipped = 0;
    for (int k = 0; k < options; ++k) {
        const Choice& c = Choices[static_cast<std::size_t>(k)];
        if (c.HaveSubChoice)
            m->CreateChoice(k, translate(c.TextToSet), c.Price, options, saturatedInt(total), saturatedInt(skipped),
                            c.count);
        else m->CreateChoice(k, translate(c.TextToSet), c.Price, options);
        skipped += c.count;
    }
    if ((m = stage())) m->choiceOffered();
}

void NodeManager::GoCharacters() { startRoutine(WaitGo(), "WaitGo"); }

Routine NodeManager::WaitGo() {
    for (std::size_t k = 0; k < Characterrs.size(); ++k) {
        co_await endOfFrame();
        // Copied because the routine sleeps between moves; the loop also reads the size of the
        // list afresh on each round.
        const Characterr move = Characterrs[k];
        const int who = getCharacterPositionInList(move.Name);
        MainManager* m = stage();
        if (m && who >= 0) {
            // The stage's cast may be shorter than the name list, so the index is checked before
            // use; a missing character counts as not shown.
            const CharControl* c =
                who < static_cast<int>(m->Chars.size()) ? m->Chars[static_cast<std::size_t>(who)].Character.get() : nullptr;
            const bool shown = c && c->gameObject().activeSelf();
            // A move with IsOn false matters only to someone who is showing; for a hidden
            // character it is skipped.
            if (move.IsOn || shown)
                m->GoChar(who, move.PosStart, move.PosEnd, move.Layer, move.Flip, move.Delay, move.IsOn);
        }
        co_await endOfFrame();
    }
}

void NodeManager::GoCloth() { startRoutine(WaitCloth(), "WaitCloth"); }

Routine NodeManager::WaitCloth() {
    if (GoToWardrobe) {
        co_await seconds(0.3);
        MainManager* m = stage();
        // The wardrobe opens only if the first of the cast is visible after the wait. Cloths is
        // then handed to it, and the outfits are not applied one by one as below.
        const CharControl* main = m && !m->Chars.empty() ? m->Chars.front().Character.get() : nullptr;
        if (main && main->gameObject().activeInHierarchy()) m->ClothED(true, Cloths, false);
        co_return;
    }
    const std::vector<CustomCloths> cloths = Cloths;
    for (const CustomCloths& c : cloths)
        if (MainManager* m = stage()) m->SetCustomCloth(c.NameOfChar, c.WhatOutfit);
}

void NodeManager::closeInactiveCharacters() {
    // One flag per name in characterNames(), true for those this node moves, even with IsOn false.
    // A node without moves passes all flags as false.
    std::vector<bool> flags(characterNames().size(), false);
    for (const Characterr& c : Characterrs) {
        const int position = getCharacterPositionInList(c.Name);
        if (position >= 0) flags[static_cast<std::size_t>(position)] = true;
        else Log::warning("a node moves '" + c.Name + "', who is not a story character: ignored");
    }
    if (MainManager* m = stage()) m->closeAllCharacters(flags);
}

}  // namespace sg
