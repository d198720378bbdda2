// What a level sounds like, read from the record the silent device keeps: each moment of a
// run starts its sound in the frame it happens, and the run loop follows the body.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/ui/UIText.hpp"
#include "run/DiamondAnimation.hpp"
#include "run/RewardCountUp.hpp"
#include "sound/GameAudio.hpp"
#include "sound/LevelSounds.hpp"
#include "support/LevelFixture.hpp"
#include "support/ObstacleWall.hpp"

namespace {

// Drives a level frame by frame and compares what the audio has recorded as started with what the
// level and body did. A test loads a level, holds or releases the pointer until some state is
// reached, then counts the starts of a sound or reads their frame, time and pitch. Looping sounds
// are followed through the voices LevelSounds reports, where 0 means that none is playing. The
// record keeps growing during a test, so a count covers everything since it began.
class LevelSoundsTest : public test_support::LevelFixture {
protected:
    engine::Audio& audio() { return *engine::Audio::of(world()); }
    /// Starts of `name` recorded so far.
    std::vector<engine::SoundStart> starts(const std::string& name) {
        // The matches are copied out in the order recorded, so a caller can keep them while more
        // frames run, and the pitch and time checks can compare neighbours.
        std::vector<engine::SoundStart> found;
        for (const engine::SoundStart& s : audio().started()) {
            if (s.name == name) found.push_back(s);
        }
        return found;
    }
    std::size_t count(const std::string& name) { return starts(name).size(); }
    // Found on the level controller's own object, so a level has to be loaded before this is
    // called.
    const quorbel::LevelSounds& sounds() { return *level().gameObject().getComponent<quorbel::LevelSounds>(); }
};

TEST_F(LevelSoundsTest, TheHitAndTheShatterStartInTheFrameTheBodyBreaks) {
    loadLevel(straightLevel());
    frames(1, false);
    test_support::obstacleWall(world(), 12.0f);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 600));
    // Read before another frame runs, because both sounds are compared with this exact frame
    // number.
    const std::uint64_t hitFrame = world().time().frameCount();
    ASSERT_EQ(count("hit"), 1u);
    EXPECT_EQ(starts("hit").front().frame, hitFrame);
    ASSERT_EQ(count("shatter"), 1u);
    EXPECT_EQ(starts("shatter").front().frame, hitFrame);
    // A body that breaks must not also sound like one that smashes the obstacle; the flashed test
    // below checks the reverse.
    EXPECT_EQ(count("smash"), 0u);
    frames(1, true);
    EXPECT_EQ(sounds().runVoice(), 0u) << "the run loop stops with the body";
    // Either menu will do here, as the sound is expected for whichever offer opens.
    ASSERT_TRUE(until([&] { return level().restartMenu->activeSelf() || level().cotinueMenu->activeSelf(); }, 90));
    EXPECT_EQ(count("prompt"), 1u) << "the offer after the hit opens with a sound";
}

TEST_F(LevelSoundsTest, FlashedTheBodySmashesTheGroupInstead) {
    loadLevel(straightLevel());
    frames(1, false);
    test_support::obstacleWall(world(), 14.0f);
    // The flash is set by hand together with a full meter, so the body meets the wall flashed
    // without a long run to fill the meter first.
    level().isFlashed = true;
    level().currentValue = 100.0f;
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return count("smash") == 1; }, 600));
    EXPECT_EQ(count("hit"), 0u);
    EXPECT_EQ(count("shatter"), 0u);
}

TEST_F(LevelSoundsTest, TheRunLoopStartsWithTheRunAndFollowsTheSpeed) {
    loadLevel(straightLevel(400.0f));
    frames(1, false);
    // Ten frames without the pointer held show that loading a level is not enough to start the
    // loop; the single held frame that follows is.
    frames(10, false);
    EXPECT_EQ(count("run"), 0u) << "no loop at a stop";
    frames(1, true);
    ASSERT_EQ(count("run"), 1u);
    EXPECT_NE(sounds().runVoice(), 0u);
    frames(30, true);
    EXPECT_EQ(count("run"), 1u) << "one loop, changed, not restarted";
    // The curves are checked directly at speeds 1, 17 and 30, apart from the run itself, and at
    // speed 0 the volume has to be exactly zero.
    EXPECT_LT(quorbel::LevelSounds::pitchAt(1.0f), quorbel::LevelSounds::pitchAt(17.0f));
    EXPECT_LT(quorbel::LevelSounds::pitchAt(17.0f), quorbel::LevelSounds::pitchAt(30.0f));
    EXPECT_FLOAT_EQ(quorbel::LevelSounds::volumeAt(0.0f), 0.0f);
    // The pointer stays held through the pause, so it is the pause alone that stops the loop.
    // Resuming starts a new voice, which is why the count goes to 2.
    level().showPauseMenu();
    frames(1, true);
    EXPECT_EQ(sounds().runVoice(), 0u) << "paused, the loop stops";
    level().resumeGame();
    frames(2, true);
    EXPECT_EQ(count("run"), 2u);
}

