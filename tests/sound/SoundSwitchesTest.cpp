// The home screen's sound and music switches as a player uses them: a tap is heard at once,
// stored at once, and the next start begins as the player left it. Also the buttons' tap
// and the shop's sounds, and --mute.

#include <gtest/gtest.h>

#include <string>

#include "menus/MenuFixture.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "platform/ui/PagedScrollView.hpp"
#include "services/PreferenceKeys.hpp"
#include "sound/GameAudio.hpp"

namespace {

class SoundSwitchesTest : public menu_test::MenuFixture {
protected:
    engine::Audio& audio() { return *engine::Audio::of(world()); }
    std::string iconOf(const std::string& button) {
        engine::GameObject& b = *object(button);
        for (std::size_t i = 0; i < b.childCount(); ++i) {
            if (b.child(i).name() == "Icon") return b.child(i).getComponent<engine::UIImage>()->sprite;
        }
        return "";
    }
    /// Taps skin `n` as a player would: its page scrolled into view first (pages out of view
    /// can't be tapped).
    bool tapSkin(int n) {
        shop().skinScrollContainer->getComponent<engine::PagedScrollView>()->jumpTo(n / 9);
        session_->runFrames(1);
        engine::GameObject& content = shop().skinScrollContainer->child(0);
        engine::GameObject& page = content.child(static_cast<std::size_t>(n / 9));
        return page.child(static_cast<std::size_t>(n % 9)).child(4).getComponent<engine::UIButton>()->click();
    }
    std::size_t count(const std::string& name) {
        std::size_t n = 0;
        for (const engine::SoundStart& s : audio().started()) n += s.name == name ? 1 : 0;
        return n;
    }
};

TEST_F(SoundSwitchesTest, BothStartOnWithoutWritingAnything) {
    openHome();
    EXPECT_TRUE(audio().soundOn());
    EXPECT_TRUE(audio().musicOn());
    EXPECT_EQ(iconOf("SoundButton"), "sound");
    EXPECT_EQ(iconOf("MusicButton"), "music");
    EXPECT_FALSE(store().has(quorbel::keys::soundOn.name));
    EXPECT_FALSE(store().has(quorbel::keys::musicOn.name));
}

TEST_F(SoundSwitchesTest, ATapFlipsTheSwitchAtOnceAndTheNextStartKeepsIt) {
    openHome();
    ASSERT_TRUE(tap("SoundButton"));
    EXPECT_FALSE(audio().soundOn());
    EXPECT_TRUE(audio().musicOn());
    EXPECT_EQ(store().getInt(quorbel::keys::soundOn.name, -1), 0);
    session_->runFrames(1);
    EXPECT_EQ(iconOf("SoundButton"), "soundOff");
    ASSERT_TRUE(tap("MusicButton"));
    EXPECT_FALSE(audio().musicOn());
    EXPECT_EQ(store().getInt(quorbel::keys::musicOn.name, -1), 0);

    stopGame();
    openHome();
    EXPECT_FALSE(audio().soundOn());
    EXPECT_FALSE(audio().musicOn());
    EXPECT_EQ(iconOf("MusicButton"), "musicOff");
    ASSERT_TRUE(tap("SoundButton"));
    EXPECT_TRUE(audio().soundOn());
    EXPECT_EQ(store().getInt(quorbel::keys::soundOn.name, -1), 1);
}

// A switch the store refused waits with the progress in the game's one set of stored
// values: the next progress write the store takes carries it to the file as well.
TEST_F(SoundSwitchesTest, ASwitchTheStoreRefusedReachesTheFileWithTheNextProgressWrite) {
    openHome();
    ASSERT_TRUE(store().injectWriteFaultForTesting(engine::PreferencesStore::WriteFault::ReadOnly));
    ASSERT_TRUE(tap("SoundButton"));
    EXPECT_FALSE(audio().soundOn());
    EXPECT_FALSE(store().has(quorbel::keys::soundOn.name));
    ASSERT_TRUE(store().injectWriteFaultForTesting(engine::PreferencesStore::WriteFault::None));
    game().setLevelIncrement(game().getLevelIncrement() + 1);
    EXPECT_EQ(store().getInt(quorbel::keys::soundOn.name, -1), 0);
}

TEST_F(SoundSwitchesTest, MuteSilencesTheRunAndLeavesTheSwitchesAlone) {
    quorbel::SessionSettings s;
    s.network = false;
    s.mute = true;
    startGame(s);
    session_->runFrames(1);
    EXPECT_TRUE(audio().muted());
    EXPECT_TRUE(audio().soundOn());
    EXPECT_TRUE(audio().musicOn());
    EXPECT_FALSE(store().has(quorbel::keys::soundOn.name));
}

TEST_F(SoundSwitchesTest, EveryButtonTapsAndTheShopSoundsItsAnswers) {
    openShop([](quorbel::GameManager& gm) {
        gm.setScore(600);
        gm.setPlayerSkinIndex(0b11);
    });
    audio().clearStarted();
    ASSERT_TRUE(tapSkin(12));  // 3,000: too expensive
    EXPECT_EQ(count("denied"), 1u);
    ASSERT_TRUE(tapSkin(2));  // 500: affordable, not owned
    EXPECT_EQ(count("prompt"), 1u);
    shop().buyItem();
    EXPECT_EQ(count("buy"), 1u);
    // The new skin's celebration covers the shop until it is closed.
    ASSERT_TRUE(tap("GreatButton"));
    session_->runFrames(1);
    audio().clearStarted();
    ASSERT_TRUE(tapSkin(1));  // owned
    EXPECT_EQ(count("select"), 1u);
    EXPECT_EQ(count("tap"), 1u) << "an item is a button too";
    audio().clearStarted();
    ASSERT_TRUE(tap("BackButton"));
    EXPECT_EQ(count("tap"), 1u);
}

TEST_F(SoundSwitchesTest, TheExitPromptSoundsOnceThoughTheBackKeyIsHeld) {
    openHome();
    audio().clearStarted();
    world().input().setBackHeld(true);
    session_->runFrames(10);
    world().input().setBackHeld(false);
    EXPECT_EQ(count("prompt"), 1u);
}

}  // namespace
