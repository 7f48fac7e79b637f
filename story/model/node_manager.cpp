/*
 * Implements the data side of a node: its shared pick lists, the static tap flags, two character
 * lookups and the table that ties chapter file keys to members. The chapter loader creates a
 * NodeManager first, then passes visitFields to readFields to fill it.
 */
#include "story/model/node_manager.h"

namespace sg {

bool NodeManager::CanText = false;
bool NodeManager::CanSms = false;
bool NodeManager::CanPhone = false;

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<std::string>& Texts::sides() {
    static const std::vector<std::string> list{"left", "right"};
    return list;
}

// The function-local statics are built once, when the first node is constructed; later nodes only
// copy the pointers, so a chapter with many nodes holds one copy of each list.
NodeManager::NodeManager() {
    static const auto shared = std::make_shared<const std::vector<BackgroundPick>>(backgroundPickList());
    Bgs = shared;
    static const auto positions = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"up", "down"});
    zoomPositions = positions;
}

// The flags are static and outlive any node, so a value left by one chapter persists until it is
// reset. Per-node counters are not touched.
void NodeManager::resetStatics() {
    CanText = false;
    CanSms = false;
    CanPhone = false;
}

// Gives a pointer into Characterrs, valid only until that vector changes. With duplicate names the
// first entry is returned.
const Characterr* NodeManager::getCharacterWithName(std::string_view name) const {
    for (const auto& c : Characterrs)
        if (c.Name == name) return &c;
    return nullptr;
}

// Searches the global name table, not this node's Characterrs, so the result must not be used to
// index that vector.
int NodeManager::getCharacterPositionInList(std::string_view name) { return characterIndex(name); }

// Bgs, zoomPositions and the run-time counters are left out on purpose of the format: they are not
// chapter file keys. A new authored setting needs a line here to be read.
void NodeManager::visitFields(FieldVisitor& v) {
    field(v, "ChangeBg", ChangeBg);
    field(v, "BgName", BgName);
    field(v, "Characterrs", Characterrs);
    field(v, "MoveCamera", MoveCamera);
    field(v, "Move", Move);
    field(v, "MoveVertical", MoveVertical);
    field(v, "DelayMove", DelayMove);
    field(v, "SpeedMove", SpeedMove);
    field(v, "Zoom", Zoom);
    field(v, "DelayZoom", DelayZoom);
    field(v, "SpeedZoom", SpeedZoom);
    field(v, "zoomForPhoneCall", zoomForPhoneCall);
    field(v, "zoomPosition", zoomPosition);
    field(v, "EnableText", EnableText);
    field(v, "Texts", Texts);
    field(v, "EnableSms", EnableSms);
    field(v, "IncomingSms", IncomingSms);
    field(v, "SMS", SMS);
    field(v, "CharName", CharName);
    field(v, "SmsCustomName", SmsCustomName);
    field(v, "EnablePhone", EnablePhone);
    field(v, "IncommingPhone", IncommingPhone);
    field(v, "CharPhone1", CharPhone1);
    field(v, "CharPhone2", CharPhone2);
    field(v, "BgPhone1", BgPhone1);
    field(v, "BgPhone2", BgPhone2);
    field(v, "Phone", Phone);
    field(v, "IsChoice", IsChoice);
    field(v, "QuestionChoice", QuestionChoice);
    field(v, "CharNameChoice", CharNameChoice);
    field(v, "Choices", Choices);
    field(v, "IsCloth", IsCloth);
    field(v, "GoToWardrobe", GoToWardrobe);
    field(v, "Cloths", Cloths);
    field(v, "AfterClothQuest", AfterClothQuest);
    field(v, "AfterClothQuestion", AfterClothQuestion);
    field(v, "AfterClothAnswer1", AfterClothAnswer1);
    field(v, "AfterClothAnswer2", AfterClothAnswer2);
    field(v, "EnableAnimations", EnableAnimations);
    field(v, "AnimationList", AnimationList);
    field(v, "IsBlur", IsBlur);
    field(v, "BlurHeight", BlurHeight);
    // The key is matched as spelled, so chapter files must use this same spelling.
    field(v, "BlurWidht", BlurWidht);
    field(v, "BlurX", BlurX);
    field(v, "BlurY", BlurY);
    field(v, "IsEnteringObject", IsEnteringObject);
    field(v, "EnteringObject", EnteringObject);
    field(v, "EnteringObjectHeight", EnteringObjectHeight);
    field(v, "EnteringObjectWidth", EnteringObjectWidth);
    field(v, "EnteringObjectX", EnteringObjectX);
    field(v, "EnteringObjectY", EnteringObjectY);
    field(v, "clothBeforeBed", clothBeforeBed);
    field(v, "HowMuchChoices", HowMuchChoices);
}

}  // namespace sg
