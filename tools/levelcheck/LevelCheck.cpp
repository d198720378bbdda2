#include "LevelCheck.hpp"

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>

#include "Playthrough.hpp"
#include "ScratchDirectory.hpp"
#include "services/LevelRange.hpp"
#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "autoplay/LevelRecording.hpp"
#include "session/LevelRun.hpp"
#include "platform/core/World.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace levelcheck {

namespace {

/// A player level whose clock is the game's fastest.
constexpr int fastestClockLevel = 1000;

/// Stores the progress of a player who sees level `player` next, for its clock.
void storePlayer(int player) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    gm.setLevelIncrement(player - 1);
    gm.levelIncrement = gm.getLevelIncrement();
}

std::string joined(const std::vector<int>& values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
    return s;
}

}  // namespace

LevelCheck::LevelCheck(CheckOptions options) : options_(std::move(options)) {}

LevelCheck::Draw LevelCheck::draw(int level, std::uint64_t seed) {
    ScratchDirectory data("levelcheck-draw");
    std::string error;
    Draw draw;
    auto session = openGame(data.path(), options_.assetsDir, seed, error);
    if (session == nullptr) return draw;
    session->runFrames(1);
    storeObstacles(options_.obstacleTotal, {});
    if (!session->world().loadSceneNow(quorbel::GameScenes::level(level))) return draw;
    session->runFrames(1);  // the level's first frame draws and stores the set
    draw.set = quorbel::GameManager::manager->getObstecleNumber();
    if (const quorbel::LevelManager* manager = quorbel::LevelManager::manager.get()) {
        if (manager->Obstacles) draw.groups = static_cast<int>(manager->Obstacles->childCount());
        if (manager->pathCreator) draw.road = manager->pathCreator->path().length();
    }
    return draw;
}

std::vector<CaseResult> LevelCheck::check(int level) {
    std::vector<Case> cases;
    Draw first;
    for (std::uint64_t seed : options_.seeds) {
        Draw d = draw(level, seed);
        if (cases.empty()) first = d;
        cases.push_back(Case{"seed " + std::to_string(seed), seed, options_.obstacleTotal, std::move(d.set), level + 1});
    }
    // Every obstacle shown: a total at or above the count shows them all. From the cap level
    // on the cycle brings the level round again and again, up to the fastest clock, where a
    // frame covers more than twice the game time and strict obstacles leave the fewest ways.
    const int allAt = level >= quorbel::LevelRange::capLevel ? fastestClockLevel : level + 1;
    cases.push_back(Case{"all", 0, std::max(first.groups, 1), {}, allAt});
    for (int g = 0; g < first.groups; ++g) cases.back().set.push_back(g);
    std::vector<CaseResult> results(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        results[i].level = level;
        results[i].name = cases[i].name;
        results[i].road = first.road;
        results[i].groups = first.groups;
        results[i].shown = static_cast<int>(cases[i].set.size());
    }
    std::vector<quorbel::InputTimeline> timelines(cases.size());
    search(level, cases, results, timelines);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (results[i].beaten) replay(cases[i], timelines[i], results[i]);
        holdThrough(cases[i], results[i]);
    }
    return results;
}

void LevelCheck::search(int level, std::vector<Case>& cases, std::vector<CaseResult>& results,
                        std::vector<quorbel::InputTimeline>& timelines) {
    ScratchDirectory data("levelcheck-search");
    std::string error;
    auto session = openGame(data.path(), options_.assetsDir, 0, error);
    if (session == nullptr) {
        for (CaseResult& r : results) r.failure = error;
        return;
    }
    session->runFrames(1);
    auto autoplayer = std::make_unique<quorbel::Autoplayer>(*session);
    int clockOf = cases.empty() ? 1 : cases.front().player;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        CaseResult& r = results[i];
        if (c.set.empty()) {
            r.failure = "no obstacle set was drawn";
            continue;
        }
        // A recording holds the parts' poses frame by frame at one clock: another clock needs
        // one of its own.
        if (c.player != clockOf) {
            autoplayer = std::make_unique<quorbel::Autoplayer>(*session);
            clockOf = c.player;
        }
        storePlayer(c.player);
        storeObstacles(c.total, c.name == "all" ? std::vector<int>{} : c.set);
        // Obstacles move the same whichever are shown: the autoplayer's one recording of the
        // level with all of them serves every set.
        quorbel::AutoplayResult found = autoplayer->solve(level, c.set);
        r.effort = found.effort;
        r.beaten = found.found;
        r.failure = found.failure;
        timelines[i] = found.timeline;
    }
}

void LevelCheck::replay(const Case& c, const quorbel::InputTimeline& timeline, CaseResult& result) {
    ScratchDirectory data("levelcheck-replay");
    std::string error;
    auto session = openGame(data.path(), options_.assetsDir, c.seed, error);
    result.beaten = false;
    if (session == nullptr) {
        result.failure = "replay: " + error;
        return;
    }
    // The seeded cases leave the set to be drawn as a first play draws it.
    storePlayer(c.player);
    storeObstacles(c.total, {});
    auto holds = quorbel::HoldSchedule::parse(timeline.holdRanges(), error);
    quorbel::LevelRun::Report report;
    std::ostringstream lines;
    if (!holds || !quorbel::LevelRun::play(*session, result.level, *holds, timeline.frameCount() + 600, lines, report)) {
        result.failure = "replay: the level did not load";
        return;
    }
    if (c.name != "all" && quorbel::GameManager::manager->getObstecleNumber() != c.set) {
        result.failure = "replay: the drawn set " + joined(quorbel::GameManager::manager->getObstecleNumber()) +
                         " is not the searched " + joined(c.set);
        return;
    }
    if (report.outcome != quorbel::LevelRun::Outcome::Finished) {
        result.failure = std::string("replay: ") + quorbel::LevelRun::name(report.outcome) + " at distance " +
                         std::to_string(report.distance);
        return;
    }
    result.beaten = true;
    // The replay runs on a second after the finish; the search knows the finish frame.
    result.seconds = static_cast<float>(std::max(0L, report.frames - 60)) / 60.0f;
}

