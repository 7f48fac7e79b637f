#pragma once
// What storylint reports: one finding per problem, with the pack file and the line it is on.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace sg {

enum class Severity { Error, Warning };

// The checks, as --json names them and the README groups them.
enum class Check { Files, References, Branches, Speakers, Texts, Money, Ranges, Layout };
[[nodiscard]] const char* checkName(Check check);

struct Finding {
    Severity severity = Severity::Error;
    Check check = Check::Files;
    std::string file;     // pack path ("chapters/chapter0.json"); empty: the pack as a whole
    std::string pointer;  // JSON pointer of the value (JSON files); turned into a line on output
    int line = 0;         // 1-based; 0 until known (or for a whole file)
    std::string message;
};

// The findings of one run, without repeats, in file and line order on output.
class Findings {
public:
    // Says where a pack path lies on disk (the last pack that has it) and what its text is.
    using Locator = std::function<std::filesystem::path(const std::string& packPath)>;

    void add(Finding finding);
    void error(Check check, std::string file, std::string pointer, std::string message);
    void warning(Check check, std::string file, std::string pointer, std::string message);
    // The same at a known line (text catalogues).
    void errorAt(Check check, std::string file, int line, std::string message);
    void warningAt(Check check, std::string file, int line, std::string message);

    // Gives every finding with a JSON pointer its line, reading each such file once.
    void resolveLines(const Locator& locate);

    [[nodiscard]] const std::vector<Finding>& all() const { return findings_; }
    [[nodiscard]] std::size_t errors() const;
    [[nodiscard]] std::size_t warnings() const;
    [[nodiscard]] bool empty() const { return findings_.empty(); }

    // `file:line: message` (warnings as `file:line: warning: message`), sorted.
    void writeText(std::ostream& out, const Locator& locate) const;
    // A JSON list of {file, path, line, severity, check, message}.
    void writeJson(std::ostream& out, const Locator& locate) const;

private:
    [[nodiscard]] std::vector<const Finding*> sorted() const;
    std::vector<Finding> findings_;
    std::set<std::tuple<std::string, std::string, int, std::string>> seen_;
};

}  // namespace sg
