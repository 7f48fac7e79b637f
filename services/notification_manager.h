#pragma once
// Local notifications. The game schedules none: the scheduling step only keeps the authored
// delays at four entries or more, when the app quits and whenever the component is
// deactivated.

#include <vector>

#include "platform/component.h"

namespace sg {

class NotificationManager final : public Component {
    SG_COMPONENT(NotificationManager)
public:
    static Ref<NotificationManager> instance;
    static void resetStatics() { instance.reset(); }

    std::vector<float> ListFloats;  // delays, authored

    void SetNotifs();
    void onApplicationQuit() override { SetNotifs(); }

    void visitFields(FieldVisitor& v) override { field(v, "ListFloats", ListFloats); }

protected:
    void awake() override;
    void onDisable() override { SetNotifs(); }
};

}  // namespace sg
