#pragma once
// Authored fields are described once per type, by a visitFields(FieldVisitor&) member that
// names every field. The same description serves loading from the pack (JSON), re-pointing
// references when a template is instantiated, and finding a field by name (script paths).
//
//   void visitFields(FieldVisitor& v) override {
//       field(v, "Prefabss", Prefabss);
//       field(v, "CaseForBg", CaseForBg);
//   }

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace sg {

class GameObject;
class FieldVisitor;
class Assets;

// A reference field (Ref<GameObject> or Ref<SomeComponent>), seen without its type.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    [[nodiscard]] virtual Object* target() const = 0;
    // Points the field at target; false (and unchanged) when target is not of the field's type.
    virtual bool assign(Object* target) = 0;
    // Points the field at the object, or at its first component of the field's type.
    virtual bool assignFromObject(GameObject& object) = 0;
    [[nodiscard]] virtual bool refersToObject() const = 0;  // Ref<GameObject> rather than a component
};

// A pack asset field (templates, pictures, clips, animator controllers, catalogues).
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    [[nodiscard]] virtual std::string path() const = 0;
    // Loads (or finds in the cache) the asset at path; on failure returns false with a message.
    virtual bool load(Assets& assets, std::string_view path, std::string& error) = 0;
    virtual void clear() = 0;
};

// A field that takes one of a fixed set of names (stored as the index of the name).
class EnumSlot {
public:
    virtual ~EnumSlot() = default;
    [[nodiscard]] virtual const std::vector<std::string_view>& names() const = 0;
    [[nodiscard]] virtual int get() const = 0;
    virtual void set(int index) = 0;
};

// A nested plain record with fields of its own.
class RecordSlot {
public:
    virtual ~RecordSlot() = default;
    virtual void visitFields(FieldVisitor& visitor) = 0;
};

// A list field; its elements are visited with an empty name.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    [[nodiscard]] virtual std::size_t size() const = 0;
    virtual void resize(std::size_t size) = 0;
    virtual void visitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(std::string_view name, bool& value) = 0;
    virtual void visit(std::string_view name, int& value) = 0;
    virtual void visit(std::string_view name, float& value) = 0;
    virtual void visit(std::string_view name, double& value) = 0;
    virtual void visit(std::string_view name, std::string& value) = 0;
    virtual void visit(std::string_view name, Vec2& value) = 0;
    virtual void visit(std::string_view name, Vec3& value) = 0;
    virtual void visit(std::string_view name, Color& value) = 0;
    virtual void visit(std::string_view name, EnumSlot& slot) = 0;
    virtual void visit(std::string_view name, RefSlot& slot) = 0;
    virtual void visit(std::string_view name, AssetSlot& slot) = 0;
    virtual void visit(std::string_view name, RecordSlot& slot) = 0;
    virtual void visit(std::string_view name, ListSlot& slot) = 0;
};

// A visitor that ignores plain values and walks into records and lists; derive and override
// what you are looking for.
class WalkingFieldVisitor : public FieldVisitor {
public:
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, double&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Color&) override {}
    void visit(std::string_view, EnumSlot&) override {}
    void visit(std::string_view, RefSlot&) override {}
    void visit(std::string_view, AssetSlot&) override {}
    void visit(std::string_view, RecordSlot& slot) override { slot.visitFields(*this); }
    void visit(std::string_view, ListSlot& slot) override {
        for (std::size_t i = 0; i < slot.size(); ++i) slot.visitElement(i, *this);
    }
};

// ---- typed adapters -------------------------------------------------------------------------

template <class T>
concept PlainField = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
                     std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Color>;

template <class T>
concept Record = requires(T& t, FieldVisitor& v) { t.visitFields(v); };

// Types usable as asset fields provide a static loader:
//   static std::shared_ptr<const T> loadAsset(Assets&, std::string_view path, std::string& error);
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> value, std::string path) : value_(std::move(value)), path_(std::move(path)) {}
    [[nodiscard]] const T* get() const { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    const T& operator*() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::shared_ptr<const T>& shared() const { return value_; }

private:
    std::shared_ptr<const T> value_;
    std::string path_;
};

