#include "run/LevelManager.hpp"

#include <algorithm>
#include <cmath>

#include "ghost/DailyLevel.hpp"
#include "ghost/GhostRace.hpp"
#include "ghost/SpecialLevel.hpp"
#include "level/PathGenerate.hpp"
#include "level/PlayerMovement.hpp"
#include "menus/SharePanel.hpp"
#include "services/RunnerRule.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/ContinueCountdown.hpp"
#include "services/GameManager.hpp"
#include "services/SkinTemplates.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

/// The whole percent of `percentage` followed by "% Complete" (37.9 shows 37).
std::string completeLine(float percentage) {
    // Converting NaN or infinity to an integer is undefined, so a percentage that is not finite
    // shows as 0.
    const double whole = std::floor(static_cast<double>(percentage));
    return std::to_string(std::isfinite(whole) ? static_cast<long long>(whole) : 0LL) + "% Complete";
}

// The ads' outcomes for the level: the continue offer, and the next level. The level scene
// may be gone by then (a video closed after leaving it): each checks that its target exists.
const bool outcomesFilled = [] {
    RunAdOutcomes& outcomes = GameManager::runAdOutcomes();
    outcomes.continueDeclined = [] {
        if (LevelManager* level = LevelManager::manager.get()) level->noThanks();
    };
    outcomes.continueClosed = [](bool rewarded) {
        LevelManager* level = LevelManager::manager.get();
        if (rewarded && level != nullptr) {
            level->hideContinueMenu();
            if (PlayerMovement* body = PlayerMovement::movement.get()) body->continueGame();
        }
        if (level != nullptr) level->isRewordShow = false;
    };
    outcomes.nextLevel = [] {
        if (LevelManager* level = LevelManager::manager.get()) level->changeLevel();
    };
    return true;
}();

}  // namespace

void LevelManager::awake() {
    speed1 = RunnerRule::fillRate;
    speed2 = RunnerRule::drainRate;
    isFlashed = false;
    if (!manager) manager = this;
    if (!flash) flash = world().find("Flash");
    applyLevelTimeScale();
    hideObstacles();
    applyTheme();
    const int levels = levelsPlayed();
    // A count at the end of int shows the end of int rather than a wrapped, negative level.
    setNextLevelNumber(engine::saturatingAdd(levels, 2));
    setCurrentLevelNumber(engine::saturatingAdd(levels, 1));
    createPlayerBody();
    enterStartingState();
    if (GameManager* gm = GameManager::manager.get()) bestProgress_ = special() ? specialBest(*gm) : gm->getBestProgress();
    placeBestProgressMark();
    if (GameManager* gm = GameManager::manager.get()) gm->diamondScore = gm->getScoreFromPref();
    showDiamondScore();
}

void LevelManager::applyLevelTimeScale() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    const int n = levelsPlayed();
    // Later levels run faster (1.25 at 100, 2.0 at 250) up to the cap (from level 370 on).
    const float grown = n > 50 ? 1.0f + static_cast<float>(n - 50) * 0.005f : 1.0f;
    gm->timeScale = std::min(grown, maxTimeScale);
}

const SpecialLevel* LevelManager::special() const {
    const GameManager* gm = GameManager::manager.get();
    return gm != nullptr ? gm->specialLevel.get() : nullptr;
}

float LevelManager::specialBest(const GameManager& gm) const {
    // The daily's marker is the day's best; a challenge shows the friend's ghost instead.
    const SpecialLevel* s = special();
    if (s == nullptr || s->kind != SpecialLevel::Kind::Daily) return 0.0f;
    const std::optional<GhostRun> best = DailyLevel::bestOf(gm.preferences(), s->date);
    return best ? static_cast<float>(best->progress) / 1000.0f : 0.0f;
}

int LevelManager::levelsPlayed() const {
    if (const SpecialLevel* s = special()) return s->setup.shownLevel - 1;
    return GameManager::manager ? GameManager::manager->levelIncrement : 0;
}

int LevelManager::themeIndex() const {
    if (const SpecialLevel* s = special()) return s->setup.colorIndex;
    return GameManager::manager ? GameManager::manager->colorIndex : 0;
}

// Switches off the children and leaves the Obstacles object itself as it is. start calls
// showObstacleSet only if the object was found.
void LevelManager::hideObstacles() {
    Obstacles = world().find("Obstacles");
    if (!Obstacles) return;
    for (std::size_t i = 0; i < Obstacles->childCount(); ++i) Obstacles->child(i).setActive(false);
}

