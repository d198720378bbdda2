// sounds: writes every sound and music loop of the game as a WAV file (16-bit mono), to
// listen to while changing a recipe in src/sound/. Usage: sounds DIR [NAME...]; with names,
// only those. Prints one line per file: its name, length, peak and memory.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/MusicSequence.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "sound/GameAudio.hpp"

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// A RIFF WAVE file of one PCM channel; false when it can't be written.
bool writeWav(const std::filesystem::path& file, const engine::SoundClip& clip) {
    std::ofstream out(file, std::ios::binary);
    const auto data = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data);
    for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

/// The samples a clip plays: a music track rendered from its notes, one pass as heard once
/// it loops (the tails of the pass before over its start).
engine::SoundClip rendered(const engine::SoundClip& clip) {
    if (!clip.sequence) return clip;
    const engine::MusicSequence& m = *clip.sequence;
    engine::SoundClip out;
    out.sampleRate = m.sampleRate;
    for (float s : m.pass()) out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << "usage: sounds DIR [NAME...]\n"
                     "Writes the game's sounds and music loops as WAV files into DIR (all of them, or the NAMEs).\n";
        return argc < 2 ? 64 : 0;
    }
    engine::Time time;
    engine::Log log;
    log.setSink({});
    engine::Audio audio(time, log);
    quorbel::GameAudio::registerSounds(audio);
    std::set<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = audio.soundNames();
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int status = 0;
    for (const std::string& name : names) {
        const auto made = audio.clip(name);
        if (!made) {
            std::cerr << "sounds: no sound named " << name << '\n';
            status = 1;
            continue;
        }
        const engine::SoundClip heard = rendered(*made);
        const engine::SoundClip* clip = &heard;
        const std::filesystem::path file = dir / (name + ".wav");
        if (!writeWav(file, *clip)) {
            std::cerr << "sounds: can't write " << file.string() << '\n';
            status = 1;
            continue;
        }
        int peak = 0;
        for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        std::printf("%-8s %6.2f s  peak %5.1f %%  %7zu bytes  %s\n", name.c_str(), clip->seconds(), 100.0 * peak / 32767.0,
                    made->bytes(), file.string().c_str());
    }
    return status;
}
