#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "platform/log.h"
#include "platform/resources.h"

namespace sg {

namespace {
// Out-of-range volumes are clamped before scaling to the mixer's 0 to 128: 0.5 gives 64, 1.7 gives
// 128.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct SdlAudioBackend::Impl {
    Resources packs;
    bool open = false;
    bool subsystem = false;
    RecordingAudioBackend silent;  // stands in without a device
    struct Music {
        std::string bytes;  // SDL_mixer streams from these while the music plays
        Mix_Music* music = nullptr;
    };
    std::map<std::string, Mix_Chunk*> chunks;  // null: the clip could not be decoded
    std::map<std::string, std::unique_ptr<Music>> musics;
    // An entry can outlive its sound: once a clip ends, its channel may go to another player. An
    // entry therefore counts only while ownerOf names the same player.
    std::map<std::uint64_t, int> channelOf;      // player -> mixer channel
    std::vector<std::uint64_t> ownerOf;          // channel -> player (0: none)
    std::uint64_t musicOwner = 0;

    // Music and chunks are freed while the mixer is still open. This body runs before the members
    // are destroyed, so each music is gone before the bytes it streams from.
    ~Impl() {
        if (open) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
            for (auto& [path, music] : musics)
                if (music->music) Mix_FreeMusic(music->music);
            for (auto& [path, chunk] : chunks)
                if (chunk) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* chunk(const AudioClip& clip) {
        if (auto it = chunks.find(clip.path); it != chunks.end()) return it->second;
        Mix_Chunk* decoded = nullptr;
        if (auto bytes = packs.readFile(clip.path)) {
            // The clip is decoded whole into the chunk and the 1 closes the reader, so the file's
            // bytes can be dropped afterwards.
            decoded = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
            if (!decoded) Log::warning("sound '" + clip.path + "' cannot be decoded: " + Mix_GetError());
        } else {
            Log::warning("sound '" + clip.path + "' not found in the content packs");
        }
        // Failures are stored as null too, so a missing or broken clip is read and reported once.
        chunks.emplace(clip.path, decoded);
        return decoded;
    }

    Mix_Music* music(const AudioClip& clip) {
        if (auto it = musics.find(clip.path); it != musics.end()) return it->second->music;
        auto entry = std::make_unique<Music>();
        if (auto bytes = packs.readFile(clip.path)) {
            // The bytes move to their lasting place before the reader takes their address; the
            // entry is on the heap, so adding to the map never shifts them.
            entry->bytes = std::move(*bytes);
            entry->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(entry->bytes.data(), static_cast<int>(entry->bytes.size())), 1);
            if (!entry->music) Log::warning("sound '" + clip.path + "' cannot be decoded: " + Mix_GetError());
        } else {
            Log::warning("sound '" + clip.path + "' not found in the content packs");
        }
        Mix_Music* result = entry->music;
        musics.emplace(clip.path, std::move(entry));
        return result;
    }

    // Finds a channel without an owner or whose sound has ended. When all are busy it doubles
    // their number and returns the first new one: with 16 playing, it grows to 32 and returns 16.
    int freeChannel() {
        for (std::size_t c = 0; c < ownerOf.size(); ++c)
            if (ownerOf[c] == 0 || !Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
        const int count = static_cast<int>(ownerOf.size()) * 2;
        Mix_AllocateChannels(count);
        const int first = static_cast<int>(ownerOf.size());
        ownerOf.resize(static_cast<std::size_t>(count), 0);
        return first;
    }

    void release(std::uint64_t player) {
        if (player == musicOwner && musicOwner != 0) {
            Mix_HaltMusic();
            musicOwner = 0;
        }
        if (auto it = channelOf.find(player); it != channelOf.end()) {
            // If player 7's clip ended on channel 3 and player 9 now plays there, releasing 7 only
            // forgets its entry and leaves 9 sounding.
            if (ownerOf[static_cast<std::size_t>(it->second)] == player) {
                Mix_HaltChannel(it->second);
                ownerOf[static_cast<std::size_t>(it->second)] = 0;
            }
            channelOf.erase(it);
        }
    }
};

SdlAudioBackend::SdlAudioBackend(std::vector<std::filesystem::path> packs, AudioOptions options)
    : impl_(std::make_unique<Impl>()) {
    impl_->packs = Resources(std::move(packs));
    // The hint has to be set before the audio subsystem starts, which is when SDL chooses its
    // driver.
    if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("sound: no audio device (") + SDL_GetError() + "): playing silently");
        return;
    }
    // Noted apart from `open`, so that the subsystem is shut down even when opening the device
    // fails below.
    impl_->subsystem = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("sound: the audio device cannot be opened (") + Mix_GetError() + "): playing silently");
        Mix_Quit();
        return;
    }
    impl_->open = true;
    impl_->ownerOf.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), 0);
}

SdlAudioBackend::~SdlAudioBackend() = default;

bool SdlAudioBackend::hasDevice() const { return impl_->open; }

void SdlAudioBackend::play(std::uint64_t player, const AudioClip& clip, bool loop, float volume) {
    Impl& a = *impl_;
    if (!a.open) {
        a.silent.play(player, clip, loop, volume);
        return;
    }
    // Releasing first lets a player that restarts its own loop take the music stream again.
    a.release(player);
    if (loop && a.musicOwner == 0) {
        if (Mix_Music* music = a.music(clip)) {
            Mix_VolumeMusic(mixerVolume(volume));
            if (Mix_PlayMusic(music, -1) == 0) {
                a.musicOwner = player;
                return;
            }
            Log::warning("sound '" + clip.path + "' cannot be played: " + Mix_GetError());
        }
        return;
    }
    Mix_Chunk* chunk = a.chunk(clip);
    if (!chunk) return;
    const int channel = a.freeChannel();
    // A channel keeps the volume of its previous sound, so it is set before the new one starts.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::warning("sound '" + clip.path + "' cannot be played: " + Mix_GetError());
        return;
    }
    // Recorded only once the sound has started, so a failed start leaves the player owning
    // nothing.
    a.ownerOf[static_cast<std::size_t>(channel)] = player;
    a.channelOf[player] = channel;
}

void SdlAudioBackend::stop(std::uint64_t player) {
    if (!impl_->open) {
        impl_->silent.stop(player);
        return;
    }
    impl_->release(player);
}

bool SdlAudioBackend::isPlaying(std::uint64_t player) const {
    const Impl& a = *impl_;
    if (!a.open) return a.silent.isPlaying(player);
    // Player 0 is excluded because a musicOwner of 0 means that nobody holds the music.
    if (player != 0 && player == a.musicOwner) return Mix_PlayingMusic() != 0;
    auto it = a.channelOf.find(player);
    return it != a.channelOf.end() && a.ownerOf[static_cast<std::size_t>(it->second)] == player && Mix_Playing(it->second) != 0;
}

void SdlAudioBackend::update(double realSeconds) {
    if (!impl_->open) impl_->silent.update(realSeconds);
}

}  // namespace sg
