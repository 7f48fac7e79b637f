/*
 * Keeps the microphone permission flag and the stored switch in step. Waking asks the host for the
 * permission, a later answer arrives as text and is parsed, and both force the switch to 0 when
 * the permission is absent. A granted answer continues into EnableRecorder, which is also the
 * toggle.
 */
#include "services/permissions_for_talking.h"

#include <cctype>

#include "platform/log.h"
#include "services/ads.h"
#include "services/prefs_manager.h"

namespace sg {

Ref<PermissionsForTalking> PermissionsForTalking::instance;
bool PermissionsForTalking::hasRecPremission = false;

void PermissionsForTalking::resetStatics() {
    instance.reset();
    hasRecPremission = false;
}

std::optional<bool> PermissionsForTalking::parseBoolean(std::string_view text) {
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        // The lengths are already equal, so the index fits both texts. Only the input is lowered,
        // so the word must be given in lower case; the cast is needed because tolower is undefined
        // for negative char values.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

void PermissionsForTalking::awake() {
    if (!instance) instance = Ref<PermissionsForTalking>(*this);
    // Start-up writes wait for the next flush.
    hasRecPremission = Ads::isAuthoringEnvironment() ? false : Ads::ask("HasAudioRecordingPremission");
    // With the permission nothing is written, so the switch keeps its stored value. In the
    // authoring environment the host is not asked and the permission counts as absent.
    if (!hasRecPremission) PrefsManager::writeInt(PrefsManager::micOnKey, 0);
}

void PermissionsForTalking::GivePremissionToRecordAudioFromAS(std::string_view text) {
    const std::optional<bool> granted = parseBoolean(text);
    if (!granted) {
        Log::warning("the microphone permission answer " + Log::quoted(text) +
                     " is neither true nor false: nothing changes");
        return;
    }
    if (*granted) {
        // Set before the call, because EnableRecorder would otherwise take its asking branch and
        // leave the switch alone.
        hasRecPremission = true;
        EnableRecorder();
    } else {
        hasRecPremission = false;
        PrefsManager::writeInt(PrefsManager::micOnKey, 0);
    }
}

void PermissionsForTalking::EnableRecorder() {
    if (!hasRecPremission) {
        AskForRecordingPremission();
        return;
    }
    // Any value but 1, a missing entry included, turns into 1.
    PrefsManager::writeInt(PrefsManager::micOnKey, PrefsManager::readInt(PrefsManager::micOnKey, 0) == 1 ? 0 : 1);
    PrefsManager::flush();
}

}  // namespace sg
