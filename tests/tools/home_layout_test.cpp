// The home screen in every interface language: every framed label of its list and dialogs
// keeps inside its padding, and the chapter list, dragged past either end, never draws
// outside its viewport and comes back within bounds.

#include <gtest/gtest.h>

#include "home/home_manager.h"
#include "platform/preference_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/language_codes.h"
#include "tests/support/home_fixture.h"
#include "tools/authoring/layout_check.h"

namespace sg::test {
namespace {

std::string listed(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + p + "\n";
    return out;
}

// Takes the parameter through WithParamInterface, not TestWithParam, because HomeFixture already
// brings the ::testing::Test base and a second one would be ambiguous.
class HomeLayout : public HomeFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Both language preferences have to be in the pending store before start(), so that the game
    // already finds them when it boots.
    void startIn(const std::string& language) {
        pendingStore->setString("Language", language);
        pendingStore->setString("SelectedLanguage", language);
        start();
        toHome();
    }
    // Usable only after startIn has brought up the home screen, as the instance is dereferenced
    // unchecked.
    HomeManager& home() { return *HomeManager::instance; }
    // Measures the scene afresh on each call, so a result describes only the moment it was asked
    // for.
    std::vector<std::string> problems() { return sceneLayoutProblems(*home().gameObject().scene()); }
};

TEST_P(HomeLayout, EveryDialogsLabelsKeepInsideTheirPadding) {
    startIn(GetParam());
    EXPECT_TRUE(problems().empty()) << "the list\n" << listed(problems());
    struct Step {
        const char* what;
        std::function<void()> open;
        // A pointer to member, so the dialog is looked up on the manager after `open` has run and
        // not when the table is built.
        Ref<GameObject> HomeManager::*dialog;
    };
    const Step steps[] = {
        {"the first chapter's detail", [&] { home().openBuyChapterDialog(0); }, &HomeManager::BuyChapterDialog},
        {"a chapter for sale", [&] { home().openBuyChapterDialog(1); }, &HomeManager::BuyChapterDialog},
        {"the coming-soon chapter", [&] { home().openBuyChapterDialog(5); }, &HomeManager::BuyChapterDialog},
        {"the start dialog", [&] { home().openStartDialog(1, true); }, &HomeManager::ChapterStartDialog},
        {"the wait timer", [&] { home().ShowTimerPanel(1); }, &HomeManager::TimerDialog},
        {"a locked chapter's message", [&] { home().showInfo("Complete the previous chapter to unlock the next one."); },
         &HomeManager::InfoDialog},
        {"the loading screen", [&] { home().startLoadingChapter(0, false); }, &HomeManager::LoadingDialog},
    };
    // Each dialog is closed at the end of its turn. Three steps share BuyChapterDialog, and one
    // left open would let the next step's visibility check pass even if its own `open` did
    // nothing.
    for (const Step& step : steps) {
        step.open();
        run("frames 2");
        // If the dialog had not opened, the layout check would see only the list behind it and
        // pass for the wrong reason.
        ASSERT_TRUE((home().*step.dialog) && (home().*step.dialog)->activeInHierarchy()) << step.what;
        EXPECT_TRUE(problems().empty()) << step.what << "\n" << listed(problems());
        (home().*step.dialog)->setActive(false);
    }
}

TEST_P(HomeLayout, TheChapterListStaysInItsViewportDraggedPastEitherEnd) {
    startIn(GetParam());
    GameObject* list = find("Canvas/ChapterList");
    ASSERT_NE(list, nullptr);
    ScrollRect* scroll = list->getComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(list->getComponent<RectMask>(), nullptr) << "the list clips what it shows";
    const Rect view = list->rectTransform()->worldRect();
    const Vec2 centre = view.center();
    // Drags start at the viewport's centre and move only vertically, first 700 units down and then
    // 700 up, so both ends of the list are tried.
    for (float pull : {-700.0f, 700.0f}) {
        run("drag " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " " + std::to_string(centre.x) + " " +
            std::to_string(centre.y + pull) + " 0.3\nframes 2");
        EXPECT_TRUE(problems().empty()) << "pulled by " << pull << "\n" << listed(problems());
        // Proves that the drag did overshoot; with the list still in bounds, the viewport check
        // above would say nothing about overscrolling.
        EXPECT_NE(scroll->boundsOffset().y, 0) << "pulled past the edge by " << pull;
        // Gives the list time to spring back, which also lets the second pull start from a settled
        // position.
        run("wait 1.5");
        EXPECT_NEAR(scroll->boundsOffset().y, 0, 0.05) << "back within bounds after " << pull;
        EXPECT_TRUE(problems().empty()) << listed(problems());
    }
}

// The codes double as test names, so each must be unique and hold only letters, digits or
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, HomeLayout, ::testing::ValuesIn([] {
                             std::vector<std::string> codes;
                             for (std::string_view code : languageCodes) codes.emplace_back(code);
                             return codes;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace sg::test
