#pragma once
// Animation controllers: named states with a length, looping or not, showing keyframes
// (pictures and offsets of parts of the object); automatic transitions at the end of a state,
// optionally gated by a bool parameter; listeners told when a state is entered.
//
// A cross-fade takes effect in the animator phase of the frame it was asked in: until then the
// current-state test still reports the old state. Pictures do not blend: the new state shows
// from its first frame.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace sg {

class Animator;

struct AnimatorKeyframe {
    double time = 0;
    std::string target;  // path below the animated object ("" for the object itself)
    Asset<Sprite> sprite;
    std::optional<Vec2> offset;  // added to the target's own local position
    std::optional<float> rotation;
    std::optional<Vec2> scale;
    std::optional<bool> visible;
};

struct AnimatorTransition {
    std::string state;
    std::string when;  // bool parameter gating it; empty: always
    bool is = true;
};

struct AnimatorState {
    std::string name;
    double length = 1;
    bool loop = false;
    std::vector<AnimatorKeyframe> frames;   // in time order
    std::vector<AnimatorTransition> next;   // tried in order at the end of the state
    std::vector<std::string> listeners;     // state listener types told on entry
};

class AnimatorController {
public:
    std::map<std::string, bool> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;

    [[nodiscard]] const AnimatorState* state(std::string_view name) const;
    [[nodiscard]] int stateIndex(std::string_view name) const;
    static std::shared_ptr<const AnimatorController> loadAsset(Assets& assets, std::string_view path,
                                                               std::string& error);
};

// A behaviour attached to states of authored controllers (by type name in the controller file).
class StateListener {
public:
    virtual ~StateListener() = default;
    virtual void onStateEnter(Animator& animator, std::string_view state) = 0;
};

class Animator final : public Component {
    SG_COMPONENT(Animator)
public:
    Asset<AnimatorController> controller;

    void crossFade(std::string_view state, float normalizedTransition);
    void play(std::string_view state) { crossFade(state, 0); }
    void setBool(std::string_view parameter, bool value);
    [[nodiscard]] bool getBool(std::string_view parameter) const;
    [[nodiscard]] bool isInState(std::string_view state) const;
    [[nodiscard]] std::string currentStateName() const;
    [[nodiscard]] double currentStateLength() const;
    [[nodiscard]] double normalizedTime() const;

    // Told whenever a state is entered (after the state's own listeners).
    std::vector<std::function<void(std::string_view)>> onStateEntered;

    // The animator phase of the frame: apply a requested cross-fade, advance time, follow
    // automatic transitions, show the current keyframes.
    void advance(double dt);

    void visitFields(FieldVisitor& v) override { field(v, "controller", controller); }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void enter(int stateIndex);
    void show();
    int current_ = -1;
    int pending_ = -1;
    double time_ = 0;
    std::map<std::string, bool, std::less<>> parameters_;
    std::map<std::string, Vec3> baseOffsets_;
};

}  // namespace sg
