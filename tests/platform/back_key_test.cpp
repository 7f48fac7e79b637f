// The back key: which marked button it presses, when it holds, when it leaves the game.

#include <gtest/gtest.h>

#include "platform/back_key.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// A screen with a fallback Home button, a dialog drawn above it with its own Close button,
// and a second canvas (a menu sheet) above both.
class BackKeyTest : public EngineFixture {
protected:
    int homeTaps = 0, closeTaps = 0, sheetTaps = 0;
    GameObject& screen = canvas("Screen", 0);
    GameObject& home = keyButton(screen, "Home", {40, 1240}, true, homeTaps);
    GameObject& dialog = fullScreen(screen, "Dialog");
    GameObject& close = keyButton(dialog, "Close", {600, 900}, false, closeTaps);
    GameObject& sheet = canvas("Sheet", 5);
    GameObject& sheetBack = keyButton(sheet, "SheetBack", {60, 60}, false, sheetTaps);

    void SetUp() override {
        // Like the game's close buttons, each closes what it belongs to.
        close.getComponent<Button>()->onClick.addListener([this] { dialog.setActive(false); });
        sheetBack.getComponent<Button>()->onClick.addListener([this] { sheet.setActive(false); });
    }

    GameObject& canvas(std::string name, int order) {
        GameObject& c = makeObject(std::move(name));
        c.addComponent<Canvas>().sortingOrder = order;
        return c;
    }
    static RectTransform& place(GameObject& o, Vec2 centre, Vec2 size) {
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return r;
    }
    GameObject& fullScreen(GameObject& parent, std::string name) {
        GameObject& o = parent.createChild(std::move(name));
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        o.addComponent<Image>();  // a backdrop that takes the taps meant for what lies under it
        return o;
    }
    GameObject& keyButton(GameObject& parent, std::string name, Vec2 centre, bool fallback, int& taps) {
        GameObject& o = parent.createChild(std::move(name));
        place(o, centre, {60, 60});
        o.addComponent<Image>();
        o.addComponent<Button>().onClick.addListener([&taps] { ++taps; });
        o.addComponent<BackKey>().fallback = fallback;
        return o;
    }
};

TEST_F(BackKeyTest, BackPressesTheTopMostOpenKeyAndTheFallbackOnlyWhenNoOtherIsOpen) {
    // Sheet open over the dialog: the sheet's way back comes first.
    EXPECT_EQ(handleBack(*engine), BackOutcome::Pressed);
    EXPECT_EQ(sheetTaps, 1);
    EXPECT_EQ(closeTaps, 0);

    // Sheet gone: the dialog's Close, although the Home button's canvas draws it too.
    EXPECT_EQ(handleBack(*engine), BackOutcome::Pressed);
    EXPECT_EQ(closeTaps, 1);
    EXPECT_EQ(homeTaps, 0);

    // Nothing open: the fallback acts as its button would.
    EXPECT_EQ(handleBack(*engine), BackOutcome::Pressed);
    EXPECT_EQ(homeTaps, 1);
    EXPECT_FALSE(engine->app().quitRequested);
}

TEST_F(BackKeyTest, AKeyThatATapCouldNotReachOrThatCannotBePressedDoesNothing) {
    sheet.setActive(false);
    struct Case {
        const char* what;
        std::function<void()> setUp;
        BackOutcome expected;
    };
    GameObject* cover = nullptr;
    const Case cases[] = {
        {"a panel without a way back drawn over the close button",
         [&] { cover = &fullScreen(dialog, "Cover"); }, BackOutcome::Covered},
        {"a close button that is switched off",
         [&] {
             engine->destroy(*cover);
             close.getComponent<Button>()->interactable = false;
         },
         BackOutcome::Covered},
        {"a key on a panel without a button holds back",
         [&] {
             close.getComponent<Button>()->interactable = true;
             GameObject& loading = fullScreen(screen, "Loading");
             loading.addComponent<BackKey>();
         },
         BackOutcome::Held},
    };
    for (const Case& c : cases) {
        c.setUp();
        frames(1);
        EXPECT_EQ(handleBack(*engine), c.expected) << c.what;
    }
    EXPECT_EQ(closeTaps + homeTaps + sheetTaps, 0);
}

TEST_F(BackKeyTest, AQuitKeyLeavesTheGameOnlyWhenNothingElseIsOpenAndTheEngineHandlesQueuedRequests) {
    GameObject& root = canvas("Home", -1);
    auto& leave = root.addComponent<BackKey>();
    leave.fallback = leave.quit = true;
    home.setActive(false);

    engine->queueBack();
    engine->queueBack();
    frames(1);  // both requests in one frame: the sheet, then the dialog
    EXPECT_EQ(sheetTaps, 1);
    EXPECT_EQ(closeTaps, 1);
    EXPECT_FALSE(engine->app().quitRequested);
    EXPECT_FALSE(dialog.activeSelf());

    engine->queueBack();
    frames(1);
    EXPECT_TRUE(engine->app().quitRequested);
}

TEST_F(BackKeyTest, WithNoKeyAnywhereBackDoesNothing) {
    for (GameObject* o : {&home, &close, &sheetBack}) engine->destroy(*o);
    frames(1);
    EXPECT_EQ(handleBack(*engine), BackOutcome::Nothing);
    EXPECT_FALSE(engine->app().quitRequested);
}

}  // namespace
}  // namespace sg::test
