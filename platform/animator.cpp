/*
 * Loads state machines from JSON and plays them on objects. A loaded controller is shared and
 * read-only; what changes while playing (current state, time, parameters, pending request) belongs
 * to each Animator. Every advance either enters a requested state or moves time on, follows a
 * transition at the state's end, and then show applies the keyframes. Entering a state also calls
 * listeners and hooks, which may destroy the animator, so the code after them checks that it still
 * exists.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/stage.h"
#include "platform/type_registry.h"
#include "platform/ui.h"

namespace sg {

using nlohmann::json;

const AnimatorState* AnimatorController::state(std::string_view name) const {
    const int index = stateIndex(name);
    return index < 0 ? nullptr : &states[static_cast<std::size_t>(index)];
}

// Returns the first state of that name, so a later duplicate is never reached, and -1 when there
// is none.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Once read, a default here looks the same as an authored value: a rotation of 0 may be given or
// absent. loadAsset therefore asks the raw JSON which keys exist.
struct KeyframeFields {
    double time = 0;
    std::string target;
    Asset<Sprite> sprite;
    Vec2 offset, scale{1, 1};
    float rotation = 0;
    bool visible = true;
    void visitFields(FieldVisitor& v) {
        field(v, "time", time);
        field(v, "target", target);
        field(v, "sprite", sprite);
        field(v, "offset", offset);
        field(v, "rotation", rotation);
        field(v, "scale", scale);
        field(v, "visible", visible);
    }
};

// An empty when makes the transition unconditional; otherwise the named parameter must equal is.
struct TransitionFields {
    std::string state, when;
    bool is = true;
    void visitFields(FieldVisitor& v) {
        field(v, "state", state);
        field(v, "when", when);
        field(v, "is", is);
    }
};

struct StateFields {
    std::string name;
    double length = 1;
    bool loop = false;
    std::vector<KeyframeFields> frames;
    std::vector<TransitionFields> next;
    std::vector<std::string> listeners;
    void visitFields(FieldVisitor& v) {
        field(v, "name", name);
        field(v, "length", length);
        field(v, "loop", loop);
        field(v, "frames", frames);
        field(v, "next", next);
        field(v, "listeners", listeners);
    }
};

struct ParameterFields {
    std::string name;
    bool value = false;
    void visitFields(FieldVisitor& v) {
        field(v, "name", name);
        field(v, "value", value);
    }
};

struct ControllerFields {
    std::vector<ParameterFields> parameters;
    std::string defaultState;
    std::vector<StateFields> states;
    void visitFields(FieldVisitor& v) {
        field(v, "parameters", parameters);
        field(v, "defaultState", defaultState);
        field(v, "states", states);
    }
};

}  // namespace

// Fails with null only when the file cannot be parsed. Other problems are logged and the
// controller is still returned, so playing has to cope with unknown state names.
std::shared_ptr<const AnimatorController> AnimatorController::loadAsset(Assets& assets, std::string_view path,
                                                                        std::string& error) {
    LoadReport report;
    const std::string file(path);
    json value = parsePackJson(assets, path, report);
    if (value.is_null()) {
        error = report.describe();
        return nullptr;
    }
    ControllerFields fields;
    readRecord(value, fields, assets, report, file);
    // Keys in the raw JSON tell which keyframe values were given at all.
    auto controller = std::make_shared<AnimatorController>();
    for (auto& p : fields.parameters) controller->parameters[p.name] = p.value;
    controller->defaultState = fields.defaultState;
    for (std::size_t s = 0; s < fields.states.size(); ++s) {
        const StateFields& sf = fields.states[s];
        AnimatorState state;
        state.name = sf.name;
        // A negative length becomes 0, which makes the state end at its first advance.
        state.length = sf.length > 0 ? sf.length : 0;
        state.loop = sf.loop;
        state.listeners = sf.listeners;
        for (auto& t : sf.next) state.next.push_back({t.state, t.when, t.is});
        // The raw array is walked with the same index as the parsed frames, so frame f and its
        // JSON describe the same keyframe.
        const json& framesJson = value["states"][s].value("frames", json::array());
        for (std::size_t f = 0; f < sf.frames.size(); ++f) {
            const KeyframeFields& kf = sf.frames[f];
            const json& raw = framesJson[f];
            AnimatorKeyframe frame;
            frame.time = kf.time;
            frame.target = kf.target;
            frame.sprite = kf.sprite;
            // A key that is absent leaves its value unset, and show then leaves that property
            // alone: a frame giving only "rotation" neither moves nor scales its target. The
            // sprite needs no such test, as an empty one is skipped there.
            if (raw.contains("offset")) frame.offset = kf.offset;
            if (raw.contains("rotation")) frame.rotation = kf.rotation;
            if (raw.contains("scale")) frame.scale = kf.scale;
            if (raw.contains("visible")) frame.visible = kf.visible;
            state.frames.push_back(std::move(frame));
        }
        // show relies on time order. The stable sort keeps file order for equal times, so of two
        // frames for one target at 0.5 the later in the file wins.
        std::stable_sort(state.frames.begin(), state.frames.end(),
                         [](const AnimatorKeyframe& a, const AnimatorKeyframe& b) { return a.time < b.time; });
        controller->states.push_back(std::move(state));
    }
    // Checked only after all states are in, because a transition may name a state further down the
    // file. Unknown ones stay in the list and advance passes over them.
    for (const auto& state : controller->states)
        for (const auto& t : state.next)
            if (controller->stateIndex(t.state) < 0)
                report.add(file, "", "state \"" + state.name + "\" goes on to unknown state \"" + t.state + "\"");
    if (!controller->defaultState.empty() && controller->stateIndex(controller->defaultState) < 0)
        report.add(file, "/defaultState", "unknown state \"" + controller->defaultState + "\"");
    report.logAll();
    return controller;
}

// ---- Animator -------------------------------------------------------------------------------

void Animator::awake() {}

// Starts afresh on each activation: values set by setBool are replaced by the controller's
// defaults. An empty or unknown default state falls back to the first state. Listeners of the
// starting state run from within this call.
void Animator::onEnable() {
    // Like a freshly enabled controller: default state, default parameters.
    if (Engine* e = engine()) e->addAnimator(*this);
    if (!controller) return;
    parameters_.clear();
    for (auto& [name, value] : controller->parameters) parameters_[name] = value;
    const int start = controller->stateIndex(controller->defaultState);
    current_ = -1;
    if (start >= 0) {
        enter(start);
    } else if (!controller->states.empty()) {
        enter(0);
    }
}

// Drops a request not yet carried out, so it does not replace the starting state after the next
// activation.
void Animator::onDisable() {
    pending_ = -1;
    if (Engine* e = engine()) e->removeAnimator(*this);
}

// Only notes the request; the next advance enters the state. Of several calls before that, the
// last wins. The second argument is ignored: the switch is immediate, without blending.
void Animator::crossFade(std::string_view state, float) {
    if (!controller) {
        Log::warning("animator on " + gameObject().path() + " has no controller to play '" + std::string(state) + "'");
        return;
    }
    const int index = controller->stateIndex(state);
    if (index < 0) {
        Log::warning("animator on " + gameObject().path() + " has no state '" + std::string(state) + "'");
        return;
    }
    pending_ = index;
}

// An undeclared parameter is logged once and stored all the same, so later calls find it and stay
// quiet. One that the controller declares but that is not yet copied here is stored without a
// warning.
void Animator::setBool(std::string_view parameter, bool value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        if (!controller || !controller->parameters.contains(std::string(parameter))) {
            Log::warning("animator on " + gameObject().path() + " has no parameter '" + std::string(parameter) + "'");
        }
        parameters_[std::string(parameter)] = value;
        return;
    }
    it->second = value;
}

// An unknown parameter reads as false, so a transition that waits for false passes on it.
bool Animator::getBool(std::string_view parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

bool Animator::isInState(std::string_view state) const { return currentStateName() == state; }

std::string Animator::currentStateName() const {
    if (!controller || current_ < 0) return {};
    return controller->states[static_cast<std::size_t>(current_)].name;
}

double Animator::currentStateLength() const {
    if (!controller || current_ < 0) return 0;
    return controller->states[static_cast<std::size_t>(current_)].length;
}

// A state of length 0 counts as finished, which also avoids dividing by zero.
double Animator::normalizedTime() const {
    const double length = currentStateLength();
    return length > 0 ? time_ / length : 1;
}

void Animator::advance(double dt) {
    if (!controller) return;
    if (pending_ >= 0) {
        const int next = pending_;
        // Cleared before entering, because a listener may call crossFade and that new request must
        // survive.
        pending_ = -1;
        enter(next);
        // The dt of this call is not used, so the new state shows its time 0 first.
        return;
    }
    if (current_ < 0) return;
    time_ += dt;
    const AnimatorState& state = controller->states[static_cast<std::size_t>(current_)];
    // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and would
    // otherwise cost an extra frame.
    if (time_ + 1e-6 >= state.length) {
        // The first transition whose condition holds wins, so their order in the file is their
        // priority. They are tested only at the state's end; time beyond it is dropped, as the
        // next state starts at 0.
        for (const auto& t : state.next) {
            if (!t.when.empty() && getBool(t.when) != t.is) continue;
            const int index = controller->stateIndex(t.state);
            if (index >= 0) {
                enter(index);
                // Nothing may follow enter here: it has already shown the new state, and a
                // listener may have destroyed this animator.
                return;
            }
        }
        // A loop keeps the excess, so it does not drift: length 1 and time 1.05 go on at 0.05. A
        // state that does not loop rests at its end, where each advance tests the transitions
        // again, so a parameter set later still moves it on.
        if (state.loop && state.length > 0) {
            time_ = std::fmod(time_, state.length);
        } else {
            time_ = state.length;
        }
    }
    show();
}

// Needs a controller and a valid index. The first pose is applied before the callbacks, so they
// find the object already in the new state.
void Animator::enter(int stateIndex) {
    current_ = stateIndex;
    time_ = 0;
    show();
    const AnimatorState& state = controller->states[static_cast<std::size_t>(stateIndex)];
    // Copied so that the name stays valid for the callbacks whatever they do to the animator or
    // its controller.
    const std::string name = state.name;
    Ref<Animator> self(*this);
    for (const auto& listenerName : state.listeners) {
        Engine* e = engine();
        auto listener = e ? e->types().createStateListener(listenerName) : nullptr;
        if (!listener) {
            Log::warning("animator state '" + name + "' names unknown listener '" + listenerName + "'");
            continue;
        }
        listener->onStateEnter(*this, name);
        // The listener may have destroyed this animator; no member may be touched after that.
        if (!self) return;
    }
    // Iterates over a copy because a hook may add or remove hooks; such changes count from the
    // next entry.
    auto hooks = onStateEntered;
    for (auto& hook : hooks) {
        hook(name);
        if (!self) return;
    }
}

void Animator::show() {
    if (!controller || current_ < 0) return;
    const AnimatorState& state = controller->states[static_cast<std::size_t>(current_)];
    // The latest keyframe at or before the state's time, per target.
    std::map<std::string, const AnimatorKeyframe*> latest;
    for (const auto& frame : state.frames) {
        // Frames switch in steps, without interpolation. A target whose frames all lie ahead takes
        // its earliest: with frames at 0.2 and 0.6, the first applies from time 0 and the second
        // from 0.6. Values absent from the chosen frame are not looked up in earlier ones.
        if (frame.time <= time_ + 1e-9 || !latest.contains(frame.target)) latest[frame.target] = &frame;
    }
    for (auto& [target, frame] : latest) {
        GameObject* object = target.empty() ? &gameObject() : gameObject().find(target);
        if (!object) continue;
        if (frame->sprite) {
            if (auto* sr = object->getComponent<SpriteRenderer>()) sr->sprite = frame->sprite;
            else if (auto* image = object->getComponent<Image>()) image->sprite = frame->sprite;
        }
        if (frame->offset || frame->rotation || frame->scale) {
            auto base = baseOffsets_.find(target);
            // The resting position is recorded once, before this animator first moves the target,
            // and offsets are added to it. With a base x of 10 and an offset of 5, every call
            // gives 15 instead of creeping on. Rotation and scale replace the current values.
            if (base == baseOffsets_.end()) base = baseOffsets_.emplace(target, object->transform().localPosition()).first;
            if (frame->offset)
                object->transform().setLocalPosition(
                    {base->second.x + frame->offset->x, base->second.y + frame->offset->y, base->second.z});
            if (frame->rotation) object->transform().setLocalRotation(*frame->rotation);
            if (frame->scale) object->transform().setLocalScale({frame->scale->x, frame->scale->y, 1});
        }
        // The animator's own object is left out, since deactivating it would switch off the
        // animator that has to show it again.
        if (frame->visible && object != &gameObject()) object->setActive(*frame->visible);
    }
}

}  // namespace sg
