// soundgen: synthesises the demo pack's music loops and effects and writes them as Ogg Vorbis.
//
//   soundgen DIR        writes DIR/theme.ogg, DIR/office.ogg, ... (the clips listed below)
//
// Every clip is made here from plain waveforms and envelopes, so the pack's sounds are the
// project's own. The output is deterministic: the same program writes the same files.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double pi = std::numbers::pi;

using Samples = std::vector<float>;

double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

enum class Wave { Sine, Triangle, Soft };

double oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * pi * p);
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Soft: return 0.8 * std::sin(2 * pi * p) + 0.2 * std::sin(4 * pi * p);
    }
    return 0;
}

struct Note {
    double start;     // seconds
    double length;    // seconds
    double frequency;
    double gain;
    Wave wave = Wave::Sine;
    double attack = 0.01;
    double release = 0.15;
};

// Adds a note with a linear attack and an exponential fade towards its end.
void addNote(Samples& out, const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * sampleRate);
    const auto count = static_cast<std::size_t>(n.length * sampleRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double envelope = std::min(1.0, t / n.attack);
        const double untilEnd = n.length - t;
        if (untilEnd < n.release) envelope *= untilEnd / n.release;
        envelope *= std::exp(-1.5 * t / n.length);
        out[first + i] += static_cast<float>(n.gain * envelope * oscillator(n.wave, n.frequency * t));
    }
}

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * sampleRate), 0.0f); }

// A looping piece: a chord per bar held as a pad, with an arpeggio over it.
Samples loop(const std::vector<std::vector<int>>& chords, double barSeconds, int stepsPerBar, Wave lead,
             double padGain, double leadGain) {
    Samples out = silence(barSeconds * static_cast<double>(chords.size()));
    const double step = barSeconds / stepsPerBar;
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double at = barSeconds * static_cast<double>(bar);
        for (int note : chords[bar])
            addNote(out, {at, barSeconds, noteFrequency(note - 12), padGain, Wave::Soft, 0.3, 0.4});
        for (int s = 0; s < stepsPerBar; ++s) {
            const auto& chord = chords[bar];
            const int note = chord[static_cast<std::size_t>(s) % chord.size()] + (s / static_cast<int>(chord.size())) % 2 * 12;
            addNote(out, {at + s * step, step * 1.8, noteFrequency(note), leadGain, lead, 0.01, step});
        }
    }
    return out;
}

Samples theme() {
    // C - A minor - F - G, calm.
    return loop({{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 2.0, 8, Wave::Sine, 0.10, 0.22);
}

Samples office() {
    // D - G - B minor - A, brisker.
    return loop({{62, 66, 69}, {55, 59, 62}, {59, 62, 66}, {57, 61, 64}}, 1.6, 8, Wave::Triangle, 0.08, 0.16);
}

Samples rooftop() {
    // A minor - F - C - E minor, slow evening.
    return loop({{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 55, 59}}, 2.4, 6, Wave::Soft, 0.12, 0.2);
}

Samples evening() {
    // E flat major 7 - C minor 7 - F minor 7 - B flat 7, a slow dinner-and-streetlights tune.
    return loop({{63, 67, 70, 74}, {60, 63, 67, 70}, {65, 68, 72, 75}, {58, 62, 65, 68}}, 2.2, 8, Wave::Soft, 0.08,
                0.17);
}

Samples storm() {
    // D minor - B flat - G minor - A, low and slow, for rain at the lake.
    return loop({{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}}, 2.8, 4, Wave::Sine, 0.14, 0.2);
}

Samples club() {
    // A minor - G - F - G, quick sixteenths for the dance floor.
    return loop({{57, 60, 64}, {55, 59, 62}, {53, 57, 60}, {55, 59, 62}}, 1.0, 16, Wave::Triangle, 0.07, 0.14);
}

Samples click() {
    Samples out = silence(0.08);
    addNote(out, {0, 0.06, 1800, 0.5, Wave::Sine, 0.001, 0.05});
    addNote(out, {0, 0.03, 3600, 0.2, Wave::Triangle, 0.001, 0.02});
    return out;
}

Samples choices() {
    Samples out = silence(0.7);
    addNote(out, {0.0, 0.35, noteFrequency(72), 0.35, Wave::Sine, 0.005, 0.2});
    addNote(out, {0.15, 0.5, noteFrequency(79), 0.35, Wave::Sine, 0.005, 0.3});
    return out;
}

Samples incomingCall() {
    // Two ring bursts: a fast warble between two tones.
    Samples out = silence(2.2);
    for (double burst : {0.0, 1.1})
        for (int i = 0; i < 16; ++i)
            addNote(out, {burst + i * 0.05, 0.05, i % 2 ? 880.0 : 988.0, 0.3, Wave::Triangle, 0.003, 0.01});
    return out;
}

Samples sms() {
    Samples out = silence(0.45);
    addNote(out, {0.0, 0.12, noteFrequency(84), 0.35, Wave::Sine, 0.003, 0.05});
    addNote(out, {0.18, 0.2, noteFrequency(88), 0.35, Wave::Sine, 0.003, 0.1});
    return out;
}

Samples look() {
    // A rising sparkle.
    Samples out = silence(0.8);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) addNote(out, {i * 0.08, 0.4, noteFrequency(notes[i]), 0.22, Wave::Sine, 0.004, 0.25});
    return out;
}

bool writeOgg(const std::filesystem::path& file, Samples samples, float quality) {
    // Leave headroom and never clip.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.9f)
        for (float& s : samples) s *= 0.9f / peak;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "storygame soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x53470001);  // a fixed serial number keeps the output reproducible

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const auto writePage = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    constexpr std::size_t chunk = 1024;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(out) == 0;
}

struct Clip {
    const char* name;
    std::function<Samples()> make;
    float quality;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<Clip> clips = {
        {"theme", theme, 0.0f},        {"office", office, 0.0f}, {"rooftop", rooftop, 0.0f},
        {"click", click, 0.2f},        {"choices", choices, 0.2f}, {"incoming_call", incomingCall, 0.2f},
        {"sms", sms, 0.2f},            {"look", look, 0.2f},
        {"evening", evening, 0.0f},    {"storm", storm, 0.0f},   {"club", club, 0.0f},
    };
    for (const Clip& clip : clips) {
        const auto file = dir / (std::string(clip.name) + ".ogg");
        if (!writeOgg(file, clip.make(), clip.quality)) {
            std::cerr << "soundgen: cannot write " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    return 0;
}
