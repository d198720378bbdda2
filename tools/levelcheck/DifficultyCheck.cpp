#include "DifficultyCheck.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>

#include "LevelCheck.hpp"
#include "ScratchDirectory.hpp"
#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/LevelRun.hpp"
#include "autoplay/Autoplayer.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace levelcheck {

namespace {

/// The cap level play wraps to past the last scene.
constexpr int capScene = 40;
/// The obstacle total a fresh game starts with.
constexpr int firstTotal = 9;
/// Obstacle draws tried held all the way.
constexpr int holdDraws = 5;
/// Frames past the plan a replay may run (a jittered copy arrives a little later).
constexpr long slack = 600;

/// Puts the stored progress where the player stands at `stage`.
void storeStage(const Stage& stage) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    gm.setLevelNumber(stage.scene);
    gm.levelNumber = gm.getLevelNumber();
    gm.setLevelIncrement(stage.player - 1);
    gm.levelIncrement = gm.getLevelIncrement();
    storeObstacles(stage.obstacleTotal, {});
}

/// `timeline` with every press and release moved by up to `jitter` frames either way, in order
/// and a frame apart at least.
quorbel::InputTimeline jittered(const quorbel::InputTimeline& timeline, int jitter, std::mt19937& random) {
    const std::vector<long>& runs = timeline.runs();
    std::vector<long> ends;
    long at = 0;
    for (long run : runs) ends.push_back(at += run);
    std::uniform_int_distribution<int> shift(-jitter, jitter);
    // The last end is the timeline's length; a leading empty run (held from frame 0) stays.
    for (std::size_t k = runs.front() == 0 ? 1 : 0; k + 1 < ends.size(); ++k) {
        const long lowest = k == 0 ? 1 : ends[k - 1] + 1;
        ends[k] = std::clamp(ends[k] + shift(random), lowest, ends.back() - static_cast<long>(ends.size() - k - 1));
    }
    std::vector<long> moved;
    long previous = 0;
    for (long end : ends) {
        moved.push_back(end - previous);
        previous = end;
    }
    std::string error;
    return quorbel::InputTimeline::fromRuns(moved, error).value_or(timeline);
}

/// Whether `holdRanges` finishes `stage` in a fresh game of `seed` showing `set` (empty: the
/// game draws a set, as a first play of the level does).
bool finishes(const std::filesystem::path& assets, const Stage& stage, const std::vector<int>& set,
              const std::string& holdRanges, long frames, std::uint64_t seed) {
    std::string error;
    auto holds = quorbel::HoldSchedule::parse(holdRanges, error);
    if (!holds) return false;
    ScratchDirectory data("levelcheck-jitter");
    auto session = openGame(data.path(), assets, seed, error);
    if (session == nullptr) return false;
    session->runFrames(1);
    storeStage(stage);
    storeObstacles(stage.obstacleTotal, set);
    quorbel::LevelRun::Report report;
    std::ostringstream lines;
    return quorbel::LevelRun::play(*session, stage.scene, *holds, frames, lines, report) &&
           report.outcome == quorbel::LevelRun::Outcome::Finished;
}

/// Releases before the finish: held runs that end before it.
int releasesOf(const quorbel::InputTimeline& timeline, long finishFrame) {
    int releases = 0;
    long at = 0;
    const std::vector<long>& runs = timeline.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        at += runs[i];
        if (i % 2 == 1 && at < finishFrame) ++releases;
    }
    return releases;
}

}  // namespace

Stage Stage::of(int player, int scenes) {
    Stage s;
    s.player = player;
    const int played = player - 1;
    const int loop = std::max(1, scenes - capScene);
    if (played < scenes) {
        s.scene = played;
        s.obstacleTotal = firstTotal;
    } else {
        const int past = played - scenes;
        s.scene = capScene + past % loop;
        s.obstacleTotal = firstTotal + past / loop + 1;
    }
    return s;
}

