#pragma once
// The headless run's transcript: one JSON object a line, {"t": seconds, "ev": kind, ...}.

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/event_sink.h"

namespace sg {

class TranscriptWriter final : public EventSink {
public:
    TranscriptWriter(std::ostream& out, std::function<double()> now) : out_(out), now_(std::move(now)) {}
    void emit(std::string_view event, const EventFields& fields) override;

private:
    std::ostream& out_;
    std::function<double()> now_;
};

// Where a run writes its transcript: nowhere without a name, standard output for "-", otherwise
// `file` opened on the named path (its folders made). Null, with the reason on standard error,
// when the file cannot be written; `ok` tells that apart from "no transcript".
std::ostream* openTranscript(const std::optional<std::string>& name, std::ofstream& file, bool& ok);

}  // namespace sg
