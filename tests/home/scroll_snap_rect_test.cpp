// The page-snapping carousel: page layout, snapping after drags, the fast swipe, the buttons,
// the automatic turn with its fixed wrap point, and the page marks.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "home/scroll_snap_rect.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/ui.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// A carousel across the whole canvas width (720 units) at the canvas centre, filled with
// `pages` pages before it becomes active, with optional marks and buttons.
class Carousel : public EngineFixture {
protected:
    // Tests fill this with designated initializers, which must follow the order of declaration. A
    // field added or moved here has to fit the order used in the calls.
    struct Options {
        int pages = 7;
        int marks = -1;  // -1: one per page; -2: no mark container
        bool buttons = false;
        ScrollDirection direction = ScrollDirection::Horizontal;
        float width = 720;
        float height = 300;
    };

    // The cast to a reference throws std::bad_cast if the engine's clock is not a simulated one,
    // so the fixture cannot run on real time by mistake.
    Carousel() : driver(*engine, dynamic_cast<SimulatedClock&>(engine->clock())) {}

    // Builds the canvas, the pager with its content and pages, then the optional marks and
    // buttons, and activates the pager last. It also fills the pager, scroll and snap pointers
    // that the helpers below rely on.
    void build(Options o) {
        GameObject& canvas = makeObject("Canvas");
        canvas.addComponent<Canvas>();
        pager = &box("Pager", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {o.width, o.height});
        // Kept inactive while it is put together, so that the carousel comes up with its pages,
        // marks and buttons already in place.
        pager->setActive(false);
        pager->addComponent<Image>();
        scroll = &pager->addComponent<ScrollRect>();
        scroll->direction = o.direction;
        // With inertia the content would drift on after a drag, and the positions would no longer
        // come from the drag and the snap alone.
        scroll->inertia = false;
        const bool vertical = o.direction == ScrollDirection::Vertical;
        // The content is stretched across the axis it does not scroll on. Its size there is
        // therefore 0 relative to the pager, which is why the tests expect {5040, 0} for a
        // horizontal carousel and {0, 900} for a vertical one.
        GameObject& content = box("Content", *pager, vertical ? Vec2{0, 0.5f} : Vec2{0.5f, 0},
                                  vertical ? Vec2{1, 0.5f} : Vec2{0.5f, 1}, {0, 0}, {0, 0});
        scroll->content = Ref<RectTransform>(content.rectTransform());
        scroll->viewport = Ref<RectTransform>(pager->rectTransform());
        // Pages start on top of each other, so any spacing the tests see comes from the carousel.
        // The offset of 7 lets a test check that the vertical position survives a horizontal
        // layout.
        for (int i = 0; i < o.pages; ++i) {
            GameObject& page = box("Page" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 7},
                                   {o.width - 40, o.height - 20});
            page.addComponent<Image>();
        }
        snap = &pager->addComponent<ScrollSnapRect>();
        // Only -1 is replaced by the page count. -2 stays negative and skips the container below,
        // while 0 would make a container without marks.
        const int marks = o.marks == -1 ? o.pages : o.marks;
        if (marks >= 0) {
            GameObject& row = box("Marks", canvas, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 20});
            for (int i = 0; i < marks; ++i) {
                GameObject& mark = box("Mark" + std::to_string(i), row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {16, 16});
                mark.addComponent<Image>().sprite = unselected;
            }
            snap->pageSelectionIcons = Ref<GameObject>(row);
            snap->selectedPage = selected;
            snap->unselectedPage = unselected;
        }
        if (o.buttons) {
            GameObject& prev = box("Previous", canvas, {0, 0.5f}, {0, 0.5f}, {40, 0}, {60, 60});
            prev.addComponent<Image>();
            prev.addComponent<Button>();
            GameObject& next = box("Next", canvas, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {60, 60});
            next.addComponent<Image>();
            next.addComponent<Button>();
            snap->prevButton = Ref<GameObject>(prev);
            snap->nextButton = Ref<GameObject>(next);
        }
        pager->setActive(true);
        // One frame lets the new carousel run before a test looks at it.
        frames(1);
    }

    GameObject& box(std::string name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
        GameObject& o = parent.createChild(std::move(name));
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }

    // A horizontal drag across the carousel's middle, dx units (negative: to the left).
    void dragBy(float dx, double seconds, float fromX = 500) {
        driver.drag({fromX, 640}, {fromX + dx, 640}, seconds);
    }
    // Advances simulated time. The default of 1.5 s lets a snap finish and is shorter than the
    // wait for the next automatic turn after a drag.
    void settle(double seconds = 1.5) { driver.advance(seconds); }
    Vec2 contentPosition() const { return snap->_container->anchoredPosition; }
    // The page whose centre lies at the viewport's centre, -1 when none does.
    int pageShown() const {
        // Compares for exact equality, so a page counts only when the content has landed on its
        // entry. During a snap the result is normally -1.
        for (int i = 0; i < snap->_pageCount; ++i)
            if (snap->_pagePositions[static_cast<std::size_t>(i)] == contentPosition()) return i;
        return -1;
    }
    std::string marks() const {
        std::string out;
        // A question mark stands for a mark with neither of the two sprites, so an unexpected
        // picture shows up in the comparison.
        for (const auto& image : snap->_pageSelectionImages)
            out += image->sprite.get() == selected.get() ? "*" : (image->sprite.get() == unselected.get() ? "." : "?");
        return out;
    }
    void tap(const std::string& name) {
        GameObject* o = engine->scenes().sceneNamed("Test")->find("Canvas/" + name);
        ASSERT_NE(o, nullptr);
        driver.tap(o->rectTransform()->worldRect().center());
    }

    // The two sprites are separate objects, because marks() tells them apart by pointer.
    Asset<Sprite> selected{std::make_shared<Sprite>(), "selected"};
    Asset<Sprite> unselected{std::make_shared<Sprite>(), "unselected"};
    HeadlessDriver driver;
    // These stay null until build() runs, so a test that makes its own carousel must not use the
    // helpers that read them.
    GameObject* pager = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnapRect* snap = nullptr;
};

