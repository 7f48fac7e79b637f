#pragma once
// A node: one beat of the story. The component on every node object carries the beat's
// authored settings (read from the chapter file) and its run-time counters.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "story/model/node_records.h"
#include "story/model/story_names.h"

namespace sg {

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

    // The node's first character move for that name; null when it names none.
    [[nodiscard]] const Characterr* getCharacterWithName(std::string_view name) const;
    // Index of the name in the character name table, or -1.
    [[nodiscard]] static int getCharacterPositionInList(std::string_view name);

    // The authored settings, as chapter files name them.
    void visitFields(FieldVisitor& v) override;
};

}  // namespace sg
