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

namespace engine {
class BezierPathComponent;
class Camera;
class Material;
class UIImage;
class UIText;
}  // namespace engine

namespace quorbel {

class LevelChanger;
class PathGenerate;

class LevelManager : public engine::Behaviour {
public:
    /// The controller of the current level scene; empty once its scene is gone.
    static inline engine::Ref<LevelManager> manager;
    static LevelManager* getInstance() { return manager.get(); }

    // Fields in the order the game's documents give them; the scene builder sets the scene's.
    std::vector<engine::GameObject*> body;
    engine::Ref<engine::GameObject> bodyBox;
    engine::Ref<engine::BezierPathComponent> pathCreator;
    engine::Ref<PathGenerate> pathGenerate;
    engine::Ref<engine::GameObject> expoldObjects;
    bool isGameStart = false;
    engine::Ref<engine::GameObject> levelProgressMenu;
    engine::Ref<engine::UIText> currentLevelNumber;
    engine::Ref<engine::UIText> nextLevelNumber;
    engine::Ref<engine::UIText> levelProgressPer;
    engine::Ref<engine::UIImage> levelProgressImage;
    engine::Ref<engine::GameObject> restartMenu;
    engine::Ref<engine::GameObject> finishMenu;
    engine::Ref<engine::UIText> finishGameText;
    bool isGamePaused = false;
    engine::Ref<engine::GameObject> particalsObject;
    engine::Ref<engine::GameObject> cotinueMenu;
    bool isRewordShow = false;
    engine::Ref<engine::GameObject> diamonScoreMenu;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::UIText> diamondScoreText;
    engine::Ref<engine::GameObject> diamondMenu;
    std::shared_ptr<engine::Material> road;
    std::shared_ptr<engine::Material> player;
    std::shared_ptr<engine::Material> Obstacle;
    std::shared_ptr<engine::Material> ObstacleTrails;
    std::shared_ptr<engine::Material> playerTrail;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::UIImage> progressImage;
    engine::Ref<engine::UIImage> backgroundImage;
    engine::Ref<engine::UIText> currentLevelText;
    engine::Ref<engine::UIText> nextLevelText;
    std::vector<engine::Ref<engine::UIText>> allText;
    std::vector<engine::Ref<engine::UIImage>> allImage;
    engine::Ref<engine::UIImage> videoProgress;
    engine::Ref<engine::UIImage> videoIcon;
    engine::Ref<engine::UIImage> videoBackground;
    engine::Ref<engine::UIText> videoText;
    engine::Ref<engine::UIImage> diamondButtonImage;
    engine::Ref<engine::UIText> diamondButtonText;
    engine::Ref<engine::UIText> diamondText;
    engine::Ref<engine::UIImage> backgroundShine;
    /// The "start" label of the scene (a C++ field can't share its name with the start() hook).
    engine::Ref<engine::UIText> startText;
    engine::Ref<engine::GameObject> Obstacles;
    engine::Ref<engine::GameObject> flash;
    engine::Ref<LevelChanger> levelChanger;
    float currentValue = 0.0f;
    float speed1 = 0.0f;
    float speed2 = 0.0f;
    bool isFlashed = false;
    float levelProgressValue = 0.0f;

    // Run flow.
    void gameStart();
    void gameOver(float time);
    void showDiamondMenu();
    void finishGame();
    void showPauseMenu();
    void resumeGame();
    void hideContinueMenu();
    void noThanks();
    void setLevelProgress(float value);
    void hideEmojis() {}
    void showRewordVideoAd();
    void loadBanner();

    // Leaving the scene.
    void NextLevel();
    void changeLevel();
    void restartGame();
    void gotohome();
    /// Adds `score` to the diamond total in memory and shows it.
    void incrementDiamondScore(int score);

    // Display.
    void incrementValue();
    void decrementValue();
    void changeColor();
    void defaultColor();
    void setNextLevelNumber(int number);
    void setCurrentLevelNumber(int number);
    /// The diamond counter label shows "x " and the diamond total.
    void showDiamondScore();

    /// The theme applied to this level, when the stored list had one for the active index.
    const Constant::Colors* appliedColors() const { return hasColors_ ? &colors_ : nullptr; }
    float percentageValue() const { return percentage_; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void showObstacleSet();
    void drawObstacleSet(int count, int total);
    void switchTo(const std::string& scene);
    void applyLevelTimeScale();
    void hideObstacles();
    void applyTheme();
    void applyColors(const Constant::Colors& c);
    void createPlayerBody();
    void enterStartingState();
    void showContinueMenu();
    void showRestartMenu(float time);
    void makeRestartOffer();
    void showRestartMenuNow();
    void Delay();
    void pickEmoji(engine::GameObject* menu);
    void setFlashVisible(bool visible);
    void setFlashFill();
    void setFlashAccent(engine::Color color);
    engine::GameObject* flashObject();

    float percentage_ = 0.0f;
    std::string json_;
    Constant::Colors colors_;
    bool hasColors_ = false;
};

}  // namespace quorbel
