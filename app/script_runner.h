#pragma once
// Runs a script against the game headless: commands drive simulated time and input, print
// objects' labels, and set up the store, clock and host.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/clock.h"
#include "platform/headless/headless_driver.h"

namespace sg {

class Game;
class ScriptHost;

class ScriptRunner {
public:
    ScriptRunner(Game& game, SimulatedClock& clock, ScriptHost* host, std::optional<std::filesystem::path> shots);

    // Runs every command; on a script error returns false with the message (line included).
    bool run(const std::vector<ScriptCommand>& commands, std::string& error);
    // Runs only the commands before the first that lets time pass; returns how many ran.
    std::size_t runSetup(const std::vector<ScriptCommand>& commands, std::string& error);
    bool runFrom(const std::vector<ScriptCommand>& commands, std::size_t first, std::string& error);

    // Finds the object a script path names (scene path or @Class.field path); null with a reason.
    GameObject* resolve(const std::string& path, std::string& why);
    [[nodiscard]] HeadlessDriver& driver() { return driver_; }

private:
    bool execute(const ScriptCommand& command, std::string& error);
    bool tapObject(const std::string& path, bool optional, std::string& error);
    // A tap on answer k (in the order the answers were made) of the open choice panel.
    bool chooseAnswer(std::size_t k, bool optional, std::string& error);
    bool storyTapReady();
    std::optional<Vec2> storyTapPoint(std::string& why);
    bool idle(double limit);
    // Before the first frame the chapter a run opens is still on its way: frames until it is on
    // stage (its runner started, or the stage asks for something else first, as the skin
    // choice), or until the first frame shows that no chapter stage is coming.
    void awaitStageAtStart();

    Game& game_;
    Engine& engine_;
    SimulatedClock& clock_;
    ScriptHost* host_;
    std::optional<std::filesystem::path> shots_;
    HeadlessDriver driver_;
};

}  // namespace sg
