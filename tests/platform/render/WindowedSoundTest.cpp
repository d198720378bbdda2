// The windowed game heard through SDL's disk driver, which writes the real mixed output to a
// file at the pace a sound card would take it: a hit is in the output where the game says
// its frame was, a game with both switches off writes silence, and a hidden window holds the
// sound.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowedLoop.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/World.hpp"
#include "sound/GameAudio.hpp"
#include "support/LevelFixture.hpp"
#include "support/ObstacleWall.hpp"

namespace {

constexpr int rate = 48000;

/// Every window this program opens plays through SDL's silent "dummy" driver unless a test
/// asks for the disk driver, so render tests never sound on a developer's speakers.
class SilentDriver : public ::testing::Environment {
public:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};
[[maybe_unused]] ::testing::Environment* const silentDriver = ::testing::AddGlobalTestEnvironment(new SilentDriver);

class WindowedSound : public test_support::LevelFixture {
protected:
    void TearDown() override {
        loop_.reset();
        stopGame();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    /// Opens the windowed loop with its sound going to `file` through the disk driver (unless
    /// the game is muted: then no device opens and the output stays `silent`).
    void openWindow(const std::filesystem::path& file, const std::string& device = "disk") {
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        quorbel::WindowedSettings s;
        s.window.allowOffscreen = true;
        s.window.vsync = false;
        // Other tests' windows on the shared display take the focus; a lost focus would let
        // go of the held pointer here.
        s.window.followFocus = false;
        loop_ = std::make_unique<quorbel::WindowedLoop>(*session_, s);
        std::ostringstream err;
        if (!loop_->open(err)) {
            if (err.str().find("no window") != std::string::npos) GTEST_SKIP() << err.str();
            FAIL() << err.str();
        }
        ASSERT_EQ(audio().device().name(), device);
    }
    void steps(int count) {
        std::ostringstream out;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(loop_->step(out, out)) << out.str();
    }
    /// Closes the window and its sound device, which flushes the file; returns its samples.
    std::vector<float> closeAndRead(const std::filesystem::path& file) {
        loop_.reset();
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::int16_t s = 0;
            std::memcpy(&s, &bytes[i * 2], 2);
            samples[i] = static_cast<float>(s) / 32768.0f;
        }
        return samples;
    }
    engine::Audio& audio() { return *engine::Audio::of(world()); }
    quorbel::GameAudio& gameAudio() { return *quorbel::GameAudio::of(world()); }
    /// Runs into the wall with the pointer held down through the window; the record of the hit.
    engine::SoundStart runIntoTheWall() {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = 270;
        e.button.y = 600;
        SDL_PushEvent(&e);
        for (int i = 0; i < 900 && body().gameObject().activeSelf(); ++i) steps(1);
        EXPECT_FALSE(body().gameObject().activeSelf()) << "the body never reached the wall";
        for (const engine::SoundStart& s : audio().started()) {
            if (s.name == "hit") return s;
        }
        ADD_FAILURE() << "no hit was started";
        return {};
    }
    /// Root mean square of the samples in [from, from + count).
    static float rms(const std::vector<float>& s, long from, long count) {
        double sum = 0.0;
        long n = 0;
        for (long i = std::max(from, 0L); i < std::min(from + count, static_cast<long>(s.size())); ++i, ++n) sum += s[i] * s[i];
        return n > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
    }

    std::unique_ptr<quorbel::WindowedLoop> loop_;
};

TEST_F(WindowedSound, AHitIsInTheOutputWithinFiftyMillisecondsOfItsFrame) {
    loadLevel(straightLevel());
    gameAudio().setMusicOn(false);  // the run and the hit alone
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "hit-audio.raw";
    openWindow(file);
    steps(2);
    test_support::obstacleWall(world(), 14.0f);
    const engine::SoundStart hit = runIntoTheWall();
    steps(40);  // the hit's first half second reaches the file
    const std::vector<float> out = closeAndRead(file);
    const long at = std::lround(hit.outputSeconds * rate);
    ASSERT_GT(at, rate / 10) << "the hit frame's place in the output";
    ASSERT_LT(at + rate / 10, static_cast<long>(out.size())) << "the output ends before the hit";

    // Before the hit: the run loop and the meter's blips. The median of 2.5 ms windows over
    // the 300 ms before it is what the run sounds like.
    constexpr long window = rate / 400;
    std::vector<float> before;
    for (long i = at - rate * 3 / 10; i + window <= at - rate / 50; i += window) before.push_back(rms(out, i, window));
    std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2), before.end());
    const float running = before[before.size() / 2];
    long onset = -1;
    for (long i = at - rate / 100; i < at + rate / 5; i += window / 4) {
        if (rms(out, i, window) > std::max(4.0f * running, 0.05f)) {
            onset = i;
            break;
        }
    }
    ASSERT_GE(onset, 0) << "no hit in the output near its frame (run level " << running << ")";
    const double late = static_cast<double>(onset - at) / rate;
    EXPECT_LE(late, 0.050) << "the hit is heard " << late * 1000.0 << " ms after its frame";
    EXPECT_GE(late, -0.010) << "the hit is in the output before its frame";
    std::ofstream(std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "hit-audio.txt")
        << "hit frame at " << hit.outputSeconds << " s of output, heard " << late * 1000.0 << " ms after\n";
}

