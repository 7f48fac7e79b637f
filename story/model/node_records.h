/*
 * Every record pairs plain public members with a visitFields method that hands each member to a
 * FieldVisitor under the member's own name, so one method serves whatever the visitor does with
 * the value. The initialisers are what a newly made record holds until something overwrites them.
 * Records nest by value: a Texts owns its list of AnimChar cues. The node player reads them and
 * turns them into calls on the stage.
 */
#pragma once
// The plain records nested in a node: character moves, dialogue lines, messages, call lines,
// choice options, outfit assignments and animation cues.

#include <string>
#include <vector>

#include "platform/fields.h"

namespace sg {

struct AnimChar {
    std::string Character;
    std::string Animation;
    float Delay = 0;

    void visitFields(FieldVisitor& v) {
        field(v, "Character", Character);
        field(v, "Animation", Animation);
        field(v, "Delay", Delay);
    }
};

// With IsOn false the move still reaches the stage if the character is showing at that moment.
// PosEnd also tells the player where this character's speech bubble belongs.
struct Characterr {
    std::string Name;
    bool IsOn = false;
    float PosStart = 0;
    float PosEnd = 0;
    float Delay = 0;
    int Layer = 0;
    bool Flip = false;

    void visitFields(FieldVisitor& v) {
        field(v, "Name", Name);
        field(v, "IsOn", IsOn);
        field(v, "PosStart", PosStart);
        field(v, "PosEnd", PosEnd);
        field(v, "Delay", Delay);
        field(v, "Layer", Layer);
        field(v, "Flip", Flip);
    }
};

struct Texts {
    // Order matters: the Character of the first entry is taken as the speaker. An empty list, an
    // empty name or "NONE" there makes this a narrator line.
    std::vector<AnimChar> AnimList;
    std::string TextToSet;
    bool IsThinking = false;
    // When false, the player works out bubble position, pointer position and side itself;
    // pointerRotation is used either way.
    bool customPositions = false;
    float textDialogPosition = -100;
    std::string pointerSide = "left";
    float pointerPosition = 0;
    float pointerRotation = 0;
    float naratorVerticalPosition = 150;

    // The authoring pick list for pointerSide.
    static const std::vector<std::string>& sides();

    void visitFields(FieldVisitor& v) {
        field(v, "AnimList", AnimList);
        field(v, "TextToSet", TextToSet);
        field(v, "IsThinking", IsThinking);
        field(v, "customPositions", customPositions);
        field(v, "textDialogPosition", textDialogPosition);
        field(v, "pointerSide", pointerSide);
        field(v, "pointerPosition", pointerPosition);
        field(v, "pointerRotation", pointerRotation);
        field(v, "naratorVerticalPosition", naratorVerticalPosition);
    }
};

struct Sms {
    std::string Character;
    bool MyPhone = false;
    std::string SmsText;

    void visitFields(FieldVisitor& v) {
        field(v, "Character", Character);
        field(v, "MyPhone", MyPhone);
        field(v, "SmsText", SmsText);
    }
};

struct Phone {
    std::string Animation;
    bool IsFirst = false;
    std::string PhoneText;
    std::string ReactionOfOther;
    float DelayForOther = 0;

    void visitFields(FieldVisitor& v) {
        field(v, "Animation", Animation);
        field(v, "IsFirst", IsFirst);
        field(v, "PhoneText", PhoneText);
        field(v, "ReactionOfOther", ReactionOfOther);
        field(v, "DelayForOther", DelayForOther);
    }
};

struct Choice {
    std::string TextToSet;
    int Price = 0;
    bool HaveSubChoice = false;
    // Added to the running sums for the choice even when HaveSubChoice is false.
    int count = 0;

    void visitFields(FieldVisitor& v) {
        field(v, "TextToSet", TextToSet);
        field(v, "Price", Price);
        field(v, "HaveSubChoice", HaveSubChoice);
        field(v, "count", count);
    }
};

struct CustomCloths {
    std::string NameOfChar;
    int WhatOutfit = 0;

    void visitFields(FieldVisitor& v) {
        field(v, "NameOfChar", NameOfChar);
        field(v, "WhatOutfit", WhatOutfit);
    }
};

}  // namespace sg