template <class T>
void field(FieldVisitor& visitor, std::string_view name, T& value);
template <class T>
void field(FieldVisitor& visitor, std::string_view name, Ref<T>& value);
template <class T>
void field(FieldVisitor& visitor, std::string_view name, Asset<T>& value);
template <class E>
void field(FieldVisitor& visitor, std::string_view name, std::vector<E>& value);

namespace detail {

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
    [[nodiscard]] Object* target() const override { return ref_.get(); }
    bool assign(Object* target) override {
        if (!target) {
            ref_.reset();
            return true;
        }
        auto* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        ref_ = Ref<T>(typed);
        return true;
    }
    bool assignFromObject(GameObject& object) override;  // defined in game_object.h
    [[nodiscard]] bool refersToObject() const override { return std::is_same_v<T, GameObject>; }

private:
    Ref<T>& ref_;
};

template <class T>
class AssetSlotOf final : public AssetSlot {
public:
    explicit AssetSlotOf(Asset<T>& asset) : asset_(asset) {}
    [[nodiscard]] std::string path() const override { return asset_.path(); }
    bool load(Assets& assets, std::string_view path, std::string& error) override;  // defined in assets.h
    void clear() override { asset_ = Asset<T>(); }

private:
    Asset<T>& asset_;
};

template <class T>
class RecordSlotOf final : public RecordSlot {
public:
    explicit RecordSlotOf(T& record) : record_(record) {}
    void visitFields(FieldVisitor& visitor) override { record_.visitFields(visitor); }

private:
    T& record_;
};

template <class E>
class ListSlotOf final : public ListSlot {
public:
    explicit ListSlotOf(std::vector<E>& list) : list_(list) {}
    [[nodiscard]] std::size_t size() const override { return list_.size(); }
    void resize(std::size_t size) override { list_.resize(size); }
    void visitElement(std::size_t index, FieldVisitor& visitor) override { field(visitor, "", list_[index]); }

private:
    std::vector<E>& list_;
};

}  // namespace detail

// An enum authored by name: `names` lists the enumerators' names in value order.
template <class E>
void enumField(FieldVisitor& visitor, std::string_view name, E& value, const std::vector<std::string_view>& names) {
    class Slot final : public EnumSlot {
    public:
        Slot(E& value, const std::vector<std::string_view>& names) : value_(value), names_(names) {}
        [[nodiscard]] const std::vector<std::string_view>& names() const override { return names_; }
        [[nodiscard]] int get() const override { return static_cast<int>(value_); }
        void set(int index) override { value_ = static_cast<E>(index); }

    private:
        E& value_;
        const std::vector<std::string_view>& names_;
    } slot(value, names);
    visitor.visit(name, static_cast<EnumSlot&>(slot));
}

template <class T>
void field(FieldVisitor& visitor, std::string_view name, T& value) {
    if constexpr (PlainField<T>) {
        visitor.visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int asInt = static_cast<int>(value);
        visitor.visit(name, asInt);
        value = static_cast<T>(asInt);
    } else if constexpr (Record<T>) {
        detail::RecordSlotOf<T> slot(value);
        visitor.visit(name, static_cast<RecordSlot&>(slot));
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

template <class T>
void field(FieldVisitor& visitor, std::string_view name, Ref<T>& value) {
    detail::RefSlotOf<T> slot(value);
    visitor.visit(name, static_cast<RefSlot&>(slot));
}

template <class T>
void field(FieldVisitor& visitor, std::string_view name, Asset<T>& value) {
    detail::AssetSlotOf<T> slot(value);
    visitor.visit(name, static_cast<AssetSlot&>(slot));
}

template <class E>
void field(FieldVisitor& visitor, std::string_view name, std::vector<E>& value) {
    detail::ListSlotOf<E> slot(value);
    visitor.visit(name, static_cast<ListSlot&>(slot));
}

}  // namespace sg
