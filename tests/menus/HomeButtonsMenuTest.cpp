// What each of the home screen's buttons does, and the exit prompt on the back key, tapped
// through the buttons the scene built.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "MenuFixture.hpp"
#include "menus/SharePanel.hpp"
#include "quorbel/BuildSettings.hpp"
#include "run/LevelChanger.hpp"

namespace {

using quorbel::GameManager;

// The text a share is expected to carry when the test leaves the game's level values alone, which
// is why it ends in level 1. Both line breaks matter: the mail link below has to encode them.
const std::string shareMessage =
    "Check out this simple but stunning Quorbel game on which I get addicted, and you might also wanted to give it "
    "a try \n https://play.google.com/store/apps/details?id=com.brovanta.quorbel\nI've reached level 1.";

// Records what leaves the game by way of the device, so a test can compare whole links and copied
// texts instead of opening anything.
class HomeButtonsMenu : public menu_test::MenuFixture {
protected:
    /// Opens the home screen with a link opener and a clipboard writer installed on the
    /// device; in an editor preview when `editor`.
    void openWithHooks(bool editor = false) {
        // The editor device has to go in before the home screen's first frame, and before the
        // hooks below. device() looks the service up on each call, so hooks set earlier would sit
        // on the device that installDevice replaces.
        openHome([&](GameManager&) {
            if (editor) installDevice({.editor = true});
        });
        // Returning true reports the link as taken, which is what the link tests later read back
        // as `handed`.
        device().setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        device().setClipboardWriter([this](const std::string& text) {
            copied.push_back(text);
            return true;
        });
    }

    // Links in the order the opener received them; it starts empty for each test, so an exact
    // comparison also rules out a second opening.
    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

// The two level values differ on purpose: levelNumber 3 gives "Level3", while a name built from
// levelIncrement would give "Level2".
TEST_F(HomeButtonsMenu, StartLoadsTheLevelNamedAfterLevelNumber) {
    openHome([](GameManager& gm) {
        gm.levelNumber = 3;
        gm.levelIncrement = 2;
    });
    ASSERT_TRUE(tap("StartButton"));
    EXPECT_EQ(home().levelChanger->levelname, "Level3");
    // The tap sets the level's name at once; the scene itself is checked one frame later.
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "Level3") << world().lastSceneError();
}

TEST_F(HomeButtonsMenu, TheShopButtonOpensTheSkinShop) {
    openHome();
    ASSERT_TRUE(tap("ShopButton"));
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "PlayerSkinScene");
    EXPECT_NE(world().findObjectOfType<quorbel::PlayerSkinManager>(), nullptr);
}