void LevelManager::createPlayerBody() {
    body = SkinTemplates::load(world());
    if (body.empty()) return;
    const int index = GameManager::manager ? GameManager::manager->playerIndex : 0;
    engine::GameObject& copy = world().instantiate(*body[SkinTemplates::indexFor(body, index)]);
    bodyBox = &copy;
    // Game code moves the body along x/z; physics owns only its height. A body left free to
    // turn or sleep drifts and misses contacts.
    copy.addComponent<engine::Rigidbody>(engine::RigidbodySettings{
        .linearFactor = {0.0f, 1.0f, 0.0f}, .angularFactor = {0.0f, 0.0f, 0.0f}, .neverSleep = true});
    auto& move = copy.addComponent<PlayerMovement>();
    move.pathCreator = pathCreator;
    if (PathGenerate* level = pathGenerate.get()) level->player = &copy;
    move.maxSpeed = RunnerRule::topSpeed;
    if (engine::GameObject* trail = copy.childOrNull(0)) move.rander = trail->getComponent<engine::TrailRenderer>();
    move.expoldObjects = expoldObjects;
}

void LevelManager::enterStartingState() {
    isGameStart = false;
    // gameOver offers a continue only while this flag is set.
    isRewordShow = true;
    setShown(levelProgressMenu, true);
    setShown(restartMenu, false);
    setShown(finishMenu, false);
    setShown(cotinueMenu, false);
    setShown(particalsObject, false);
    percentage_ = 0.0f;
    setShown(pauseMenu, false);
    isGamePaused = false;
    setShown(pauseButton, false);
    setFlashVisible(false);
}

void LevelManager::start() {
    if (Obstacles) showObstacleSet();
    if (GameManager* gm = GameManager::manager.get(); gm != nullptr && gm->isBannerShow) loadBanner();
    gameStart();
}

void LevelManager::onDestroy() {
    // The level's time scale (past level 50) is the level's: the screen that follows runs at 1.
    world().time().setTimeScale(1.0f);
    if (GameManager* gm = GameManager::manager.get(); gm != nullptr && gm->isBannerShow) gm->destroyBanner();
}

void LevelManager::loadBanner() {
    if (GameManager* gm = GameManager::manager.get()) gm->requestBanner();
}

void LevelManager::showRewordVideoAd() {
    // The offer was taken: its countdown must not decline it while the video plays.
    if (auto* countdown = cotinueMenu ? cotinueMenu->getComponent<ContinueCountdown>() : nullptr) countdown->stop();
    if (GameManager* gm = GameManager::manager.get()) gm->showVideoAd(1);
}

void LevelManager::update() {
    if (!flash) flash = world().find("Flash");
    if (GameManager* gm = GameManager::manager.get()) world().time().setTimeScale(gm->timeScale);
    if (isGameStart && levelProgressImage) levelProgressImage->setFillAmount(levelProgressValue);
    if (sharePanel) sharePanel->closeOnBack();
    if (world().input().backHeld()) showPauseMenu();
    // The player looked away from a run they could pause: pause it for them.
    const bool running = isGameStart && !isGamePaused && pauseButton && pauseButton->activeSelf();
    if (world().input().focusLost() && running) showPauseMenu();
}

// --- run flow ------------------------------------------------------------------------------

bool LevelManager::runClockRunning(const engine::Input& input) const {
    return isRunStarted || (isGameStart && !isGamePaused && input.pointerDown());
}

void LevelManager::gameStart() {
    setShown(levelProgressMenu, true);
    setShown(pauseButton, true);
    setFlashVisible(true);
    isGameStart = true;
}

void LevelManager::gameOver(float time) {
    (void)time;  // both waits are 1 second whatever the caller asks
    isGameStart = false;
    recordBestProgress(levelProgressValue, false);
    // The daily and a challenge end at the first hit: no continue, no video.
    if (special() != nullptr) {
        endSpecialRun(1.0f);
        return;
    }
    const GameManager* gm = GameManager::manager.get();
    if (isRewordShow && gm != nullptr && gm->isRewardedLoaded()) {
        showContinueMenu();
    } else {
        showRestartMenu(1.0f);
    }
}

void LevelManager::showContinueMenu() {
    wait(1.0f, [this] {
        GameAudio::play(sounds::prompt);
        setShown(cotinueMenu, true);
    });
}

// The percent line is composed when the wait ends, so it shows the progress held at that moment.
void LevelManager::showRestartMenu(float time) {
    wait(time, [this] { makeRestartOffer(); });
}

void LevelManager::makeRestartOffer() {
    if (levelProgressPer) levelProgressPer->text = completeLine(percentage_);
    showRestartMenuNow();
}

void LevelManager::showRestartMenuNow() {
    GameAudio::play(sounds::prompt);
    setShown(restartMenu, true);
    hideRunControls();
    pickEmoji(restartMenu.get());
}

