// The audio service over the silent device (what headless runs and tests get) and over a
// device that plays, here one whose blocks the test renders itself.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <memory>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace {

/// A device that plays: nothing runs by itself, the test renders the mixer's blocks.
class HandDevice final : public engine::AudioDevice {
public:
    // The flag belongs to the test. The audio service takes ownership of the device, so the test
    // keeps a way to see its state without holding on to the device.
    explicit HandDevice(bool* paused) : paused_(paused) {}
    // Being audible sets this device apart from the silent one: the service makes its clips and
    // feeds a mixer.
    bool audible() const override { return true; }
    void setPaused(bool paused) override { *paused_ = paused; }
    std::string name() const override { return "hand"; }

private:
    bool* paused_;
};

class AudioService : public ::testing::Test {
protected:
    // Each sound is registered as a function that makes its clip, not as a clip. Counting the
    // calls in made shows when, and how often, the service really makes one.
    AudioService() {
        log.setSink({});
        audio.addSound("beep", [this] {
            ++made;
            engine::SoundClip clip;
            // Every sample has the same value, so the expected peak is known in advance: 10000 of
            // 32767, about 0.31, at full volume.
            clip.samples.assign(2000, 10000);
            return clip;
        });
        audio.addSound("tune", [] {
            engine::SoundClip clip;
            clip.samples.assign(4000, -8000);
            return clip;
        });
    }
    /// The peak of the next block the device would get.
    float nextBlockPeak() {
        std::vector<std::int16_t> block(512);
        // Rendering moves the mixer on, so each call to this helper uses up one block of whatever
        // is playing.
        audio.mixer()->render(block.data(), 512);
        std::int16_t peak = 0;
        // Takes the absolute value, since the tune's samples are all negative and would otherwise
        // give a peak of 0.
        for (std::int16_t s : block) peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
        return static_cast<float>(peak) / 32767.0f;
    }

    // Members are built in the order they are declared, and audio is handed the clock and the log,
    // so both must come before it.
    engine::Time time;
    engine::Log log;
    engine::Audio audio{time, log};
    int made = 0;
    bool devicePaused = false;
};

