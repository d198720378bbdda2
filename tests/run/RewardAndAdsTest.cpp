// The reward panel's outcomes and the rewarded-video offers, through the real frame loop and
// the desktop test ad network.

#include <gtest/gtest.h>

#include "run/DiamondAnimation.hpp"
#include "platform/ui/UIText.hpp"
#include "support/LevelFixture.hpp"

namespace {

class RewardAndAds : public test_support::LevelFixture {
protected:
    /// Loads a short obstacle-free level with 50 diamonds stored and the level paying 20.
    void loadShortLevel() {
        quorbel::LevelData short_ = straightLevel(40.0f);
        short_.diamonds = 20;
        loadLevel(short_);
        frames(1, false);
    }
    // Holds the pointer until the reward panel is up, then lets go so that later frames run
    // without input. A failed ASSERT_TRUE leaves only this helper, with the pointer still held;
    // the calling test carries on with the failure recorded.
    void reachTheFinish() {
        world().input().setPointerHeld(true);
        ASSERT_TRUE(until([&] { return level().diamondMenu->activeSelf(); }, 900));
        world().input().setPointerHeld(false);
    }
    // Dereferences a static pointer, so it may be called only while a level with its panel is
    // loaded.
    quorbel::DiamondAnimation& panel() { return *quorbel::DiamondAnimation::diamond; }
    std::string counter() { return level().diamondScoreText->text; }
    bool videoReady() { return ads().isRewardedVideoAvailable(game().AndroidVideoID); }

public:
    // What a player's finger does on the panel, for the table of tap cases below.
    void tapClaimNow() { tapAt(*panel().claimButton); }
    void tapNoThanksNow() { tapAt(*panel().noThanksButton); }
    int videosShownNow() { return ads().videosShown(); }
};

TEST_F(RewardAndAds, WithoutAVideoThePanelCreditsOnceAndFinishesByItself) {
    settings.ads.fill = engine::AdFill::Never;
    loadShortLevel();
    reachTheFinish();
    EXPECT_FALSE(panel().claimButton->activeSelf());
    EXPECT_FALSE(panel().noThanksButton->activeSelf());
    EXPECT_EQ(counter(), "x 50");
    ASSERT_TRUE(until([&] { return counter() == "x 70"; }, 120));
    EXPECT_EQ(store().getInt("score", -1), 70);
    EXPECT_EQ(game().diamondScore, 70);
    // Pins the pause to the frame: after the counter turns to 70 the panel stays for 29 more
    // frames, and the thirtieth swaps it for the finish menu.
    frames(29, false);
    EXPECT_FALSE(level().finishMenu->activeSelf());
    frames(1, false);
    EXPECT_TRUE(level().finishMenu->activeSelf());
    EXPECT_FALSE(level().diamondMenu->activeSelf());
}

TEST_F(RewardAndAds, DiamondsAtTheEndOfIntStayThere) {
    settings.ads.fill = engine::AdFill::Never;
    quorbel::LevelData short_ = straightLevel(40.0f);
    short_.diamonds = 20;
    loadLevel(short_, [](quorbel::GameManager& gm) { gm.setScore(2147483640); });
    frames(1, false);
    reachTheFinish();
    ASSERT_TRUE(until([&] { return level().finishMenu->activeSelf(); }, 180));
    EXPECT_EQ(store().getInt("score", -1), 2147483647);
    EXPECT_EQ(game().diamondScore, 2147483647);
    EXPECT_EQ(counter(), "x 2147483647");
}

TEST_F(RewardAndAds, AGrantedDoubleClaimCreditsTwice) {
    loadShortLevel();
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    reachTheFinish();
    EXPECT_TRUE(panel().claimButton->activeSelf());
    ASSERT_TRUE(until([&] { return counter() == "x 70"; }, 120));
    EXPECT_FALSE(level().finishMenu->activeSelf()) << "the offer waits for the player";
    EXPECT_EQ(tapAt(*panel().claimButton), panel().claimButton.get());
    EXPECT_EQ(game().rewardState, 2);
    EXPECT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::RewardedVideo);
    // The video plays 5 s (real time), grants, closes; the show plays again and credits again.
    ASSERT_TRUE(until([&] { return counter() == "x 90"; }, 60 * 8));
    EXPECT_EQ(store().getInt("score", -1), 90);
    ASSERT_TRUE(until([&] { return level().finishMenu->activeSelf(); }, 60));
}

// Every way a player can tap the panel's two controls, at any moment, ends with the level's
// diamonds paid once (declined, or a video without its reward) or twice (a granted video),
// and the level-complete menu never opens while a video is up.
struct PanelCase {
    const char* name;
    engine::AdViewer viewer;
    /// Seconds a video runs (1 s is the panel's show animation).
    float videoLength;
    /// Called each frame the panel is up and no video covers it, with the frame number and
    /// the credits paid so far; taps what the player would.
    void (*play)(RewardAndAds& t, int frame, int paid);
    int credits;
    // Without a printer gtest dumps the raw bytes into each test's name.
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
};

