#pragma once
// The stage pack (stage_fixture.h) with a dress room, its follow-up question box, the
// skin-choice panel, a wallet with a shop scene, sounds for "click" and "look", and stand-ins
// for the choice, chat and phone panels.
//
// Pack contents the tests rely on, beyond the stage pack's:
//   main character: skins 0, 1 and 2, 13 outfits each ("main<skin>_<i>", price 10 x i,
//   name key "main<skin>_name_<i>");
//   skins: swatch colours "#FF0000", "#0F08" and "skin" (no colour); previews "preview_<p>";
//   dress room: Canvas/Clothroom/Controls with Previous, Next (arrows), Wearing, Select, Buy
//   (the buttons [0] to [2]; the price label is Buy/Price), Name and Dots (a row); the question
//   box's answers are Again (back to browsing) and Done (closing);
//   she stands at (0.5, -1, 0) in the dress room; the sparkle is Stage/DressSparkle.

#include <string>
#include <vector>

#include "tests/support/stage_fixture.h"

namespace sg::test {

class WardrobeFixture : public StageFixture {
protected:
    WardrobeFixture();

    static constexpr float dressRoomX = 0.5f;

    // A node that walks Destiny on at x `standsAt` and sends her to the dress room, with a
    // restricted selection when `selection` has entries and the follow-up question when `asked`.
    static std::string dressRoomNode(const std::vector<int>& selection = {}, bool asked = false, float standsAt = -1);
    // Starts chapter 0 and lets the dress room of its first node open.
    void startInDressRoom();

    // A tap at the centre of the object's rectangle, through the hit test.
    void tap(GameObject& object);
    void tap(const std::string& scenePath);
    GameObject& object(const std::string& scenePath);

    // Which of the three outfit buttons show, as "[0]", "[1]" or "[2]" (several joined).
    std::string buttonsShown();
    // Indices of the dots showing the selected picture.
    std::vector<int> litDots();
    // Effects played so far ("click", "look", ...), in order.
    std::vector<std::string> effectsPlayed() const;
    // "name:open" of every dialog event so far.
    std::vector<std::string> dialogs() const;
};

}  // namespace sg::test