TEST_F(AudioService, TheSilentDeviceRecordsEachStartAndMakesNoSound) {
    // Two frames are begun before the sound starts, so it must be stamped with frame 2 and a time
    // of 2/60 of a second.
    time.beginFrame(1.0f / 60.0f);
    time.beginFrame(1.0f / 60.0f);
    EXPECT_NE(audio.play("beep", {.volume = 0.5f, .pitch = 1.5f}), 0u);
    audio.playMusic("tune");
    ASSERT_EQ(audio.started().size(), 2u);
    const engine::SoundStart& beep = audio.started().front();
    EXPECT_EQ(beep.name, "beep");
    EXPECT_EQ(beep.frame, 2u);
    EXPECT_NEAR(beep.time, 2.0 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(beep.volume, 0.5f);
    EXPECT_FLOAT_EQ(beep.pitch, 1.5f);
    EXPECT_EQ(audio.started().back().name, "tune");
    EXPECT_EQ(made, 0) << "nothing plays, so nothing is made";
    EXPECT_EQ(audio.soundBytes(), 0u);
}

TEST_F(AudioService, AnUnknownNameStartsNothingAndIsLoggedOnce) {
    EXPECT_EQ(audio.play("nope"), 0u);
    EXPECT_EQ(audio.play("nope"), 0u);
    audio.playMusic("nope either");
    EXPECT_TRUE(audio.started().empty());
    // Three failed calls but two different names, and each name is reported once.
    EXPECT_EQ(log.linesOf(engine::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.contains("no sound named nope", engine::LogLevel::Error));
}

TEST_F(AudioService, WhileHeldNothingStartsAndTheDeviceIsHeldToo) {
    audio.useDevice(std::make_unique<HandDevice>(&devicePaused));
    audio.setPaused(true);
    EXPECT_TRUE(devicePaused);
    // A refused start returns 0 and is dropped, not kept for later: nothing has been recorded by
    // the time the hold ends.
    EXPECT_EQ(audio.play("beep"), 0u);
    EXPECT_TRUE(audio.started().empty());
    audio.setPaused(false);
    EXPECT_FALSE(devicePaused);
    EXPECT_NE(audio.play("beep"), 0u);
}

TEST_F(AudioService, ADeviceThatPlaysGetsEveryClipMadeAndTheMusicAskedForBefore) {
    audio.playMusic("tune");
    audio.useDevice(std::make_unique<HandDevice>(&devicePaused));
    // Made when the device arrives, before any beep has been asked for, so playing one later
    // doesn't have to wait for it.
    EXPECT_EQ(made, 1);
    // 6000 samples of two bytes each, 12000 bytes in all.
    EXPECT_EQ(audio.soundBytes(), (2000u + 4000u) * sizeof(std::int16_t));
    nextBlockPeak();  // the fade-in begins
    for (int i = 0; i < 100; ++i) nextBlockPeak();  // past its second of fade-in
    EXPECT_NEAR(nextBlockPeak(), 8000.0f / 32767.0f, 0.01f);
    audio.play("beep");
    audio.play("beep");
    EXPECT_EQ(made, 1) << "a clip is made once";
}

TEST_F(AudioService, MusicIsMadeAwayFromTheGameThreadAndStartsOncePolledReady) {
    std::promise<void> release;
    // Shared because the function that captures it must be copyable, which a plain future is not.
    std::shared_future<void> released = release.get_future().share();
    audio.addMusic("long", [released] {
        released.wait();
        engine::SoundClip clip;
        clip.samples.assign(4000, 12000);
        return clip;
    });
    audio.useDevice(std::make_unique<HandDevice>(&devicePaused));
    // No fade, so the first audible block is already at full level and its peak can be checked
    // directly.
    audio.playMusic("long", 0.0f);
    // The clip is still held back here. Polling must return without waiting for it, or the test
    // would hang before it could release it.
    audio.poll();
    EXPECT_EQ(nextBlockPeak(), 0.0f) << "nothing to play while it is being made";
    release.set_value();
    // Starting depends on poll being called after the other thread finishes, so the loop keeps
    // polling. The limit of 2000 tries makes a clip that never arrives fail the test instead of
    // hanging it.
    for (int i = 0; i < 2000 && nextBlockPeak() == 0.0f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        audio.poll();
    }
    EXPECT_NEAR(nextBlockPeak(), 12000.0f / 32767.0f, 0.01f);
    EXPECT_EQ(audio.started().size(), 1u) << "asked for once, started once";
}

TEST_F(AudioService, TheSwitchesMuteAndMasterVolumeActOnTheNextBlock) {
    audio.useDevice(std::make_unique<HandDevice>(&devicePaused));
    // Looped so that the clip doesn't run out over the eight blocks rendered below, which would
    // look like a mute.
    audio.play("beep", {.loop = true});
    // After each change one block is rendered and thrown away, and the one after it is measured,
    // when the new level has fully taken hold.
    nextBlockPeak();
    EXPECT_NEAR(nextBlockPeak(), 10000.0f / 32767.0f, 0.01f);
    audio.setSoundOn(false);
    nextBlockPeak();
    EXPECT_EQ(nextBlockPeak(), 0.0f);
    audio.setSoundOn(true);
    audio.setMasterVolume(0.5f);
    nextBlockPeak();
    EXPECT_NEAR(nextBlockPeak(), 5000.0f / 32767.0f, 0.01f);
    audio.setMuted(true);
    nextBlockPeak();
    EXPECT_EQ(nextBlockPeak(), 0.0f);
    EXPECT_FALSE(audio.muted() && !audio.soundOn()) << "a mute leaves the switches as they were";
}

TEST_F(AudioService, AClickedButtonMakesTheButtonSound) {
    audio.buttonClicked();
    EXPECT_TRUE(audio.started().empty()) << "no button sound set";
    audio.setButtonSound("beep");
    audio.buttonClicked();
    ASSERT_EQ(audio.started().size(), 1u);
    EXPECT_EQ(audio.started().front().name, "beep");
}

}  // namespace