class RewardPanelTapsTest : public RewardAndAds, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(RewardPanelTapsTest, PaysOnceOrTwiceNeverZeroOrMore) {
    const PanelCase& c = GetParam();
    settings.ads.viewer = c.viewer;
    settings.ads.videoLength = c.videoLength;
    loadShortLevel();
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    reachTheFinish();
    ASSERT_TRUE(panel().claimButton->activeSelf());
    int paid = 0;
    for (int frame = 0; frame < 60 * 12 && !level().finishMenu->activeSelf(); ++frame) {
        if (ads().overlay() == engine::TestAdNetwork::Overlay::None) c.play(*this, frame, paid);
        frames(1, false);
        paid = (game().diamondScore - 50) / 20;
        ASSERT_FALSE(level().finishMenu->activeSelf() && ads().overlay() != engine::TestAdNetwork::Overlay::None)
            << "the level-complete menu opened under a video";
    }
    ASSERT_TRUE(level().finishMenu->activeSelf());
    frames(120, false);
    const int expected = 50 + 20 * c.credits;
    EXPECT_EQ(game().diamondScore, expected);
    EXPECT_EQ(store().getInt("score", -1), expected);
    EXPECT_EQ(counter(), "x " + std::to_string(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Taps, RewardPanelTapsTest,
    ::testing::Values(
        PanelCase{"DeclineTheInstantItAppears", engine::AdViewer::WatchToEnd, 5.0f,
                  [](RewardAndAds& t, int frame, int) { if (frame == 0) t.tapNoThanksNow(); }, 1},
        PanelCase{"DeclineAfterTheCredit", engine::AdViewer::WatchToEnd, 5.0f,
                  [](RewardAndAds& t, int, int paid) { if (paid == 1) t.tapNoThanksNow(); }, 1},
        PanelCase{"ClaimAtOnceAVideoShorterThanTheShow", engine::AdViewer::WatchToEnd, 0.3f,
                  [](RewardAndAds& t, int frame, int) { if (frame == 0) t.tapClaimNow(); }, 2},
        PanelCase{"ClaimThenTapBothThroughTheReplay", engine::AdViewer::WatchToEnd, 5.0f,
                  [](RewardAndAds& t, int, int paid) {
                      if (paid >= 1) t.tapClaimNow();
                      if (paid >= 1) t.tapNoThanksNow();
                  }, 2},
        PanelCase{"TapBothEveryFrameFromTheStart", engine::AdViewer::WatchToEnd, 5.0f,
                  [](RewardAndAds& t, int, int) {
                      t.tapClaimNow();
                      t.tapNoThanksNow();
                  }, 2},
        PanelCase{"DeclineEveryFrameFromTheStart", engine::AdViewer::WatchToEnd, 5.0f,
                  [](RewardAndAds& t, int, int) {
                      t.tapNoThanksNow();
                      t.tapClaimNow();
                  }, 1},
        PanelCase{"AVideoClosedEarlyThenDecline", engine::AdViewer::CloseEarly, 5.0f,
                  [](RewardAndAds& t, int, int paid) {
                      if (paid == 1 && t.videosShownNow() == 0) t.tapClaimNow();
                      if (t.videosShownNow() == 1) t.tapNoThanksNow();
                  }, 1}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(RewardAndAds, AVideoClosedEarlyGrantsNothingAndOffersAgain) {
    settings.ads.viewer = engine::AdViewer::CloseEarly;
    loadShortLevel();
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    reachTheFinish();
    ASSERT_TRUE(until([&] { return counter() == "x 70"; }, 120));
    ASSERT_EQ(tapAt(*panel().claimButton), panel().claimButton.get());
    EXPECT_FALSE(panel().claimButton->activeSelf()) << "the video covers the offer";
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 120));
    EXPECT_TRUE(panel().claimButton->activeSelf());
    EXPECT_TRUE(panel().noThanksButton->activeSelf());
    frames(120, false);
    EXPECT_EQ(counter(), "x 70");
    EXPECT_EQ(store().getInt("score", -1), 70);
    EXPECT_FALSE(level().finishMenu->activeSelf());
    EXPECT_EQ(tapAt(*panel().noThanksButton), panel().noThanksButton.get());
    EXPECT_TRUE(level().finishMenu->activeSelf());
}

TEST_F(RewardAndAds, AContinueWithoutAVideoShowsTheRestartMenuAtOnce) {
    settings.ads.fill = engine::AdFill::Never;
    loadShortLevel();
    level().gameOver(1.5f);
    level().showRewordVideoAd();
    EXPECT_EQ(game().rewardState, 1);
    EXPECT_TRUE(level().restartMenu->activeSelf());
}

TEST_F(RewardAndAds, AWatchedContinueVideoPutsTheBodyBackOnTheRoad) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    frames(60, true);
    // Read after a second of running, so there is road behind the body to be put back on.
    const float before = body().distanceTravelled;
    body().explode();
    level().gameOver(1.5f);
    frames(60, false);
    ASSERT_TRUE(level().cotinueMenu->activeSelf());
    level().showRewordVideoAd();
    ASSERT_TRUE(until([&] { return body().gameObject().activeSelf(); }, 60 * 7));
    EXPECT_TRUE(level().isGameStart);
    EXPECT_FALSE(level().cotinueMenu->activeSelf());
    EXPECT_FALSE(level().isRewordShow);
    // The body comes back 4 units behind the hit: stopped at 10, it would stand at 6. The tight
    // tolerance also fails if it has already moved on by the time it is active.
    EXPECT_NEAR(body().distanceTravelled, before - 4.0f, 1e-3f);
    // A second hit in the same scene load goes straight to the restart offer, video or not.
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    // A video is ready at this point, so the missing continue offer can only come from the one
    // already used.
    body().explode();
    level().gameOver(1.5f);
    frames(60, false);
    EXPECT_FALSE(level().cotinueMenu->activeSelf());
    EXPECT_TRUE(level().restartMenu->activeSelf());
}

TEST_F(RewardAndAds, AContinueVideoClosedEarlyLeavesTheOfferUpOnce) {
    settings.ads.viewer = engine::AdViewer::CloseEarly;
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    body().explode();
    level().gameOver(1.5f);
    frames(60, false);
    level().showRewordVideoAd();
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 120));
    EXPECT_TRUE(level().cotinueMenu->activeSelf());
    EXPECT_FALSE(level().isRewordShow);
    EXPECT_FALSE(body().gameObject().activeSelf());
    // An untaken offer is declined within 60 * 6 frames in the countdown test, so the same stretch
    // here would expose a countdown still running.
    frames(60 * 6, false);  // the countdown was stopped when the offer was taken
    EXPECT_TRUE(level().cotinueMenu->activeSelf());
}

