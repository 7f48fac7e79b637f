/*
 * Implements the scene tree: transforms between local and world space, ownership of children,
 * activation and deep copies. An object is owned through a unique_ptr in its parent's children_ or
 * its scene's roots_, and moving it hands that pointer over. parent_ and scene_ must be set before
 * refreshActiveState() runs, because shouldBeActive() reads them and the component hooks start
 * from there. cloneTree() first copies the whole tree, then re-points the references inside it.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

// ---- Transform ----------------------------------------------------------------------------

namespace {
// Turns counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1). Zero degrees returns the
// input exactly, without rounding.
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec3 Transform::localPosition() const {
    if (const RectTransform* rect = owner_.rect_) {
        const Vec2 reference = rect->anchorReference();
        // With the reference at (100, 50) and an anchored position of (10, -5) this gives (110,
        // 45). Only z comes from the stored position.
        return {reference.x + rect->anchoredPosition.x, reference.y + rect->anchoredPosition.y, localPosition_.z};
    }
    return localPosition_;
}

void Transform::setLocalPosition(Vec3 position) {
    if (RectTransform* rect = owner_.rect_) {
        const Vec2 reference = rect->anchorReference();
        // The reverse of localPosition(): the new position is stored relative to the anchor
        // reference, so reading it back gives the same point.
        rect->anchoredPosition = {position.x - reference.x, position.y - reference.y};
        localPosition_.z = position.z;
        return;
    }
    localPosition_ = position;
}

// Scales, turns, then shifts, and hands the result to the parent until the root is reached. The
// order matters: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes (2, 0), (0, 2), then
// (5, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    const Vec2 turned = rotate(scaled, localRotation_);
    const Vec3 offset = localPosition();
    const Vec3 inParent{turned.x + offset.x, turned.y + offset.y, local.z * localScale_.z + offset.z};
    if (const GameObject* parent = owner_.parent()) return parent->transform().transformPoint(inParent);
    return inParent;
}

Rect Transform::transformRect(const Rect& r) const {
    auto at = [&](float x, float y) {
        const Vec3 p = transformPoint({x, y, 0});
        return Vec2{p.x, p.y};
    };
    // All four corners are needed, since under rotation any of them can become an extreme. The
    // result for a turned rectangle is larger than the rectangle itself.
    return boundingRect({at(r.x, r.y), at(r.x + r.width, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height)});
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = world;
    // Undoes transformPoint() in reverse, so the ancestors' transforms come off first, starting at
    // the root.
    if (const GameObject* parent = owner_.parent()) inParent = parent->transform().inverseTransformPoint(world);
    const Vec3 offset = localPosition();
    const Vec2 turned = rotate({inParent.x - offset.x, inParent.y - offset.y}, -localRotation_);
    // A zero scale cannot be undone; that axis yields 0 instead of a division by zero.
    auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {divide(turned.x, localScale_.x), divide(turned.y, localScale_.y), divide(inParent.z - offset.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Vec3 local = localPosition();
    // Goes through the parent's transform only: the object's own scale and rotation do not move
    // its origin.
    if (const GameObject* parent = owner_.parent()) return parent->transform().transformPoint(local);
    return local;
}

void Transform::setPosition(Vec3 world) {
    if (const GameObject* parent = owner_.parent()) {
        setLocalPosition(parent->transform().inverseTransformPoint(world));
    } else {
        setLocalPosition(world);
    }
}

// The sum is not wrapped: 270 under a parent at 180 gives 450.
float Transform::rotation() const {
    float total = localRotation_;
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) total += p->transform().localRotation_;
    return total;
}

Vec2 Transform::lossyScale() const {
    Vec2 scale{localScale_.x, localScale_.y};
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) {
        scale.x *= p->transform().localScale_.x;
        scale.y *= p->transform().localScale_.y;
    }
    return scale;
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Left to themselves, the members would go in reverse order of declaration, components_ before
// children_.
GameObject::~GameObject() {
    // Children first, then components: no hooks run here (destroy() ran them).
    children_.clear();
    components_.clear();
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself
    // there and gets -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& c) { return c.get() == this; });
    if (it == list->end()) return;
    // The pointer is moved out before the erase, which would otherwise destroy this object.
    auto self = std::move(*it);
    list->erase(it);
    // The index counts after removal: moving A to 1 in A, B, C leaves B, C and gives B, A, C. Too
    // large an index puts the object last.
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Looks at direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::find(std::string_view path) const { return followPath(const_cast<GameObject&>(*this), path); }

GameObject* followPath(GameObject& from, std::string_view path) {
    GameObject* at = &from;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // The last step has no slash. Without this case npos + 1 would wrap to 0 and the same step
        // would repeat.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" and "/a/b" both lead where "a/b" does, and an empty
        // path returns the start object.
        if (step.empty() || step == ".") continue;
        if (step.front() == '#') {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), index);
            // The number must fill the whole step: "#", "#2x" and "#-1" all give null. A child
            // whose name begins with "#" can therefore be reached only by index.
            if (ec != std::errc() || end != step.data() + step.size()) return nullptr;
            at = at->child(index);
        } else {
            at = at->findChild(step);
        }
    }
    return at;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string result = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) result = p->name_ + "/" + result;
    return result;
}

GameObject& GameObject::root() {
    GameObject* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

GameObject& GameObject::createChild(std::string name) { return adopt(std::make_unique<GameObject>(std::move(name))); }

GameObject& GameObject::adopt(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    // The child must be non-null and detached. The link and the scene are set before the refresh,
    // which may run the child's hooks before this returns.
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.setSceneRecursive(scene_);
    // setSceneRecursive() sets the engine only from a scene, so a tree outside any scene passes
    // its own on here.
    if (engine_ && !ref.engine_) ref.engine_ = engine_;
    ref.refreshActiveState();
    return ref;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    // Null for an object that is already a root is let through and moves it to the end of the
    // roots.
    if (newParent == parent_ && newParent) return;
    // Such a move would make the subtree own itself and cut it off from the scene.
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) {
        Log::warning("cannot move " + path() + " below itself");
        return;
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (!newParent && !targetScene) {
        Log::warning("cannot make " + path() + " a root: it is not in a scene");
        return;
    }
    // Read before detaching, because the world position depends on the old parent.
    const Vec3 world = transform_.position();
    std::unique_ptr<GameObject> self = detachFromOwner();
    if (!self) {
        Log::warning("cannot move " + path() + ": it has no owner");
        return;
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        targetScene->roots_.push_back(std::move(self));
    }
    setSceneRecursive(targetScene);
    // Needs the new parent in place to convert the position. Local rotation and scale stay as they
    // are. The refresh follows, so hooks see the object where it ends up.
    if (keepWorldPosition) transform_.setPosition(world);
    refreshActiveState();
}

// The caller becomes the owner, and dropping the result destroys this object. parent_ is cleared,
// but scene_ stays until the caller sets it.
std::unique_ptr<GameObject> GameObject::detachFromOwner() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& c) { return c.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    // A null scene leaves the engine pointer as it was.
    if (scene) engine_ = &scene->engine();
    for (auto& c : children_) c->setSceneRecursive(scene);
}

bool GameObject::shouldBeActive() const {
    if (!activeSelf_ || destroying_) return false;
    // Reads the parent's cached flag, so a parent has to be refreshed before its children.
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ && scene_->live();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveState();
}

void GameObject::refreshActiveState() {
    const bool should = shouldBeActive();
    // The children depend on this flag alone from above, so when it is unchanged the walk can stop
    // here.
    if (should == activeInHierarchy_) return;
    // Set before the hooks run, so that they see the new state and a nested setActive() can
    // compare against it.
    activeInHierarchy_ = should;
    // Hooks may activate, deactivate or destroy things: every step re-checks where it stands.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // A hook has flipped the state, and the nested call has already run its own walk; going on
        // would apply the outdated state.
        if (activeInHierarchy_ != should) return;
        Component& c = *components_[i];
        if (should) {
            c.enterActive();
        } else {
            c.leaveActive();
        }
    }
    // A child's hooks may destroy or move it (or a sibling): walk a snapshot, so that the
    // children after it are neither skipped nor visited twice.
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (auto& child : children_) children.emplace_back(child.get());
    for (const Ref<GameObject>& child : children) {
        if (activeInHierarchy_ != should) return;
        // A child moved elsewhere by a hook is left out, as setParent() refreshes it under its new
        // parent.
        if (child && child->parent_ == this) child->refreshActiveState();
    }
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    // rect_ keeps the first RectTransform attached; later ones do not replace it.
    if (auto* rect = dynamic_cast<RectTransform*>(&ref); rect && !rect_) rect_ = rect;
    components_.push_back(std::move(component));
    // On an inactive object the component waits for refreshActiveState() to enter it.
    if (activeInHierarchy_) ref.enterActive();
    return ref;
}

Component* GameObject::componentNamed(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::runDestroyHooks() {
    // Loops by index, because a hook that adds a component or child could invalidate iterators. An
    // object's own components come before its children's.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->runDestroy();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->runDestroyHooks();
}

void GameObject::expireRecursive() {
    expireHandles();
    for (auto& c : components_) c->expireHandles();
    for (auto& c : children_) c->expireRecursive();
}

namespace {

void cloneInto(const GameObject& source, GameObject& copy, std::map<const Object*, Object*>& mapping) {
    mapping[&source] = &copy;
    // The copy has no scene yet, so setting the flag and attaching components run no hooks.
    copy.setActive(source.activeSelf());
    copy.transform().copyLocalValues(source.transform());
    for (std::size_t i = 0; i < source.componentCount(); ++i) {
        const Component* original = source.component(i);
        Component& cloned = copy.attach(original->clone());
        // Each original is recorded with its copy, for the second pass in cloneTree().
        mapping[original] = &cloned;
    }
    for (std::size_t i = 0; i < source.childCount(); ++i) {
        const GameObject& child = *source.child(i);
        GameObject& childCopy = copy.createChild(child.name());
        cloneInto(child, childCopy, mapping);
    }
}

// Overrides only the reference case; the base class walks into records and lists, so references
// nested there are reached too.
class RefRemapper final : public WalkingFieldVisitor {
public:
    explicit RefRemapper(const std::map<const Object*, Object*>& mapping) : mapping_(mapping) {}
    using WalkingFieldVisitor::visit;
    void visit(std::string_view, RefSlot& slot) override {
        // A target inside the copied tree is swapped for its copy. One outside it, or null, is not
        // in the map and stays as it is.
        if (auto it = mapping_.find(slot.target()); it != mapping_.end()) slot.assign(it->second);
    }

private:
    const std::map<const Object*, Object*>& mapping_;
};

void remapRefs(GameObject& object, RefRemapper& remapper) {
    // Reaches only the fields a component names in visitFields(); a reference left out there is
    // not re-pointed.
    for (std::size_t i = 0; i < object.componentCount(); ++i) object.component(i)->visitFields(remapper);
    for (std::size_t i = 0; i < object.childCount(); ++i) remapRefs(*object.child(i), remapper);
}

}  // namespace

std::unique_ptr<GameObject> GameObject::cloneTree() const {
    auto copy = std::make_unique<GameObject>(name_);
    std::map<const Object*, Object*> mapping;
    cloneInto(*this, *copy, mapping);
    RefRemapper remapper(mapping);
    // Has to wait for the complete map, since a component may refer to an object that is copied
    // after it.
    remapRefs(*copy, remapper);
    return copy;
}

}  // namespace sg
