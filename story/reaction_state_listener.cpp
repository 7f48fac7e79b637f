/*
 * Registers a factory that makes a new listener on each request, and on entering a state clears
 * the stage's stopClickForAnimation before telling the character that its reaction is reached.
 */
#include "story/reaction_state_listener.h"

#include <memory>

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "story/char_control.h"
#include "story/main_manager.h"

namespace sg {

void ReactionStateListener::registerIn(TypeRegistry& types) {
    types.registerStateListener(std::string(typeName), [] { return std::make_unique<ReactionStateListener>(); });
}

void ReactionStateListener::onStateEnter(Animator& animator, std::string_view) {
    if (MainManager* stage = MainManager::instance.get()) stage->stopClickForAnimation = false;
    // Works without a stage too; with no CharControl found, nobody is told.
    if (auto* character = animator.gameObject().getComponentInParent<CharControl>()) character->reactionReached();
}

}  // namespace sg
