#pragma once
// The game's side of the native host: adverts, rewarded videos, analytics, sharing and rating
// go out as named calls; the host's answers come back as callbacks by name (see
// deliverHostCallback). The bridge works through static operations and static state; its
// component, made once in the persistent scene, polls for rewarded videos on real time.
//
// A host call that fails (the host throws) is logged and the calling operation goes on as if
// the host had said no. In the authoring environment (no native host) nothing is called.
//
// What a watched video grants lives above this layer (the wallet, the stage director, the
// home screen): the game installs one grant per video kind in `videoRewards`.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sg {

class Engine;
class NativeHost;

class Ads final : public Component {
    SG_COMPONENT(Ads)
public:
    // A rewarded video can be offered.
    static bool IHaveWW;
    // A pre-registration reward is due (set by the host, never cleared during a run).
    static bool preregistrationReward;
    static Ref<Ads> instance;  // the component that polls

    // The four video kinds, as the host receives and returns them.
    static constexpr std::string_view kindDiamonds = "diamonts";
    static constexpr std::string_view kindKeys = "keys";
    static constexpr std::string_view kindDoubleReward = "DoubleReward";
    static constexpr std::string_view kindSpeedUpTime = "speedUpTime";

    struct VideoRewards {
        std::function<void()> diamonts;      // one Diamond
        std::function<void()> keys;          // one Key
        std::function<void()> DoubleReward;  // the doubled chapter-end reward
        std::function<void()> speedUpTime;   // thirty minutes off the wait
        // A requested video of that kind ended without its reward: closed early, or failed.
        std::function<void(std::string_view kind)> notWatched;
    };
    static VideoRewards videoRewards;

    // The engine whose host is called; makes the bridge object on first use of Instance().
    static void use(Engine& engine);
    static void resetStatics();
    // The polling component, made in the persistent scene when there is none (null without an
    // engine). It starts polling when it wakes.
    static Ads* Instance();
    // No native host: the host is never called and callers grant video rewards themselves.
    [[nodiscard]] static bool isAuthoringEnvironment();

    // ---- calls to the host ----
    static void ShowBanner(std::string_view x);
    static void HideBanner();
    static void ShowStartInterstital();
    static void ShowInterstitial();
    static void ShowExitPanel();
    static void MoreGames();
    // IHaveWW := whether the host answered; in the authoring environment always true.
    static void HaveWW();
    // Uses up the offer (IHaveWW := false) and asks the host to play a video of that kind. The
    // video is awaited until it is watched (VideoEndedGood); the host call failing, a video
    // offered again (SetVideoTrue) or the game's window back in focus end it unwatched.
    static void ShowVideo(std::string_view Video);
    static void Share();
    static void Rate();
    static void Flurry(std::string_view what);
    static void Flurry2(std::string_view what, std::string_view what2);
    static void FlurryCall(std::string_view what) { Flurry(what); }
    static void SendNotif(std::string_view what);
    static void MoveToBack();
    static void SendLevel(std::string_view level);
    // A call that answers yes or no; false when the host said no, failed or is not there.
    static bool ask(std::string_view method);

    // ---- callbacks ----
    static void SetVideoTrue(std::string_view ignored);
    // A video was watched to the end: the grant of its kind (exact, case-sensitive; any other
    // text grants nothing), polling starts again, and the kind is reported to analytics.
    static void VideoEndedGood(std::string_view kind);
    // The device language: stored as "Language" as reported (a language tag; anything else is
    // refused) unless "IsSelectLang" is set. The interface texts follow it at once (in English
    // for a language outside the ten).
    static void SetLanguage(std::string_view code);
    static void Preregistration(std::string_view ignored);
    static void NoExitPanelAd(std::string_view ignored);

    // The poll: HaveWW, then 10 s of real time; again while no video is ready.
    Routine CheckVideo();
    void restartPolling();

protected:
    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;

private:
    static void videoNotWatched();
    static std::string awaitedVideo;  // the kind requested and not yet answered
    // Calls the host unless in the authoring environment; false when the call failed.
    static bool callHost(std::string_view method, const std::vector<std::string>& arguments, bool* answer = nullptr);
    static Engine* engineInUse();
    static Ref<Scene> persistentScene;
};

// A host callback by name, as the engine hands it over between frames. Unknown names and
// unexpected arguments change nothing and are logged.
void deliverHostCallback(std::string_view name, std::string_view argument);

}  // namespace sg
