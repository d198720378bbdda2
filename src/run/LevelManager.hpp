#pragma once
// The controller of one run of a level: it prepares the run when the level scene is created
// (time scale, hidden obstacles, theme, labels, the player body), starts it on the first frame,
// switches the menus as the run passes through playing, paused, hit, continue and restart
// offers, reward and level complete, and keeps the flash meter.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "services/Constant.hpp"
#include "services/RunnerRule.hpp"
#include "services/ThemedScreen.hpp"

namespace engine {
class BezierPathComponent;
class Input;
class UIImage;
class UIText;
}  // namespace engine

namespace quorbel {

class GameManager;
class LevelChanger;
class PathGenerate;
class SharePanel;
struct SpecialLevel;

/// The theme's shared elements (road, body and obstacle materials, camera, labels, allText,
/// allImage) are ThemedScreen's fields.
class LevelManager : public engine::Behaviour, public ThemedScreen {
public:
    /// The controller of the current level scene; empty once its scene is gone.
    static inline engine::Ref<LevelManager> manager;
    static LevelManager* getInstance() { return manager.get(); }

    /// The body is moved once a frame, so a contact is only seen where two frames' positions
    /// overlap what it touches. At the flashed top speed (30) and 1/60 s frames this scale
    /// moves it 1.3 units a frame: the thinnest obstacle part (0.3) plus the body (1.0), so
    /// no frame carries it past an obstacle or the finish (0.6 thick). Faster, it would skip
    /// the finish and run on round the road. The shipped content is checked against it.
    static constexpr float maxTimeScale = 2.6f;

    // Fields, under the names the other behaviours and the scene builder use; the scene
    // builder sets the scene's before awake().
    /// The player body templates, one per skin, in skin order.
    std::vector<engine::GameObject*> body;
    /// This run's player body, copied from the selected skin's template.
    engine::Ref<engine::GameObject> bodyBox;
    /// The level's road, handed to the player body.
    engine::Ref<engine::BezierPathComponent> pathCreator;
    engine::Ref<PathGenerate> pathGenerate;
    /// The holder of the shatter pieces, handed to the player body.
    engine::Ref<engine::GameObject> expoldObjects;
    /// The run is live; the body moves only while this is true.
    bool isGameStart = false;
    /// The player has pressed in this level: the moving obstacles' clock runs from that
    /// frame on, so however long the player waits, the first touch meets the level as it
    /// was meant to be met.
    bool isRunStarted = false;
    /// Whether the obstacles' clock counts this frame: once the run has started, or in the
    /// frame of the first press itself (whichever of the body and the obstacles updates first).
    bool runClockRunning(const engine::Input& input) const;
    /// The in-level progress display.
    engine::Ref<engine::GameObject> levelProgressMenu;
    /// The labels of this level's number and the next one's.
    engine::Ref<engine::UIText> currentLevelNumber;
    engine::Ref<engine::UIText> nextLevelNumber;
    /// The "% Complete" line of the restart menu.
    engine::Ref<engine::UIText> levelProgressPer;
    /// The progress bar; its fill, 0 to 1, is the progress.
    engine::Ref<engine::UIImage> levelProgressImage;
    /// The marker on the bar at the furthest a run of this level has reached, a rim whose
    /// child 0 is the tick; hidden until a run has ended somewhere past the start.
    engine::Ref<engine::UIImage> bestProgressMark;
    /// The restart offer after a hit.
    engine::Ref<engine::GameObject> restartMenu;
    /// The level-complete menu and its title line.
    engine::Ref<engine::GameObject> finishMenu;
    engine::Ref<engine::UIText> finishGameText;
    /// The pause menu is open; the body does not move while this is true.
    bool isGamePaused = false;
    /// The celebration particles of the level-complete menu.
    engine::Ref<engine::GameObject> particalsObject;
    /// The continue offer after a hit (a rewarded video puts the body back on the road).
    engine::Ref<engine::GameObject> cotinueMenu;
    /// A continue may still be offered in this scene load (one per load).
    bool isRewordShow = false;
    /// The diamond counter shown together with the reward panel.
    engine::Ref<engine::GameObject> diamonScoreMenu;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> pauseButton;
    /// The desktop's share sheet, which Back closes before it opens the pause menu.
    engine::Ref<SharePanel> sharePanel;
    /// The diamond counter's label.
    engine::Ref<engine::UIText> diamondScoreText;
    /// The reward panel, which carries the DiamondAnimation.
    engine::Ref<engine::GameObject> diamondMenu;
    // The level's own themed elements beside ThemedScreen's: the continue offer and the
    // reward panel.
    engine::Ref<engine::UIImage> videoProgress;
    engine::Ref<engine::UIImage> videoIcon;
    engine::Ref<engine::UIImage> videoBackground;
    engine::Ref<engine::UIText> videoText;
    engine::Ref<engine::UIImage> diamondButtonImage;
    engine::Ref<engine::UIText> diamondButtonText;
    engine::Ref<engine::UIText> diamondText;
    engine::Ref<engine::UIImage> backgroundShine;
    /// The first levels' lessons: "LET GO" before the first obstacle, and the flash named.
    engine::Ref<engine::UIText> letGoText;
    engine::Ref<engine::UIText> flashText;
    /// The container whose children are the level's obstacle groups (found by name when unset).
    engine::Ref<engine::GameObject> Obstacles;
    /// The flash meter (found by the name "Flash" when unset; a level may have none).
    engine::Ref<engine::GameObject> flash;
    /// The scene switcher the menus leave through.
    engine::Ref<LevelChanger> levelChanger;
    /// The flash meter: its level (0 to 100), fill and drain rates a second (RunnerRule's) and
    /// the flashed state.
    float currentValue = 0.0f;
    float speed1 = 0.0f;
    float speed2 = 0.0f;
    bool isFlashed = false;
    /// The run's progress along the road, 0 to 1.
    float levelProgressValue = 0.0f;

