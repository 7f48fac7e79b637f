#pragma once
// The microphone permission as the host reports it, and the stored microphone switch "MicOn"
// (0 or 1) that is forced to 0 without the permission. Nothing else in the game reads either.

#include <optional>
#include <string_view>

#include "platform/component.h"

namespace sg {

class PermissionsForTalking final : public Component {
    SG_COMPONENT(PermissionsForTalking)
public:
    static Ref<PermissionsForTalking> instance;
    static bool hasRecPremission;
    static void resetStatics();

    // The host's answer to a permission request: "true" or "false", letter case ignored.
    // Any other text changes nothing (logged).
    void GivePremissionToRecordAudioFromAS(std::string_view text);
    // With the permission: flips "MicOn" between 0 and 1 and flushes. Without: asks for it.
    void EnableRecorder();
    void AskForRecordingPremission() {}

    // "true" / "false" in any letter case; empty for anything else.
    [[nodiscard]] static std::optional<bool> parseBoolean(std::string_view text);

protected:
    void awake() override;
};

}  // namespace sg
