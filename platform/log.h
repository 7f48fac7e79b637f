#pragma once
// The game's log. Debug lines go to the engine's log only; warnings are content or runtime
// problems worth an author's attention (the headless runner also puts them in its transcript).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sg {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Replaces where log lines go (stderr by default). Returns the previous sink.
    static Sink setSink(Sink sink);

    // Outside text (a stored value, a host's argument) as a message shows it: in double quotes,
    // at most `limit` bytes, control bytes, quotes and backslashes as \xNN escapes.
    [[nodiscard]] static std::string quoted(std::string_view text, std::size_t limit = 60);
    static void resetStatics();

private:
    static Sink sink;
};

}  // namespace sg