// Follows one share through the device's record, the panel's texts, the copy button and then the
// mail button. The same panel is used twice, so the second share also shows that its state was
// reset.
TEST_F(HomeButtonsMenu, ShareHandsTheTitledMessageToTheDeviceAndOpensTheSharePanel) {
    openWithHooks();
    auto* panel = world().findObjectOfType<quorbel::SharePanel>();
    ASSERT_NE(panel, nullptr);
    // The component can be found while the object it shows is still inactive, so `panel->panel` is
    // the one to test for visibility.
    EXPECT_FALSE(panel->panel->activeSelf());

    ASSERT_TRUE(tap("ShareButton"));
    const auto& share = device().lastShare();
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(share->title, "Share your high score");
    EXPECT_EQ(share->subject, "Quorbel");
    EXPECT_EQ(share->message, shareMessage);
    EXPECT_TRUE(panel->panel->activeSelf());
    EXPECT_EQ(panel->titleText->text, "Share your high score");
    EXPECT_EQ(panel->messageText->text, shareMessage);

    EXPECT_EQ(panel->copyLabel->text, "Copy");
    ASSERT_TRUE(tap("CopyButton"));
    EXPECT_EQ(copied, std::vector<std::string>{shareMessage});
    // The button says it copied, and the panel closes a moment later.
    EXPECT_EQ(panel->copyLabel->text, "Copied!");
    EXPECT_TRUE(panel->panel->activeSelf());
    // Closing is timed by frames, so the panel is still up right after the tap and must be gone
    // within these 60.
    session_->runFrames(60);
    EXPECT_FALSE(panel->panel->activeSelf());

    ASSERT_TRUE(tap("ShareButton"));
    EXPECT_EQ(panel->copyLabel->text, "Copy") << "a new share offers to copy again";
    ASSERT_TRUE(tap("EmailButton"));
    // A size of one also shows that copying earlier did not go through the link opener.
    ASSERT_EQ(opened.size(), 1u);
    // The whole message is percent-encoded, and each line break becomes a CR LF pair: "try \n
    // https" turns into "try%20%0D%0A%20https".
    EXPECT_EQ(opened[0],
              "mailto:?subject=Quorbel&body=Check%20out%20this%20simple%20but%20stunning%20Quorbel%20game%20on%20which"
              "%20I%20get%20addicted%2C%20and%20you%20might%20also%20wanted%20to%20give%20it%20a%20try%20%0D%0A%20https"
              "%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.brovanta.quorbel%0D%0AI%27ve%20reached%20level%201.");
    // No frame has run since the tap, so mailing closes the panel at once, unlike copying.
    EXPECT_FALSE(panel->panel->activeSelf());
}

// The button still accepts the tap in a preview; what must not happen is a recorded share or an
// opened panel.
TEST_F(HomeButtonsMenu, SharingInAnEditorPreviewDoesNothing) {
    openWithHooks(true);
    ASSERT_TRUE(tap("ShareButton"));
    EXPECT_FALSE(device().lastShare().has_value());
    EXPECT_FALSE(world().findObjectOfType<quorbel::SharePanel>()->panel->activeSelf());
}

TEST_F(HomeButtonsMenu, EachVisitListensForSharesOnlyWhileItLasts) {
    openHome();
    EXPECT_EQ(device().shareListenerCount(), 1u);
    ASSERT_TRUE(world().loadSceneNow("LauncherScene"));
    // Loading the same screen again ends one visit and starts another. A listener left behind by
    // the first would make this 2.
    EXPECT_EQ(device().shareListenerCount(), 1u);
    ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene"));
    EXPECT_EQ(device().shareListenerCount(), 0u);
    device().share("s", "m", "t");  // nobody left to tell, and nothing breaks
    // The device records a share even when no listener is registered.
    EXPECT_EQ(device().lastShare()->message, "m");
}

// `requested` is the link the game asks for and `opened` the one that reaches the opener. They
// differ for the rate button, whose market: link arrives as the store's web page.
struct LinkCase {
    const char* button;
    std::string requested;
    std::string opened;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.button; }

class HomeLinks : public HomeButtonsMenu, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HomeLinks, OpenTheirLinkThroughTheDevice) {
    openWithHooks();
    ASSERT_TRUE(tap(GetParam().button));
    ASSERT_TRUE(device().lastOpen().has_value());
    EXPECT_EQ(device().lastOpen()->requested, GetParam().requested);
    EXPECT_TRUE(device().lastOpen()->handed);
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().opened});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HomeLinks,
    ::testing::Values(LinkCase{"RateButton", "market://details?id=com.brovanta.quorbel",
                               "https://play.google.com/store/apps/details?id=com.brovanta.quorbel"},
                      LinkCase{"MoreGamesButton", quorbel::build::developerLink, quorbel::build::developerLink},
                      LinkCase{"PrivacyButton", quorbel::build::privacyLink, quorbel::build::privacyLink}));

// Checks the build's constants alone, so no game is started here.
TEST_F(HomeButtonsMenu, TheWebLinksAreSecurePagesOfTheStoreAndTheMaker) {
    const std::string more = quorbel::build::developerLink;
    const std::string privacy = quorbel::build::privacyLink;
    EXPECT_TRUE(more.starts_with("https://")) << more;
    EXPECT_NE(more.find("/store/apps/developer?id="), std::string::npos) << more;
    EXPECT_TRUE(privacy.starts_with("https://")) << privacy;
    EXPECT_TRUE(privacy.ends_with("/games/quorbel")) << privacy;
}

