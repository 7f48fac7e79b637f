#pragma once
// Scripts of the headless runner: one command a line; a comment starts at a "#" that begins
// the line or follows a blank and is not followed by a digit ("#3" steps in paths stay).

#include <string>
#include <vector>

namespace sg {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Splits a script into commands and checks every command's name and arguments.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);

// A numeric argument of a command that parsed: the same reading the checks made (0 otherwise).
double numberArgument(const std::string& text);

// Commands that let simulated time pass (the ones before the first of these set the stage).
bool advancesTime(const ScriptCommand& command);

}  // namespace sg
