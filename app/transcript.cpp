#include "app/transcript.h"

#include <cmath>

namespace sg {

void TranscriptWriter::emit(std::string_view event, const EventFields& fields) {
    EventFields line;
    line["t"] = std::round(now_() * 1000.0) / 1000.0;
    line["ev"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
}

}  // namespace sg