// The request is still recorded when no opener is installed, but it is marked as not handed on.
TEST_F(HomeButtonsMenu, WithoutAnOpenerALinkIsNotHandedOn) {
    openHome();
    ASSERT_TRUE(tap("RateButton"));
    ASSERT_TRUE(device().lastOpen().has_value());
    EXPECT_FALSE(device().lastOpen()->handed);
}

TEST_F(HomeButtonsMenu, TheBackKeyOpensOneExitPromptThatStaysUntilAnswered) {
    openHome();
    auto& exit = *home().exitMenu;
    EXPECT_FALSE(exit.activeSelf());
    world().input().setBackHeld(true);
    // Back stays down for 20 frames, so a prompt that toggled on each held frame would be caught
    // here.
    session_->runFrames(20);
    EXPECT_TRUE(exit.activeSelf());
    // The first object of that name in the scene is still the home screen's own prompt.
    EXPECT_EQ(object("ExitMenu"), &exit);
    world().input().setBackHeld(false);
    session_->runFrames(5);
    EXPECT_TRUE(exit.activeSelf());

    ASSERT_TRUE(tap("NoButton"));
    EXPECT_FALSE(exit.activeSelf());
    EXPECT_FALSE(device().quitRequested());

    world().input().setBackHeld(true);
    // One held frame is enough to open the prompt again after No has closed it.
    session_->runFrames(1);
    world().input().setBackHeld(false);
    ASSERT_TRUE(exit.activeSelf());
    ASSERT_TRUE(tap("YesButton"));
    EXPECT_TRUE(device().quitRequested());
}

TEST_F(HomeButtonsMenu, BackOverTheSharePanelClosesItAndNothingElse) {
    openHome();
    // The press happens in the loop's condition, so the body is empty. The limit of 30 keeps the
    // loop from running forever if focus never reaches the button, and the check below then
    // reports it.
    for (int i = 0; i < 30 && press(engine::MenuKey::Next) != "ShareButton"; ++i) {
    }
    ASSERT_EQ(focused(), "ShareButton");
    press(engine::MenuKey::Choose);
    engine::GameObject& panel = *world().findObjectOfType<quorbel::SharePanel>()->panel;
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_NE(press(engine::MenuKey::Next), "-") << "the focus moved into the panel";
    // One long hold covers both the closing and the frames after it, where a Back that is still
    // down could otherwise open the exit prompt.
    holdBack(30);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(home().exitMenu->activeSelf()) << "the Back that closed the panel opened the exit prompt too";
    EXPECT_EQ(focused(), "ShareButton") << "the focus goes back to the button that opened the panel";
    // Back was let go at the end of the previous hold, so this counts as a new press.
    holdBack(1);
    EXPECT_TRUE(home().exitMenu->activeSelf()) << "with the panel closed, Back opens the exit prompt as before";
}

TEST_F(HomeButtonsMenu, PromptsCoverTheButtonsBelowThem) {
    openHome();
    home().showExitMenu();
    // A tap in the middle of the screen reaches the prompt, never the start button under it.
    const glm::vec2 window{1080.0f, 1920.0f};
    // The same point is tried with the prompt up and then hidden. The second try proves that it
    // lies on the start button, so the first result really comes from the prompt being there.
    auto* hit = engine::UIButton::hitTest(world(), {540.0f, 640.0f}, window);
    EXPECT_NE(hit, object("StartButton")->getComponent<engine::UIButton>());
    home().hideExitMenu();
    hit = engine::UIButton::hitTest(world(), {540.0f, 640.0f}, window);
    EXPECT_EQ(hit, object("StartButton")->getComponent<engine::UIButton>());
}

}  // namespace
