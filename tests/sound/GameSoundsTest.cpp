// Every sound the game makes, made as a device that plays would make it: each is heard, none
// clips, the one-shots end in silence and the loops join without a jump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/audio/Audio.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "sound/GameAudio.hpp"

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    GameSoundsTest() {
        log.setSink({});
        quorbel::GameAudio::registerSounds(audio);
    }
    static bool loops(const std::string& name) { return name == "run" || name == "home" || name == "level"; }

    engine::Time time;
    engine::Log log;
    engine::Audio audio{time, log};
};

TEST_F(GameSoundsTest, EverySoundTheGameNamesIsRegistered) {
    const std::set<std::string> expected = {"tap",     "run",    "meter",  "flash",  "hit",    "shatter",
                                            "smash",   "tick",   "finish", "diamond", "buy",   "select",
                                            "denied",  "prompt", "home",   "level"};
    EXPECT_EQ(audio.soundNames(), expected);
}

TEST_F(GameSoundsTest, EachSoundIsHeardAndStaysUnderFullScale) {
    for (const std::string& name : audio.soundNames()) {
        const auto clip = audio.clip(name);
        ASSERT_TRUE(clip) << name;
        ASSERT_FALSE(clip->samples.empty()) << name;
        int peak = 0;
        double energy = 0.0;
        for (std::int16_t s : clip->samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(energy / static_cast<double>(clip->samples.size())) / 32768.0;
        EXPECT_GT(peak, 32767 / 4) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
        EXPECT_GT(rms, 0.01) << name;
    }
}

TEST_F(GameSoundsTest, OneShotsEndSilentAndLoopsJoinWithoutAJump) {
    for (const std::string& name : audio.soundNames()) {
        const auto clip = audio.clip(name);
        const int first = clip->samples.front();
        const int last = clip->samples.back();
        if (loops(name)) {
            // The step from the last sample back to the first is no larger than the steps inside.
            int largest = 0;
            for (std::size_t i = 1; i < clip->samples.size(); ++i) {
                largest = std::max(largest, std::abs(clip->samples[i] - clip->samples[i - 1]));
            }
            EXPECT_LE(std::abs(first - last), largest) << name;
        } else {
            EXPECT_LT(std::abs(last), 200) << name << " ends with a click";
            EXPECT_LT(clip->seconds(), 1.5) << name << " is long for an effect";
        }
    }
}

TEST_F(GameSoundsTest, TheMusicLoopsAreWholeBarsLong) {
    EXPECT_NEAR(audio.clip("home")->seconds(), 4 * 4 * 60.0 / 96.0, 1e-3);
    EXPECT_NEAR(audio.clip("level")->seconds(), 4 * 4 * 60.0 / 120.0, 1e-3);
}

}  // namespace
