#pragma once
// The host of scripted runs: every call goes into the transcript as a "host" event; callbacks
// come from the script's `host` command.

#include <functional>
#include <map>
#include <string>

#include "platform/event_sink.h"
#include "platform/native_host.h"

namespace sg {

class ScriptHost final : public NativeHost {
public:
    explicit ScriptHost(std::function<EventSink&()> events) : events_(std::move(events)) {}
    bool call(std::string_view name, const std::vector<std::string>& arguments) override {
        events_().emit("host", EventFields{{"call", name}, {"args", arguments}});
        auto it = answers.find(std::string(name));
        return it != answers.end() && it->second;
    }
    void callback(std::string_view name, std::string_view argument) { deliver(name, argument); }
    // What calls that answer yes or no answer (false when not listed).
    std::map<std::string, bool> answers;

private:
    std::function<EventSink&()> events_;
};

}  // namespace sg
