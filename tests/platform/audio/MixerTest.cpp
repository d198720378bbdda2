// The mixer as the audio thread drives it: blocks rendered by hand, samples compared with
// the clips that went in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.hpp"
#include "platform/audio/MusicSequence.hpp"

namespace {

// Exercises the mixer without an audio device: a test queues sounds or music, renders blocks by
// hand and reads the samples back as fractions of full scale. The clips hold one constant level,
// so the expected output is simple arithmetic, the sum of level times volume over whatever is
// sounding. Mixer state carries over from one render to the next, so the order of calls matters,
// and some blocks are rendered only to move time past a volume glide. Sequences reach the mixer
// inside a clip, by the same path as recorded music.
constexpr int rate = 48000;

/// A clip of `frames` samples all at `level` (of full scale).
std::shared_ptr<const engine::SoundClip> flat(int frames, float level, int sampleRate = rate) {
    auto clip = std::make_shared<engine::SoundClip>();
    clip->sampleRate = sampleRate;
    // Levels are rounded to 16 bits, so 0.5 becomes 16384 and reads back as 0.500015; this is one
    // reason levels are compared with a tolerance. A level outside -1 to 1 would not fit the
    // sample type.
    clip->samples.assign(static_cast<std::size_t>(frames), static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    return clip;
}

// Each call moves the mixer on by `frames`, even where the result is ignored. The output has one
// sample per frame, and dividing by 32767 undoes the scaling in flat().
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
    // The comparison is strict, so a threshold of 0 counts every sample that is not exactly zero.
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
    // The first block used 256 of the clip's 300 samples, so 44 sound here and the rest of the
    // block is silent.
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
    // The length in the output is 480 * 48000 / (clipRate * pitch): pitch 2 gives 240 frames, and
    // a 24000 Hz clip at pitch 1 gives 960. The 2048-frame block is longer than all of them, so
    // counting loud samples measures the whole clip.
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
    // Any ramp at the loop's start falls in this discarded block, so the next one can demand that
    // all 4096 samples are loud, about 41 passes over the 100-sample clip.
    render(mixer, 512);
    EXPECT_EQ(loud(render(mixer, 4096)), 4096) << "the loop wraps";
    mixer.change(run, 0.5f, 1.0f);
    const std::vector<float> softer = render(mixer, 1024);
    EXPECT_NEAR(softer.back(), 0.25f, 0.002f);
    EXPECT_LT(std::abs(softer[1] - softer[0]), 0.01f) << "a volume change glides";
    mixer.stop(run);
    const std::vector<float> stopping = render(mixer, 1024);
    EXPECT_GT(loud(stopping), 20) << "a stop fades out over a few milliseconds";
    // The loop sits at 0.25 when it is stopped, so cutting it dead inside the block would show as
    // a step of 0.25 between neighbours.
    for (std::size_t i = 1; i < stopping.size(); ++i) ASSERT_LT(std::abs(stopping[i] - stopping[i - 1]), 0.01f) << i;
    EXPECT_EQ(loud(render(mixer, 512)), 0);
}

TEST(Mixer, MusicCrossFadesAndTheSameTrackAgainKeepsPlaying) {
    engine::Mixer mixer(rate);
    auto home = flat(1000, 0.4f);
    // The opposite sign makes the mix readable from the sum: at equal gains the tracks cancel to
    // 0, and the sign at the end tells which one is left.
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
    // Music at 0.3 and the loop at 0.2 add up to 0.5, so each volume set to zero below must take
    // away exactly its own share.
    EXPECT_NEAR(render(mixer, 256).back(), 0.5f, 0.003f);
    mixer.setSoundVolume(0.0f);
    // The new volume gets one block to settle before the level is measured.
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

TEST(Mixer, ASlowMasterFadeGlidesAcrossBlocksWithoutAStep) {
    engine::Mixer mixer(rate);
    mixer.playMusic(flat(1000, 0.4f), 0.0f);
    render(mixer, 256);
    mixer.setMasterVolume(0.0f, 0.1f);  // 4,800 frames
    std::vector<float> out;
    // 24 blocks are 6144 frames: the 4,800 of the fade and 1,344 of the silence after it.
    for (int b = 0; b < 24; ++b) {
        const std::vector<float> block = render(mixer, 256);
        out.insert(out.end(), block.begin(), block.end());
    }
    EXPECT_NEAR(out[2400], 0.2f, 0.01f) << "half way down after half the fade";
    float largest = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    // An even fade moves 0.4 / 4800, about 0.00008, per sample. A gain updated only once per block
    // would jump by 0.4 * 256 / 4800, about 0.021, and fail here.
    EXPECT_LT(largest, 0.001f) << "the fade steps";
    EXPECT_EQ(loud(std::vector<float>(out.begin() + 4900, out.end()), 0.0f), 0) << "silent once it has run";
    mixer.setMasterVolume(1.0f, 0.1f);
    // After 256 of 4,800 frames an even fade has reached only about 0.02.
    EXPECT_LT(render(mixer, 256).back(), 0.1f) << "and back in as slowly";
}

/// A sequence of one instrument, a clip of `frames` samples at `level`.
std::shared_ptr<engine::MusicSequence> sequenceOf(std::uint32_t length, int frames, float level) {
    auto m = std::make_shared<engine::MusicSequence>();
    m->sampleRate = rate;
    m->length = length;
    // The instrument is stored as a copy, so the temporary clip may go. The sequence is returned
    // non-const because the tests still have to add notes.
    m->instruments.push_back(*flat(frames, level));
    return m;
}

std::shared_ptr<const engine::SoundClip> carrying(std::shared_ptr<const engine::MusicSequence> sequence) {
    auto clip = std::make_shared<engine::SoundClip>();
    clip->sampleRate = rate;
    // The clip has no samples of its own. It shares the sequence rather than copying it.
    clip->sequence = std::move(sequence);
    return clip;
}

TEST(Mixer, ASequencePlaysEachNoteAtItsPlaceGainAndLengthAndLoops) {
    auto m = sequenceOf(1000, 400, 0.5f);
    // A length of 0 plays the clip to its end: 400 samples from frame 100 to 500, at 0.5 * 0.5 =
    // 0.25.
    m->notes.push_back({.at = 100, .instrument = 0, .rate = 1.0f, .gain = 0.5f, .length = 0});
    // Cut short after 50 samples, with a release after that.
    m->notes.push_back({.at = 600, .instrument = 0, .rate = 1.0f, .gain = 1.0f, .length = 50});
    engine::Mixer mixer(rate);
    mixer.playMusic(carrying(m), 0.0f);
    const std::vector<float> out = render(mixer, 2000);
    EXPECT_NEAR(out[99], 0.0f, 0.001f);
    EXPECT_NEAR(out[101], 0.25f, 0.003f);
    EXPECT_NEAR(out[450], 0.25f, 0.003f);
    EXPECT_NEAR(out[520], 0.0f, 0.001f) << "the first note's clip has ended";
    EXPECT_NEAR(out[620], 0.5f, 0.003f);
    EXPECT_LT(out[700], 0.5f) << "released after its length";
    EXPECT_NEAR(out[1050], 0.0f, 0.001f);
    // Frame 1101 is frame 101 of the second pass, as the sequence is 1000 frames long.
    EXPECT_NEAR(out[1101], 0.25f, 0.003f) << "the second pass";
}

TEST(Mixer, ANoteRingingPastTheEndSoundsOverTheStartAndNormaliseSetsThePeak) {
    auto m = sequenceOf(1000, 400, 0.5f);
    // This note runs from 800 to 1200, so its last 200 frames lie over the start of the next pass.
    // From 100 to 200 it meets the other note, and 0.5 + 0.5 gives the peak of 1.0.
    m->notes.push_back({.at = 800, .instrument = 0, .rate = 1.0f, .gain = 1.0f, .length = 0});
    m->notes.push_back({.at = 100, .instrument = 0, .rate = 1.0f, .gain = 1.0f, .length = 0});
    EXPECT_NEAR(m->peak(), 1.0f, 0.003f) << "the tail from 800 overlaps the note at 100";
    m->normalise(0.4f);
    EXPECT_NEAR(m->peak(), 0.4f, 0.003f);
    engine::Mixer mixer(rate);
    mixer.playMusic(carrying(m), 0.0f);
    const std::vector<float> out = render(mixer, 2000);
    EXPECT_NEAR(out[50], 0.0f, 0.001f) << "nothing from a pass that has not been";
    // Normalising to 0.4 brings each note down to 0.2: the tail alone gives 0.2 here, and both
    // notes together give 0.4 at 1150.
    EXPECT_NEAR(out[1050], 0.2f, 0.003f) << "the tail of the first pass over the second's start";
    EXPECT_NEAR(out[1150], 0.4f, 0.003f);
}

TEST(Mixer, ManyLoudSoundsSaturateInsteadOfWrapping) {
    engine::Mixer mixer(rate);
    for (int i = 0; i < 8; ++i) mixer.play(flat(500, 0.9f), {});
    for (float s : render(mixer, 256)) {
        // Eight clips sum to 7.2 times full scale. Wrapped to 16 bits that would come out near
        // -0.8, so this bound catches it.
        ASSERT_GT(s, 0.9f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST(Mixer, PastTheLastVoiceTheOldestOneShotGivesWayButNoLoop) {
    engine::Mixer mixer(rate);
    mixer.play(flat(10, 0.01f), {.volume = 1.0f, .loop = true});
    // With the loop started first, these fill the remaining voices. At 100000 samples none of them
    // ends during the test, so the next play() finds no free voice; a 33rd one sounding would give
    // 0.33.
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
    // Only one block has been rendered, and it lasts 480 / 48000 = 10 ms.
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
