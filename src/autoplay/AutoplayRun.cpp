#include "autoplay/AutoplayRun.hpp"

#include <cstdio>
#include <ostream>

#include "autoplay/Autoplayer.hpp"
#include "session/GameSession.hpp"
#include "autoplay/LevelAttempt.hpp"
#include "menus/HomeManager.hpp"
#include "platform/core/ProcessMemory.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIButton.hpp"
#include "run/DiamondAnimation.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LevelScene.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

/// Frames the reward panel and the menus may take before the run counts as stuck.
constexpr long menuFrameLimit = 60L * 60L;

/// Taps the button named `name` under `parent`, if it is there and can take a tap.
bool tap(engine::GameObject* parent, std::string_view name) {
    engine::GameObject* child = parent != nullptr ? parent->findChild(name) : nullptr;
    auto* button = child != nullptr ? child->getComponent<engine::UIButton>() : nullptr;
    return button != nullptr && button->click();
}

}  // namespace

bool AutoplayRun::runUntil(const std::function<bool()>& done, long limit) {
    for (long i = 0; i < limit && !stopping(); ++i) {
        if (done()) return true;
        session_.runFrames(1);
    }
    return done();
}

bool AutoplayRun::startFromHome() {
    // A second on the home screen: the game services start and the first ads load.
    session_.runFrames(60);
    if (HomeManager* home = session_.world().findObjectOfType<HomeManager>()) {
        home->gameStart();
    } else if (GameManager* gm = GameManager::manager.get()) {
        session_.world().loadScene(GameScenes::level(gm->levelNumber));
    }
    return runUntil([] { return LevelManager::manager.get() != nullptr; }, 600);
}

bool AutoplayRun::play(std::size_t index, PlayedLevel& played) {
    engine::World& world = session_.world();
    const auto scene = GameScenes::levelNumber(world.sceneName());
    GameManager* gm = GameManager::manager.get();
    if (!scene || gm == nullptr) {
        played.failure = "the scene \"" + world.sceneName() + "\" is not a level";
        return false;
    }
    played.scene = *scene;
    played.shown = gm->levelIncrement + 1;
    if (settings_.replay != nullptr) {
        if (index >= settings_.replay->levels.size()) {
            played.failure = "the replay has only " + std::to_string(settings_.replay->levels.size()) + " levels";
            return false;
        }
        const ReplayLevel& recorded = settings_.replay->levels[index];
        if (recorded.level != played.scene) {
            played.failure = "the replay has Level" + std::to_string(recorded.level) + " here";
            return false;
        }
        played.input = recorded.input;
    } else {
        AutoplayResult found = Autoplayer(session_).solve(played.scene);
        played.effort = found.effort;
        if (!found.found) {
            played.failure = found.failure;
            return false;
        }
        played.input = found.timeline;
    }
    // The level from its start, as the player plays it, with the frame loop of every run.
    if (!LevelAttempt::load(session_, played.scene)) {
        played.failure = world.lastSceneError();
        return false;
    }
    const long limit = played.input.frameCount() + 600;
    for (long frame = 0; frame < limit && !stopping(); ++frame) {
        played.outcome.kind = LevelAttempt::step(session_, played.input, frame);
        played.outcome.frames = frame + 1;
        if (played.outcome.kind != AttemptOutcome::Kind::Running) break;
    }
    played.input.truncate(played.outcome.frames);
    return played.outcome.kind == AttemptOutcome::Kind::Finished;
}

