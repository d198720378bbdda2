// The mixer as the audio thread drives it: blocks rendered by hand, samples compared with
// the clips that went in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.hpp"

namespace {

constexpr int rate = 48000;

/// A clip of `frames` samples all at `level` (of full scale).
std::shared_ptr<const engine::SoundClip> flat(int frames, float level, int sampleRate = rate) {
    auto clip = std::make_shared<engine::SoundClip>();
    clip->sampleRate = sampleRate;
    clip->samples.assign(static_cast<std::size_t>(frames), static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    return clip;
}

std::vector<float> render(engine::Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    mixer.render(out.data(), frames);
    std::vector<float> f;
    for (std::int16_t s : out) f.push_back(static_cast<float>(s) / 32767.0f);
    return f;
}

/// Samples louder than `threshold`.
int loud(const std::vector<float>& block, float threshold = 0.01f) {
    int n = 0;
    for (float s : block) n += std::abs(s) > threshold ? 1 : 0;
    return n;
}

TEST(Mixer, AOneShotPlaysInTheNextBlockAtItsVolumeAndThenEnds) {
    engine::Mixer mixer(rate);
    EXPECT_EQ(loud(render(mixer, 256)), 0);
    mixer.play(flat(300, 0.5f), {.volume = 0.6f});
    const std::vector<float> first = render(mixer, 256);
    EXPECT_NEAR(first.front(), 0.3f, 0.002f) << "a one-shot starts on the block's first sample";
    EXPECT_NEAR(first.back(), 0.3f, 0.002f);
    const std::vector<float> second = render(mixer, 256);
    EXPECT_EQ(loud(second), 300 - 256);
    EXPECT_EQ(loud(render(mixer, 256)), 0);
    EXPECT_EQ(mixer.stats().started, 1u);
}

TEST(Mixer, PitchIsPlaybackRateAndAClipOfAnotherRateIsResampled) {
    struct Case {
        float pitch;
        int clipRate;
        int frames;  // frames the 480-sample clip lasts in the output
    };
    for (const Case c : {Case{1.0f, rate, 480}, Case{2.0f, rate, 240}, Case{0.5f, rate, 960}, Case{1.0f, 24000, 960}}) {
        engine::Mixer mixer(rate);
        mixer.play(flat(480, 0.4f, c.clipRate), {.pitch = c.pitch});
        EXPECT_NEAR(loud(render(mixer, 2048)), c.frames, 2) << "pitch " << c.pitch << " rate " << c.clipRate;
    }
}

TEST(Mixer, ALoopRunsUntilStoppedAndStopsWithoutAClick) {
    engine::Mixer mixer(rate);
    const engine::VoiceId run = mixer.play(flat(100, 0.5f), {.volume = 1.0f, .loop = true});
    ASSERT_NE(run, 0u);
    render(mixer, 512);
    EXPECT_EQ(loud(render(mixer, 4096)), 4096) << "the loop wraps";
    mixer.change(run, 0.5f, 1.0f);
    const std::vector<float> softer = render(mixer, 1024);
    EXPECT_NEAR(softer.back(), 0.25f, 0.002f);
    EXPECT_LT(std::abs(softer[1] - softer[0]), 0.01f) << "a volume change glides";
    mixer.stop(run);
    const std::vector<float> stopping = render(mixer, 1024);
    EXPECT_GT(loud(stopping), 20) << "a stop fades out over a few milliseconds";
    for (std::size_t i = 1; i < stopping.size(); ++i) ASSERT_LT(std::abs(stopping[i] - stopping[i - 1]), 0.01f) << i;
    EXPECT_EQ(loud(render(mixer, 512)), 0);
}

TEST(Mixer, MusicCrossFadesAndTheSameTrackAgainKeepsPlaying) {
    engine::Mixer mixer(rate);
    auto home = flat(1000, 0.4f);
    auto level = flat(1000, -0.4f);
    mixer.playMusic(home, 0.0f);
    EXPECT_NEAR(render(mixer, 256).back(), 0.4f, 0.002f);
    mixer.playMusic(home, 1.0f);
    EXPECT_NEAR(render(mixer, 256).front(), 0.4f, 0.002f) << "the same music is not restarted or faded";
    mixer.playMusic(level, 0.1f);  // 4,800 frames
    const std::vector<float> fade = render(mixer, 4800);
    EXPECT_NEAR(fade[2400], 0.0f, 0.01f) << "half way, the two tracks are equally loud";
    EXPECT_NEAR(render(mixer, 256).back(), -0.4f, 0.002f) << "after the fade only the new track plays";
    mixer.stopMusic(0.0f);
    EXPECT_EQ(loud(render(mixer, 256)), 0);
}

TEST(Mixer, TheSoundMusicAndMasterVolumesSilenceWhatTheyCover) {
    engine::Mixer mixer(rate);
    mixer.playMusic(flat(1000, 0.3f), 0.0f);
    mixer.play(flat(100, 0.2f), {.loop = true});
    EXPECT_NEAR(render(mixer, 256).back(), 0.5f, 0.003f);
    mixer.setSoundVolume(0.0f);
    render(mixer, 256);
    EXPECT_NEAR(render(mixer, 256).back(), 0.3f, 0.003f);
    mixer.setSoundVolume(1.0f);
    mixer.setMusicVolume(0.0f);
    render(mixer, 256);
    EXPECT_NEAR(render(mixer, 256).back(), 0.2f, 0.003f);
    mixer.setMasterVolume(0.0f);
    render(mixer, 256);
    EXPECT_EQ(loud(render(mixer, 256), 0.0f), 0);
}

TEST(Mixer, ManyLoudSoundsSaturateInsteadOfWrapping) {
    engine::Mixer mixer(rate);
    for (int i = 0; i < 8; ++i) mixer.play(flat(500, 0.9f), {});
    for (float s : render(mixer, 256)) {
        ASSERT_GT(s, 0.9f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST(Mixer, PastTheLastVoiceTheOldestOneShotGivesWayButNoLoop) {
    engine::Mixer mixer(rate);
    mixer.play(flat(10, 0.01f), {.volume = 1.0f, .loop = true});
    for (int i = 1; i < engine::Mixer::maxVoices; ++i) mixer.play(flat(100000, 0.01f), {});
    render(mixer, 512);  // the loop has faded in
    mixer.play(flat(100000, 0.01f), {});
    const std::vector<float> block = render(mixer, 64);
    // All 32 voices at 0.01 each: the loop stayed, the oldest one-shot gave its place.
    EXPECT_NEAR(block.back(), 0.32f, 0.003f);
}

TEST(Mixer, AStartWaitsAtMostUntilTheNextBlockAndThePlayheadIsInsideTheLastBlock) {
    engine::Mixer mixer(rate);
    render(mixer, 480);
    const double playhead = mixer.playheadSeconds();
    EXPECT_GE(playhead, 0.0);
    EXPECT_LE(playhead, 480.0 / rate);
    mixer.play(flat(10, 0.5f), {});
    render(mixer, 480);
    const engine::MixerStats s = mixer.stats();
    EXPECT_EQ(s.started, 1u);
    EXPECT_EQ(s.framesRendered, 960u);
    EXPECT_GE(s.maxLatency, 0.0);
    EXPECT_LT(s.maxLatency, 0.5);
}

}  // namespace
