/*
 * Registers the first component to wake as the shared instance and replaces a delay list of fewer
 * than four entries with four zeros.
 */
#include "services/notification_manager.h"

namespace sg {

Ref<NotificationManager> NotificationManager::instance;

void NotificationManager::awake() {
    if (!instance) instance = Ref<NotificationManager>(*this);
}

void NotificationManager::SetNotifs() {
    if (ListFloats.size() < 4) ListFloats.assign(4, 0.0f);
}

}  // namespace sg
