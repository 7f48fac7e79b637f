#pragma once
// The game assembled on an engine: its component types, the pack's scenes, the progress store
// and settings wired to the game's process-wide accessors, and the first scene.

#include <memory>
#include <optional>

#include "platform/engine.h"

namespace sg {

class Game {
public:
    explicit Game(EngineSetup setup);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    [[nodiscard]] Engine& engine() { return *engine_; }
    // Requests the first scene: the splash, or with a chapter number that chapter opened as
    // the home screen would open it. It comes up in the next frame.
    void boot(std::optional<int> chapter);
    // App quit: the components hear of it, the store is flushed.
    void quit();

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace sg
