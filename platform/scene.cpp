/*
 * Keeps the loaded scenes and their root objects, and turns load requests into scene changes at
 * one point of the frame. loadScene and loadSceneAsync only queue a request; applyPending takes
 * the queue, moves background loads forward and hands ready ones to activate, which builds the
 * scene with its registered builder and makes it live. Scenes that go lose their roots through the
 * engine, move to a retired list and are freed by freeRetired. The persistent scene is created
 * first and passed over when scenes are unloaded or replaced.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

// Defined here because the header only declares GameObject, and destroying the owned roots needs
// the full type.
Scene::~Scene() = default;

GameObject* Scene::root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    GameObject* at = nullptr;
    if (!first.empty() && first.front() == '#') {
        // "#k" as the first step names root k.
        std::size_t index = 0;
        // "#12" gives 1, then 1 * 10 + 2 = 12. A character that is not a digit ends the search
        // with null, and so does an index past the last root.
        for (char c : first.substr(1)) {
            if (c < '0' || c > '9') return nullptr;
            index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        at = root(index);
    } else {
        at = findRoot(first);
    }
    if (!at || slash == std::string_view::npos) return at;
    return followPath(*at, path.substr(slash + 1));
}

GameObject& Scene::createRoot(std::string name) { return adoptRoot(std::make_unique<GameObject>(std::move(name))); }

GameObject& Scene::adoptRoot(std::unique_ptr<GameObject> root) {
    // The reference is taken before the move empties the pointer. The root joins the list before
    // it is refreshed, so hooks run by the refresh already find it in its scene.
    GameObject& ref = *root;
    roots_.push_back(std::move(root));
    ref.setSceneRecursive(this);
    ref.refreshActiveState();
    return ref;
}

void Scene::goLive() {
    // Set before the refresh below, so that the roots wake in a scene that is already live.
    live_ = true;
    // Awake hooks may move their root to the survivors or destroy it, which shifts the list:
    // walk the roots as they were.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(roots_.size());
    // Handles rather than pointers: a root destroyed by an earlier root's hook reads as null and
    // is skipped.
    for (auto& r : roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* root = r.get()) root->refreshActiveState();
}

// ---- SceneManager -------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    auto persistent = std::make_unique<Scene>(engine_, "DontDestroyOnLoad");
    // This scene starts without roots, so the flag alone makes it live and goLive is not needed.
    persistent->live_ = true;
    persistent_ = Ref<Scene>(*persistent);
    scenes_.push_back(std::move(persistent));
}

// Roots go through the engine one at a time, from the last. The loop relies on destroy taking the
// root off its scene's list.
SceneManager::~SceneManager() {
    for (auto& scene : scenes_) {
        while (scene->rootCount() > 0) engine_.destroy(*scene->root(scene->rootCount() - 1));
    }
}

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder; scenes already built are not touched.
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::isRegistered(std::string_view name) const {
    return std::any_of(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
}

void SceneManager::loadScene(std::string_view name, LoadMode mode) {
    // Handle and owned operation both stay empty, which is how applyPending knows a load that
    // needs no waiting.
    pending_.push_back(Request{std::string(name), mode, {}, nullptr, SceneManager::loadingFrames});
}

Ref<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto operation = std::make_unique<AsyncOperation>();
    Ref<AsyncOperation> handle(*operation);
    // The request owns the operation while it waits; the caller gets only a handle.
    pending_.push_back(Request{std::string(name), mode, handle, std::move(operation), 0});
    return handle;
}

void SceneManager::unloadScene(std::string_view name) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        Scene& scene = *scenes_[i];
        // Asking for the persistent scene by name passes it by. If several scenes share the name,
        // the first in the list goes.
        if (scene.name() != name || &scene == persistent_.get()) continue;
        while (scene.rootCount() > 0) engine_.destroy(*scene.root(scene.rootCount() - 1));
        retire(i);
        return;
    }
    Log::warning("unloadScene: no scene '" + std::string(name) + "' is loaded");
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
    // A scene owns only roots, so a child given here takes its whole tree along.
    GameObject& root = object.root();
    if (root.scene() == persistent_.get()) return;
    Scene* from = root.scene();
    if (!from) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == from->roots_.end()) return;
    // Ownership is taken out first, since erasing the full pointer would destroy the object.
    auto owned = std::move(*it);
    from->roots_.erase(it);
    persistent_->roots_.push_back(std::move(owned));
    root.setSceneRecursive(persistent_.get());
}

Scene* SceneManager::activeScene() const { return active_.get(); }

Scene* SceneManager::sceneNamed(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::scene(std::size_t index) const { return index < scenes_.size() ? scenes_[index].get() : nullptr; }

Scene& SceneManager::persistentScene() { return *persistent_; }

Scene& SceneManager::createScene(std::string name) {
    auto scene = std::make_unique<Scene>(engine_, std::move(name));
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    ref.goLive();
    return ref;
}

void SceneManager::activate(const std::string& name, LoadMode mode) {
    auto it = std::find_if(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
    if (it == builders_.end()) {
        Log::error("no scene named '" + name + "' is registered");
        return;
    }
    if (mode == LoadMode::Single) {
        // Everything but the survivors goes; the new scene is built and comes to life.
        for (std::size_t i = 0; i < scenes_.size();) {
            if (scenes_[i].get() == persistent_.get()) {
                ++i;
                continue;
            }
            Scene& old = *scenes_[i];
            while (old.rootCount() > 0) engine_.destroy(*old.root(old.rootCount() - 1));
            // retire erases this slot, so the same index already holds the next scene and must not
            // advance.
            retire(i);
        }
    }
    auto scene = std::make_unique<Scene>(engine_, name);
    Scene& ref = *scene;
    std::string error;
    SceneBuilder builder = it->second;  // the builder may register scenes
    // A failed build is logged but not undone: the scene still joins the list with the roots made
    // so far.
    if (!builder(ref, error)) Log::error("scene '" + name + "' could not be built: " + error);
    scenes_.push_back(std::move(scene));
    if (mode == LoadMode::Single) {
        // The active scene is switched and the event sent before goLive, so awake hooks already
        // see the new scene as active.
        active_ = Ref<Scene>(ref);
        engine_.events().emit("scene", EventFields{{"name", name}});
    }
    ref.goLive();
}

void SceneManager::applyPending() {
    // Requests made while this runs (by awake/onEnable of the new scene) wait for the next frame.
    std::vector<Request> requests = std::move(pending_);
    pending_.clear();
    for (auto& request : requests) {
        if (!request.operation && !request.ownedOperation) {
            activate(request.name, request.mode);
            continue;
        }
        AsyncOperation* op = request.ownedOperation.get();
        // With three loading frames, three passes report 0.3, 0.6 and 0.9, and the fourth may
        // activate. Requeuing is possible inside the loop because it walks the local list.
        if (request.framesLoading < loadingFrames) {
            ++request.framesLoading;
            op->progress_ = 0.9f * static_cast<float>(request.framesLoading) / loadingFrames;
            pending_.push_back(std::move(request));
            continue;
        }
        if (!op->allowSceneActivation) {
            // Held back at 0.9 and asked again on the next pass.
            pending_.push_back(std::move(request));
            continue;
        }
        activate(request.name, request.mode);
        op->progress_ = 1;
        op->done_ = true;
        // Whoever waits on it may look at it a little longer.
        completed_.push_back(std::move(request.ownedOperation));
        if (completed_.size() > 16) completed_.erase(completed_.begin());
    }
}

// Takes the scene out of the list but keeps the object until freeRetired, so code still running in
// this frame does not lose it underfoot. Later scenes move down one index.
void SceneManager::retire(std::size_t index) {
    retired_.push_back(std::move(scenes_[index]));
    retired_.back()->expireHandles();
    scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SceneManager::freeRetired() { retired_.clear(); }

}  // namespace sg
