#pragma once
// Audio: clips from the pack, players (AudioSource components) and the backend that makes
// the sound. Headless runs use the recording backend; the window plays through SDL_mixer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"

namespace sg {

class Assets;

class AudioClip {
public:
    std::string path;    // pack path, e.g. "sounds/office.ogg"
    std::string name;    // the asset name: the file name without folder and extension
    double length = 0;   // seconds; 0 when the file does not say
    static std::shared_ptr<const AudioClip> loadAsset(Assets& assets, std::string_view path, std::string& error);
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `player` identifies one AudioSource; starting a clip on it replaces what it played.
    virtual void play(std::uint64_t player, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(std::uint64_t player) = 0;
    [[nodiscard]] virtual bool isPlaying(std::uint64_t player) const = 0;
    virtual void update(double /*realSeconds*/) {}
};

// Plays nothing; remembers what would play and for how long (one-shot clips end after their length).
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::uint64_t player;
        std::string clip;
        bool loop;
    };
    void play(std::uint64_t player, const AudioClip& clip, bool loop, float volume) override;
    void stop(std::uint64_t player) override;
    [[nodiscard]] bool isPlaying(std::uint64_t player) const override;
    void update(double realSeconds) override;
    std::vector<Played> history;

private:
    struct Voice {
        std::uint64_t player;
        bool loop;
        double remaining;
    };
    std::vector<Voice> voices_;
};

class AudioSource final : public Component {
    SG_COMPONENT(AudioSource)
public:
    Asset<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const;

    void visitFields(FieldVisitor& v) override {
        field(v, "clip", clip);
        field(v, "loop", loop);
        field(v, "volume", volume);
        field(v, "playOnAwake", playOnAwake);
    }

protected:
    void awake() override;
    void onDisable() override { stop(); }
    void onDestroy() override;

private:
    [[nodiscard]] std::uint64_t playerId() const;
};

}  // namespace sg