bool AutoplayRun::collectReward(PlayedLevel& played, std::ostream& out) {
    engine::World& world = session_.world();
    world.input().setPointerHeld(false);
    GameManager* gm = GameManager::manager.get();
    const int before = gm != nullptr ? gm->diamondScore : 0;
    bool claimed = false;
    bool announced = false;
    const bool shown = runUntil(
        [&] {
            LevelManager* level = LevelManager::manager.get();
            if (level == nullptr) return false;
            if (level->finishMenu && level->finishMenu->activeInHierarchy()) return true;
            engine::GameObject* panel = level->diamondMenu.get();
            // A shown ad covers the screen: nothing can be tapped until it closes.
            const bool covered = session_.ads().overlay() != engine::TestAdNetwork::Overlay::None;
            if (panel == nullptr || !panel->activeInHierarchy() || covered) return false;
            const DiamondAnimation* reward = panel->getComponent<DiamondAnimation>();
            if (!announced && reward != nullptr) {
                announced = true;
                printReward(out, played, reward->totalDiamond);
            }
            // Told by the panel, not by the balance: a balance at its limit stays where it is.
            const bool credited = (reward != nullptr && reward->creditsPaid() > 0) || (gm != nullptr && gm->diamondScore > before);
            if (!claimed && credited) {
                // The double claim, once the first credit is in.
                claimed = tap(panel, "Claim");
            } else if (claimed && reward != nullptr && !reward->doubleClaimed()) {
                // The video closed without its reward and the offer is back: decline it.
                tap(panel, "NoThanks");
            }
            return false;
        },
        menuFrameLimit);
    played.diamonds = (gm != nullptr ? gm->diamondScore : 0) - before;
    if (!shown) played.failure = "the level-complete menu never showed";
    return shown;
}

bool AutoplayRun::nextLevel() {
    LevelManager* level = LevelManager::manager.get();
    if (level == nullptr || !tap(level->finishMenu.get(), "Next")) return false;
    const engine::Ref<LevelManager> finished(level);
    // The next scene loads after the interstitial, when the cadence shows one.
    return runUntil([&] { return !finished && LevelManager::manager.get() != nullptr; }, menuFrameLimit);
}

void AutoplayRun::printReward(std::ostream& out, const PlayedLevel& p, int amount) {
    // Flushed at once, before any credit, so whoever watches the run (the crash tests kill it
    // at random moments) knows what the level may still pay when the process dies.
    out << "reward level " << p.shown << " scene=Level" << p.scene << " +" << amount << std::endl;
}

void AutoplayRun::printLine(std::ostream& out, const PlayedLevel& p) {
    const GameManager* gm = GameManager::manager.get();
    char line[320];
    std::snprintf(line, sizeof line,
                  "level %d scene=Level%d result=%s frames=%ld diamonds=+%d total=%d real=%d model=%ld rss=%.1fMiB\n",
                  p.shown, p.scene, p.failure.empty() ? LevelAttempt::name(p.outcome.kind) : "unsolved",
                  p.outcome.frames, p.diamonds, gm != nullptr ? gm->diamondScore : 0, p.effort.realRuns,
                  p.effort.modelFrames, engine::ProcessMemory::residentMiB());
    // Flushed: the line tells that the level's credits are stored.
    out << line << std::flush;
}

int AutoplayRun::run(std::ostream& out, std::ostream& err) {
    ReplayFile record;
    record.seed = session_.settings().seed;
    int code = 0;
    if (!startFromHome() && !stopping()) {
        err << "quorbel: the home screen did not start a level\n";
        return 1;
    }
    for (int i = 0; i < settings_.levels && !stopping(); ++i) {
        PlayedLevel played;
        const bool finished = play(static_cast<std::size_t>(i), played);
        if (played.scene >= 0 && !played.input.runs().empty()) {
            record.levels.push_back(ReplayLevel{played.scene, played.outcome.frames, played.input});
        }
        if (finished) collectReward(played, out);
        printLine(out, played);
        if (stopping()) break;
        if (!finished || !played.failure.empty()) {
            err << "quorbel: level " << played.shown << ": "
                << (played.failure.empty() ? "the run did not finish" : played.failure) << '\n';
            code = 1;
            break;
        }
        // Next after the last level too: the progress advances when the next level loads.
        if (!nextLevel() && !stopping()) {
            err << "quorbel: the next level did not load\n";
            code = 1;
            break;
        }
    }
    char summary[160];
    std::snprintf(summary, sizeof summary, "autoplay: %zu levels, peak rss %.1fMiB\n", record.levels.size(),
                  engine::ProcessMemory::peakMiB());
    out << summary;
    if (!settings_.record.empty()) {
        std::string error;
        if (!record.save(settings_.record, error)) {
            err << "quorbel: --record: " << error << '\n';
            code = 1;
        }
    }
    return code;
}

}  // namespace quorbel
