#pragma once
// The home screen of the launcher scene. On its first frame it paints itself in the current
// colour theme, shows the next two level numbers and the diamond balance, drops a preview of
// the selected skin onto its stand and decides the update prompt; its buttons start the game,
// open the skin shop, share, rate, open the developer page and the privacy policy, and answer
// the exit prompt the back key opens. Everything it shows comes from the GameManager's mirrors.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "services/Constant.hpp"
#include "services/ThemedScreen.hpp"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace quorbel {

class LevelChanger;
class SharePanel;

/// The theme's shared elements (road, body and obstacle materials, camera, labels, allText,
/// allImage) are ThemedScreen's fields.
class HomeManager : public engine::Behaviour, public ThemedScreen {
public:
    HomeManager();

    // Fields, under the names the other behaviours and the scene builder use; the scene
    // builder sets the scene's before awake().
    /// Number of the level to play next.
    engine::Ref<engine::UIText> currentLevelNumber;
    /// Number of the level after it.
    engine::Ref<engine::UIText> nextLevelNumber;
    /// Every skin template, in load order (filled on the first frame).
    std::vector<engine::GameObject*> body;
    /// The skin preview on the stand (made on the first frame).
    engine::Ref<engine::GameObject> bodyBox;
    /// The stored theme list text as read on the first frame.
    std::string json;
    /// The scene switcher.
    engine::Ref<LevelChanger> levelChanger;
    /// The menus' own tinted texts and images (see applyColors for which colour each takes).
    std::vector<engine::Ref<engine::UIText>> menuText;
    std::vector<engine::Ref<engine::UIImage>> buttonBackground;
    std::vector<engine::Ref<engine::UIText>> buttonText;
    std::vector<engine::Ref<engine::UIImage>> menuBackground;
    /// The diamond balance.
    engine::Ref<engine::UIText> diamondText;
    /// The update prompt panel.
    engine::Ref<engine::GameObject> updateAlert;
    /// The exit prompt panel.
    engine::Ref<engine::GameObject> exitMenu;
    /// The prompt that says why a challenge link can't be played, and its line.
    engine::Ref<engine::GameObject> noticeMenu;
    engine::Ref<engine::UIText> noticeLine;
    /// The ghost switch's label ("GHOST ON" / "GHOST OFF") and the daily button's.
    engine::Ref<engine::UIText> ghostLabel;
    engine::Ref<engine::UIText> dailyLabel;
    /// The desktop's share sheet, which Back closes before it opens the exit prompt.
    engine::Ref<SharePanel> sharePanel;

    // Buttons.
    /// Loads "Level" + levelNumber.
    void gameStart();
    /// Loads the skin shop.
    void gotoPlayerSkin();
    /// Shares the game through the device's share sheet (nothing in an editor preview).
    void shareGame();
    /// Opens the game's page in the store app.
    void rateGame();
    /// Opens the developer's page in the store.
    void moreGames();
    /// Opens the privacy policy.
    void privacyPolicy();
    /// Shows the exit prompt.
    void showExitMenu();
    /// Hides the exit prompt.
    void hideExitMenu();
    /// Asks the application to end.
    void onExit();
    /// Plays today's daily level.
    void playDaily();
    /// Shows or hides the player's ghost in the levels (stored).
    void toggleGhost();
    /// Plays the challenge `link` carries, or says in the notice prompt why it can't.
    void openChallenge(const std::string& link);
    void hideNotice();
    /// What the share message says of the player after the store link: the level reached, the
    /// best run on it, and a challenge link to race that run.
    std::string progressToShare() const;

    // Display.
    /// Writes `number` into currentLevelNumber.
    void setCurrentLevelNumber(int number);
    /// Writes `number` into nextLevelNumber.
    void setNextLevelNumber(int number);
    /// "x " followed by the GameManager's diamond balance.
    void setDiamondScoreText();
    /// Requests the bottom banner when the ad service is ready.
    void loadBanner();

    /// The installed application's version code (0 when the world has no device).
    static int GetVersionCode();

    /// The theme the first frame applied, or nullptr when it kept the scene's colours.
    const Constant::Colors* appliedColors() const { return hasColors_ ? &colors_ : nullptr; }

    /// First frame: labels, balance, preview, exit prompt hidden, theme, update prompt.
    void start() override;
    /// The back key held opens the exit prompt.
    void update() override;
    /// Removes the banner when banners are on.
    void onDestroy() override;

private:
    void makeSkinPreview();
    void applyTheme(const Constant::Response& list);
    void applyColors(const Constant::Colors& c);
    void decideUpdatePrompt();
    /// The ghost and daily labels, the notice hidden, and a challenge the game was started with.
    void startSpecials();
    void showGhostLabel();
    void switchTo(const std::string& scene);
    void open(const std::string& url);

    // Constants of the build; nothing else assigns them.
    std::string shareSubject;
    std::string shareMessage;
    std::string moreGamesUrl;
    std::string rateGamesUrl;
    std::string privacyPolicyUrl;

    Constant::Colors colors_;
    bool hasColors_ = false;
};

}  // namespace quorbel
