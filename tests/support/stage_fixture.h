#pragma once
// The whole game on a pack with a complete chapter stage: camera, background holder and
// catalogue, black cover, blur, entering-object holder, effects, the three dialogue boxes,
// and the cast of ten characters dressed from outfit catalogues whose controllers offer all
// 44 animation states (reactions end in states carrying the reaction listener).
//
// Pack contents the tests rely on:
//   backgrounds "office", "rooftop", "BED" (in that order); effect for "rooftop" only;
//   entering objects "Dog", "Roses";
//   main character: skins 0 and 1, 13 outfits each (templates named "main<skin>_<i>");
//   other characters: 3 outfits ("other_<i>"), custom outfits the same, kiss outfit "kiss_0";
//   "Maria" wears a two-part outfit (body and dress controllers);
//   reaction states last `reactionSeconds`; "WINK" leads to no listener state.

#include <string>
#include <vector>

#include "story/char_control.h"
#include "story/main_manager.h"
#include "tests/support/story_fixture.h"

namespace sg::test {

class StageFixture : public StoryFixture {
protected:
    StageFixture();

    static constexpr double reactionSeconds = 0.5;

    MainManager& stage() { return *MainManager::instance; }
    CharControl& character(const std::string& storyName);
    // The name of the outfit template the character wears ("" when undressed).
    std::string outfitOf(const std::string& storyName);
    // The state the character's body controller plays.
    std::string stateOf(const std::string& storyName);
    // Frames until the stage would take a story tap (at most `limit` seconds); false if never.
    bool idle(double limit = 30);
    // Texts of the "line" events so far, as "kind:who:text".
    std::vector<std::string> linesShown() const;
    std::vector<std::string> warnings() const;
    // A chapter of one part with these nodes (JSON objects).
    static std::string onePart(const std::vector<std::string>& nodes);
};

}  // namespace sg::test
