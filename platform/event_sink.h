#pragma once
// Where the game reports what happened (the headless runner writes these as its transcript).

#include <nlohmann/json.hpp>
#include <string_view>

namespace sg {

using EventFields = nlohmann::ordered_json;

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void emit(std::string_view event, const EventFields& fields) = 0;
};

class NullEventSink final : public EventSink {
public:
    void emit(std::string_view, const EventFields&) override {}
};

}  // namespace sg
