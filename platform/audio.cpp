/*
 * Loads clips with their playing time, simulates playback without sound, and lets AudioSource
 * components drive the backend the engine holds. Each source passes its own id, so its calls
 * concern its own voice alone. The recording backend relies on update being called with the
 * elapsed time, since that is what ends one-shot clips.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sg {

namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

double wavLength(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        if (id == "fmt " && at + 16 <= b.size()) byteRate = le32(b, at + 16);
        // Playing time is data bytes over bytes per second: 352800 / 176400 = 2 s. A data chunk
        // met before the format chunk gives 0.
        if (id == "data") return byteRate ? static_cast<double>(size) / byteRate : 0;
        // Chunks are padded to an even size and the pad byte is not counted: a 5-byte chunk moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

double oggLength(const std::string& b) {
    const auto ident = b.find("\x01vorbis");
    if (ident == std::string::npos || ident + 16 > b.size()) return 0;
    // Marker (7 bytes), version (4) and channel count (1) come before the sample rate, hence
    // offset 12.
    const std::uint32_t rate = le32(b, ident + 12);
    const auto last = b.rfind("OggS");
    if (!rate || last == std::string::npos || last + 14 > b.size()) return 0;
    // The last page's granule position is the end of the stream in samples: 96000 at rate 48000 is
    // 2 s. It is little-endian, so the loop starts at the highest byte.
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | static_cast<unsigned char>(b[last + 6 + i]);
    return static_cast<double>(granule) / rate;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::loadAsset(Assets& assets, std::string_view path, std::string& error) {
    auto bytes = assets.resources().readFile(path);
    if (!bytes) {
        error = "sound '" + std::string(path) + "' not found in the content packs";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(path);
    clip->name = std::filesystem::path(clip->path).stem().string();
    clip->length = wavLength(*bytes);
    // If neither parser finds a length it stays 0, and the clip still loads.
    if (clip->length == 0) clip->length = oggLength(*bytes);
    return clip;
}

// ---- RecordingAudioBackend ------------------------------------------------------------------

void RecordingAudioBackend::play(std::uint64_t player, const AudioClip& clip, bool loop, float) {
    // Stopping first keeps at most one voice per player.
    stop(player);
    // An unknown length counts as 1 s, so the voice does not end at the very next update.
    voices_.push_back({player, loop, clip.length > 0 ? clip.length : 1.0});
    history.push_back({player, clip.name, loop});
}

void RecordingAudioBackend::stop(std::uint64_t player) {
    std::erase_if(voices_, [&](const Voice& v) { return v.player == player; });
}

bool RecordingAudioBackend::isPlaying(std::uint64_t player) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.player == player; });
}

void RecordingAudioBackend::update(double realSeconds) {
    for (auto& v : voices_)
        if (!v.loop) v.remaining -= realSeconds;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}

// ---- AudioSource ----------------------------------------------------------------------------

std::uint64_t AudioSource::playerId() const { return reinterpret_cast<std::uintptr_t>(this); }

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    Engine* e = engine();
    if (!e) return;
    if (!clip) {
        Log::warning("AudioSource on " + gameObject().path() + " has no clip to play");
        return;
    }
    e->audio().play(playerId(), *clip, loop, volume);
}

void AudioSource::stop() {
    if (Engine* e = engine()) e->audio().stop(playerId());
}

bool AudioSource::isPlaying() const {
    Engine* e = engine();
    return e && e->audio().isPlaying(playerId());
}

// The id is this object's address, which a later source may reuse, so the voice must end with the
// component.
void AudioSource::onDestroy() { stop(); }

}  // namespace sg
