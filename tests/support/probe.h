#pragma once
// A component that writes every life-cycle hook it receives into a shared journal, and can
// run a test's code at any hook.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace sg::test {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    [[nodiscard]] std::string joined() const {
        std::string out;
        for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void clear() { lines.clear(); }
};

class Probe final : public Component {
    SG_COMPONENT(Probe)
public:
    std::shared_ptr<Journal> journal;
    std::string tag = "p";
    std::function<void(Probe&)> atAwake, atEnable, atStart, atUpdate, atDisable, atDestroy;
    std::shared_ptr<bool> freed;  // set when the component's memory is released
    Ref<GameObject> target;       // an authored reference, for copying tests

    ~Probe() override {
        if (freed) *freed = true;
    }
    void visitFields(FieldVisitor& v) override {
        field(v, "tag", tag);
        field(v, "target", target);
    }

protected:
    void awake() override { hook("awake", atAwake); }
    void onEnable() override { hook("enable", atEnable); }
    void start() override { hook("start", atStart); }
    void update() override { hook("update", atUpdate); }
    void onDisable() override { hook("disable", atDisable); }
    void onDestroy() override { hook("destroy", atDestroy); }

private:
    void hook(const char* name, const std::function<void(Probe&)>& f) {
        if (journal) journal->add(tag + "." + name);
        if (f) f(*this);
    }
};

}  // namespace sg::test
