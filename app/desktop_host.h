#pragma once
// The host of the desktop game. Rewarded videos are simulated by an overlay in the game's
// own interface (a canvas above every scene, in the persistent scene, drawn and hit-tested
// like the rest): it counts a few seconds down and grants the video when it reaches zero, or
// is closed early and grants nothing. Analytics events are appended as JSON lines to a file
// next to the save; sharing and rating open the pack's addresses in the browser. Adverts are
// only logged.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_host.h"
#include "platform/ref.h"

namespace sg {

class Engine;
class GameObject;
class Image;
class Text;

class DesktopHost final : public NativeHost {
public:
    static constexpr double defaultVideoSeconds = 5;

    explicit DesktopHost(std::filesystem::path analyticsFile, double videoSeconds = defaultVideoSeconds)
        : analytics_(std::move(analyticsFile)), videoSeconds_(videoSeconds) {}

    // The engine that owns this host (so it outlives it): its persistent scene shows the
    // overlay, its clock stamps the analytics lines, its app services open addresses. With a
    // locale name such as "de_DE.UTF-8" the device language is reported when it is one of the
    // game's ten.
    void attach(Engine& engine, std::string_view locale = {});

    bool call(std::string_view name, const std::vector<std::string>& arguments) override;
    void update(double realSeconds) override;

    [[nodiscard]] bool videoShowing() const;
    [[nodiscard]] const std::filesystem::path& analyticsFile() const { return analytics_; }
    // The language code of a locale name ("pt_BR.UTF-8" -> "pt"); empty when it is none of the ten.
    [[nodiscard]] static std::string languageOfLocale(std::string_view locale);

private:
    void openVideo(const std::string& kind);
    void closeVideo(bool watched);
    void record(std::string_view event);

    Engine* engine_ = nullptr;
    std::filesystem::path analytics_;
    double videoSeconds_;
    double remaining_ = 0;
    std::string kind_;
    bool analyticsBroken_ = false;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
};

}  // namespace sg
