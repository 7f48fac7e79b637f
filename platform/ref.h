#pragma once
// Weak handles. Every engine object (scene objects, components, routines, tweens, stores)
// derives from Object. Code that keeps an object it does not own holds a Ref<T>: it reads
// as empty from the moment the object is destroyed, so it can never dangle.

#include <memory>
#include <type_traits>

namespace sg {

class Object;

namespace detail {
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    // A copy is a new object with an identity of its own: handles to the original stay with it.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { anchor_->target = nullptr; }

    // True until the object is destroyed (which may happen before its memory is freed).
    [[nodiscard]] bool alive() const { return anchor_->target != nullptr; }

protected:
    // Makes every handle to this object read empty now; the memory may live a little longer.
    void expireHandles() { anchor_->target = nullptr; }

private:
    template <class T> friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? static_cast<const Object*>(object)->anchor_ : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    [[nodiscard]] T* get() const {
        if (!anchor_ || !anchor_->target) return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool empty() const { return get() == nullptr; }
    void reset() { anchor_.reset(); }

    // The same object seen as another type, or empty when it is not one.
    template <class U>
    [[nodiscard]] Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U> friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace sg
