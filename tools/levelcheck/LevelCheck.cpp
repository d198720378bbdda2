#include "LevelCheck.hpp"

#include <cstdio>
#include <ostream>
#include <sstream>

#include "ScratchDirectory.hpp"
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

std::unique_ptr<quorbel::GameSession> openGame(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
                                               std::uint64_t seed, std::string& error) {
    quorbel::SessionSettings settings;
    settings.dataDir = dataDir;
    settings.assetsDir = assetsDir;
    settings.seed = seed;
    settings.network = false;
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    auto session = quorbel::GameSession::open(settings, failure, error);
    if (session == nullptr) return nullptr;
    if (!session->start()) {
        error = session->world().lastSceneError();
        return nullptr;
    }
    return session;
}

void storeObstacles(int total, const std::vector<int>& set) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    gm.setObstecleTotalNumber(total);
    gm.obstacleTotalNumber = gm.getObstecleTotalNumber();
    gm.setObstecleNumber(set);
}

namespace {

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
        cases.push_back(Case{"seed " + std::to_string(seed), seed, options_.obstacleTotal, std::move(d.set)});
    }
    // Every obstacle shown: a total at or above the count shows them all.
    cases.push_back(Case{"all", 0, std::max(first.groups, 1), {}});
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
    quorbel::Autoplayer autoplayer(*session);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        CaseResult& r = results[i];
        if (c.set.empty()) {
            r.failure = "no obstacle set was drawn";
            continue;
        }
        storeObstacles(c.total, c.name == "all" ? std::vector<int>{} : c.set);
        // Obstacles move the same whichever are shown: the autoplayer's one recording of the
        // level with all of them serves every set.
        quorbel::AutoplayResult found = autoplayer.solve(level, c.set);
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

void LevelCheck::printTable(std::ostream& out, const std::vector<CaseResult>& results) {
    char line[256];
    // Effort: real runs and their frames, plans made, obstacles given way to, model frames.
    std::snprintf(line, sizeof line, "%-5s %-7s %6s %9s %7s %5s %7s %5s %5s %8s  %s\n", "level", "set", "road", "obstacles",
                  "seconds", "runs", "frames", "plans", "waits", "model", "result");
    out << line;
    for (const CaseResult& r : results) {
        std::snprintf(line, sizeof line, "%-5d %-7s %6.1f %4d/%-4d %7.1f %5d %7ld %5d %5d %8ld  %s\n", r.level,
                      r.name.c_str(), static_cast<double>(r.road), r.shown, r.groups, static_cast<double>(r.seconds),
                      r.effort.realRuns, r.effort.realFrames, r.effort.plans, r.effort.decisions, r.effort.modelFrames,
                      r.beaten ? "beaten" : ("NOT BEATEN: " + r.failure).c_str());
        out << line;
    }
}

std::string LevelCheck::serialize(const CaseResult& r) {
    std::ostringstream s;
    s << r.level << '\t' << r.name << '\t' << r.road << '\t' << r.shown << '\t' << r.groups << '\t' << r.beaten << '\t'
      << r.seconds << '\t' << r.effort.realRuns << '\t' << r.effort.realFrames << '\t' << r.effort.plans << '\t'
      << r.effort.modelRollouts << '\t' << r.effort.modelFrames << '\t' << r.effort.decisions << '\t'
      << r.effort.backtracks << '\t' << r.failure;
    return s.str();
}

bool LevelCheck::parse(const std::string& line, CaseResult& r) {
    std::istringstream s(line);
    auto field = [&](std::string& out) { return static_cast<bool>(std::getline(s, out, '\t')); };
    std::string f[15];
    for (int i = 0; i < 14; ++i) {
        if (!field(f[i])) return false;
    }
    field(f[14]);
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
        r.failure = f[14];
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace levelcheck