TEST_F(LevelSoundsTest, TheMeterRisesByTenthsAndTheFlashSoundsOnceWhenItIsFull) {
    loadLevel(straightLevel(600.0f));
    frames(1, false);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return level().isFlashed; }, 600));
    // One more frame leaves room for a sound that follows the flag a frame later.
    frames(1, true);
    const auto blips = starts("meter");
    ASSERT_EQ(blips.size(), 9u) << "a blip at 10 % to 90 %; the full meter is the flash";
    for (std::size_t i = 1; i < blips.size(); ++i) EXPECT_GT(blips[i].pitch, blips[i - 1].pitch);
    EXPECT_EQ(count("flash"), 1u);
    // The flash sound belongs to the moment the meter fills; a further 60 frames with the pointer
    // held must not repeat it.
    frames(60, true);
    EXPECT_EQ(count("flash"), 1u);
}

TEST_F(LevelSoundsTest, TheChargeLayerSwellsWithTheMeterJumpsAtTheFlashAndEndsWithIt) {
    loadLevel(straightLevel(600.0f));
    frames(1, false);
    EXPECT_EQ(sounds().chargeVoice(), 0u) << "no layer over an empty meter";
    world().input().setPointerHeld(true);
    frames(30, true);
    ASSERT_NE(sounds().chargeVoice(), 0u);
    ASSERT_EQ(count("charge"), 1u);
    // Filling, it rises in volume and pitch; flashed, it sounds a fifth up, louder than ever
    // while filling, and fades as the meter drains.
    EXPECT_LT(quorbel::LevelSounds::chargeVolumeAt(20.0f, false), quorbel::LevelSounds::chargeVolumeAt(80.0f, false));
    EXPECT_LT(quorbel::LevelSounds::chargePitchAt(20.0f, false), quorbel::LevelSounds::chargePitchAt(80.0f, false));
    EXPECT_GT(quorbel::LevelSounds::chargeVolumeAt(100.0f, true), quorbel::LevelSounds::chargeVolumeAt(100.0f, false));
    // Even at half a meter the flashed pitch has to lie above the highest one reached while
    // filling, so the two states can be told apart by ear.
    EXPECT_GT(quorbel::LevelSounds::chargePitchAt(50.0f, true), quorbel::LevelSounds::chargePitchAt(100.0f, false));
    EXPECT_GT(quorbel::LevelSounds::chargeVolumeAt(90.0f, true), quorbel::LevelSounds::chargeVolumeAt(10.0f, true));
    ASSERT_TRUE(until([&] { return level().isFlashed; }, 600));
    // Still one start: the voice begun during the fill is changed at the flash, not replaced.
    EXPECT_EQ(count("charge"), 1u) << "one layer from the first fill to the flash";
    ASSERT_TRUE(until([&] { return !level().isFlashed; }, 600));
    frames(1, true);
    frames(30, false);
    EXPECT_EQ(sounds().chargeVoice(), 0u) << "the layer ends with the meter";
    // With the layer already over, breaking the body must not bring it back.
    body().explode();
    frames(1, false);
    EXPECT_EQ(sounds().chargeVoice(), 0u);
}

