/*
 * Carries named calls from the game to the native host and the host's named callbacks back into
 * the game. Outgoing calls pass through callHost(), which absorbs exceptions; incoming ones arrive
 * at deliverHostCallback(). A rewarded video runs from the poll that sets IHaveWW, through
 * ShowVideo(), which notes the awaited kind, to either VideoEndedGood() or videoNotWatched(). All
 * of this state is static, and use() must name the engine before the host can be reached.
 */
#include "services/ads.h"

#include <exception>
#include <utility>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "services/language_codes.h"
#include "services/notification_manager.h"
#include "services/permissions_for_talking.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"

namespace sg {

bool Ads::IHaveWW = false;
bool Ads::preregistrationReward = false;
Ref<Ads> Ads::instance;
Ads::VideoRewards Ads::videoRewards;
std::string Ads::awaitedVideo;
Ref<Scene> Ads::persistentScene;

void Ads::use(Engine& engine) { persistentScene = Ref<Scene>(engine.scenes().persistentScene()); }

// Drops the installed video grants and the engine as well, so use() and the grants have to be set
// up again afterwards.
void Ads::resetStatics() {
    IHaveWW = false;
    preregistrationReward = false;
    instance.reset();
    videoRewards = {};
    awaitedVideo.clear();
    persistentScene.reset();
}

Engine* Ads::engineInUse() { return persistentScene ? &persistentScene->engine() : nullptr; }

// Having no engine counts as authoring too. callHost() relies on this: once the check has passed,
// it uses engineInUse() without testing it for null.
bool Ads::isAuthoringEnvironment() {
    Engine* engine = engineInUse();
    return !engine || engine->app().isAuthoringEnvironment;
}

Ads* Ads::Instance() {
    if (instance) return instance.get();
    Engine* engine = engineInUse();
    if (!engine) return nullptr;
    // Attached while inactive, so that all three exist before any of them wakes.
    GameObject& bridge = engine->scenes().persistentScene().createRoot("NativeBridge");
    bridge.setActive(false);
    Ads& ads = bridge.addComponent<Ads>();
    bridge.addComponent<PermissionsForTalking>();
    bridge.addComponent<NotificationManager>();
    bridge.setActive(true);
    // awake() normally has set `instance` by now; the component just added serves as the answer if
    // it has not.
    return instance ? instance.get() : &ads;
}

// The first component to wake keeps the role. A later one stays in the scene but is not
// registered, so start() does not let it poll and focus changes do not reach its video handling.
void Ads::awake() {
    if (instance && instance.get() != this) {
        Log::info("a second host bridge at " + gameObject().path() + " stands down");
        return;
    }
    instance = Ref<Ads>(*this);
}

void Ads::start() {
    if (instance.get() == this) restartPolling();
}

// Stopping the old routine first keeps a single poll running however often this is called.
void Ads::restartPolling() {
    stopRoutine("CheckVideo");
    startRoutine(CheckVideo(), "CheckVideo");
}

// The flag is read after the wait, not right after asking. If HaveWW() sets it at 0 s and
// ShowVideo() uses it up at 4 s, the check at 10 s finds it false and the poll goes round again.
Routine Ads::CheckVideo() {
    while (true) {
        HaveWW();
        co_await realSeconds(10);
        if (IHaveWW) co_return;
    }
}

// The return value says whether the call went through; what the host said goes into `answer`,
// which is left untouched on failure. Exceptions end here, so callers need no handling of their
// own.
bool Ads::callHost(std::string_view method, const std::vector<std::string>& arguments, bool* answer) {
    if (isAuthoringEnvironment()) return false;
    try {
        const bool said = engineInUse()->host().call(method, arguments);
        if (answer) *answer = said;
        return true;
    } catch (const std::exception& e) {
        Log::error("the host call " + std::string(method) + " failed: " + e.what());
    } catch (...) {
        Log::error("the host call " + std::string(method) + " failed");
    }
    return false;
}

void Ads::ShowBanner(std::string_view x) { callHost("ShowBanner", {std::string(x)}); }
void Ads::HideBanner() { callHost("HideBanner", {""}); }
void Ads::ShowStartInterstital() { callHost("ShowStartInterstital", {}); }
void Ads::ShowInterstitial() { callHost("ShowInterstitial", {}); }
void Ads::ShowExitPanel() { callHost("ShowExitPanel", {}); }
void Ads::MoreGames() { callHost("MoreGames", {}); }
void Ads::Share() { callHost("Share", {}); }
void Ads::Rate() { callHost("Rate", {}); }
void Ads::Flurry(std::string_view what) { callHost("FlurryCall", {std::string(what)}); }
void Ads::Flurry2(std::string_view what, std::string_view what2) {
    // Both texts travel as one argument: "shop" and "open" arrive as "shop***open".
    callHost("FlurryCall2", {std::string(what) + "***" + std::string(what2)});
}
void Ads::SendNotif(std::string_view what) { callHost("SendNotif", {std::string(what)}); }
void Ads::MoveToBack() { callHost("moveToBack", {""}); }
void Ads::SendLevel(std::string_view level) { callHost("LevelComplete", {std::string(level)}); }

bool Ads::ask(std::string_view method) {
    bool answer = false;
    return callHost(method, {}, &answer) && answer;
}

void Ads::HaveWW() {
    IHaveWW = false;
    if (isAuthoringEnvironment()) {
        IHaveWW = true;
        return;
    }
    // The host's yes or no is not asked for here: a call that returns at all sets the flag, and
    // only one that throws leaves it false.
    if (callHost("HaveWW", {""})) IHaveWW = true;
}

void Ads::ShowVideo(std::string_view Video) {
    IHaveWW = false;
    if (isAuthoringEnvironment()) return;
    // Noted before the call, so that a call that fails still has a kind to hand to
    // videoNotWatched(). In the authoring environment nothing is awaited and notWatched is not
    // called.
    awaitedVideo = Video;
    if (!callHost("ShowVideo", {std::string(Video)})) videoNotWatched();
}

void Ads::videoNotWatched() {
    if (awaitedVideo.empty()) return;
    // Emptied before the callback runs. A request is thus reported as unwatched at most once, and
    // the callback may ask for another video without its kind being wiped afterwards.
    const std::string kind = std::exchange(awaitedVideo, {});
    if (videoRewards.notWatched) videoRewards.notWatched(kind);
}

void Ads::onApplicationFocus(bool focused) {
    // The host's video screen has gone: a video still awaited was not watched to the end.
    if (focused && instance.get() == this) videoNotWatched();
}

void Ads::SetVideoTrue(std::string_view) {
    IHaveWW = true;
    videoNotWatched();
}

void Ads::VideoEndedGood(std::string_view kind) {
    IHaveWW = false;
    // Cleared before granting, so that the window regaining focus later does not report this video
    // as unwatched.
    awaitedVideo.clear();
    const std::function<void()>* grant = nullptr;
    if (kind == kindDiamonds) grant = &videoRewards.diamonts;
    else if (kind == kindKeys) grant = &videoRewards.keys;
    else if (kind == kindDoubleReward) grant = &videoRewards.DoubleReward;
    else if (kind == kindSpeedUpTime) grant = &videoRewards.speedUpTime;
    // A null pointer means the kind is unknown; a pointer to an empty function means the kind is
    // known but the game installed no grant for it.
    if (!grant) {
        Log::warning("a watched video of unknown kind " + Log::quoted(kind) + " grants nothing");
    } else if (!*grant) {
        Log::warning("nothing grants a watched video of kind " + std::string(kind) + " in this build");
    } else {
        // A grant that throws a standard exception is logged, and the polling and the analytics
        // report below still take place.
        try {
            (*grant)();
        } catch (const std::exception& e) {
            Log::error("granting a watched video of kind " + std::string(kind) + " failed: " + e.what());
        }
    }
    // The poll ended once a video was ready, so it has to be started anew. Without an active
    // component to run the routine, the host is asked just once.
    if (Ads* bridge = instance.get(); bridge && bridge->activeAndEnabled()) {
        bridge->restartPolling();
    } else {
        HaveWW();
    }
    Flurry("Video: " + std::string(kind));
}

void Ads::SetLanguage(std::string_view code) {
    // A language the player picked in the game outranks the device's, so the report is dropped
    // whole, labels included.
    if (PrefsManager::readInt(PrefsManager::isSelectLangKey, 0) != 0) return;
    // Stored as reported: a device language outside the ten is the device's all the same, and
    // every reader of the stored value takes it as English (left to right). Text that is no
    // language at all is no report to keep.
    if (!isLanguageTag(code)) {
        Log::warning("the host reported the device language " + Log::quoted(code) +
                     ", which is no language tag: the stored language stays");
        return;
    }
    PrefsManager::writeString(PrefsManager::languageKey, code);
    PrefsManager::flush();
    // From here on only the labels are concerned. For a language outside the ten, `language` turns
    // into the fallback while the stored value stays as reported.
    std::string language(code);
    if (!isLanguageCode(code)) {
        Log::info("the device language " + Log::quoted(code) + " is none of the ten: the labels are in English");
        language = fallbackLanguage;
    }
    // The interface labels speak the device language: they follow the report at once.
    if (TxtUIMng::Instance1 && TxtUIMng::CurrectLanguage != language)
        TxtUIMng::SetLanguage(catalogueFileName(language));
}

void Ads::Preregistration(std::string_view) { preregistrationReward = true; }

void Ads::NoExitPanelAd(std::string_view) {}

// Names are matched exactly, including case. The microphone answer is the one callback that needs
// a living component; the others go to static functions and work before Instance() has made the
// bridge.
void deliverHostCallback(std::string_view name, std::string_view argument) {
    if (name == "SetVideoTrue") {
        Ads::SetVideoTrue(argument);
    } else if (name == "VideoEndedGood") {
        Ads::VideoEndedGood(argument);
    } else if (name == "SetLanguage") {
        Ads::SetLanguage(argument);
    } else if (name == "Preregistration") {
        Ads::Preregistration(argument);
    } else if (name == "NoExitPanelAd") {
        Ads::NoExitPanelAd(argument);
    } else if (name == "GivePremissionToRecordAudioFromAS") {
        if (PermissionsForTalking* permissions = PermissionsForTalking::instance.get()) {
            permissions->GivePremissionToRecordAudioFromAS(argument);
        } else {
            Log::warning("the microphone permission arrived with no PermissionsForTalking to take it");
        }
    } else {
        Log::warning("unknown host callback " + Log::quoted(name) + " ignored");
    }
}

}  // namespace sg
