#pragma once
// Scene objects: a name, an own active flag, a parent, ordered children, a transform and
// typed components.
//
// activeInHierarchy = own flag and every ancestor's, for objects that live in a scene.
// Templates and detached trees are never active in the hierarchy and run no hooks.
// Children are owned by their parent; a scene owns its roots. Destroying detaches at once
// and frees at the end of the frame (see Engine::destroy).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace sg {

class Engine;
class Scene;
class GameObject;
class RectTransform;

// Position, scale and rotation (degrees, counter-clockwise about the out-of-screen axis),
// local to the parent. For objects with a RectTransform the local position is derived from
// the anchored position and the parent's rectangle.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    [[nodiscard]] Vec3 localPosition() const;
    void setLocalPosition(Vec3 position);
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    [[nodiscard]] float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }

    [[nodiscard]] Vec3 position() const;  // world
    void setPosition(Vec3 world);
    [[nodiscard]] float rotation() const;  // world
    [[nodiscard]] Vec2 lossyScale() const;

    // Copies position, scale and rotation as stored (for an interface object the anchored
    // position lives in its RectTransform and travels with that).
    void copyLocalValues(const Transform& other) {
        localPosition_ = other.localPosition_;
        localScale_ = other.localScale_;
        localRotation_ = other.localRotation_;
    }

    // Between this object's local space and world space (z adds up along the chain).
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
    // The bounding rectangle in world space of a rectangle in local space.
    [[nodiscard]] Rect transformRect(const Rect& local) const;

private:
    friend class GameObject;
    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs awake/onEnable or onDisable on every component whose activeInHierarchy changes.
    void setActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] RectTransform* rectTransform() const { return rect_; }

    // ---- hierarchy ----
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] GameObject* child(std::size_t index) const;  // null when out of range
    [[nodiscard]] int siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    [[nodiscard]] GameObject* findChild(std::string_view name) const;
    // A path below this object: names or "#k" (child k) separated by "/".
    [[nodiscard]] GameObject* find(std::string_view path) const;
    [[nodiscard]] bool isDescendantOf(const GameObject& ancestor) const;
    [[nodiscard]] std::string path() const;  // from the scene root, for messages

    GameObject& createChild(std::string name);
    // Takes ownership of a detached object and puts it last under this one.
    GameObject& adopt(std::unique_ptr<GameObject> child);
    // Moves this object under newParent (null: a root of its current scene). With
    // keepWorldPosition the world position is kept, otherwise the local values.
    void setParent(GameObject* newParent, bool keepWorldPosition = true);

    // ---- components ----
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& attach(std::unique_ptr<Component> component);
    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* getComponentInParent() const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    [[nodiscard]] std::size_t componentCount() const { return components_.size(); }
    [[nodiscard]] Component* component(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }
    [[nodiscard]] Component* componentNamed(std::string_view typeName) const;

    // ---- where it lives ----
    [[nodiscard]] Scene* scene() const { return scene_; }
    [[nodiscard]] Engine* engine() const { return engine_; }
    [[nodiscard]] GameObject& root();

    // Deep copy: components cloned, references into the copied tree re-pointed to the copy.
    // The copy is detached; give it to a parent or scene to bring it to life.
    [[nodiscard]] std::unique_ptr<GameObject> cloneTree() const;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class RectTransform;
    friend void destroyObject(GameObject& object);

    std::unique_ptr<GameObject> detachFromOwner();
    void setSceneRecursive(Scene* scene);
    void refreshActiveState();
    [[nodiscard]] bool shouldBeActive() const;
    void runDestroyHooks();
    void expireRecursive();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Transform transform_;
    RectTransform* rect_ = nullptr;  // one of components_, when present
    GameObject* parent_ = nullptr;   // the owner when not a root; never outlives it
    Scene* scene_ = nullptr;         // the scene this tree lives in; null for templates
    Engine* engine_ = nullptr;       // kept after destruction, for code finishing its step
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Follows "a/#2/b" (names, or #k for child k) below an object; null when a step is missing.
GameObject* followPath(GameObject& from, std::string_view path);

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (auto* c = getComponent<T>()) return c;
    for (auto& child : children_) {
        if (!includeInactive && scene_ && !child->activeInHierarchy_) continue;
        if (auto* c = child->getComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && scene_ && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    for (auto& child : children_) child->getComponentsInChildren(out, includeInactive);
}

template <class T>
bool detail::RefSlotOf<T>::assignFromObject(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        ref_ = Ref<GameObject>(object);
        return true;
    } else {
        T* c = object.getComponent<T>();
        if (!c) return false;
        ref_ = Ref<T>(c);
        return true;
    }
}

}  // namespace sg
