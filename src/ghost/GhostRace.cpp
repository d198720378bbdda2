#include "ghost/GhostRace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ghost/ChallengeLink.hpp"
#include "ghost/DailyLevel.hpp"
#include "ghost/GhostBody.hpp"
#include "ghost/GhostStore.hpp"
#include "ghost/SpecialLevel.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "services/SkinTemplates.hpp"

namespace quorbel {

namespace {

std::string percent(int thousandths) { return std::to_string(thousandths / 10) + "%"; }

int thousandths(float progress) {
    const float kept = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::floor(kept * 1000.0f));
}

}  // namespace

void GhostRace::awake() {
    if (!race) race = this;
}

void GhostRace::onDestroy() {
    if (ghostObject_) world().destroy(*ghostObject_);
}

SpecialLevel* GhostRace::special() const {
    const GameManager* gm = GameManager::manager.get();
    return gm != nullptr ? gm->specialLevel.get() : nullptr;
}

void GhostRace::start() {
    if (markText) markText->gameObject().setActive(false);
    if (resultMenu) resultMenu->setActive(false);
    loadRival();
    if (rival_) makeGhostBody();
}

void GhostRace::loadRival() {
    const GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    if (const SpecialLevel* s = special()) {
        // A friend's run always races; the day's own best (as it stands now, a retry racing
        // the run before it) only when ghosts are on.
        if (s->kind == SpecialLevel::Kind::Challenge) {
            rival_ = s->rival;
        } else if (GhostStore::shown(gm->preferences())) {
            rival_ = DailyLevel::bestOf(gm->preferences(), s->date);
        }
        return;
    }
    if (!GhostStore::shown(gm->preferences())) return;
    const std::optional<int> level = GameScenes::levelNumber(world().sceneName());
    if (!level) return;
    if (std::optional<Challenge> kept = GhostStore::load(gm->preferences(), GhostStore::key(*level))) rival_ = kept->run;
}

void GhostRace::makeGhostBody() {
    const std::vector<engine::GameObject*> skins = SkinTemplates::load(world());
    if (skins.empty()) return;
    const int index = GameManager::manager ? GameManager::manager->playerIndex : 0;
    engine::GameObject& ghost = GhostBody::build(world(), *skins[SkinTemplates::indexFor(skins, index)]);
    // Out of sight until the run's first step puts it beside the body.
    ghost.setActive(false);
    ghostObject_ = &ghost;
}

void GhostRace::bodyStepped(bool held, float before) {
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (!started_) {
        started_ = true;
        start_ = before;
        if (body != nullptr && body->pathCreator) {
            heightAbovePath_ = body->transform().position().y - body->pathCreator->path().pointAtDistance(before).y;
        }
        if (rival_) replay_.emplace(*rival_, before);
        // The level as it stands at the first step: the obstacle groups it shows now.
        setup_ = setupPlayed();
    }
    recorded_.held.push_back(held);
    if (!replay_) return;
    replay_->step(world().time().deltaTime());
    placeGhost();
    if (body != nullptr) watchForMarks(body->distanceTravelled);
}

void GhostRace::bodyContinued() { recorded_.continues.push_back(recorded_.steps()); }

void GhostRace::placeGhost() {
    engine::GameObject* ghost = ghostObject_.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (ghost == nullptr || body == nullptr || !body->pathCreator) return;
    // A run that ended on an obstacle leaves no ghost standing where it broke.
    const bool shown = !replay_->over() || replay_->run().finished;
    ghost->setActive(shown);
    if (!shown) return;
    const engine::VertexPath& path = body->pathCreator->path();
    const float d = replay_->distance();
    const glm::vec3 point = path.pointAtDistance(d, body->endOfPathInstruction);
    const glm::quat along = path.rotationAtDistance(d, body->endOfPathInstruction);
    ghost->transform().setPosition({point.x, point.y + heightAbovePath_, point.z});
    ghost->transform().setRotation(PlayerMovement::headingOf(along));
}

void GhostRace::watchForMarks(float bodyDistance) {
    const float ghostDistance = replay_->distance();
    // A ghost whose run is over has stopped (at the finish, or gone where it broke): nothing
    // is won by going past where it stands.
    if (replay_->over()) {
        wasBehind_ = false;
    } else if (ghostDistance > bodyDistance) {
        wasBehind_ = true;
    } else if (wasBehind_ && bodyDistance > ghostDistance) {
        wasBehind_ = false;
        ++passes_;
        mark(passedText);
    }
    // Further than the best run got (a best that finished is beaten by finishing sooner).
    const LevelManager* level = LevelManager::manager.get();
    const bool own = special() == nullptr || special()->kind == SpecialLevel::Kind::Daily;
    if (own && !bestBeaten_ && level != nullptr && !rival_->finished && rival_->progress > 0 &&
        thousandths(level->levelProgressValue) > rival_->progress) {
        bestBeaten_ = true;
        mark(newBestText);
    }
}

void GhostRace::mark(const char* text) {
    if (!markText) return;
    markText->text = text;
    markText->gameObject().setActive(true);
    markLeft_ = markSeconds;
}

void GhostRace::update() {
    leaveIfBehind();
    if (markLeft_ <= 0.0f) return;
    // Real time: a pause or the finish's slower clock doesn't keep a mark up.
    markLeft_ -= world().time().unscaledDeltaTime();
    if (markLeft_ <= 0.0f && markText) markText->gameObject().setActive(false);
}

