// Every sound the game makes, made as a device that plays would make it: each is heard, none
// clips, the one-shots end in silence and the loops join without a jump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/MusicSequence.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "sound/GameAudio.hpp"

namespace {

// Checks the game's registered sounds as raw 16-bit samples, with no device involved. The fixture
// registers them into its own engine::Audio, and the tests look clips up there by name. Sampled
// clips and note-based music tracks are first brought to one form by samplesOf, so the same peak,
// loudness and seam checks serve both. Which checks a sound gets at its end depends on loops.
class GameSoundsTest : public ::testing::Test {
protected:
    GameSoundsTest() {
        log.setSink({});
        quorbel::GameAudio::registerSounds(audio);
    }
    // The prefix test takes in "level", "level-bright" and "level-dark" alike. A looping sound
    // left out of here is held to the one-shot rules: a nearly silent end and under 1.5 s.
    static bool loops(const std::string& name) {
        return name == "run" || name == "charge" || name == "home" || name.rfind("level", 0) == 0;
    }
    /// The samples a clip plays: a music track's one pass rendered from its notes, the tails
    /// of the pass before over its start.
    static std::vector<std::int16_t> samplesOf(const engine::SoundClip& clip) {
        if (!clip.sequence) return clip.samples;
        const engine::MusicSequence& m = *clip.sequence;
        std::vector<std::int16_t> out;
        // Clamping before the conversion keeps an overshoot from wrapping: 1.2 becomes 32767,
        // which the peak check then reports as clipping, while 0.5 becomes 16384.
        for (float s : m.pass()) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
        return out;
    }
    /// Root mean square of a clip, of full scale.
    static double rmsOf(const engine::SoundClip& clip) {
        // The clip must have samples, since the sum is divided by their number.
        const std::vector<std::int16_t> samples = samplesOf(clip);
        double energy = 0.0;
        for (std::int16_t s : samples) energy += static_cast<double>(s) * s;
        return std::sqrt(energy / static_cast<double>(samples.size())) / 32768.0;
    }

    // Members are built in the order declared, so time and log have to stand before the audio made
    // from them.
    engine::Time time;
    engine::Log log;
    engine::Audio audio{time, log};
};

TEST_F(GameSoundsTest, EverySoundTheGameNamesIsRegistered) {
    const std::set<std::string> expected = {"tap",    "run",    "meter",  "flash",        "charge",    "hit",
                                            "shatter", "smash",  "tick",   "finish",       "diamond",   "buy",
                                            "select", "denied", "prompt", "home",         "level",     "level-bright",
                                            "level-dark", "near",   "unlock"};
    // Whole sets are compared, so an extra sound fails just as a missing one does.
    EXPECT_EQ(audio.soundNames(), expected);
}

TEST_F(GameSoundsTest, EachSoundIsHeardAndStaysUnderFullScale) {
    for (const std::string& name : audio.soundNames()) {
        const auto clip = audio.clip(name);
        ASSERT_TRUE(clip) << name;
        const std::vector<std::int16_t> samples = samplesOf(*clip);
        ASSERT_FALSE(samples.empty()) << name;
        int peak = 0;
        double energy = 0.0;
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(energy / static_cast<double>(samples.size())) / 32768.0;
        // The integer division gives 8191, so the loudest sample must reach at least 8192. The rms
        // limit below, about 328 in sample units, also turns down a clip that is one spike in near
        // silence.
        EXPECT_GT(peak, 32767 / 4) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
        EXPECT_GT(rms, 0.01) << name;
    }
}

TEST_F(GameSoundsTest, OneShotsEndSilentAndLoopsJoinWithoutAJump) {
    for (const std::string& name : audio.soundNames()) {
        const auto clip = audio.clip(name);
        const std::vector<std::int16_t> samples = samplesOf(*clip);
        const int first = samples.front();
        const int last = samples.back();
        if (loops(name)) {
            // The step from the last sample back to the first is no larger than the steps inside.
            int largest = 0;
            // If the largest step inside is 900, a loop ending at 400 and starting at -300 passes
            // with its step of 700.
            for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
            EXPECT_LE(std::abs(first - last), largest) << name;
        } else {
            EXPECT_LT(std::abs(last), 200) << name << " ends with a click";
            EXPECT_LT(clip->seconds(), 1.5) << name << " is long for an effect";
        }
    }
}

TEST_F(GameSoundsTest, TheTracksAreAMinuteOrMoreOfWholeBarsAndTheLevelsTakeThemInTurn) {
    // 32 * 4 * 60 is 7680, so the four tracks last 80, 64, 60 and about 68.6 seconds;
    // "level-bright" is the shortest.
    EXPECT_NEAR(audio.clip("home")->seconds(), 32 * 4 * 60.0 / 96.0, 1e-3);
    EXPECT_NEAR(audio.clip("level")->seconds(), 32 * 4 * 60.0 / 120.0, 1e-3);
    EXPECT_NEAR(audio.clip("level-bright")->seconds(), 32 * 4 * 60.0 / 128.0, 1e-3);
    EXPECT_NEAR(audio.clip("level-dark")->seconds(), 32 * 4 * 60.0 / 112.0, 1e-3);
    std::set<std::string> heard;
    // The set drops duplicates, so it only matches when three neighbouring levels get three
    // different tracks. Level3 then has to start the round again.
    for (int level = 0; level < 3; ++level) heard.insert(std::string(quorbel::GameAudio::musicFor("Level" + std::to_string(level))));
    EXPECT_EQ(heard, (std::set<std::string>{"level", "level-bright", "level-dark"}));
    EXPECT_EQ(quorbel::GameAudio::musicFor("Level3"), quorbel::GameAudio::musicFor("Level0"));
    EXPECT_EQ(quorbel::GameAudio::musicFor("PlayerSkinScene"), "home");
}

TEST_F(GameSoundsTest, TheNotEnoughAnswerIsShortAndSofterThanATap) {
    const auto denied = audio.clip("denied");
    EXPECT_LE(denied->seconds(), 0.25);
    // Compared by rms rather than by peak, so the whole length of each clip counts and not its
    // loudest sample.
    EXPECT_LT(rmsOf(*denied), rmsOf(*audio.clip("tap")));
}


}  // namespace
