#pragma once
// The headless run's transcript: one JSON object a line, {"t": seconds, "ev": kind, ...}.

#include <functional>
#include <ostream>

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

}  // namespace sg
