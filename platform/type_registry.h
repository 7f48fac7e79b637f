#pragma once
// Component types by name, so that scene and template files can name them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace sg {

class StateListener;

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void registerComponent() {
        factories_[std::string(T::staticTypeName)] = [] { return std::make_unique<T>(); };
    }
    [[nodiscard]] std::unique_ptr<Component> create(std::string_view typeName) const;
    [[nodiscard]] bool knows(std::string_view typeName) const;

    // Behaviours that animator controller files attach to states, by type name.
    using StateListenerFactory = std::function<std::unique_ptr<StateListener>()>;
    void registerStateListener(std::string name, StateListenerFactory factory) {
        listeners_[std::move(name)] = std::move(factory);
    }
    [[nodiscard]] std::unique_ptr<StateListener> createStateListener(std::string_view name) const;

    // The engine's own components (UI widgets, sprites, camera, animator, audio).
    void registerEngineComponents();

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, StateListenerFactory, std::less<>> listeners_;
};

}  // namespace sg
