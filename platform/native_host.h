#pragma once
// The phone's host application as the game sees it: named calls with text arguments (some
// answer yes or no; a call may fail), and callbacks by name with one text argument, which the
// engine queues and hands to the game between frames.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

class NativeHost {
public:
    using Callback = std::function<void(std::string_view name, std::string_view argument)>;
    virtual ~NativeHost() = default;
    // Returns the host's answer for calls that give one (false when the call failed).
    virtual bool call(std::string_view name, const std::vector<std::string>& arguments) = 0;
    // The engine installs this; hosts call it (from any moment) to queue a callback.
    void setCallbackQueue(Callback queue) { queue_ = std::move(queue); }
    virtual void update(double /*realSeconds*/) {}

protected:
    void deliver(std::string_view name, std::string_view argument) {
        if (queue_) queue_(name, argument);
    }

private:
    Callback queue_;
};

// The authoring environment: nothing is called.
class NoHost final : public NativeHost {
public:
    bool call(std::string_view, const std::vector<std::string>&) override { return false; }
};

}  // namespace sg
