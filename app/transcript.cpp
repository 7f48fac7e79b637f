/*
 * Writes each event as one line of JSON and picks the stream those lines go to.
 */
#include "app/transcript.h"

#include <cmath>
#include <filesystem>
#include <iostream>

namespace sg {

void TranscriptWriter::emit(std::string_view event, const EventFields& fields) {
    EventFields line;
    // Rounds to milliseconds: 1.23456 becomes 1.235.
    line["t"] = std::round(now_() * 1000.0) / 1000.0;
    line["ev"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 is replaced, since the default handler would throw and lose the line. Flushing
    // each line keeps the transcript current if the run stops abruptly.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
}

std::ostream* openTranscript(const std::optional<std::string>& name, std::ofstream& file, bool& ok) {
    ok = true;
    if (!name) return nullptr;
    if (*name == "-") return &std::cout;
    std::filesystem::path path = *name;
    std::error_code ec;
    // A failure here is left for the open below to report.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    file.open(path);
    if (!file) {
        std::cerr << "storygame: cannot write the transcript " << path.string() << "\n";
        ok = false;
        return nullptr;
    }
    return &file;
}

}  // namespace sg