TEST_F(Carousel, PagesAreLaidSideBySideOneViewportApartAndPageZeroShows) {
    build({.pages = 7});
    const RectTransform& content = *snap->_container;
    // Seven pages of 720 units each make 5040.
    EXPECT_EQ(content.sizeDelta, (Vec2{5040, 0}));
    ASSERT_EQ(snap->_pagePositions.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // The content's centre is the origin: half a viewport minus half the content puts page 0
        // at 360 - 2520 = -2160 and page 6 at 2160. The stored entry is the negative of this,
        // since the content has to move the opposite way to bring a page to the middle.
        const float x = 360 - 2520 + 720.0f * static_cast<float>(i);
        const RectTransform& page = *content.gameObject().child(static_cast<std::size_t>(i))->rectTransform();
        EXPECT_EQ(page.anchoredPosition, (Vec2{x, 7})) << "page " << i << " keeps its vertical position";
        EXPECT_EQ(snap->_pagePositions[static_cast<std::size_t>(i)], (Vec2{-x, 0}));
    }
    EXPECT_EQ(pageShown(), 0);
    // With the content at a page's entry, that page stands at the viewport's centre.
    for (int i = 0; i < 7; ++i) {
        snap->SetPage(i);
        const RectTransform& page = *content.gameObject().child(static_cast<std::size_t>(i))->rectTransform();
        // 360 is the middle of the 720 units wide canvas.
        EXPECT_FLOAT_EQ(page.worldRect().center().x, 360) << "page " << i;
    }
    snap->SetPage(0);
    EXPECT_EQ(snap->_currentPage, 0);
    EXPECT_EQ(snap->_fastSwipeThresholdMaxLimit, 720);
    EXPECT_EQ(ScrollSnapRect::startingPage, 0);
}

