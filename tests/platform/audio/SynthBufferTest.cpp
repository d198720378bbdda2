// The synthesiser sounds made by code are built with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthBuffer.hpp"

namespace {

// Checks synthesised tones and noise by their samples: frequency, peak level, silence at the end,
// wrapping in a looping buffer, repeatable noise and conversion to a 16-bit clip. Sounds are added
// to a float buffer first and limited to the 16-bit range only when toClip() makes the clip.
TEST(SynthBuffer, AToneHasItsFrequencyAndEndsSilent) {
    engine::SynthBuffer b(0.5f, 48000);
    b.addTone({.duration = 0.5f, .frequency = 480.0f, .volume = 0.5f, .attack = 0.01f, .hold = 0.3f});
    const auto& s = b.samples();
    int crossings = 0;
    // Half a second at 480 Hz is 240 cycles, hence 480 sign changes.
    for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    EXPECT_NEAR(crossings, 480, 4) << "two zero crossings a cycle";
    EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 0.5f, 0.01f);
    EXPECT_LT(std::abs(s.back()), 1e-3f);
}

TEST(SynthBuffer, ALoopingBufferWrapsTailsToItsStart) {
    engine::SynthBuffer loop(0.1f, 48000, true);
    // The tone runs from 0.08 to 0.13 s in a 0.1 s buffer, so 0.03 s, or 1440 samples, wrap round;
    // the loop below reads the first 1000.
    loop.addTone({.start = 0.08f, .duration = 0.05f, .frequency = 1000.0f, .attack = 0.001f, .hold = 0.04f});
    float head = 0.0f;
    for (int i = 0; i < 1000; ++i) head = std::max(head, std::abs(loop.samples()[static_cast<std::size_t>(i)]));
    EXPECT_GT(head, 0.3f) << "the tone's last 30 ms sound at the start";

    engine::SynthBuffer plain(0.1f, 48000);
    plain.addTone({.start = 0.08f, .duration = 0.05f, .frequency = 1000.0f, .attack = 0.001f, .hold = 0.04f});
    // Without looping, the part past the end must not reach the start.
    EXPECT_EQ(plain.samples().front(), 0.0f);
}

TEST(SynthBuffer, NoiseIsTheSameEveryTimeAndClipsAreClippedToFullScale) {
    engine::SynthBuffer a(0.05f), b(0.05f);
    a.addNoise({.duration = 0.05f, .volume = 4.0f, .seed = 3});
    // The same seed and settings must give identical samples, compared exactly.
    b.addNoise({.duration = 0.05f, .volume = 4.0f, .seed = 3});
    EXPECT_EQ(a.samples(), b.samples());
    const engine::SoundClip clip = a.toClip();
    EXPECT_EQ(clip.samples.size(), a.samples().size());
    EXPECT_EQ(*std::max_element(clip.samples.begin(), clip.samples.end()), 32767) << "loud noise saturates";
    a.normalise(0.5f);
    float peak = 0.0f;
    for (float s : a.samples()) peak = std::max(peak, std::abs(s));
    EXPECT_FLOAT_EQ(peak, 0.5f);
}

}  // namespace
