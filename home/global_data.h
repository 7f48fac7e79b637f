#pragma once
// What one scene leaves for the next: the chapter to open, whether a chapter was just
// finished, and the game's fixed numbers. The state is static and outlives scene changes.

#include <cstdint>
#include <string_view>

#include "platform/component.h"

namespace sg {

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

protected:
    void awake() override;
};

}  // namespace sg
