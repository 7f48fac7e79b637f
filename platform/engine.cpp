/*
 * Runs the frame loop and manages the lifetime of the objects in it. step() advances the clocks,
 * drains queued callbacks, pointer input and back requests, then starts, updates, animates and
 * draws. Components reach the loop through queueStart and, once started, through the update list
 * that runUpdates rebuilds each frame. destroy() ends an object at once but parks its memory in
 * pendingFrees_, because raw pointers in the update list must stay readable until the frame's last
 * phases are over.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/back_key.h"
#include "platform/event_system.h"
#include "platform/log.h"

namespace sg {

Engine::Engine(EngineSetup setup)
    : resources_(std::move(setup.packs)),
      prefs_(setup.prefs ? std::move(setup.prefs) : makeMemoryPreferenceStore()),
      clock_(setup.clock ? std::move(setup.clock) : std::make_unique<SystemClock>()),
      audio_(setup.audio ? std::move(setup.audio) : std::make_unique<RecordingAudioBackend>()),
      host_(setup.host ? std::move(setup.host) : std::make_unique<NoHost>()),
      app_(setup.app ? std::move(setup.app) : std::make_unique<RecordingAppServices>()),
      textMetrics_(setup.textMetrics ? std::move(setup.textMetrics) : std::make_unique<ApproximateTextMetrics>()),
      events_(setup.events ? std::move(setup.events) : std::make_unique<NullEventSink>()) {
    types_.registerEngineComponents();
    assets_ = std::make_unique<Assets>(resources_, types_);
    routines_ = std::make_unique<RoutineScheduler>(times_);
    tweens_ = std::make_unique<TweenManager>(times_.frame);
    eventSystem_ = std::make_unique<EventSystem>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    // The views may not outlive the call, so both are copied into strings. hostCallbacks_ is
    // looked up when the entry runs, so a handler set after queueing still receives it.
    host_->setCallbackQueue([this](std::string_view name, std::string_view argument) {
        callbackQueue_.push_back([this, n = std::string(name), a = std::string(argument)] {
            if (hostCallbacks_) {
                hostCallbacks_(n, a);
            } else {
                Log::warning("host callback '" + n + "' arrived with nobody to take it");
            }
        });
    });
}

Engine::~Engine() {
    // Scenes go first, while the services their components may use still exist; objects awaiting
    // their free follow, and the scheduler after them.
    scenes_.reset();
    pendingFrees_.clear();
    routines_.reset();
}

// A null sink becomes a NullEventSink, so events() can always be dereferenced.
void Engine::setEventSink(std::unique_ptr<EventSink> events) {
    events_ = events ? std::move(events) : std::make_unique<NullEventSink>();
}

void Engine::step(double dt) {
    if (dt < 0) dt = 0;
    ++times_.frame;
    times_.realTime += dt;
    // Game time is scaled, real time is not: dt 0.02 with timeScale 0.5 adds 0.02 to realTime and
    // 0.01 to time. Tweens and animators get the 0.01, audio and host the 0.02.
    deltaTime_ = dt * timeScale;
    times_.time += deltaTime_;

    scenes_->applyPending();

    while (!callbackQueue_.empty()) {
        // Taken off the queue before the call, as a callback may queue another; that one runs in
        // this same loop.
        auto callback = std::move(callbackQueue_.front());
        callbackQueue_.pop_front();
        callback();
    }
    while (!pointerQueue_.empty()) {
        PointerInput input = pointerQueue_.front();
        pointerQueue_.pop_front();
        eventSystem_->process(input);
    }
    for (; backRequests_ > 0; --backRequests_) handleBack(*this);

    runStarts();
    runUpdates();
    routines_->resumeTimed();
    tweens_->advance(deltaTime_);
    advanceAnimators(deltaTime_);
    runLateUpdates();
    audio_->update(dt);
    host_->update(dt);
    if (renderer_) renderer_->render(*this);

    times_.inEndOfFrame = true;
    routines_->resumeEndOfFrame();
    times_.inEndOfFrame = false;

    // Past this point updateList_ may hold dangling pointers; nothing may walk it until runUpdates
    // refills it.
    pendingFrees_.clear();
    scenes_->freeRetired();
}

void Engine::queueStart(Component& component) { pendingStarts_.emplace_back(component); }

void Engine::runStarts() {
    // Components that come to life during this phase start in it too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Indexed rather than iterated, since start() can append to the vector and move its
        // storage.
        Component* c = pendingStarts_[i].get();
        // A component disabled and enabled again before its start is queued twice; started_ drops
        // the second entry.
        if (!c || c->started_) continue;
        if (!c->activeAndEnabled()) continue;  // starts when it is next activated
        c->runStart();
    }
    pendingStarts_.clear();
}

void Engine::forEachObject(const std::function<void(GameObject&)>& f) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        f(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    scenes_->forEachScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) walk(*scene.root(i));
    });
}

namespace {
void collectUpdatable(GameObject& object, std::vector<Component*>& out) {
    if (!object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (object.component(i)->updatesEveryFrame()) out.push_back(object.component(i));
    for (std::size_t i = 0; i < object.childCount(); ++i) collectUpdatable(*object.child(i), out);
}
}  // namespace

void Engine::runUpdates() {
    updateList_.clear();
    scenes_->forEachScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) collectUpdatable(*scene.root(i), updateList_);
    });
    // Objects destroyed during the phase keep their memory until the end of the frame, so the
    // list stays safe to walk; each entry is checked before it is called.
    for (Component* c : updateList_)
        if (c->started_ && c->activeAndEnabled()) c->runUpdate();
}

void Engine::runLateUpdates() {
    // The update phase's list: destroyed entries still hold their memory until the frame ends.
    for (Component* c : updateList_)
        if (c->started_ && c->activeAndEnabled()) c->runLateUpdate();
}

void Engine::addAnimator(Animator& animator) {
    for (auto& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(animator);
}

void Engine::removeAnimator(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return a.get() == &animator || !a; });
}

void Engine::advanceAnimators(double dt) {
    // Animators added during this pass wait for the next frame, and the second bound covers a list
    // that shrinks meanwhile.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count && i < animators_.size(); ++i) {
        // A copy of the handle, because advance() may change animators_ and invalidate a reference
        // into it.
        Ref<Animator> animator = animators_[i];
        if (animator && animator->activeAndEnabled()) animator->advance(dt);
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

GameObject& Engine::instantiate(const GameObject& original, GameObject& parent) {
    return parent.adopt(original.cloneTree());
}

GameObject& Engine::instantiate(const GameObject& original, Scene& scene) { return scene.adoptRoot(original.cloneTree()); }

void Engine::destroy(GameObject& object) {
    if (!object.alive() || object.destroying_) return;
    // Set before the hooks run, so a hook that destroys the same object again returns early.
    // Handles expire only after the destroy hooks, and pendingFrees_ then takes ownership.
    object.destroying_ = true;
    object.refreshActiveState();  // onDisable where it was active; its routines end
    object.runDestroyHooks();
    object.expireRecursive();
    if (auto owned = object.detachFromOwner()) {
        owned->setSceneRecursive(nullptr);
        pendingFrees_.push_back(std::move(owned));
    }
}

void destroyObject(GameObject& object) {
    if (Engine* engine = object.engine()) {
        engine->destroy(object);
        return;
    }
    // A detached or template tree: nothing runs in it, so it can go at once.
    object.expireRecursive();
    auto owned = object.detachFromOwner();
}

void Engine::sendFocus(bool focused) {
    // Handles are gathered before any hook runs, because a hook may change the tree being walked
    // or destroy a later target.
    std::vector<Ref<Component>> targets;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentCount(); ++i) targets.emplace_back(o.component(i));
    });
    for (auto& t : targets)
        if (t && t->activeAndEnabled()) t->onApplicationFocus(focused);
}

void Engine::sendQuit() {
    std::vector<Ref<Component>> targets;
    forEachObject([&](GameObject& o) {
        // Unlike focus, quit also reaches components on inactive objects.
        for (std::size_t i = 0; i < o.componentCount(); ++i) targets.emplace_back(o.component(i));
    });
    for (auto& t : targets)
        if (t) t->onApplicationQuit();
    // Flushed last so that values written by the quit hooks are included.
    if (!prefs_->flush()) Log::error("the progress store could not be saved at quit");
}

}  // namespace sg
