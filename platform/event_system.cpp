/*
 * Turns queued pointer input into calls on handler components. A Down raycasts the canvases from
 * the top, finds the click, down and drag handlers from the hit upwards and stores them in
 * presses_ under the pointer's number. Later Move and Up inputs work from that stored press, so a
 * drag keeps its target wherever the finger goes, and they are ignored when no press is stored.
 * Calls go out through sendTo, which reaches the active matching components of one object.
 */
#include "platform/event_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine.h"
#include "platform/scene.h"

namespace sg {

namespace {

// Targets are collected as handles first, because a handler may destroy or disable its siblings;
// each is checked again just before its call.
template <class H, class F>
void sendTo(GameObject* object, F&& call) {
    if (!object || !object->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (std::size_t i = 0; i < object->componentCount(); ++i)
        if (dynamic_cast<H*>(object->component(i))) targets.emplace_back(object->component(i));
    for (auto& t : targets)
        if (t && t->activeAndEnabled()) call(*dynamic_cast<H*>(t.get()));
}

GameObject* raycastBelow(GameObject& object, Vec2 point) {
    if (!object.activeInHierarchy()) return nullptr;
    // What a mask clips away takes no taps either.
    if (const RectMask* mask = object.getComponent<RectMask>(); mask && !mask->clipRect().contains(point)) return nullptr;
    // Children are tried before the object itself, and the last child first, as later siblings
    // count as lying on top. The first hit ends the search.
    for (std::size_t i = object.childCount(); i-- > 0;)
        if (GameObject* hit = raycastBelow(*object.child(i), point)) return hit;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(object.component(i));
        if (!graphic || !graphic->raycastTarget) continue;
        const RectTransform* rect = object.rectTransform();
        if (rect && rect->containsWorldPoint(point)) return &object;
    }
    return nullptr;
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
    struct Entry {
        Canvas* canvas;
        std::size_t order;
    };
    std::vector<Entry> entries;
    // Active objects only, and nothing below a canvas (a canvas inside another is drawn with it).
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* canvas = o.getComponent<Canvas>()) {
            entries.push_back({canvas, entries.size()});
            return;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    engine.scenes().forEachScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) visit(*scene.root(i));
    });
    // Stable, so equal sortingOrder keeps the walk order: A(0), B(5), C(0) gives A, C, B, and
    // raycast, reading backwards, tries B, C, A.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    std::vector<Canvas*> result;
    for (auto& e : entries) result.push_back(e.canvas);
    return result;
}

GameObject* EventSystem::raycast(Vec2 point) {
    auto canvases = canvasesInDrawOrder(engine_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = raycastBelow((*it)->gameObject(), point)) return hit;
    return nullptr;
}

// The hit itself need not handle clicks: the search climbs its parents, and a null hit gives null.
GameObject* EventSystem::clickTargetAt(Vec2 point) { return findHandlerObject<PointerClickHandler>(raycast(point)); }

void EventSystem::process(const PointerInput& input) {
    switch (input.phase) {
        case PointerInput::Phase::Down: {
            // With multi-touch off, a second finger is ignored while the first is down.
            if (!engine_.app().multiTouchEnabled && !presses_.empty()) return;
            GameObject* hit = raycast(input.position);
            Press press;
            press.data.position = press.data.pressPosition = input.position;
            press.data.pressTime = engine_.realTime();
            // Each handler is looked up separately and may sit on a different object, such as a
            // button for the click and a list around it for the drag.
            press.clickObject = Ref<GameObject>(findHandlerObject<PointerClickHandler>(hit));
            press.downObject = Ref<GameObject>(findHandlerObject<PointerDownHandler>(hit));
            press.dragObject = Ref<GameObject>(findHandlerObject<DragHandler>(hit));
            presses_[input.pointer] = press;
            const PointerEventData data = press.data;
            sendTo<PointerDownHandler>(press.downObject.get(), [&](PointerDownHandler& h) { h.onPointerDown(data); });
            break;
        }
        case PointerInput::Phase::Move: {
            auto it = presses_.find(input.pointer);
            if (it == presses_.end()) return;
            Press& press = it->second;
            press.data.delta = input.position - press.data.position;
            press.data.position = input.position;
            const PointerEventData data = press.data;
            if (!press.dragging && press.dragObject) {
                // Measured from the press point, not the last move: with threshold 10, a press at
                // (0,0) moved to (6,0) is at distance 6 and stays a press, then (6,8) is at
                // distance 10 and starts a drag. That same move sends onBeginDrag and then onDrag.
                const Vec2 moved = input.position - press.data.pressPosition;
                if (std::hypot(moved.x, moved.y) >= dragThreshold) {
                    press.dragging = true;
                    press.eligibleForClick = false;
                    sendTo<DragHandler>(press.dragObject.get(), [&](DragHandler& h) { h.onBeginDrag(data); });
                }
            }
            if (press.dragging) sendTo<DragHandler>(press.dragObject.get(), [&](DragHandler& h) { h.onDrag(data); });
            break;
        }
        case PointerInput::Phase::Up: {
            auto it = presses_.find(input.pointer);
            if (it == presses_.end()) return;
            Press press = it->second;
            // Erased before the handlers run, so input processed from within one finds this
            // pointer already up; the copy keeps the data they need.
            presses_.erase(it);
            press.data.delta = input.position - press.data.position;
            press.data.position = input.position;
            const PointerEventData data = press.data;
            sendTo<PointerDownHandler>(press.downObject.get(), [&](PointerDownHandler& h) { h.onPointerUp(data); });
            if (press.dragging) {
                sendTo<DragHandler>(press.dragObject.get(), [&](DragHandler& h) { h.onEndDrag(data); });
            } else if (press.eligibleForClick && press.clickObject) {
                // Raycast anew, after onPointerUp, so a click needs the release to resolve to the
                // same handler object as the press, not to the same graphic.
                GameObject* releasedOn = clickTargetAt(input.position);
                if (releasedOn == press.clickObject.get())
                    sendTo<PointerClickHandler>(releasedOn, [&](PointerClickHandler& h) { h.onPointerClick(data); });
            }
            break;
        }
    }
}

}  // namespace sg
