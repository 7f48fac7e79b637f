#pragma once
// A scroll view turned into a carousel of full-width pages: the pages (the children of the
// scroll view's content) are laid side by side one viewport apart, a drag snaps to the nearest
// page when it ends, a quick short swipe turns exactly one page, optional previous / next
// buttons move one page a tap, a row of marks shows the current page, and the carousel turns a
// page by itself every 3.8 seconds (restarted after every drag).
//
// It is set up once, when its object first becomes active, from the pages present then: the
// owner fills the content before activating the carousel. The automatic turn wraps at the
// fixed page 6, so a carousel of fewer than seven pages stops on its last page and one of more
// goes back to page 0 after page 6; "previous" from page 0 goes to page 7 (clamped to the last).
//
// The component sits on the object of the ScrollRect, which moves the content while it is
// dragged; list the ScrollRect first so that it has moved the content before this component
// reads its position. Turn the scroll view's inertia off: it would carry on after the snap.
// A vertical-only scroll view stacks the pages top to bottom and snaps to each the same way.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace sg {

class ScrollSnapRect final : public Component, public DragHandler {
    SG_COMPONENT(ScrollSnapRect)
public:
    static constexpr double autoAdvanceSeconds = 3.8;
    // The automatic turn goes back to page 0 after this page.
    static constexpr int lastAutoPage = 6;

    // Every carousel starts on this page; set to 0 whenever one is set up.
    static int startingPage;
    static void resetStatics() { startingPage = 0; }

    // ---- authored ----
    float fastSwipeThresholdTime = 0.3f;     // seconds: a fast swipe is shorter than this
    int fastSwipeThresholdDistance = 100;    // canvas units: and moves farther than this
    float decelerationRate = 10;             // per second: speed of the snap movement
    Ref<GameObject> prevButton;
    Ref<GameObject> nextButton;
    Asset<Sprite> unselectedPage;
    Asset<Sprite> selectedPage;
    Ref<GameObject> pageSelectionIcons;  // one mark (an Image) per page

    // ---- run time ----
    Ref<ScrollRect> _scrollRectComponent;
    Ref<RectTransform> _scrollRectRect;  // the viewport
    Ref<RectTransform> _container;       // the content; its children are the pages
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    Vec2 _lerpTo;
    std::vector<Vec2> _pagePositions;  // the content position that shows page i
    int _fastSwipeThresholdMaxLimit = 0;  // one page: a fast swipe moves less than this
    bool _dragging = false;
    double _timeStamp = 0;  // real time of the drag's first move
    Vec2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = 0;
    std::vector<Ref<Image>> _pageSelectionImages;

    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    void SetPage(int aPageIndex);
    [[nodiscard]] int GetNearestPage() const;
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    Routine nextScreenCorutine();
    // For page buttons: opens the address in the system browser (http and https only); a
    // failure is logged and otherwise ignored.
    void itemClick(const std::string& link);

    void onBeginDrag(const PointerEventData& data) override;
    void onDrag(const PointerEventData& data) override;
    void onEndDrag(const PointerEventData& data) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    [[nodiscard]] int clampPage(int aPageIndex) const;
    [[nodiscard]] Vec2 contentPosition() const;
    void restartAutoAdvance();
    bool setUp_ = false;
};

}  // namespace sg
