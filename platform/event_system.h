#pragma once
// Pointer input on the canvases: a press goes to the top-most raycast target under it; a tap
// fires the click handler it was pressed on when it is released there; moving past the drag
// threshold turns the press into a drag of the nearest drag handler and cancels the tap.

#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace sg {

class Canvas;

// Root canvases (not inside another canvas) from the bottom-most to the top-most.
std::vector<Canvas*> canvasesInDrawOrder(Engine& engine);

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void process(const PointerInput& input);
    // The object of the top-most raycast target under a canvas point; null when none.
    [[nodiscard]] GameObject* raycast(Vec2 point);
    // The object a tap at point would reach (its click handler), null when none.
    [[nodiscard]] GameObject* clickTargetAt(Vec2 point);

    float dragThreshold = 10;  // canvas units

private:
    struct Press {
        Ref<GameObject> clickObject;
        Ref<GameObject> downObject;
        Ref<GameObject> dragObject;
        bool dragging = false;
        bool eligibleForClick = true;
        PointerEventData data;
    };

    Engine& engine_;
    std::map<int, Press> presses_;
};

// The nearest object from `from` up that has a component of interface type H.
template <class H>
GameObject* findHandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i)
            if (dynamic_cast<H*>(o->component(i))) return o;
    return nullptr;
}

}  // namespace sg
