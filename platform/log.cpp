/*
 * Passes each log line to one replaceable sink, or to stderr while none is set. The level filter
 * belongs to the stderr path alone: a sink also receives debug lines, which stderr drops.
 */
#include "platform/log.h"

#include <cstdio>

namespace sg {

Log::Sink Log::sink;

namespace {
void writeToStderr(LogLevel level, std::string_view message) {
    // Indexed by the enum's value, so the order must match LogLevel.
    static constexpr const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (sink) {
        sink(level, message);
    } else if (level >= LogLevel::Info) {
        writeToStderr(level, message);
    }
}

Log::Sink Log::setSink(Sink newSink) {
    Sink old = std::move(sink);
    sink = std::move(newSink);
    return old;
}

void Log::resetStatics() { sink = nullptr; }

std::string Log::quoted(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, pass unchanged; a newline comes out
    // as \x0a.
    for (unsigned char c : text.substr(0, limit)) {
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out + "\"";
}

}  // namespace sg