TEST_F(LevelSoundsTest, AFullScreenAdvertDucksEverythingUntilItCloses) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    EXPECT_FALSE(audio().ducked());
    ads().requestInterstitial("test-interstitial", "", "");
    // The advert's load time is passed by hand, so the interstitial is ready to show without
    // running frames for it.
    ads().advance(ads().settings().loadDelay);
    ASSERT_TRUE(ads().showInterstitial("test-interstitial"));
    frames(1, false);
    EXPECT_TRUE(audio().ducked()) << "under the interstitial";
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 60 * 3));
    frames(1, false);
    EXPECT_FALSE(audio().ducked()) << "back once it is dismissed";
    // The rewarded video is a second kind of advert and has to be available before it is shown, so
    // the ducking is checked for both.
    ASSERT_TRUE(until([&] { return ads().isRewardedVideoAvailable(game().AndroidVideoID); }, 120));
    ads().showRewardedVideo(game().AndroidVideoID, "");
    frames(1, false);
    EXPECT_TRUE(audio().ducked()) << "under the rewarded video";
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 60 * 7));
    frames(1, false);
    EXPECT_FALSE(audio().ducked());
}

TEST_F(LevelSoundsTest, TheFinishAndEachStepOfTheRewardCountUp) {
    // The trailing underscore is needed because short is a keyword.
    quorbel::LevelData short_ = straightLevel(40.0f);
    short_.diamonds = 20;
    loadLevel(short_);
    frames(1, false);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return level().diamondMenu->activeSelf(); }, 900));
    world().input().setPointerHeld(false);
    EXPECT_EQ(count("finish"), 1u);
    engine::GameObject* amountObject = nullptr;
    // Only direct children of the menu are searched for the amount text.
    for (std::size_t i = 0; i < level().diamondMenu->childCount(); ++i) {
        if (level().diamondMenu->child(i).name() == "Amount") amountObject = &level().diamondMenu->child(i);
    }
    ASSERT_NE(amountObject, nullptr);
    // Held by reference, so the later checks read the text as it changes during the count.
    const engine::UIText& amount = *amountObject->getComponent<engine::UIText>();
    frames(2, false);
    EXPECT_NE(amount.text, "+20") << "the count starts low";
    ASSERT_TRUE(until([&] { return level().diamondScoreText->text == "x 70"; }, 120));
    EXPECT_EQ(amount.text, "+20");
    const auto pings = starts("diamond");
    // Tied to the constant rather than to a number, so the expectation moves with the count of
    // steps. Each ping has to be higher than the one before.
    ASSERT_EQ(pings.size(), static_cast<std::size_t>(quorbel::RewardCountUp::maxSteps));
    for (std::size_t i = 1; i < pings.size(); ++i) EXPECT_GT(pings[i].pitch, pings[i - 1].pitch);
}

TEST_F(LevelSoundsTest, TheCountdownTicksEachSecondAndTheOfferSoundsAsItOpens) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    // The countdown belongs to the continue offer, so the test first waits until there is a video
    // to offer.
    ASSERT_TRUE(until([&] { return ads().isRewardedVideoAvailable(game().AndroidVideoID); }, 120));
    body().explode();
    level().gameOver(1.5f);
    ASSERT_TRUE(until([&] { return level().cotinueMenu->activeSelf(); }, 61));
    EXPECT_EQ(count("prompt"), 1u);
    // Nothing is tapped, so the countdown runs out and the restart menu takes over within 360
    // frames.
    ASSERT_TRUE(until([&] { return level().restartMenu->activeSelf(); }, 60 * 6));
    const auto ticks = starts("tick");
    ASSERT_EQ(ticks.size(), 5u);
    // Five ticks make four gaps, each a second long to within 0.02 s, a little over one frame at
    // 60 a second.
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i].time - ticks[i - 1].time, 1.0, 0.02);
    EXPECT_GT(ticks.back().pitch, ticks.front().pitch) << "the last second sounds higher";
}

TEST_F(LevelSoundsTest, TheMusicFollowsTheScene) {
    startGame();
    // Frames are run after each scene change before the track is read. The last step goes from a
    // level back to a menu scene, so the return to "home" is covered as well as the way out.
    session_->runFrames(2);
    EXPECT_EQ(audio().music(), "home");
    ASSERT_TRUE(world().loadSceneNow("Level0")) << world().lastSceneError();
    session_->runFrames(1);
    EXPECT_EQ(audio().music(), "level");
    ASSERT_TRUE(world().loadSceneNow("Level1")) << world().lastSceneError();
    session_->runFrames(1);
    EXPECT_EQ(audio().music(), "level-bright") << "the next level, the next track";
    ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene")) << world().lastSceneError();
    session_->runFrames(1);
    EXPECT_EQ(audio().music(), "home");
}

}  // namespace