/// The loudest sample in [from, from + count), in dBFS.
float peakDb(const std::vector<float>& s, long from, long count) {
    float peak = 0.0f;
    for (long i = std::max(from, 0L); i < std::min(from + count, static_cast<long>(s.size())); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak > 0.0f ? 20.0f * std::log10(peak) : -200.0f;
}

TEST_F(WindowedSound, ACrashOverTheMusicPeaksUnderMinusThreeDecibels) {
    loadLevel(straightLevel());
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "crash-audio.raw";
    openWindow(file);
    steps(2);
    test_support::obstacleWall(world(), 14.0f);
    const engine::SoundStart hit = runIntoTheWall();
    steps(50);
    const std::vector<float> out = closeAndRead(file);
    const long at = std::lround(hit.outputSeconds * rate);
    ASSERT_LT(at + rate * 3 / 4, static_cast<long>(out.size())) << "the output ends before the crash has rung";
    const float crash = peakDb(out, at, rate * 3 / 4);
    const float music = peakDb(out, at - rate, rate * 9 / 10);
    EXPECT_LT(crash, -3.0f) << "the crash drives the mix into the limiter";
    EXPECT_GT(crash, music) << "the crash is still the loudest moment";
    std::ofstream(std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "crash-audio.txt")
        << "crash peak " << crash << " dBFS, the second before it " << music << " dBFS\n";
}

TEST_F(WindowedSound, AnInterstitialSilencesTheMusicAndItComesBackAfter) {
    loadLevel(straightLevel());
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "duck-audio.raw";
    openWindow(file);
    steps(300);  // the music made (a worker takes a second or two under the sanitisers) and faded in
    const double before = audio().mixer()->playheadSeconds();
    ads().requestInterstitial("test-interstitial", "", "");
    ads().advance(ads().settings().loadDelay);
    ASSERT_TRUE(ads().showInterstitial("test-interstitial"));
    steps(60);
    const double under = audio().mixer()->playheadSeconds();
    ASSERT_TRUE(ads().closeOverlay() || (ads().advance(3.0f), ads().closeOverlay()));
    steps(60);
    const double after = audio().mixer()->playheadSeconds();
    const std::vector<float> out = closeAndRead(file);
    const auto sample = [](double seconds) { return std::lround(seconds * rate); };
    const float music = rms(out, sample(before) - rate / 2, rate / 2);
    // From the duck's fade on to the close.
    const float ducked = rms(out, sample(before) + sample(engine::Audio::duckSeconds) + rate / 20,
                             sample(under - before - engine::Audio::duckSeconds) - rate / 10);
    const float back = rms(out, sample(after) - rate / 2, rate / 2);
    ASSERT_GT(music, 0.01f) << "no music to duck";
    EXPECT_LT(ducked, 0.001f) << "the music under the advert";
    // Loudness moves with the track's sections (and the level may move on to its next track),
    // so "back" is: plainly heard again, far above the duck.
    EXPECT_GT(back, 0.01f) << "the music after it";
    std::ofstream(std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "duck-audio.txt")
        << "music rms " << 20.0f * std::log10(music) << " dBFS, under the interstitial "
        << (ducked > 0.0f ? 20.0f * std::log10(ducked) : -200.0f) << " dBFS, after " << 20.0f * std::log10(back) << " dBFS\n";
}

TEST_F(WindowedSound, WithBothSwitchesOffTheOutputIsSilent) {
    loadLevel(straightLevel());
    gameAudio().setMusicOn(false);
    gameAudio().setSoundOn(false);
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "silent-audio.raw";
    openWindow(file);
    steps(2);
    test_support::obstacleWall(world(), 14.0f);
    runIntoTheWall();
    steps(20);
    const std::vector<float> out = closeAndRead(file);
    ASSERT_GT(out.size(), static_cast<std::size_t>(rate / 2)) << "the device wrote too little to judge";
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](float s) { return s != 0.0f; }), 0);
}

TEST_F(WindowedSound, MutedTheWindowOpensNoSoundDevice) {
    settings.mute = true;
    loadLevel(straightLevel());
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "muted-audio.raw";
    openWindow(file, "silent");
    steps(5);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a muted game started the disk driver";
}

TEST_F(WindowedSound, AHiddenWindowHoldsTheSoundUntilItIsShownAgain) {
    loadLevel(straightLevel());
    const std::filesystem::path file = std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "hidden-audio.raw";
    openWindow(file);
    steps(2);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    steps(2);
    EXPECT_TRUE(audio().paused());
    const std::size_t before = audio().started().size();
    EXPECT_EQ(quorbel::GameAudio::play("tap"), 0u);
    EXPECT_EQ(audio().started().size(), before) << "nothing starts while hidden";
    SDL_ShowWindow(window);
    steps(2);
    EXPECT_FALSE(audio().paused());
    EXPECT_NE(quorbel::GameAudio::play("tap"), 0u);
}

}  // namespace
