#pragma once
// The engine: owns the scenes, the frame loop and every service the game asks for (time,
// routines, tweens, input, assets, store, clock, audio, host, app services, transcript).
//
// One frame, in this order:
//   scene loads requested last frame -> queued input and host callbacks -> start of newly
//   active components -> update -> routines waiting for nextFrame/seconds -> tweens (their
//   completion callbacks run here) -> animators -> render -> routines waiting for endOfFrame
//   -> deferred frees.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/game_object.h"
#include "platform/native_host.h"
#include "platform/preference_store.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/text_metrics.h"
#include "platform/tween.h"
#include "platform/type_registry.h"

namespace sg {

class Animator;
class Renderer;
class EventSystem;

struct PointerInput {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    Vec2 position;  // canvas units
    int pointer = 0;
};

// What a backend hands the engine. Anything left empty gets a harmless stand-in.
struct EngineSetup {
    std::vector<std::filesystem::path> packs;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<NativeHost> host;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<TextMetrics> textMetrics;
    std::unique_ptr<EventSink> events;
};

class Engine {
public:
    explicit Engine(EngineSetup setup = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame that lasted dt seconds of real time (game time moves dt x timeScale).
    void step(double dt);

    // ---- time ----
    [[nodiscard]] double time() const { return times_.time; }
    [[nodiscard]] double realTime() const { return times_.realTime; }
    [[nodiscard]] double deltaTime() const { return deltaTime_; }
    [[nodiscard]] std::uint64_t frame() const { return times_.frame; }
    double timeScale = 1;

    // ---- services ----
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    [[nodiscard]] RoutineScheduler& routines() { return *routines_; }
    [[nodiscard]] TweenManager& tweens() { return *tweens_; }
    [[nodiscard]] TypeRegistry& types() { return types_; }
    [[nodiscard]] Resources& resources() { return resources_; }
    [[nodiscard]] Assets& assets() { return *assets_; }
    [[nodiscard]] PreferenceStore& prefs() { return *prefs_; }
    [[nodiscard]] Clock& clock() { return *clock_; }
    [[nodiscard]] AudioBackend& audio() { return *audio_; }
    [[nodiscard]] NativeHost& host() { return *host_; }
    [[nodiscard]] AppServices& app() { return *app_; }
    [[nodiscard]] const TextMetrics& textMetrics() const { return *textMetrics_; }
    [[nodiscard]] TextMetrics& textMetrics() { return *textMetrics_; }
    [[nodiscard]] EventSink& events() { return *events_; }
    [[nodiscard]] EventSystem& eventSystem() { return *eventSystem_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* renderer() const { return renderer_; }
    void setEventSink(std::unique_ptr<EventSink> events);

    // ---- objects ----
    // A copy of original (a template or a live object) under parent, keeping its local values;
    // it comes to life at once when the parent is active.
    GameObject& instantiate(const GameObject& original, GameObject& parent);
    // The same, as a new root of a scene.
    GameObject& instantiate(const GameObject& original, Scene& scene);
    // onDisable/onDestroy run now, handles read empty now, the object leaves its parent now;
    // its memory is freed at the end of the frame.
    void destroy(GameObject& object);
    // Calls f on every live object of every loaded scene, parents before children.
    void forEachObject(const std::function<void(GameObject&)>& f);
    // The first live component of a type in any loaded scene.
    template <class T>
    [[nodiscard]] T* findObjectOfType() {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy())
                if (auto* c = o.getComponent<T>()) found = c;
        });
        return found;
    }

    // ---- input and callbacks (delivered in the next frame's input phase) ----
    void queuePointer(PointerInput input) { pointerQueue_.push_back(input); }
    // The system's back key (see back_key.h), handled after the queued pointer input.
    void queueBack() { ++backRequests_; }
    void queueCallback(std::function<void()> callback) { callbackQueue_.push_back(std::move(callback)); }
    // Host callbacks (by name, one text argument) are queued and handed to this between frames.
    void setHostCallbackHandler(std::function<void(const std::string&, const std::string&)> handler) {
        hostCallbacks_ = std::move(handler);
    }
    void sendFocus(bool focused);  // onApplicationFocus on every active component, at once
    void sendQuit();               // onApplicationQuit, then the store is flushed

    // Animators register themselves while active, to be advanced in the animator phase.
    void addAnimator(Animator& animator);
    void removeAnimator(Animator& animator);

private:
    friend class Component;
    friend class GameObject;
    void queueStart(Component& component);
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void advanceAnimators(double dt);

    int backRequests_ = 0;
    RoutineScheduler::Times times_;
    double deltaTime_ = 0;
    TypeRegistry types_;
    Resources resources_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<NativeHost> host_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<TextMetrics> textMetrics_;
    std::unique_ptr<EventSink> events_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<SceneManager> scenes_;  // last: its objects go before the services they use
    Renderer* renderer_ = nullptr;

    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Animator>> animators_;
    std::deque<PointerInput> pointerQueue_;
    std::deque<std::function<void()>> callbackQueue_;
    std::vector<std::unique_ptr<GameObject>> pendingFrees_;
    std::vector<Component*> updateList_;
    std::function<void(const std::string&, const std::string&)> hostCallbacks_;
};

// The backend's drawing: called in the render phase, and for screenshots.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Engine& engine) = 0;
    // Draws the current frame offscreen into a PNG file; false with a message when it cannot.
    virtual bool screenshot(Engine& engine, const std::filesystem::path& file, std::string& error) = 0;
};

// Destroys an object: through its engine when it lives in a scene, at once otherwise.
void destroyObject(GameObject& object);

}  // namespace sg
