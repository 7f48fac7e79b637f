// Sound through SDL_mixer on SDL's dummy audio driver: clips play once or loop, stop, replace
// one another per player; broken or missing clips are reported and do not play.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// A mono 16-bit WAV of a tone lasting `seconds`.
std::string wav(double seconds, int rate = 22050) {
    // Fractions of a sample are cut off: 0.15 s at 22050 gives 3307.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // Writes the low byte first, as WAV wants, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<char>(v & 0xFF)); out.push_back(static_cast<char>(v >> 8)); };
    out += "RIFF";
    // Counts everything after this field: 36 bytes of remaining headers plus two bytes per sample,
    // so 36 + 6614 = 6650 for 3307 samples.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // A negative sample goes through int16 first, so that its two's complement bits reach u16; the
    // amplitude of 6000 stays well within the 16-bit range.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(6000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
    return out;
}

// The length is left unset here; a test that depends on it fills it in itself.
AudioClip clip(const std::string& path) {
    AudioClip c;
    c.path = path;
    c.name = path;
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        pack.write("sounds/short.wav", wav(0.15));
        pack.write("sounds/long.wav", wav(5));
        std::ifstream ogg(std::string(SG_SOURCE_DIR) + "/tests/data/tone.ogg", std::ios::binary);
        std::stringstream bytes;
        bytes << ogg.rdbuf();
        pack.write("sounds/tone.ogg", bytes.str());
        // Starts with the Ogg signature, so the failure has to be noticed from the data and not
        // from the first four bytes.
        pack.write("sounds/broken.ogg", "OggS this is no sound");
        audio = std::make_unique<SdlAudioBackend>(std::vector<std::filesystem::path>{pack.path()}, AudioOptions{"dummy"});
    }
    // Waits (real time) until the player stops, at most `limit` seconds; true when it stopped.
    bool stopsWithin(std::uint64_t player, double limit) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < end) {
            if (!audio->isPlaying(player)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A last look, since the player may have stopped during the final sleep.
        return !audio->isPlaying(player);
    }

    // Declared before audio so that it is destroyed after it: the backend is gone before its
    // files.
    TempDir pack;
    std::unique_ptr<SdlAudioBackend> audio;
};

TEST_F(AudioTest, EffectsPlayOnceAndLoopsGoOnUntilStopped) {
    // Without a device the clips would merely keep time, and the checks below would say nothing of
    // SDL_mixer.
    ASSERT_TRUE(audio->hasDevice());
    for (const char* file : {"sounds/short.wav", "sounds/tone.ogg"}) {
        audio->play(1, clip(file), false, 1);
        EXPECT_TRUE(audio->isPlaying(1)) << file;
        EXPECT_TRUE(stopsWithin(1, 3)) << file << " should end by itself";
    }
    for (const char* file : {"sounds/short.wav", "sounds/tone.ogg"}) {
        audio->play(2, clip(file), true, 0.5f);  // music
        audio->play(3, clip(file), true, 0.5f);  // a second loop at once
        // 0.6 s is four times the length of short.wav, so a clip played once would have stopped.
        EXPECT_FALSE(stopsWithin(2, 0.6)) << file << " loops";
        EXPECT_TRUE(audio->isPlaying(3)) << file;
        audio->stop(2);
        audio->stop(3);
        EXPECT_FALSE(audio->isPlaying(2));
        EXPECT_FALSE(audio->isPlaying(3));
    }
}

TEST_F(AudioTest, APlayerPlaysOneClipAtATimeAndPlayersAreIndependent) {
    audio->play(1, clip("sounds/long.wav"), false, 1);
    audio->play(2, clip("sounds/long.wav"), false, 1);
    audio->play(1, clip("sounds/short.wav"), false, 1);  // replaces the long one
    // long.wav lasts 5 s, so stopping within 3 s means the short clip took its place.
    EXPECT_TRUE(stopsWithin(1, 3));
    EXPECT_TRUE(audio->isPlaying(2)) << "the other player goes on";
    for (std::uint64_t p = 10; p < 60; ++p) audio->play(p, clip("sounds/long.wav"), false, 1);  // more than the first channels
    for (std::uint64_t p = 10; p < 60; ++p) EXPECT_TRUE(audio->isPlaying(p)) << p;
    audio->stop(2);
    EXPECT_FALSE(audio->isPlaying(2));
    EXPECT_TRUE(audio->isPlaying(30));
}

TEST_F(AudioTest, MissingAndBrokenClipsAreReportedAndDoNotPlay) {
    std::vector<std::string> messages;
    auto previous = Log::setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    for (bool loop : {false, true}) {
        audio->play(1, clip("sounds/missing.wav"), loop, 1);
        EXPECT_FALSE(audio->isPlaying(1));
        audio->play(1, clip("sounds/broken.ogg"), loop, 1);
        EXPECT_FALSE(audio->isPlaying(1));
    }
    // The sink writes to the local messages by reference and must be gone before that vector is.
    Log::setSink(previous);
    // Four plays fail but two messages are enough, which leaves room to report each clip once.
    EXPECT_GE(messages.size(), 2u);
}

TEST(SilentAudio, WithoutADeviceClipsKeepTimeSilently) {
    TempDir pack;
    pack.write("sounds/short.wav", wav(0.2));
    std::vector<std::string> messages;
    auto previous = Log::setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    SdlAudioBackend audio({pack.path()}, AudioOptions{"no-such-driver"});
    Log::setSink(previous);
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_FALSE(messages.empty());
    AudioClip c = clip("sounds/short.wav");
    c.length = 0.2;
    audio.play(1, c, false, 1);
    EXPECT_TRUE(audio.isPlaying(1));
    // With no device, update() moves the clock by hand: 0.25 s passes the clip's 0.2 s without any
    // real waiting.
    audio.update(0.25);
    EXPECT_FALSE(audio.isPlaying(1));
}

}  // namespace
}  // namespace sg::test
