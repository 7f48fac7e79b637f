#pragma once
// Runs a program with an argument vector (no shell), feeding it a text on its standard input.

#include <string>
#include <string_view>
#include <vector>

namespace sg {

struct ProgramResult {
    bool started = false;  // false: the program could not be run (not installed)
    int status = -1;       // its exit status
    std::string errors;    // what it wrote to its standard error
};

ProgramResult runProgram(const std::vector<std::string>& argv, std::string_view input);

}  // namespace sg
