#pragma once
// Behaviour attached to a scene object. The engine calls the life-cycle hooks in a fixed
// order (awake, onEnable, start, update, onDisable, onDestroy); see GameObject for when.

#include <memory>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/ref.h"

namespace sg {

class Engine;
class GameObject;
class Transform;
class Routine;
class RoutineState;

class Component : public Object {
public:
    Component() = default;
    // A copy starts a fresh life: not attached, not awoken, no routines.
    Component(const Component&) : Object() {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    [[nodiscard]] virtual std::string_view typeName() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Component> clone() const = 0;
    virtual void visitFields(FieldVisitor&) {}

    // The object this component is attached to. A component never outlives its object.
    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    // The engine running this component's scene; null for components of templates.
    [[nodiscard]] Engine* engine() const;
    [[nodiscard]] bool activeAndEnabled() const;
    // False once the component was found to do nothing in update().
    [[nodiscard]] bool updatesEveryFrame() const { return updates_; }

    // Starts a timed routine owned by this component: it runs at once up to its first wait,
    // then is resumed by the frame loop. Returns an empty handle when the object is inactive.
    Ref<RoutineState> startRoutine(Routine routine, std::string name = {});
    void stopRoutine(std::string_view name);
    void stopRoutine(const Ref<RoutineState>& routine);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Components that do nothing every frame are left out of the frame's updates from their
    // first one on.
    virtual void update() { updates_ = false; }
    // After the frame's tweens and animators, before drawing: for components that update and
    // keep something in step with what those moved (the camera, say).
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    void enterActive();
    void leaveActive();
    void runStart();
    void runUpdate() { update(); }
    void runLateUpdate() { lateUpdate(); }
    void runDestroy();

    GameObject* owner_ = nullptr;  // set once when attached; the owner outlives the component
    bool updates_ = true;
    bool awoken_ = false;
    bool enabledInHierarchy_ = false;
    bool started_ = false;
};

// Declares the name and copy of a component type:  class Image : public Component { SG_COMPONENT(Image) ... };
#define SG_COMPONENT(Type)                                                                  \
public:                                                                                    \
    static constexpr std::string_view staticTypeName = #Type;                              \
    [[nodiscard]] std::string_view typeName() const override { return staticTypeName; }    \
    [[nodiscard]] std::unique_ptr<::sg::Component> clone() const override {                \
        return std::make_unique<Type>(*this);                                              \
    }                                                                                      \
                                                                                           \
private:

}  // namespace sg