    // Run flow.
    /// The first frame: the run becomes live.
    void gameStart();
    /// A hit outside the flashed state: after `time` seconds the continue or restart offer.
    void gameOver(float time);
    /// The body touched the finish: the reward panel after a short wait.
    void showDiamondMenu();
    /// The reward is credited: the level-complete menu.
    void finishGame();
    /// The pause button or the back key.
    void showPauseMenu();
    void resumeGame();
    /// After a continue video that granted its reward: the run goes on.
    void hideContinueMenu();
    /// The continue is declined (or no video can be shown): the restart offer at once.
    void noThanks();
    /// The body's progress along the road, 0 to 1 (the bar and the "% Complete" line).
    void setLevelProgress(float value);
    /// Bound by the scene; nothing to hide.
    void hideEmojis() {}
    /// The continue menu's video button: asks GameManager for the continue video.
    void showRewordVideoAd();
    /// Asks for the banner when banners are enabled.
    void loadBanner();

    // Leaving the scene.
    /// The level-complete menu's button: an interstitial when one is due, then changeLevel().
    void NextLevel();
    /// Advances the stored level (wrapping past the last level file to the cap level with one
    /// more obstacle), draws the next theme and loads the next level.
    void changeLevel();
    /// Loads this level again.
    void restartGame();
    /// Back to the home screen.
    void gotohome();

    // Display.
    /// Shows what one frame of the runner's rule did to the flash meter: filling shows it, a
    /// full meter (the flashed state begins) turns it green, an empty one (the flashed state
    /// ends) takes the theme's colour again and hides it.
    void showMeter(const RunnerRule::Frame& frame);
    /// The meter's images to the flashed green, and back to the theme's player colour.
    void changeColor();
    void defaultColor();
    /// The level labels show `number` in decimal (the caller passes the levels played + 1, + 2).
    void setNextLevelNumber(int number);
    void setCurrentLevelNumber(int number);
    /// The diamond counter label shows "x " and the diamond total.
    void showDiamondScore();

    /// The theme applied to this level, when the stored list had one for the active index.
    const Constant::Colors* appliedColors() const { return hasColors_ ? &colors_ : nullptr; }
    /// The run's progress in percent, 0 to 100.
    float percentageValue() const { return percentage_; }
    /// The furthest a run of this level has reached, 0 to 1 (the marker's place).
    float bestProgress() const { return bestProgress_; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// The run goes on: started, not finished, and no menu that ends it is up.
    bool runIsLive() const;

private:
    void showObstacleSet();
    void drawObstacleSet(int count, int total);
    void switchTo(const std::string& scene);
    void advanceProgress(GameManager& gm);
    void applyLevelTimeScale();
    void hideObstacles();
    void applyTheme();
    void applyColors(const Constant::Colors& c);
    void createPlayerBody();
    void enterStartingState();
    /// Hides the pause button and the meter: a menu that ends the run is up.
    void hideRunControls();
    bool flashShown();
    void showContinueMenu();
    void showRestartMenu(float time);
    void makeRestartOffer();
    void showRestartMenuNow();
    void Delay();
    void pickEmoji(engine::GameObject* menu);
    /// A run ended at `progress` (at the finish when `finished`): a new best moves the marker
    /// and is stored, with the run (GhostRace), in one transaction.
    void recordBestProgress(float progress, bool finished);
    /// The daily or challenge played, or nullptr for the stored progress's level.
    const SpecialLevel* special() const;
    /// The level counter this run plays at (levels played, as the time scale and labels take it).
    int levelsPlayed() const;
    /// Where the best marker of a special level starts (0 to 1).
    float specialBest(const GameManager& gm) const;
    int themeIndex() const;
    void showSpecialObstacles();
    /// The daily's or challenge's end: its result menu after `seconds`.
    void endSpecialRun(float seconds);
    void placeBestProgressMark();
    /// The tick reads against its rim, the rim is the theme's background.
    void paintBestProgressMark(engine::Color tick, engine::Color rim);
    void setFlashVisible(bool visible);
    void setFlashFill();
    void setFlashAccent(engine::Color color);
    engine::GameObject* flashObject();

    /// What the run showed when the pause menu opened, for resumeGame to bring back.
    struct RunControls {
        bool pauseButton = false;
        bool flash = false;
    };
    RunControls beforePause_;
    float percentage_ = 0.0f;
    float bestProgress_ = 0.0f;
    Constant::Colors colors_;
    bool hasColors_ = false;
};

}  // namespace quorbel
