#pragma once
// What one scene leaves for the next: the chapter to open, whether a chapter was just
// finished, and the game's fixed numbers. The state is static and outlives scene changes.

#include <cstdint>
#include <string_view>

#include "platform/assets.h"
#include "platform/component.h"

namespace sg {

class GameObject;

enum class AppState : std::int32_t { Splash = 0, Home = 1, Chapter = 2, Settings = 3, Community = 4, Info = 5 };

class GlobalData final : public Component {
    SG_COMPONENT(GlobalData)
public:
    static int _chapterPosition;
    static AppState _currentAppState;
    static bool nextChapterFlag;
    static bool unlockAllChaptersForTest;

    static constexpr std::string_view mainCharacterName = "Char1";
    static constexpr int textInDialogFontSizeMax = 50;
    static constexpr int textInDialogFontSizeDivider = 14;
    static constexpr int chapter_open_price = 1;

    static void resetStatics();

    // Flies obj to destination's position over `time` seconds, then destroys obj (the reward
    // screens' icon flight to a counter).
    static void moveObject(GameObject& obj, GameObject& destination, float time);
    // A copy of `prefab` under root, keeping its local placement, flown like moveObject.
    static void createAndMoveObject(GameObject& root, GameObject& destination, const Template& prefab, float time);

protected:
    void awake() override;
};

}  // namespace sg
