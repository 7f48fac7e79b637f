#pragma once
// Attached (by name, "ReactionStateListener") to the states of the characters' animation
// controllers that end a reaction: entering one releases the story's taps, which a reaction
// animation holds until then.

#include <string_view>

#include "platform/animator.h"

namespace sg {

class TypeRegistry;

class ReactionStateListener final : public StateListener {
public:
    static constexpr std::string_view typeName = "ReactionStateListener";
    static void registerIn(TypeRegistry& types);

    void onStateEnter(Animator& animator, std::string_view state) override;
};

}  // namespace sg
