/*
 * Turns a scroll view into a carousel that comes to rest on one page at a time. On awake it lays
 * the pages out and stores, for each, the content position that centres it. The buttons, the timer
 * and the end of a drag then pick a page through LerpToPage, and update moves the content there
 * frame by frame. _currentPage is the page being headed for, while the page marks follow the page
 * nearest to the content during the move.
 */
#include "home/scroll_snap_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/web_address.h"

namespace sg {

int ScrollSnapRect::startingPage = 0;

namespace {

// Squared, so that comparing distances needs no square root; limits must be squared too.
float squaredDistance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void ScrollSnapRect::visitFields(FieldVisitor& v) {
    field(v, "fastSwipeThresholdTime", fastSwipeThresholdTime);
    field(v, "fastSwipeThresholdDistance", fastSwipeThresholdDistance);
    field(v, "decelerationRate", decelerationRate);
    field(v, "prevButton", prevButton);
    field(v, "nextButton", nextButton);
    field(v, "unselectedPage", unselectedPage);
    field(v, "selectedPage", selectedPage);
    field(v, "pageSelectionIcons", pageSelectionIcons);
}

void ScrollSnapRect::awake() {
    // The field is static and shared by all carousels, so a value left in it is dropped here and
    // this one opens on page 0.
    startingPage = 0;
    ScrollRect* scroll = gameObject().getComponent<ScrollRect>();
    if (!scroll) {
        Log::warning("the carousel " + gameObject().path() + " has no ScrollRect: it shows no pages");
        return;
    }
    _scrollRectComponent = Ref<ScrollRect>(*scroll);
    // The carousel moves its content itself, also past the first and the last page while a
    // swipe turns round: the scroll view only follows the finger.
    scroll->movementType = MovementType::Unrestricted;
    _scrollRectRect = scroll->viewport ? scroll->viewport : Ref<RectTransform>(gameObject().rectTransform());
    _container = scroll->content;
    if (!_container || !_scrollRectRect) {
        Log::warning("the carousel " + gameObject().path() + " has no content or viewport: it shows no pages");
        return;
    }
    _pageCount = static_cast<int>(_container->gameObject().childCount());
    // A scroll view that allows both directions is treated as horizontal.
    _horizontal = scroll->direction != ScrollDirection::Vertical;
    _lerp = false;
    // Set only once content and viewport are known. After an early return above it stays false,
    // and the automatic turn and the drag handlers do nothing.
    setUp_ = true;

    // The order matters: SetPage does nothing while the positions are empty, and SetPageSelection
    // needs the marks that InitPageSelection collects.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);

    Ref<ScrollSnapRect> self(*this);
    auto bind = [&](const Ref<GameObject>& object, void (ScrollSnapRect::*turn)(), const char* what) {
        if (!object) return;
        Button* button = object->getComponent<Button>();
        if (!button) {
            Log::warning("the carousel's " + std::string(what) + " button " + object->path() + " has no Button");
            return;
        }
        button->onClick.addListener([self, turn] {
            if (ScrollSnapRect* carousel = self.get()) (carousel->*turn)();
        });
    };
    bind(nextButton, &ScrollSnapRect::NextScreen, "next");
    bind(prevButton, &ScrollSnapRect::PreviousScreen, "previous");
}

void ScrollSnapRect::onEnable() {
    // Routines end with the object's activity, so the automatic turn starts again each time
    // the carousel becomes active.
    if (setUp_) restartAutoAdvance();
}

// Worked example: four pages 300 wide give a total of 1200 and an offset of 150. The pages sit at
// x = -450, -150, 150 and 450, and the content positions that centre them are the negatives: 450,
// 150, -150 and -450.
void ScrollSnapRect::SetPagePositions() {
    _pagePositions.clear();
    RectTransform* content = _container.get();
    RectTransform* viewport = _scrollRectRect.get();
    if (!content || !viewport) return;
    const Vec2 visible = viewport->size();
    // Whole units, as the page arithmetic is done in integers.
    const int page = static_cast<int>(_horizontal ? visible.x : visible.y);
    const int offset = page / 2;
    // Multiplied in 64 bits, so the product cannot overflow before it is capped to the int range.
    const long long totalWide = static_cast<long long>(page) * _pageCount;
    const int total = static_cast<int>(std::min<long long>(totalWide, std::numeric_limits<int>::max()));
    // A drag of a full page or more is no longer a fast swipe; onEndDrag then settles on the
    // nearest page.
    _fastSwipeThresholdMaxLimit = page;

    if (_horizontal) {
        content->sizeDelta = {static_cast<float>(total), 0};
        content->anchoredPosition = {static_cast<float>(total / 2), 0};
    } else {
        content->sizeDelta = {0, static_cast<float>(total)};
        content->anchoredPosition = {0, static_cast<float>(total / 2)};
    }
    GameObject& pages = content->gameObject();
    for (int i = 0; i < _pageCount; ++i) {
        GameObject* child = pages.child(static_cast<std::size_t>(i));
        RectTransform* rect = child ? child->rectTransform() : nullptr;
        if (_horizontal) {
            const int x = offset - total / 2 + i * page;
            if (rect) rect->anchoredPosition = {static_cast<float>(x), rect->anchoredPosition.y};
            // Stored even when the child has no rect, so that the index in _pagePositions stays
            // the page number.
            _pagePositions.push_back({static_cast<float>(-x), 0});
        } else {
            const int y = total / 2 - offset - i * page;
            if (rect) rect->anchoredPosition = {0, static_cast<float>(y)};
            // The content position that centres page i, as for a horizontal carousel.
            _pagePositions.push_back({0, static_cast<float>(-y)});
        }
    }
}

// Needs at least one page, as the upper bound would otherwise be -1; both callers return first
// when there are no positions.
int ScrollSnapRect::clampPage(int aPageIndex) const { return std::clamp(aPageIndex, 0, _pageCount - 1); }

Vec2 ScrollSnapRect::contentPosition() const { return _container ? _container->anchoredPosition : Vec2{}; }

void ScrollSnapRect::SetPage(int aPageIndex) {
    if (_pagePositions.empty() || !_container) return;
    const int page = clampPage(aPageIndex);
    _container->anchoredPosition = _pagePositions[static_cast<std::size_t>(page)];
    _currentPage = page;
}

// _currentPage changes at once, not on arrival, so a second press of the next button during the
// move goes one page further.
void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    const int page = clampPage(aPageIndex);
    _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
    _lerp = true;
    _currentPage = page;
}

void ScrollSnapRect::update() {
    if (!_lerp) return;
    RectTransform* content = _container.get();
    Engine* e = engine();
    if (!content || !e) {
        _lerp = false;
        return;
    }
    // Each frame covers a share of the distance left, so the move slows towards its end: a rate of
    // 10 and a frame of 0.02 s cover a fifth. The cap at 1 keeps a long frame from overshooting.
    const float t = std::clamp(decelerationRate * static_cast<float>(e->deltaTime()), 0.0f, 1.0f);
    const Vec2 position = content->anchoredPosition;
    content->anchoredPosition = position + (_lerpTo - position) * t;
    // Within half a unit (0.25 squared) the content jumps to the exact position, since steps that
    // only shrink would hardly ever reach it.
    if (squaredDistance(content->anchoredPosition, _lerpTo) < 0.25f) {
        content->anchoredPosition = _lerpTo;
        _lerp = false;
        if (ScrollRect* scroll = _scrollRectComponent.get()) scroll->stopMovement();
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// On a tie the lower page wins. With positions 450 and 150, content at 200 is nearest to page 1,
// and content at 300 stays with page 0.
int ScrollSnapRect::GetNearestPage() const {
    if (_pagePositions.empty()) return _currentPage;
    const Vec2 position = contentPosition();
    int nearest = 0;
    float best = squaredDistance(position, _pagePositions[0]);
    for (std::size_t i = 1; i < _pagePositions.size(); ++i) {
        const float d = squaredDistance(position, _pagePositions[i]);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::NextScreen() { LerpToPage(_currentPage < lastAutoPage ? _currentPage + 1 : 0); }

// The target when wrapping back from page 0 may lie past the last page; LerpToPage clamps it.
void ScrollSnapRect::PreviousScreen() { LerpToPage(_currentPage > 0 ? _currentPage - 1 : lastAutoPage + 1); }

void ScrollSnapRect::InitPageSelection() {
    _pageSelectionImages.clear();
    GameObject* icons = pageSelectionIcons.get();
    // Marks are used only with both sprites set and exactly one icon per page. A carousel without
    // icons is accepted silently; a wrong count is logged.
    _showPageSelection = unselectedPage && selectedPage && icons &&
                         static_cast<int>(icons->childCount()) == _pageCount;
    if (!_showPageSelection) {
        if (icons && unselectedPage && selectedPage)
            Log::warning("the carousel " + gameObject().path() + " has " + std::to_string(icons->childCount()) +
                         " page marks for " + std::to_string(_pageCount) + " pages: the marks are left alone");
        return;
    }
    // No page is marked yet, so the first SetPageSelection is not skipped as unchanged.
    _previousPageSelectionIndex = -1;
    for (std::size_t i = 0; i < icons->childCount(); ++i)
        if (Image* image = icons->child(i)->getComponent<Image>()) _pageSelectionImages.emplace_back(*image);
}

// Repaints only the old and the new mark, so the others must already show the unselected sprite.
// Calls for an unchanged page return at once, which suits the per-frame calls from update and
// onDrag.
void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    if (aPageIndex == _previousPageSelectionIndex) return;
    auto mark = [this](int index) -> Image* {
        if (index < 0 || index >= static_cast<int>(_pageSelectionImages.size())) return nullptr;
        return _pageSelectionImages[static_cast<std::size_t>(index)].get();
    };
    if (Image* previous = mark(_previousPageSelectionIndex)) previous->sprite = unselectedPage;
    if (Image* current = mark(aPageIndex)) current->sprite = selectedPage;
    _previousPageSelectionIndex = aPageIndex;
}

Routine ScrollSnapRect::nextScreenCorutine() {
    while (true) {
        co_await seconds(autoAdvanceSeconds);
        NextScreen();
    }
}

void ScrollSnapRect::restartAutoAdvance() {
    // Without the stop, two loops would turn the pages side by side. Restarting also begins a full
    // new wait.
    stopRoutine("nextScreenCorutine");
    startRoutine(nextScreenCorutine(), "nextScreenCorutine");
}

void ScrollSnapRect::itemClick(const std::string& link) {
    if (Engine* e = engine()) openWebAddress(*e, link, "a carousel page's link");
}

// ---- dragging ----

void ScrollSnapRect::onBeginDrag(const PointerEventData&) {
    // Ends a running move, which would otherwise pull the content against the finger.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::onDrag(const PointerEventData&) {
    if (!setUp_) return;
    if (!_dragging) {
        _dragging = true;
        // Time and position are taken at the first movement, not at the touch, so holding still
        // first does not make a swipe slow.
        _timeStamp = engine() ? engine()->realTime() : 0;
        _startPosition = contentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::onEndDrag(const PointerEventData&) {
    if (!setUp_) return;
    if (_dragging) {
        const Vec2 position = contentPosition();
        // Positive means forward on both axes: content positions fall with the page number
        // horizontally and rise vertically. Content dragged from x = 450 to 370 gives 80, the next
        // page if quick enough.
        const float d = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
        const double took = (engine() ? engine()->realTime() : 0) - _timeStamp;
        const float distance = std::abs(d);
        if (took < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
            distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
            if (d > 0) NextScreen();
            else PreviousScreen();
        } else {
            LerpToPage(GetNearestPage());
        }
    } else {
        // onBeginDrag may have halted a move between two pages, so a release without movement must
        // settle the content too.
        LerpToPage(GetNearestPage());
    }
    restartAutoAdvance();
    _dragging = false;
}

}  // namespace sg
