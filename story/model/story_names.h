#pragma once
// The closed value sets of story content: character names, animation state names,
// background names and entering-object names.

#include <string>
#include <string_view>
#include <vector>

namespace sg {

// The ten story characters in cast order; a name's index is its place in the stage's cast.
// "Destiny" (index 0) is the main character, whose stage object is named "Char1".
const std::vector<std::string>& characterNames();
// "NONE" followed by the ten names (the choices for an animation cue or outfit assignment).
const std::vector<std::string>& characterNamesWithNone();
// The 44 animation states a character's controller offers; a trailing "*" marks a reaction.
const std::vector<std::string>& animationNames();
// "NONE", "Dog", "Cocain", "Man", "Roses".
const std::vector<std::string>& enteringObjectNames();

struct BackgroundPick {
    std::string displayPath;  // "Chapter 1/office"
    std::string value;        // "office"
};
// The authoring pick list of background names, grouped by chapter label (60 entries).
const std::vector<BackgroundPick>& backgroundPickList();

int characterIndex(std::string_view name);  // -1 when not a story character

}  // namespace sg