TEST_F(Carousel, AViewportOfFractionalWidthIsMeasuredInWholeUnits) {
    // The fraction is dropped before anything is multiplied. With 721.8 kept, three pages would
    // make 2165.4 and not 2163.
    build({.pages = 3, .width = 721.8f});
    // width 721, offset 360, total 2163: page i at 360 - 1081 + 721 i.
    EXPECT_EQ(snap->_container->sizeDelta, (Vec2{2163, 0}));
    EXPECT_EQ(snap->_pagePositions, (std::vector<Vec2>{{721, 0}, {0, 0}, {-721, 0}}));
    EXPECT_EQ(snap->_fastSwipeThresholdMaxLimit, 721);
}

struct DragCase {
    const char* name;
    int startPage;
    float dx;       // canvas units, negative to the left
    double seconds;
    int expected;
};

// GoogleTest finds this overload by argument lookup and prints the case by name instead of as raw
// bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class CarouselDrags : public Carousel, public ::testing::WithParamInterface<DragCase> {};

// Page i of seven has its entry at 2160 - 720 i. SlowDragPastHalfAPage starts at 720 and moves by
// about -420 to near 300, closer to page 3 at 0 than to page 2 at 720. The swipe of -1400 from
// page 1 goes from 1440 to near 40, and so lands on page 3 by distance, not by a one-page turn.
TEST_P(CarouselDrags, EndsOnThePage) {
    const DragCase& c = GetParam();
    build({.pages = 7});
    snap->SetPage(c.startPage);
    dragBy(c.dx, c.seconds, c.dx < 0 ? 600 : 100);
    // Checked before settling: the target page is fixed when the drag ends, and the movement only
    // follows.
    EXPECT_EQ(snap->_currentPage, c.expected);
    settle();
    EXPECT_EQ(pageShown(), c.expected) << "the snap movement ends exactly on the page";
    EXPECT_FALSE(snap->_lerp);
}

// The drag reaches the carousel once it has moved 10 units; the content moves with every move
// after that, and the carousel measures from its first move (one step into the drag).
INSTANTIATE_TEST_SUITE_P(
    Table, CarouselDrags,
    ::testing::Values(
        DragCase{"QuickSwipeOf150TurnsOnePageForward", 0, -150, 0.1, 1},
        DragCase{"QuickSwipeOf150TurnsOnePageBack", 3, 150, 0.1, 2},
        DragCase{"QuickSwipeBackFromPageZeroGoesToTheLastOfSeven", 0, 150, 0.1, 6},
        DragCase{"QuickSwipeForwardFromTheLastGoesBackToPageZero", 6, -150, 0.1, 0},
        DragCase{"QuickButShortSwipeSnapsBack", 2, -90, 0.1, 2},
        DragCase{"SlowDragSnapsBackToTheNearestPage", 2, -150, 1.0, 2},
        DragCase{"SlowDragPastHalfAPageSnapsToTheNext", 2, -420, 1.0, 3},
        DragCase{"SwipeLongerThanAPageIsNoFastSwipe", 1, -1400, 0.1, 3},
        DragCase{"SwipeThatTakesTooLongIsNoFastSwipe", 4, 150, 0.4, 4},
        DragCase{"DragPastTheFirstPageSnapsToIt", 0, 500, 1.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Carousel, AVerticalCarouselStacksThePagesAndSnapsToEachOfThem) {
    build({.pages = 3, .marks = -2, .direction = ScrollDirection::Vertical, .width = 400, .height = 300});
    // height 300, offset 150, total 900: page i at 450 - 150 - 300 i.
    EXPECT_EQ(snap->_container->sizeDelta, (Vec2{0, 900}));
    EXPECT_EQ(snap->_container->gameObject().child(2)->rectTransform()->anchoredPosition, (Vec2{0, -300}));
    // Vertical entries rise with the page number, -300 + 300 i, whereas horizontal ones fall. That
    // is why an upward drag, which raises the content, leads to the next page.
    EXPECT_EQ(snap->_pagePositions, (std::vector<Vec2>{{0, -300}, {0, 0}, {0, 300}}));
    EXPECT_EQ(pageShown(), 0);
    driver.drag({360, 600}, {360, 750}, 0.1);  // a quick swipe upwards: the next page
    EXPECT_EQ(snap->_currentPage, 1);
    settle();
    EXPECT_EQ(pageShown(), 1);
}

TEST_F(Carousel, TheAutomaticTurnShowsSevenPagesInTurnAndStartsAgain) {
    build({.pages = 7});
    settle(1.9);  // the checks fall half-way between two turns
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i) {
        settle(ScrollSnapRect::autoAdvanceSeconds);
        shown.push_back(snap->_currentPage);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1, 2}));
    settle(1.5);
    EXPECT_EQ(pageShown(), 2);
}

