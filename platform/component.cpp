/*
 * Decides when a component's life-cycle hooks run and ties its routines to the engine that runs
 * its scene. awake and start each run once, while onEnable and onDisable follow
 * enabledInHierarchy_, which makes repeated enter or leave calls do nothing. Without an engine,
 * stopping routines has no effect and starting one returns an empty handle.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {

Transform& Component::transform() const { return owner_->transform(); }

Engine* Component::engine() const { return owner_ ? owner_->engine() : nullptr; }

bool Component::activeAndEnabled() const { return owner_ && alive() && owner_->activeInHierarchy() && enabledInHierarchy_; }

Ref<RoutineState> Component::startRoutine(Routine routine, std::string name) {
    Engine* e = engine();
    if (!e || !activeAndEnabled()) {
        Log::warning("routine '" + name + "' not started: " + (owner_ ? owner_->path() : std::string("(detached)")) +
                     " is not active");
        return {};
    }
    return e->routines().start(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(std::string_view name) {
    if (Engine* e = engine()) e->routines().stopNamed(*this, name);
}

void Component::stopRoutine(const Ref<RoutineState>& routine) {
    if (Engine* e = engine()) e->routines().stop(routine);
}

void Component::stopAllRoutines() {
    if (Engine* e = engine()) e->routines().stopAll(*this);
}

void Component::enterActive() {
    if (enabledInHierarchy_) return;
    if (!awoken_) {
        awoken_ = true;
        awake();
        // awake() may have deactivated or destroyed this object, in which case onEnable must not
        // run.
        if (!owner_->activeInHierarchy() || !alive()) return;
    }
    enabledInHierarchy_ = true;
    onEnable();
    if (!started_ && alive())
        if (Engine* e = engine()) e->queueStart(*this);
}

void Component::leaveActive() {
    if (!enabledInHierarchy_) return;
    // Cleared before the hook, so startRoutine refuses a routine requested from onDisable.
    enabledInHierarchy_ = false;
    stopAllRoutines();
    onDisable();
}

void Component::runStart() {
    if (started_) return;
    started_ = true;
    start();
}

void Component::runDestroy() {
    if (awoken_) onDestroy();
}

}  // namespace sg
