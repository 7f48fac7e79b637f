/*
 * Creates components and state listeners from type names through factories held in two maps, which
 * have to be filled by registration before a lookup can succeed.
 */
#include "platform/type_registry.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/back_key.h"
#include "platform/framed_text.h"
#include "platform/stage.h"
#include "platform/ui.h"

namespace sg {

std::unique_ptr<Component> TypeRegistry::create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    // An unknown name gives null, which the caller has to check; knows() answers without building
    // anything.
    return it == factories_.end() ? nullptr : it->second();
}

bool TypeRegistry::knows(std::string_view typeName) const { return factories_.contains(typeName); }

std::unique_ptr<StateListener> TypeRegistry::createStateListener(std::string_view name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? nullptr : it->second();
}

void TypeRegistry::registerEngineComponents() {
    // Each call files a factory under the type's staticTypeName; registering the same name again
    // replaces the earlier factory.
    registerComponent<Canvas>();
    registerComponent<RectTransform>();
    registerComponent<Image>();
    registerComponent<Text>();
    registerComponent<Button>();
    registerComponent<BackKey>();
    registerComponent<ScrollRect>();
    registerComponent<RectMask>();
    registerComponent<FramedText>();
    registerComponent<Camera>();
    registerComponent<SpriteRenderer>();
    registerComponent<Animator>();
    registerComponent<AudioSource>();
}

}  // namespace sg