// The turn wraps only past page 6, a page that three pages never reach, so next on page 2 stays
// there. Previous from page 0 does wrap, to the last page.
TEST_F(Carousel, WithThreePagesTheAutomaticTurnStopsOnTheLastAndPreviousFromTheFirstGoesThere) {
    build({.pages = 3, .buttons = true});
    settle(1.9);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        settle(ScrollSnapRect::autoAdvanceSeconds);
        shown.push_back(snap->_currentPage);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 2}));
    snap->SetPage(0);
    tap("Previous");
    EXPECT_EQ(snap->_currentPage, 2);
    tap("Next");
    EXPECT_EQ(snap->_currentPage, 2) << "next from the last of three stays";
}

// Previous from page 0 goes to page 7, or to the last page when there are fewer: 2 of three, 6 of
// seven, 7 of ten.
TEST_F(Carousel, WithTenPagesTheTurnWrapsAfterPageSixAndPreviousFromZeroGoesToSeven) {
    build({.pages = 10, .buttons = true});
    snap->SetPage(6);
    tap("Next");
    EXPECT_EQ(snap->_currentPage, 0);
    tap("Previous");
    EXPECT_EQ(snap->_currentPage, 7);
    tap("Next");
    EXPECT_EQ(snap->_currentPage, 0) << "past page 6 the next page is 0 again";
}

TEST_F(Carousel, ADragRestartsTheAutomaticTurn) {
    build({.pages = 7});
    // Uses up most of one turn's wait. If the drag did not restart it, the turn would fall within
    // the next 3.5 s and the page would already be 2.
    settle(3.0);
    dragBy(-150, 0.1);
    EXPECT_EQ(snap->_currentPage, 1);
    settle(3.5);
    EXPECT_EQ(snap->_currentPage, 1) << "3.8 s after the drag, not after the last turn";
    settle(0.4);
    EXPECT_EQ(snap->_currentPage, 2);
}

TEST_F(Carousel, ADragStopsASnapUnderWayAndTheNearestPageIsMeasuredFromWhereItStands) {
    build({.pages = 7});
    snap->LerpToPage(3);
    frames(3);
    ASSERT_TRUE(snap->_lerp);
    // Content x falls as the pages advance, from 2160 at page 0 to 0 at page 3, so this value lies
    // on the way between them.
    const float x = contentPosition().x;
    dragBy(-40, 0.1);  // a short drag: it snaps to the nearest page from there
    EXPECT_LT(contentPosition().x, x);
    settle();
    EXPECT_EQ(pageShown(), snap->_currentPage);
    EXPECT_LT(snap->_currentPage, 3) << "the snap towards page 3 was given up at the drag";
}

TEST_F(Carousel, NearestPageTakesTheLowerOfTwoEqualDistances) {
    build({.pages = 3});
    // Three pages have their entries at 720, 0 and -720. From 360 both page 0 and page 1 are 360
    // away, and the lower index wins. From -359 page 1 is 359 away and page 2 is 361. Far beyond
    // the end the last page is still the nearest.
    snap->_container->anchoredPosition = {360, 0};  // half-way between pages 0 and 1
    EXPECT_EQ(snap->GetNearestPage(), 0);
    snap->_container->anchoredPosition = {-359, 0};
    EXPECT_EQ(snap->GetNearestPage(), 1);
    snap->_container->anchoredPosition = {-5000, 80};
    EXPECT_EQ(snap->GetNearestPage(), 2);
}

