/*
 * Answers the game's named calls to its host and sends results back as named callbacks through
 * deliver(). A video request builds an overlay, update() counts it down, and closeVideo() removes
 * it and reports the outcome; the three share the kind, the time left and the references to the
 * overlay's parts. attach() belongs before the first call: without an engine a video is refused,
 * and sharing and rating do nothing.
 */
#include "app/desktop_host.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/game_settings.h"
#include "services/interface_keys.h"
#include "services/language_codes.h"
#include "services/tx_loc.h"
#include "services/web_address.h"

namespace sg {

namespace {

RectTransform& placeRect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& addLabel(GameObject& object, std::string text, int size) {
    auto& label = object.addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color{0.96f, 0.93f, 0.99f, 1};
    // Labels take no hits, so the one stretched over the Close button leaves the tap to the
    // button's plate.
    label.raycastTarget = false;
    return label;
}

}  // namespace

// With the default empty locale the code is empty too, and no language is reported.
void DesktopHost::attach(Engine& engine, std::string_view locale) {
    engine_ = &engine;
    if (const std::string code = languageOfLocale(locale); !code.empty()) deliver("SetLanguage", code);
}

// Cuts at the first "_", "." or "@". A plain "fr" has none of them: find_first_of then returns
// npos, which substr reads as "to the end". "pt-BR" is not cut, since "-" is not a separator here.
std::string DesktopHost::languageOfLocale(std::string_view locale) {
    const std::string code(locale.substr(0, locale.find_first_of("_.@")));
    return isLanguageCode(code) ? code : std::string();
}

// The event goes out before the name is looked at, so dropped and unknown calls show in the event
// stream as well. A name without a branch is logged and answered with true.
bool DesktopHost::call(std::string_view name, const std::vector<std::string>& arguments) {
    if (engine_) engine_->events().emit("host", EventFields{{"call", name}, {"args", arguments}});
    const std::string first = arguments.empty() ? std::string() : arguments.front();
    if (name == "HaveWW") return true;
    if (name == "ShowVideo") {
        openVideo(first);
        return true;
    }
    if (name == "FlurryCall" || name == "FlurryCall2") {
        record(first);
        return true;
    }
    if (name == "Share") {
        if (engine_) shareWebAddress(*engine_, GameSettings::current.shareUrl, "the share page");
        return true;
    }
    if (name == "Rate") {
        if (engine_) openWebAddress(*engine_, GameSettings::current.storeUrl, "the store page");
        return true;
    }
    // No microphone on the desktop host.
    if (name == "HasAudioRecordingPremission") return false;
    Log::debug("desktop host: " + std::string(name) + (first.empty() ? "" : " " + first));
    return true;
}

// Follows the overlay object, not kind_: if something else destroys the overlay this turns false
// at once, while kind_ stays set until update() notices and closes the video.
bool DesktopHost::videoShowing() const { return static_cast<bool>(overlay_); }

void DesktopHost::openVideo(const std::string& kind) {
    if (!engine_) {
        Log::warning("the desktop host has no engine to show a video in");
        return;
    }
    if (videoShowing()) {
        Log::info("a rewarded video is already showing: the request for " + kind + " is dropped");
        return;
    }
    kind_ = kind;
    remaining_ = videoSeconds_;
    GameObject& root = engine_->scenes().persistentScene().createRoot("HostVideo");
    // Stays inactive until every part and reference is in place; the last line of this method
    // switches the finished overlay on.
    root.setActive(false);
    // Over every other canvas, and opaque: nothing of the screen it interrupts shows through.
    root.addComponent<Canvas>().sortingOrder = 1000;
    GameObject& backdrop = root.createChild("Backdrop");
    placeRect(backdrop, {0, 0}, {1, 1}, {}, {});
    backdrop.addComponent<Image>().color = Color{0.04f, 0.03f, 0.07f, 1};
    GameObject& title = root.createChild("Title");
    placeRect(title, {0, 0.5f}, {1, 0.5f}, {0, 320}, {-80, 80});
    addLabel(title, "", 44);
    // The label is created empty because its wording comes from an interface key through tx_LOC;
    // the Close label below works the same way.
    if (tx_LOC* text = tx_LOC::of(&title)) text->Show(std::string(interfaceKey::videoTitle));
    // The player: the pack's picture of a video screen (a flat screen otherwise), a bar that
    // fills as the video plays, the seconds left in the screen's corner.
    GameObject& player = root.createChild("Screen");
    placeRect(player, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {640, 360});
    Image& screen = player.addComponent<Image>();
    screen.raycastTarget = false;
    screen.sprite = engine_->assets().load<Sprite>("images/ui/video_screen.svg");
    if (!screen.sprite) screen.color = Color{0.16f, 0.12f, 0.24f, 1};
    // Both bars get the same rectangle, so the order of the two calls matters: the background
    // first, then the fill over it. With centred pivots the screen spans y -140 to 220 and a bar
    // -185 to -165, leaving a gap of 25 units.
    auto bar = [&](const char* name, const char* sprite, Color flat) -> Image& {
        GameObject& part = root.createChild(name);
        placeRect(part, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -175}, {640, 20});
        Image& image = part.addComponent<Image>();
        image.raycastTarget = false;
        image.sprite = engine_->assets().load<Sprite>(sprite);
        if (!image.sprite) image.color = flat;
        return image;
    };
    bar("ProgressBack", "images/ui/progress_back.svg", Color{0.23f, 0.2f, 0.31f, 1});
    Image& fill = bar("Progress", "images/ui/progress_fill.svg", Color{0.89f, 0.44f, 0.54f, 1});
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    progress_ = Ref<Image>(fill);
    GameObject& count = root.createChild("Countdown");
    placeRect(count, {0.5f, 0.5f}, {0.5f, 0.5f}, {262, 182}, {88, 64});
    countdown_ = Ref<Text>(addLabel(count, std::to_string(static_cast<int>(std::ceil(remaining_))), 40));
    GameObject& close = root.createChild("Close");
    placeRect(close, {0.5f, 0}, {0.5f, 0}, {0, 200}, {280, 90});
    // The pack's own button picture, when it has one; a flat plate otherwise.
    Image& plate = close.addComponent<Image>();
    plate.sprite = engine_->assets().load<Sprite>("images/ui/button_secondary.svg");
    if (!plate.sprite) plate.color = Color{0.29f, 0.27f, 0.32f, 1};
    close.addComponent<Button>().onClick.addListener([this] { closeVideo(false); });
    GameObject& label = close.createChild("Label");
    placeRect(label, {0, 0}, {1, 1}, {}, {});
    addLabel(label, "", 34);
    if (tx_LOC* text = tx_LOC::of(&label)) text->Show(std::string(interfaceKey::close));
    overlay_ = Ref<GameObject>(root);
    root.setActive(true);
}