/// The set `row.stage` shows on a first play and the autoplayer's way through it, found in a
/// game of its own. The game is gone when this returns: the engine keeps one world alive at a
/// time, and each replay after it opens a fresh one.
quorbel::AutoplayResult DifficultyCheck::plan(DifficultyRow& row, std::vector<int>& set) {
    quorbel::AutoplayResult found;
    ScratchDirectory data("levelcheck-difficulty");
    std::string error;
    auto session = openGame(data.path(), assets_, static_cast<std::uint64_t>(row.stage.player), error);
    if (session == nullptr) {
        found.failure = error;
        return found;
    }
    session->runFrames(1);
    storeStage(row.stage);
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    if (!session->world().loadSceneNow(quorbel::GameScenes::level(row.stage.scene))) {
        found.failure = session->world().lastSceneError();
        return found;
    }
    session->runFrames(1);  // the level's first frame draws and stores the set
    row.stage.timeScale = gm.timeScale;
    set = gm.getObstecleNumber();
    if (set.empty() && quorbel::LevelManager::manager && quorbel::LevelManager::manager->Obstacles) {
        // A total at or above the level's groups shows them all without storing a draw.
        for (std::size_t g = 0; g < quorbel::LevelManager::manager->Obstacles->childCount(); ++g) {
            set.push_back(static_cast<int>(g));
        }
    }
    storeObstacles(row.stage.obstacleTotal, set);
    quorbel::Autoplayer autoplayer(*session);
    return autoplayer.solve(row.stage.scene, set);
}

DifficultyRow DifficultyCheck::measure(int player) {
    DifficultyRow row;
    row.stage = Stage::of(player, quorbel::GameScenes::shippedLevelCount(assets_));
    std::vector<int> set;
    const quorbel::AutoplayResult found = plan(row, set);
    row.planned = found.found;
    if (!found.found) {
        row.failure = found.failure;
        return row;
    }
    row.planFrames = found.finishFrames;
    row.releases = releasesOf(found.timeline, found.finishFrames);
    const long frames = found.timeline.frameCount() + slack;
    const auto seed = static_cast<std::uint64_t>(player);
    if (!finishes(assets_, row.stage, set, found.timeline.holdRanges(), frames, seed)) {
        // Jitters of a plan that does not replay would measure nothing.
        row.planned = false;
        row.failure = "the plan does not finish when replayed";
        return row;
    }
    row.samples = samples_;
    std::mt19937 random(static_cast<std::uint32_t>(player));
    for (int i = 0; i < samples_; ++i) {
        if (finishes(assets_, row.stage, set, jittered(found.timeline, 2, random).holdRanges(), frames, seed)) ++row.finishedNear;
        if (finishes(assets_, row.stage, set, jittered(found.timeline, 4, random).holdRanges(), frames, seed)) ++row.finishedFar;
    }
    // Held through: each seed draws a set of its own, as a first play would.
    row.holdDraws = holdDraws;
    for (int d = 0; d < holdDraws; ++d) {
        if (finishes(assets_, row.stage, {}, "0:1000000", frames, seed + 1000 * static_cast<std::uint64_t>(d))) ++row.heldThrough;
    }
    return row;
}

void DifficultyCheck::printTable(std::ostream& out, const std::vector<DifficultyRow>& rows) {
    char line[200];
    std::snprintf(line, sizeof line, "%-5s %-5s %-9s %-5s %-6s %-8s %-6s %-6s %-7s %s\n", "level", "scene", "obstacles",
                  "clock", "frames", "releases", "+-2", "+-4", "held", "note");
    out << line;
    for (const DifficultyRow& r : rows) {
        std::snprintf(line, sizeof line, "%-5d %-5d %-9d %-5.2f %-6ld %-8d %5.0f%% %5.0f%% %d/%-5d %s\n", r.stage.player,
                      r.stage.scene, r.stage.obstacleTotal, static_cast<double>(r.stage.timeScale), r.planFrames,
                      r.releases, static_cast<double>(r.near() * 100.0f), static_cast<double>(r.far() * 100.0f),
                      r.heldThrough, r.holdDraws, r.planned ? "" : ("NO PLAN: " + r.failure).c_str());
        out << line;
    }
}

