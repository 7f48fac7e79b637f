// The settings menu's rows in either reading direction: in a right-to-left interface each row
// reads from the right (its icon at the right end, inside the row) and still takes its taps.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

// Each case starts the app in one language, opens the settings menu and compares the world
// rectangles of every row, its icon and its label. The language is stored before start(), and the
// short wait after the tap comes before any measuring. A final tap shows that a row still opens
// its screen in that direction.
struct Direction {
    const char* language;
    bool iconAtTheRight;
};

class SettingsMenu : public HomeFixture, public ::testing::WithParamInterface<Direction> {};

// A missing object gives an empty rectangle, so a wrong row path fails at the width check and does
// not crash.
Rect worldRectOf(GameObject* object) {
    const RectTransform* rect = object ? object->rectTransform() : nullptr;
    return rect ? rect->worldRect() : Rect{};
}

TEST_P(SettingsMenu, RowsReadInTheInterfaceDirectionAndTakeTheirTaps) {
    pendingStore->setString("Language", GetParam().language);
    start();
    toHome();
    run("tap Shell/Bar/Menu\nwait 0.5");
    for (const char* row : {"Language", "Community", "Privacy", "About"}) {
        const std::string path = std::string("Shell/Screens/Menu/") + row;
        const Rect box = worldRectOf(find(path));
        const Rect icon = worldRectOf(find(path + "/Icon"));
        ASSERT_GT(box.width, 0) << row;
        // Compares two truth values, so an icon on the wrong side fails in either direction.
        EXPECT_EQ(icon.center().x > box.center().x, GetParam().iconAtTheRight) << row;
        EXPECT_TRUE(icon.x >= box.x && icon.x + icon.width <= box.x + box.width) << row << ": the icon leaves its row";
        const Rect label = worldRectOf(find(path + "/Label"));
        // One unit of tolerance allows for rounding in the layout.
        EXPECT_NEAR(label.center().x, box.center().x, 1) << row << ": the label stays centred";
    }
    run("tap Shell/Screens/Menu/Community\nwait 0.3");
    EXPECT_TRUE(active("Shell/Screens/Community"));
    EXPECT_FALSE(active("Shell/Screens/Menu"));
}

INSTANTIATE_TEST_SUITE_P(Directions, SettingsMenu,
                         ::testing::Values(Direction{"en", false}, Direction{"de", false}, Direction{"ar", true}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
}  // namespace sg::test
