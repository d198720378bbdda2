// What sound costs. Goals: mixing one 60 Hz frame of output (800 samples at 48 kHz) with a
// level's sounds going costs at most 0.2 ms; a sound started on the silent device (headless)
// costs a few hundred nanoseconds at most; all sounds together take under 4 MiB; a started
// sound reaches the device's buffer within 30 ms of the frame that started it.
//
// BM_MixFrame: the level music, the run loop and four effects ringing (a typical moment of a
// run); BM_MixFrameFull: every voice busy. BM_MakeAllSounds: making every effect and both
// loops (what a window's first sound costs), with their memory as the "bytes" counter.
// BM_DeviceLatency: SDL's disk driver into /dev/null, paced like a sound card; a sound started
// every few milliseconds for two seconds; the mean and the longest wait from the call to the
// block that carried it, in milliseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "sound/GameAudio.hpp"
#include "sound/GameSounds.hpp"

#ifdef QUORBEL_HAVE_SDL_AUDIO
#include "platform/audio/sdl/SdlAudioDevice.hpp"
#endif

namespace {

constexpr int frameSamples = 48000 / 60;

/// Every sound of the game, made.
struct Sounds {
    Sounds() {
        log.setSink({});
        quorbel::GameAudio::registerSounds(audio);
        audio.makeAll();
    }
    engine::Time time;
    engine::Log log;
    engine::Audio audio{time, log};
};

Sounds& sounds() {
    static Sounds s;
    return s;
}

void mixFrames(benchmark::State& state, int oneShots) {
    engine::Audio& audio = sounds().audio;
    engine::Mixer mixer;
    mixer.playMusic(audio.clip("level"), 0.0f);
    mixer.play(audio.clip("run"), {.volume = 0.3f, .pitch = 1.2f, .loop = true});
    const char* effects[] = {"hit", "shatter", "meter", "tap", "finish", "diamond"};
    std::vector<std::int16_t> out(frameSamples);
    int frame = 0;
    for (auto _ : state) {
        // Keep `oneShots` effects ringing: one restarted every few frames.
        if (frame++ % 4 == 0) {
            for (int i = 0; i < oneShots / 4 + 1; ++i) {
                mixer.play(audio.clip(effects[(frame + i) % 6]), {.volume = 0.8f, .pitch = 1.0f + 0.01f * static_cast<float>(i)});
            }
        }
        mixer.render(out.data(), frameSamples);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MixFrame(benchmark::State& state) { mixFrames(state, 4); }
BENCHMARK(BM_MixFrame)->Unit(benchmark::kMicrosecond);

void BM_MixFrameFull(benchmark::State& state) { mixFrames(state, 4 * engine::Mixer::maxVoices); }
BENCHMARK(BM_MixFrameFull)->Unit(benchmark::kMicrosecond);

void BM_SilentPlay(benchmark::State& state) {
    engine::Time time;
    engine::Log log;
    log.setSink({});
    engine::Audio audio(time, log);
    quorbel::GameSounds::registerAll(audio);
    for (auto _ : state) benchmark::DoNotOptimize(audio.play("hit"));
}
BENCHMARK(BM_SilentPlay);

void BM_MakeAllSounds(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::Time time;
        engine::Log log;
        log.setSink({});
        engine::Audio audio(time, log);
        quorbel::GameAudio::registerSounds(audio);
        audio.makeAll();
        bytes = audio.soundBytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef QUORBEL_HAVE_SDL_AUDIO
void BM_DeviceLatency(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    auto mixer = std::make_shared<engine::Mixer>();
    std::string error;
    auto device = engine::SdlAudioDevice::open(mixer, engine::SdlAudioSettings{}, error);
    if (!device) {
        state.SkipWithError(("no sound device: " + error).c_str());
        return;
    }
    const auto clip = sounds().audio.clip("tap");
    for (auto _ : state) {
        // Starts at uneven moments, like frames that fall anywhere in a block.
        for (int i = 0; i < 300; ++i) {
            mixer->play(clip, {.volume = 0.5f});
            std::this_thread::sleep_for(std::chrono::microseconds(3000 + (i * 2377) % 5000));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const engine::MixerStats s = mixer->stats();
    state.counters["mean_ms"] = s.meanLatency * 1000.0;
    state.counters["max_ms"] = s.maxLatency * 1000.0;
    state.counters["block_ms"] = 1000.0 * device->blockFrames() / mixer->sampleRate();
}
BENCHMARK(BM_DeviceLatency)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace

BENCHMARK_MAIN();