void GhostRace::leaveIfBehind() {
    engine::GameObject* ghost = ghostObject_.get();
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (ghost == nullptr || !ghost->activeSelf() || !replay_ || level == nullptr || body == nullptr) return;
    // The ghost steps only with the body's steps: once the run stops (the finish, a hit), one
    // behind would stand still between the camera and the body through the menus that follow.
    // It goes; one ahead, or one whose run is over (standing at the finish), stays where it got
    // to. A continued run's next step brings it back.
    if (!level->runIsLive() && !replay_->over() && replay_->distance() < body->distanceTravelled) ghost->setActive(false);
}

void GhostRace::runEnded(float progress, bool finished) {
    recorded_.finished = recorded_.finished || finished;
    recorded_.progress = recorded_.finished ? 1000 : std::max(recorded_.progress, thousandths(progress));
    ended_ = true;
    const bool own = special() == nullptr || special()->kind == SpecialLevel::Kind::Daily;
    if (own && rival_ && recorded_.finished && rival_->finished && recorded_.steps() < rival_->steps() && !bestBeaten_) {
        bestBeaten_ = true;
        mark(newBestText);
    }
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    SpecialLevel* s = special();
    if (s == nullptr) {
        keepIfBest(*gm);
    } else if (s->kind == SpecialLevel::Kind::Daily) {
        const int paid = DailyLevel::recordResult(*gm, *s, recorded_);
        gm->diamondScore = engine::saturatingAdd(gm->diamondScore, paid);
        title_ = recorded_.finished ? "DAILY DONE!" : "DAILY LEVEL";
        const int streak = DailyLevel::streak(gm->preferences(), s->date);
        // A run that broke says how far it got: the title alone does not tell.
        line_ = (recorded_.finished ? "" : percent(recorded_.progress) + " of the way   ") + "Streak: " +
                std::to_string(streak) + (streak == 1 ? " day" : " days") +
                (paid > 0 ? "   +" + std::to_string(paid) + " diamonds" : "");
    } else {
        judgeChallenge();
    }
}

void GhostRace::keepIfBest(GameManager& gm) {
    const std::optional<int> level = GameScenes::levelNumber(world().sceneName());
    if (!level || recorded_.steps() == 0) return;
    const std::string key = GhostStore::key(*level);
    const std::optional<Challenge> kept = GhostStore::load(gm.preferences(), key);
    if (kept && !recorded_.beats(kept->run)) return;
    GhostStore::save(gm.preferences(), key, {setup_, recorded_});
}

void GhostRace::judgeChallenge() {
    const GhostRun& you = recorded_;
    if (!rival_) {
        title_ = you.finished ? "FINISHED!" : "OOPS!";
        line_.clear();
        return;
    }
    const GhostRun& friendRun = *rival_;
    if (you.finished && friendRun.finished) {
        const int ahead = friendRun.steps() - you.steps();
        title_ = ahead > 0 ? "YOU WON!" : ahead < 0 ? "YOUR FRIEND WON" : "A DRAW!";
        line_ = ahead == 0 ? "The same time, to the frame" : "by " + GhostRun::timeText(std::abs(ahead));
    } else if (you.finished != friendRun.finished) {
        title_ = you.finished ? "YOU WON!" : "YOUR FRIEND WON";
        line_ = (you.finished ? "Your friend got " + percent(friendRun.progress) : "You got " + percent(you.progress)) +
                " of the way";
    } else {
        const int ahead = you.progress - friendRun.progress;
        title_ = ahead > 0 ? "YOU WON!" : ahead < 0 ? "YOUR FRIEND WON" : "A DRAW!";
        line_ = ahead == 0 ? "Both got " + percent(you.progress) + " of the way"
                           : "by " + percent(std::abs(ahead)) + " of the road";
    }
}

void GhostRace::showResult() {
    if (resultTitle) resultTitle->text = title_;
    if (resultLine) resultLine->text = line_;
    if (resultMenu) resultMenu->setActive(true);
}

LevelSetup GhostRace::setupPlayed() const {
    LevelSetup setup;
    if (const SpecialLevel* s = special()) {
        // The daily's groups were drawn on the first frame; the file is this build's either way.
        setup = s->setup;
        setup.fingerprint = ChallengeLink::levelFingerprint(world(), setup.level).value_or(0);
        return setup;
    }
    const GameManager* gm = GameManager::manager.get();
    setup.level = GameScenes::levelNumber(world().sceneName()).value_or(0);
    setup.shownLevel = gm != nullptr ? engine::saturatingAdd(gm->levelIncrement, 1) : 1;
    setup.colorIndex = gm != nullptr ? gm->colorIndex : 0;
    if (const LevelManager* level = LevelManager::manager.get(); level != nullptr && level->Obstacles) {
        const engine::GameObject& groups = *level->Obstacles;
        bool all = true;
        for (std::size_t i = 0; i < groups.childCount(); ++i) {
            if (groups.child(i).activeSelf()) {
                setup.obstacles.push_back(static_cast<int>(i));
            } else {
                all = false;
            }
        }
        if (all) setup.obstacles.clear();
    }
    setup.fingerprint = ChallengeLink::levelFingerprint(world(), setup.level).value_or(0);
    return setup;
}

std::string GhostRace::challengeCode() const { return ChallengeCode::encode({setup_, recorded_}); }

void GhostRace::challengeFriend() {
    engine::Device* device = world().service<engine::Device>();
    if (device == nullptr || device->editor()) return;
    const LevelSetup& setup = setup_;
    const std::string code = challengeCode();
    std::string message = "I " + std::string(recorded_.finished ? "finished" : "got " + percent(recorded_.progress) + " of") +
                          " level " + std::to_string(setup.shownLevel) + " of Quorbel" +
                          (recorded_.finished ? " in " + GhostRun::timeText(recorded_.steps()) : "") +
                          ". Can you beat my run?\n " + ChallengeLink::forThisBuild(code);
    device->share("Quorbel challenge", message, "Challenge a friend");
}

}  // namespace quorbel
