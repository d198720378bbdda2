// HomeManager: the home screen's ways into levels outside the progression — the daily level,
// a friend's challenge (from the link the game was started with), and the ghost switch.
// (The first frame is in HomeManager.cpp, the other buttons in HomeManagerActions.cpp.)

#include <utility>

#include "ghost/ChallengeLink.hpp"
#include "ghost/DailyLevel.hpp"
#include "ghost/GhostStore.hpp"
#include "ghost/SpecialLevel.hpp"
#include "menus/HomeManager.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "services/GameSettings.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

// Last step of start(). The notice is hidden before the link is looked at, because openChallenge
// may show it again to explain a refusal; in the other order that message would vanish at once.
void HomeManager::startSpecials() {
    if (noticeMenu) noticeMenu->setActive(false);
    showGhostLabel();
    GameManager* gm = GameManager::manager.get();
    if (dailyLabel && gm != nullptr) {
        // A streak of 3 reads "DAILY  x3"; at 0 the count is left off.
        const int streak = DailyLevel::streak(gm->preferences(), DailyLevel::today(world()));
        dailyLabel->text = streak > 0 ? "DAILY  x" + std::to_string(streak) : "DAILY";
    }
    // A link the game was started with opens once, on the first visit.
    if (GameSettings* settings = world().service<GameSettings>(); settings != nullptr && !settings->challengeLink.empty()) {
        // The stored link is emptied before openChallenge runs, so a later visit to the home
        // screen finds nothing to open, even when the link was refused.
        openChallenge(std::exchange(settings->challengeLink, std::string()));
    }
}

void HomeManager::showGhostLabel() {
    const GameManager* gm = GameManager::manager.get();
    if (ghostLabel && gm != nullptr) ghostLabel->text = GhostStore::shown(gm->preferences()) ? "GHOST ON" : "GHOST OFF";
}

void HomeManager::toggleGhost() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    // The stored preference is the only state: it is flipped here, and showGhostLabel reads it
    // back for the label.
    GhostStore::setShown(gm->preferences(), !GhostStore::shown(gm->preferences()));
    showGhostLabel();
}

void HomeManager::playDaily() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    const int themes = static_cast<int>(gm->themes().colors.size());
    // Set before the fade, since the scene to load is taken from its setup. It stays on the
    // GameManager until another special level replaces it or gameStart resets it.
    gm->specialLevel = std::make_shared<SpecialLevel>(DailyLevel::forDate(DailyLevel::today(world()), gm->totalLevel, themes));
    if (LevelChanger* changer = levelChanger.get()) changer->fadeToLevel(GameScenes::level(gm->specialLevel->setup.level));
}

void HomeManager::openChallenge(const std::string& link) {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    ChallengeLink::Opened opened = ChallengeLink::open(world(), link);
    // A refusal returns before specialLevel is touched, so an earlier choice stands and no scene
    // is loaded.
    if (!opened.challenge) {
        world().log().info("challenge refused: " + opened.error);
        GameAudio::play(sounds::prompt);
        if (noticeLine) noticeLine->text = opened.error;
        if (noticeMenu) noticeMenu->setActive(true);
        return;
    }
    auto challenge = std::make_shared<SpecialLevel>();
    challenge->kind = SpecialLevel::Kind::Challenge;
    challenge->setup = opened.challenge->setup;
    // Moved rather than copied: `opened` is local and its run is not read again.
    challenge->rival = std::move(opened.challenge->run);
    gm->specialLevel = challenge;
    world().log().info("challenge: level " + std::to_string(challenge->setup.shownLevel));
    if (LevelChanger* changer = levelChanger.get()) changer->fadeToLevel(GameScenes::level(challenge->setup.level));
}

std::string HomeManager::progressToShare() const {
    const GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return {};
    // The same sum as the current level label: a levelIncrement of 4 gives "level 5".
    std::string text = "I've reached level " + std::to_string(engine::saturatingAdd(gm->levelIncrement, 1)) + ".";
    const std::optional<Challenge> best = GhostStore::load(gm->preferences(), GhostStore::key(gm->levelNumber));
    // Without a recorded step there is no run to race, so the message ends after the level
    // reached, with no link.
    if (!best || best->run.steps() == 0) return text;
    const GhostRun& run = best->run;
    // An unfinished run's progress is divided by ten for the percentage: 430 reads as 43%.
    text += run.finished ? " My best: finished in " + GhostRun::timeText(run.steps()) + "."
                         : " My best: " + std::to_string(run.progress / 10) + "% of the way.";
    return text + " Beat it: " + ChallengeLink::forThisBuild(ChallengeCode::encode(*best));
}

void HomeManager::hideNotice() {
    if (noticeMenu) noticeMenu->setActive(false);
}

}  // namespace quorbel
