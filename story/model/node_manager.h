#pragma once
// A node: one beat of the story. The component on every node object carries the beat's
// authored settings (read from the chapter file) and its run-time counters, and plays the beat
// when the chapter runner activates it (the playing is in story/node_player.cpp): background,
// camera, dialogue, chat, call, choice, outfits, character moves, animations and overlays, in a
// fixed order with fixed delays. It then advances its line, message and call sequences one
// tap at a time and hands taps back to the runner.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "story/model/node_records.h"
#include "story/model/story_names.h"

namespace sg {

class ChapterManager;
class MainManager;

class NodeManager final : public Component {
    SG_COMPONENT(NodeManager)
public:
    NodeManager();

    // ---- authored settings (field order as authored) ----
    // The authoring pick list of background names; shared by every node, no effect at run time.
    std::shared_ptr<const std::vector<BackgroundPick>> Bgs;
    bool ChangeBg = false;
    std::string BgName;
    std::vector<Characterr> Characterrs;
    bool MoveCamera = false;
    float Move = 0;
    float MoveVertical = 0;
    float DelayMove = 0;
    float SpeedMove = 0;
    float Zoom = 0;
    float DelayZoom = 0;
    float SpeedZoom = 0;
    bool zoomForPhoneCall = false;
    // The authoring pick list for zoomPosition ("up", "down"); shared, no effect at run time.
    std::shared_ptr<const std::vector<std::string>> zoomPositions;
    std::string zoomPosition = "up";
    bool EnableText = false;
    std::vector<::sg::Texts> Texts;
    bool EnableSms = false;
    bool IncomingSms = false;
    std::vector<Sms> SMS;
    std::string CharName;
    std::string SmsCustomName;
    bool EnablePhone = false;
    bool IncommingPhone = false;
    std::string CharPhone1, CharPhone2;
    std::string BgPhone1, BgPhone2;
    std::vector<::sg::Phone> Phone;
    bool IsChoice = false;
    std::string QuestionChoice;
    std::string CharNameChoice;
    std::vector<Choice> Choices;
    bool IsCloth = false;
    bool GoToWardrobe = false;
    std::vector<CustomCloths> Cloths;
    bool AfterClothQuest = false;
    std::string AfterClothQuestion, AfterClothAnswer1, AfterClothAnswer2;
    bool EnableAnimations = false;
    std::vector<AnimChar> AnimationList;
    bool IsBlur = false;
    float BlurHeight = 0, BlurWidht = 0;
    float BlurX = 0, BlurY = 0;
    bool IsEnteringObject = false;
    std::string EnteringObject;
    float EnteringObjectHeight = 0, EnteringObjectWidth = 0;
    float EnteringObjectX = 0, EnteringObjectY = 0;
    int clothBeforeBed = -1;
    int HowMuchChoices = 0;

    // ---- run-time state ----
    bool MoveContinue = false;
    bool ZoomContinue = false;
    int CountOfTexts = 0;
    int CountIt = 0;
    int CountOfSms = 0;
    int CountItSms = 0;
    int CountOfPhone = 0;
    int CountItPhone = 0;
    // A dialogue, chat or call sequence is accepting taps; shared by every node.
    static bool CanText;
    static bool CanSms;
    static bool CanPhone;
    static const std::vector<std::string>& Characters() { return characterNames(); }
    static const std::vector<std::string>& EnteringObjects() { return enteringObjectNames(); }
    static void resetStatics();

    // ---- playing ----
    // The node's actions, started each time the node becomes active.
    Routine WaitAll();
    // The next dialogue line, or the end of the dialogue.
    void GoToText();
    // The next message, or the end of the chat.
    void GoToSms(float time);
    // The next call line, or the end of the call (`time` has no effect).
    void GoToPhone(float time);
    // The accepted incoming-message and incoming-call buttons.
    void IncommingSms();
    void IncommingPhonee();
    void SetChoices();
    void GoCharacters();
    Routine WaitGo();
    void GoCloth();
    Routine WaitCloth();
    // Tween completions of the node's camera move and zoom.
    void MoveCamContinue();
    void ZoomCamContinue();
    // Shows the characters named in this node and hides every other one.
    void closeInactiveCharacters();
    // A background change that has not yet passed the story on itself: the runner takes no tap
    // meanwhile, whatever else releases `CanClick` (a character taken off stage mid-walk does).
    [[nodiscard]] bool changingBackground() const { return changingBackground_; }

    // The node's first character move for that name; null when it names none.
    [[nodiscard]] const Characterr* getCharacterWithName(std::string_view name) const;
    // Index of the name in the character name table, or -1.
    [[nodiscard]] static int getCharacterPositionInList(std::string_view name);

    // The authored settings, as chapter files name them.
    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The runner: the component on the node's parent's parent.
    [[nodiscard]] ChapterManager* runner() const;
    void clickRunner() const;
    void startCameraMove();
    void resetCamera();
    void bedSceneRule() const;
    void playAnimation(const AnimChar& cue) const;
    // Whether this node is the one the runner is playing now.
    [[nodiscard]] bool isCurrent() const;

    bool changingBackground_ = false;
};

}  // namespace sg