TEST_F(Carousel, PageMarksFollowTheSnapAndTheDrag) {
    build({.pages = 4});
    EXPECT_EQ(marks(), "*...");
    snap->LerpToPage(2);
    frames(1);
    EXPECT_EQ(marks(), "*...") << "still nearest to page 0";
    settle();
    EXPECT_EQ(marks(), "..*.");
    // While dragging the mark of the nearest page lights up.
    driver.drag({600, 640}, {150, 640}, 1.0);
    EXPECT_EQ(marks(), "...*");
}

TEST_F(Carousel, MarksCountingOtherThanThePagesAreLeftAlone) {
    // Six marks for seven pages: the carousel then uses none of them, and even the first keeps its
    // unselected sprite.
    build({.pages = 7, .marks = 6});
    EXPECT_FALSE(snap->_showPageSelection);
    EXPECT_TRUE(snap->_pageSelectionImages.empty());
    dragBy(-150, 0.1);
    settle();
    GameObject* row = snap->pageSelectionIcons.get();
    ASSERT_NE(row, nullptr);
    for (std::size_t i = 0; i < row->childCount(); ++i)
        EXPECT_EQ(row->child(i)->getComponent<Image>()->sprite.get(), unselected.get()) << "mark " << i << " changed";
    EXPECT_EQ(pageShown(), 1) << "the carousel works without marks";
}

TEST_F(Carousel, AnEmptyCarouselTurnsNothingAndKeepsItsPage) {
    build({.pages = 0});
    EXPECT_TRUE(snap->_pagePositions.empty());
    // With no pages there is no entry to look up, so the buttons, a drag and the timer must all
    // leave page 0 and start no snap.
    snap->NextScreen();
    snap->PreviousScreen();
    dragBy(-150, 0.1);
    settle(ScrollSnapRect::autoAdvanceSeconds + 0.1);
    EXPECT_EQ(snap->_currentPage, 0);
    EXPECT_EQ(snap->GetNearestPage(), 0);
    EXPECT_FALSE(snap->_lerp);
}

TEST_F(Carousel, TheAutomaticTurnStartsAgainWhenTheCarouselIsShownAgain) {
    build({.pages = 7});
    settle(2.0);
    pager->setActive(false);
    // Longer than one turn's wait, so a timer still running while hidden would have changed the
    // page.
    settle(5.0);
    EXPECT_EQ(snap->_currentPage, 0) << "no turn while hidden";
    pager->setActive(true);
    settle(ScrollSnapRect::autoAdvanceSeconds + 0.05);
    EXPECT_EQ(snap->_currentPage, 1);
}

TEST_F(Carousel, ItemClickOpensOnlyWebAddresses) {
    build({.pages = 2});
    snap->itemClick("https://storygame.example/more/a");
    snap->itemClick("javascript:alert(1)");
    snap->itemClick("");
    // The pointer form of the cast gives null on a mismatch, which the next line turns into a
    // clear failure.
    auto* app = dynamic_cast<RecordingAppServices*>(&engine->app());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->openedUrls, (std::vector<std::string>{"https://storygame.example/more/a"}));
}

TEST_F(Carousel, WithoutAScrollViewItStaysIdle) {
    GameObject& canvas = makeObject("Canvas");
    canvas.addComponent<Canvas>();
    // Built without build(), and with no ScrollRect beside the carousel. Every entry point is then
    // called by hand and must return without pages to work on.
    GameObject& lone = box("Lone", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 300});
    auto& alone = lone.addComponent<ScrollSnapRect>();
    alone.NextScreen();
    alone.onBeginDrag({});
    alone.onDrag({});
    alone.onEndDrag({});
    settle(4);
    EXPECT_EQ(alone._pageCount, 0);
    EXPECT_EQ(alone._currentPage, 0);
}

}  // namespace
}  // namespace sg::test