void LevelCheck::holdThrough(const Case& c, CaseResult& result) {
    if (c.set.empty()) return;
    // Long enough for a held run to reach the finish of any road the files allow.
    constexpr long heldFrames = 6000;
    // The level as a first play through meets it; from the cap level on it comes round again
    // on ever faster clocks, up to the fastest (which makes a held run a little later).
    std::vector<Stage> stages(1);
    stages[0].player = result.level + 1;
    if (result.level >= quorbel::LevelRange::capLevel) stages.push_back(Stage{.player = fastestClockLevel});
    result.holdTries = 0;
    result.heldWins = 0;
    for (Stage& stage : stages) {
        stage.scene = result.level;
        stage.obstacleTotal = c.total;
        result.holdTries += static_cast<int>(std::size(checkedHoldDelays));
        result.heldWins += heldThroughWins(options_.assetsDir, stage, c.set, heldFrames, c.seed, checkedHoldDelays);
    }
    if (std::string broken = holdingRule(result.level, result.heldWins, result.holdTries); !broken.empty()) {
        result.failure = result.beaten ? broken : result.failure + "; " + broken;
        result.beaten = false;
    }
}

std::string LevelCheck::holdingRule(int level, int wins, int tries) {
    const std::string held = std::to_string(wins) + " of " + std::to_string(tries) + " first-touch delays";
    if (level == 0 && wins < tries) return "holding from the first touch must finish the first level, but only " + held + " do";
    if (level >= 2 && wins > 0) return "holding from the first touch finishes (" + held + ")";
    return {};
}

void LevelCheck::printTable(std::ostream& out, const std::vector<CaseResult>& results) {
    char line[256];
    // Effort: real runs and their frames, plans made, obstacles given way to, model frames.
    std::snprintf(line, sizeof line, "%-5s %-7s %6s %9s %7s %5s %7s %5s %5s %8s %5s  %s\n", "level", "set", "road",
                  "obstacles", "seconds", "runs", "frames", "plans", "waits", "model", "held", "result");
    out << line;
    for (const CaseResult& r : results) {
        const std::string held = std::to_string(r.heldWins) + "/" + std::to_string(r.holdTries);
        std::snprintf(line, sizeof line, "%-5d %-7s %6.1f %4d/%-4d %7.1f %5d %7ld %5d %5d %8ld %5s  %s\n", r.level,
                      r.name.c_str(), static_cast<double>(r.road), r.shown, r.groups, static_cast<double>(r.seconds),
                      r.effort.realRuns, r.effort.realFrames, r.effort.plans, r.effort.decisions, r.effort.modelFrames,
                      held.c_str(), r.beaten ? "beaten" : ("NOT BEATEN: " + r.failure).c_str());
        out << line;
    }
}

std::string LevelCheck::serialize(const CaseResult& r) {
    std::ostringstream s;
    s << r.level << '\t' << r.name << '\t' << r.road << '\t' << r.shown << '\t' << r.groups << '\t' << r.beaten << '\t'
      << r.seconds << '\t' << r.effort.realRuns << '\t' << r.effort.realFrames << '\t' << r.effort.plans << '\t'
      << r.effort.modelRollouts << '\t' << r.effort.modelFrames << '\t' << r.effort.decisions << '\t'
      << r.effort.backtracks << '\t' << r.heldWins << '\t' << r.holdTries << '\t' << r.failure;
    return s.str();
}

bool LevelCheck::parse(const std::string& line, CaseResult& r) {
    std::istringstream s(line);
    auto field = [&](std::string& out) { return static_cast<bool>(std::getline(s, out, '\t')); };
    std::string f[17];
    for (int i = 0; i < 16; ++i) {
        if (!field(f[i])) return false;
    }
    field(f[16]);
    try {
        r.level = std::stoi(f[0]);
        r.name = f[1];
        r.road = std::stof(f[2]);
        r.shown = std::stoi(f[3]);
        r.groups = std::stoi(f[4]);
        r.beaten = f[5] == "1";
        r.seconds = std::stof(f[6]);
        r.effort.realRuns = std::stoi(f[7]);
        r.effort.realFrames = std::stol(f[8]);
        r.effort.plans = std::stoi(f[9]);
        r.effort.modelRollouts = std::stol(f[10]);
        r.effort.modelFrames = std::stol(f[11]);
        r.effort.decisions = std::stoi(f[12]);
        r.effort.backtracks = std::stoi(f[13]);
        r.heldWins = std::stoi(f[14]);
        r.holdTries = std::stoi(f[15]);
        r.failure = f[16];
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace levelcheck