// A set kind_ means a video is in progress. The overlay is checked before the time is counted, so
// one that has vanished grants nothing even if this step would have reached zero.
void DesktopHost::update(double realSeconds) {
    if (kind_.empty()) return;
    if (!overlay_) {
        // Taken away by someone else: as if closed early.
        closeVideo(false);
        return;
    }
    remaining_ -= realSeconds;
    if (remaining_ <= 0) {
        closeVideo(true);
        return;
    }
    // Rounding up shows 5 for 4.2 seconds left and 1 until the very end; zero is not shown here
    // because the video has closed by then.
    if (Text* label = countdown_.get()) label->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    // With 5 seconds in all and 3 left the bar stands at 1 - 3/5 = 0.4. The test for a positive
    // length guards the division.
    if (Image* bar = progress_.get(); bar && videoSeconds_ > 0)
        bar->fillAmount = static_cast<float>(std::clamp(1 - remaining_ / videoSeconds_, 0.0, 1.0));
}

// All state is reset before deliver() runs, so a callback that leads straight to another ShowVideo
// finds no video showing. The kind is moved to a local first because the callback still needs it,
// and cleared explicitly because a moved-from string has no guaranteed content.
void DesktopHost::closeVideo(bool watched) {
    const std::string kind = std::move(kind_);
    kind_.clear();
    if (GameObject* root = overlay_.get()) destroyObject(*root);
    overlay_.reset();
    countdown_.reset();
    progress_.reset();
    if (watched) {
        deliver("VideoEndedGood", kind);
    } else {
        // The video was not watched; another one is ready at once.
        deliver("SetVideoTrue", "");
    }
}

// Opens the file in append mode for each event, so earlier lines are kept. An error in creating
// the directory is not examined here; it shows when the file fails to open.
void DesktopHost::record(std::string_view event) {
    std::error_code ec;
    if (analytics_.has_parent_path()) std::filesystem::create_directories(analytics_.parent_path(), ec);
    std::ofstream out(analytics_, std::ios::app);
    EventFields line;
    line["time"] = engine_ ? formatIsoUtc(engine_->clock().utcNow()) : std::string();
    line["event"] = std::string(event);
    // An indent of -1 keeps the object on one line, as JSON lines need. The replace handler swaps
    // invalid UTF-8 for a replacement character; the default handler would throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Flushed before the test, since a full disk may show only when the buffer is really written.
    out.flush();
    if (!out) {
        // Warns once per run of failures: the flag silences repeats until a write succeeds and
        // clears it.
        if (!analyticsBroken_) Log::warning("analytics cannot be written to " + analytics_.string());
        analyticsBroken_ = true;
        return;
    }
    analyticsBroken_ = false;
}

}  // namespace sg