TEST_F(RewardAndAds, TheCountdownDeclinesAnUntakenOffer) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    body().explode();
    level().gameOver(1.5f);
    // The offer has to be seen first; otherwise a restart menu shown straight after the hit would
    // pass as a countdown that ran out.
    ASSERT_TRUE(until([&] { return level().cotinueMenu->activeSelf(); }, 61));
    ASSERT_TRUE(until([&] { return level().restartMenu->activeSelf(); }, 60 * 6));
    EXPECT_FALSE(level().cotinueMenu->activeSelf());
}

TEST_F(RewardAndAds, EveryVideoCloseIsDispatchedOnce) {
    loadShortLevel();
    int closes = 0;
    ads().rewardedClosed.attach([&](const std::string&) { ++closes; });
    // Two rounds, because a handler attached again for each video would count correctly the first
    // time and double only on the second.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(until([&] { return videoReady(); }, 120));
        // Taken once the current video is ready, so its own request is already counted and the
        // only new one is for the next video. A close handled twice would add 2.
        const int requests = ads().rewardedRequests();
        game().showVideoAd(0);  // no offer: the close only asks for the next video
        ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 60 * 7));
        EXPECT_EQ(ads().rewardedRequests(), requests + 1) << round;
        EXPECT_FALSE(game().isRewarded);
    }
    EXPECT_EQ(closes, 2);
}

TEST_F(RewardAndAds, AdEventsAfterTheLevelIsGoneTouchNothingDestroyed) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    ASSERT_TRUE(until([&] { return videoReady(); }, 120));
    body().explode();
    level().gameOver(1.5f);
    frames(60, false);
    level().showRewordVideoAd();
    // Leaves while the video is still up, so its grant and close arrive after the level's objects
    // are destroyed.
    level().gotohome();
    frames(2, false);
    ASSERT_FALSE(quorbel::LevelManager::manager);
    // The video ends in the launcher: its close finds no level and no body, and changes nothing.
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 60 * 7));
    frames(5, false);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    // Same for an interstitial dismissed after its level is gone.
    ASSERT_TRUE(until([&] { return ads().isInterstitialReady(game().AndroidInterstitialID); }, 120));
    ads().showInterstitial(game().AndroidInterstitialID);
    ASSERT_TRUE(until([&] { return ads().overlay() == engine::TestAdNetwork::Overlay::None; }, 60 * 3));
    frames(5, false);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    // The default of -1 tells a missing key from a stored 0, so this proves the value is there and
    // unchanged.
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 0);
}

TEST_F(RewardAndAds, BannerStandsWhileTheLevelIsUpAndGoesWithIt) {
    loadShortLevel();
    EXPECT_EQ(ads().banners().count(game().AndroidBannerID), 1u);
    // Compared as a difference, so banners destroyed before this point don't matter.
    const int destroyed = ads().bannersDestroyed();
    level().gotohome();
    frames(2, false);
    // The level's banner went with it (the home screen may stand a new one).
    EXPECT_EQ(ads().bannersDestroyed(), destroyed + 1);
}

}  // namespace
