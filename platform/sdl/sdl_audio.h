#pragma once
// Sound through SDL_mixer: WAV and OGG clips read from the content packs. A looping clip
// streams as music (one at a time; further looping players get a mixer channel), one-shot
// effects are decoded once and played on channels. Without a sound device it plays
// silently and keeps time like the recording backend, so the game behaves the same.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace sg {

struct AudioOptions {
    std::string driver;  // an SDL audio driver ("dummy" in tests); empty: SDL's choice
};

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(std::vector<std::filesystem::path> packs, AudioOptions options = {});
    ~SdlAudioBackend() override;

    void play(std::uint64_t player, const AudioClip& clip, bool loop, float volume) override;
    void stop(std::uint64_t player) override;
    [[nodiscard]] bool isPlaying(std::uint64_t player) const override;
    void update(double realSeconds) override;

    // Whether a sound device is open (otherwise everything plays silently).
    [[nodiscard]] bool hasDevice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sg