// Expects the emoji group as the menu's child 3 and turns on one of its children at random. A
// missing menu, a missing group or an empty one changes nothing; the empty case must return before
// a number is drawn from an empty range.
void LevelManager::pickEmoji(engine::GameObject* menu) {
    engine::GameObject* group = menu != nullptr ? menu->childOrNull(3) : nullptr;
    if (group == nullptr || group->childCount() == 0) return;
    const int pick = world().random().range(0, static_cast<int>(group->childCount()));
    group->child(static_cast<std::size_t>(pick)).setActive(true);
}

// Puts the run back on, so update moves the progress bar again.
void LevelManager::hideContinueMenu() {
    isGameStart = true;
    setShown(cotinueMenu, false);
}

// Also reached from ContinueCountdown when its time runs out.
void LevelManager::noThanks() {
    setShown(cotinueMenu, false);
    isGameStart = false;
    if (levelProgressPer) levelProgressPer->text = completeLine(percentage_);
    showRestartMenuNow();
    if (!cotinueMenu) return;
    if (engine::GameObject* second = cotinueMenu->childOrNull(2)) second->setActive(false);
    // Child 0 is the ring the countdown drains. It is emptied here too because a decline can come
    // before the time is up; the countdown's onEnable fills it again.
    if (engine::GameObject* first = cotinueMenu->childOrNull(0)) {
        if (auto* image = first->getComponent<engine::UIImage>()) image->setFillAmount(0.0f);
    }
}

void LevelManager::showPauseMenu() {
    // The back key held reopens the menu every frame: what the run showed is what it showed
    // before the first of them.
    if (!isGamePaused) {
        beforePause_ = RunControls{pauseButton && pauseButton->activeSelf(), flashShown()};
    }
    setShown(pauseMenu, true);
    setShown(pauseButton, false);
    setFlashVisible(false);
    isGamePaused = true;
    // Only until the next frame applies the level time scale again: the run is held by
    // isGamePaused, while other timed motion goes on.
    world().time().setTimeScale(0.0f);
}

void LevelManager::resumeGame() {
    setShown(pauseMenu, false);
    // Back to what was there before the pause (a hit's second and the continue offer keep
    // both, the menus that end the run hide them), less what such a menu hid meanwhile.
    if (isGamePaused) {
        setShown(pauseButton, beforePause_.pauseButton);
        setFlashVisible(beforePause_.flash);
    }
    isGamePaused = false;
    world().time().setTimeScale(1.0f);
}

bool LevelManager::runIsLive() const {
    const PlayerMovement* body = PlayerMovement::movement.get();
    const auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); };
    return isGameStart && (body == nullptr || !body->isGameOver) && !shown(diamondMenu) && !shown(finishMenu) &&
           !shown(restartMenu) && !shown(cotinueMenu);
}

void LevelManager::hideRunControls() {
    setShown(pauseButton, false);
    setFlashVisible(false);
    // A menu that ends the run came up under the pause menu: resuming must not bring them back.
    beforePause_ = RunControls{};
}

bool LevelManager::flashShown() {
    const engine::GameObject* meter = flashObject();
    return meter != nullptr && meter->activeSelf();
}

void LevelManager::showDiamondMenu() {
    recordBestProgress(1.0f, true);
    // The daily pays its own prize (GhostRace); a challenge pays nothing.
    if (special() != nullptr) {
        endSpecialRun(0.5f);
        return;
    }
    wait(0.5f, [this] { Delay(); });
}

void LevelManager::endSpecialRun(float seconds) {
    wait(seconds, [this] {
        setShown(pauseButton, false);
        setFlashVisible(false);
        showDiamondScore();
        if (GhostRace* race = GhostRace::race.get()) race->showResult();
    });
}

void LevelManager::Delay() {
    hideRunControls();
    setShown(diamondMenu, true);
    setShown(diamonScoreMenu, true);
    if (levelProgressImage) levelProgressImage->setFillAmount(1.0f);
    levelProgressValue = 1.0f;
}

void LevelManager::finishGame() {
    setShown(diamondMenu, false);
    setShown(diamonScoreMenu, false);
    if (levelProgressImage) levelProgressImage->setFillAmount(1.0f);
    levelProgressValue = 1.0f;
    setShown(finishMenu, true);
    hideRunControls();
    setShown(particalsObject, true);
    if (finishGameText) finishGameText->text = "LEVEL COMPLETE";
    pickEmoji(finishMenu.get());
}

// Takes a fraction and keeps it twice, as it is for the bar and times 100 for the text: 0.25 fills
// a quarter and reads "25% Complete".
void LevelManager::setLevelProgress(float value) {
    levelProgressValue = value;
    percentage_ = value * 100.0f;
}

// Copies the score into the text once, so it must be called again after the score changes. Without
// a GameManager it shows "x 0".
void LevelManager::showDiamondScore() {
    const int score = GameManager::manager ? GameManager::manager->diamondScore : 0;
    if (diamondScoreText) diamondScoreText->text = "x " + std::to_string(score);
}

}  // namespace quorbel
