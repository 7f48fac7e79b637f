#pragma once
// Scenes: named trees of objects, built from the pack, loaded at once, in the background with
// activation held back, or additively, and unloaded. Objects marked to survive loads move to a
// scene of their own that is never unloaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace sg {

class Engine;
class GameObject;

class Scene final : public Object {
public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Scene() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Engine& engine() const { return engine_; }
    [[nodiscard]] bool live() const { return live_; }

    [[nodiscard]] std::size_t rootCount() const { return roots_.size(); }
    [[nodiscard]] GameObject* root(std::size_t index) const;
    [[nodiscard]] GameObject* findRoot(std::string_view name) const;
    // "Canvas/Dialogs/#3": a root by name, then names or #k below it.
    [[nodiscard]] GameObject* find(std::string_view path) const;

    GameObject& createRoot(std::string name);
    GameObject& adoptRoot(std::unique_ptr<GameObject> root);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    void goLive();
    using Object::expireHandles;

    Engine& engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds the roots of a scene (from the pack); false with a message when it cannot.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

// A background load. It reports progress up to 0.9 while loading; the scene replaces (or joins)
// the loaded ones in the frame after loading is done and activation is allowed.
class AsyncOperation final : public Object {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void registerScene(std::string name, SceneBuilder builder);
    [[nodiscard]] bool isRegistered(std::string_view name) const;

    // Takes effect at the start of the next frame.
    void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    Ref<AsyncOperation> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    // Destroys the scene's objects at once.
    void unloadScene(std::string_view name);

    void dontDestroyOnLoad(GameObject& object);

    [[nodiscard]] Scene* activeScene() const;  // the last scene loaded in single mode
    [[nodiscard]] Scene* sceneNamed(std::string_view name) const;
    [[nodiscard]] std::size_t sceneCount() const { return scenes_.size(); }
    [[nodiscard]] Scene* scene(std::size_t index) const;
    [[nodiscard]] Scene& persistentScene();
    // Every scene (the persistent one included) for walking all live objects, in load order.
    template <class F>
    void forEachScene(F&& f) const {
        for (auto& s : scenes_) f(*s);
    }

    // A scene built and made live at once, outside the frame (tests, tools).
    Scene& createScene(std::string name);

    // Frame phase: advance background loads and apply the requests made since the last frame.
    void applyPending();
    // Frames a background load takes before it reports 0.9.
    static constexpr int loadingFrames = 3;
    // Frame phase: free the scenes unloaded during the frame.
    void freeRetired();

private:
    struct Request {
        std::string name;
        LoadMode mode;
        Ref<AsyncOperation> operation;  // empty for loads at once
        std::unique_ptr<AsyncOperation> ownedOperation;
        int framesLoading = 0;
    };
    void activate(const std::string& name, LoadMode mode);
    void retire(std::size_t index);

    Engine& engine_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Request> pending_;
    std::vector<std::unique_ptr<Scene>> retired_;  // unloaded, freed with the frame's other frees
    std::vector<std::unique_ptr<AsyncOperation>> completed_;
    Ref<Scene> active_;
    Ref<Scene> persistent_;
};

}  // namespace sg