void DifficultyCheck::writePlot(std::ostream& out, const std::vector<DifficultyRow>& rows) {
    constexpr int width = 900;
    constexpr int height = 360;
    constexpr int left = 50;
    constexpr int right = 20;
    constexpr int top = 30;
    constexpr int bottom = 40;
    int last = 1;
    for (const DifficultyRow& r : rows) last = std::max(last, r.stage.player);
    const auto x = [&](int level) {
        return left + static_cast<double>(level - 1) * (width - left - right) / std::max(1, last - 1);
    };
    const auto y = [&](float share) { return top + (1.0 - static_cast<double>(share)) * (height - top - bottom); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\">Jittered plans that still finish, by level (held all the way: red)</text>\n";
    for (int pct = 0; pct <= 100; pct += 20) {
        const double gy = y(static_cast<float>(pct) / 100.0f);
        out << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << gy << "\" y2=\"" << gy
            << "\" stroke=\"#ddd\"/><text x=\"" << left - 8 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">" << pct
            << "%</text>\n";
    }
    for (int level = 1; level <= last; level += std::max(1, last / 10)) {
        out << "<text x=\"" << x(level) << "\" y=\"" << height - bottom + 16 << "\" text-anchor=\"middle\">" << level
            << "</text>\n";
    }
    out << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << height - 6 << "\" text-anchor=\"middle\">level</text>\n";
    const auto polyline = [&](const char* colour, auto share) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"";
        for (const DifficultyRow& r : rows) out << x(r.stage.player) << ',' << y(share(r)) << ' ';
        out << "\"/>\n";
    };
    polyline("#1f77b4", [](const DifficultyRow& r) { return r.near(); });
    polyline("#ff7f0e", [](const DifficultyRow& r) { return r.far(); });
    for (const DifficultyRow& r : rows) {
        if (r.heldThrough > 0) out << "<circle cx=\"" << x(r.stage.player) << "\" cy=\"" << y(1.0f) << "\" r=\"3\" fill=\"#d62728\"/>\n";
    }
    out << "<text x=\"" << width - right - 160 << "\" y=\"" << top + 14 << "\" fill=\"#1f77b4\">&#177;2 frames</text>\n"
        << "<text x=\"" << width - right - 80 << "\" y=\"" << top + 14 << "\" fill=\"#ff7f0e\">&#177;4 frames</text>\n"
        << "</svg>\n";
}

std::string DifficultyCheck::serialize(const DifficultyRow& r) {
    std::ostringstream s;
    s << r.stage.player << '\t' << r.stage.scene << '\t' << r.stage.obstacleTotal << '\t' << r.stage.timeScale << '\t'
      << r.planned << '\t' << r.planFrames << '\t' << r.releases << '\t' << r.finishedNear << '\t' << r.finishedFar << '\t'
      << r.samples << '\t' << r.heldThrough << '\t' << r.holdDraws << '\t' << r.failure;
    return s.str();
}

bool DifficultyCheck::parse(const std::string& line, DifficultyRow& r) {
    std::istringstream s(line);
    std::string f[13];
    for (int i = 0; i < 12; ++i) {
        if (!std::getline(s, f[i], '\t')) return false;
    }
    std::getline(s, f[12]);
    try {
        r.stage.player = std::stoi(f[0]);
        r.stage.scene = std::stoi(f[1]);
        r.stage.obstacleTotal = std::stoi(f[2]);
        r.stage.timeScale = std::stof(f[3]);
        r.planned = f[4] == "1";
        r.planFrames = std::stol(f[5]);
        r.releases = std::stoi(f[6]);
        r.finishedNear = std::stoi(f[7]);
        r.finishedFar = std::stoi(f[8]);
        r.samples = std::stoi(f[9]);
        r.heldThrough = std::stoi(f[10]);
        r.holdDraws = std::stoi(f[11]);
        r.failure = f[12];
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace levelcheck
