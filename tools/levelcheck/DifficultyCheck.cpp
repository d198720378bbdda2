/*
 * Measures how forgiving a level is: it draws obstacle sets, lets the autoplayer plan a finishing
 * input for each, then replays delayed and jittered copies of the plan and counts those that still
 * finish. The work runs in three passes over the draws (sets, plans, replays), matched by index,
 * and a failed step leaves its reason in that draw. A row keeps only its stage and draws; medians,
 * minimums and held counts are computed from them when the table or plot asks. Rows also travel as
 * tab-separated text, one line per draw, and parsing puts the draws of a level back into one row.
 */
#include "DifficultyCheck.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>

#include "ScratchDirectory.hpp"
#include "session/GameSession.hpp"
#include "autoplay/Autoplayer.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace levelcheck {

namespace {

/// Frames past the plan a replay may run (a late, jittered copy arrives a little later).
constexpr long slack = 600;
/// The latest first touch of a jittered copy: a player looking at the level a moment first.
constexpr long latestFirstTouch = 90;
/// Room kept around every obstacle part when planning a draw, roomiest first (road units; a
/// frame at top speed is 0.28). The last is the autoplayer's own.
constexpr float planningMargins[] = {0.5f, 0.3f, 0.15f, 0.06f};
/// Model frames a roomier plan may take before a tighter margin is tried.
constexpr long roomySearchFrames = 400'000;

/// `timeline` with every press and release moved by up to `jitter` frames either way, in order
/// and a frame apart at least. A first press on frame 0 can't come earlier and stays.
quorbel::InputTimeline jittered(const quorbel::InputTimeline& timeline, int jitter, std::mt19937& random) {
    // Runs alternate released and held, starting with released, so a front run of 0 means a press
    // on frame 0. Their running sums are the frames where the pointer changes: runs {10, 5, 20}
    // give ends {10, 15, 35}, a press at 10 and a release at 15.
    const std::vector<long>& runs = timeline.runs();
    std::vector<long> ends;
    long at = 0;
    for (long run : runs) ends.push_back(at += run);
    std::uniform_int_distribution<int> shift(-jitter, jitter);
    // The last end is the timeline's length.
    for (std::size_t k = runs.front() == 0 ? 1 : 0; k + 1 < ends.size(); ++k) {
        // The previous end has already been moved, so bounding from it keeps the order whatever
        // the shifts were.
        const long lowest = k == 0 ? 1 : ends[k - 1] + 1;
        // The upper bound leaves one frame for each later change. With ends {10, 15, 35} the first
        // may move no later than 33 and the second no later than 34. This also keeps the clamp's
        // lower bound from passing its upper one.
        ends[k] = std::clamp(ends[k] + shift(random), lowest, ends.back() - static_cast<long>(ends.size() - k - 1));
    }
    // Back from change frames to run lengths: ends {12, 14, 35} become runs {12, 2, 21}, the same
    // total as before.
    std::vector<long> moved;
    long previous = 0;
    for (long end : ends) {
        moved.push_back(end - previous);
        previous = end;
    }
    std::string error;
    // If the runs are rejected, the unmoved timeline is used and the reason is dropped.
    return quorbel::InputTimeline::fromRuns(moved, error).value_or(timeline);
}

/// `timeline` with its first touch `delay` frames later.
quorbel::InputTimeline late(const quorbel::InputTimeline& timeline, long delay) {
    std::vector<long> runs = timeline.runs();
    // The first run is the released one before the first touch, so lengthening it moves all later
    // presses and releases together: {10, 5, 20} delayed by 30 is {40, 5, 20}. The whole timeline
    // grows by the delay too.
    runs.front() += delay;
    std::string error;
    return quorbel::InputTimeline::fromRuns(runs, error).value_or(timeline);
}

/// Releases before the finish: held runs that end before it.
int releasesOf(const quorbel::InputTimeline& timeline, long finishFrame) {
    int releases = 0;
    long at = 0;
    const std::vector<long>& runs = timeline.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        at += runs[i];
        // Odd indexes are the held runs, and `at` is the frame where the run ends. For runs {10,
        // 5, 20, 8} and a finish at frame 40, the hold ending at 15 counts and the one ending at
        // 43 does not.
        if (i % 2 == 1 && at < finishFrame) ++releases;
    }
    return releases;
}

/// The set a fresh game of `seed` draws at `stage` (every group when the total shows them all),
/// and the clock the level runs at.
std::vector<int> drawSet(const std::filesystem::path& assets, const Stage& stage, std::uint64_t seed, float& timeScale,
                         std::string& error) {
    // Declared before the session so that it is destroyed after it: the game closes before its
    // data directory goes.
    ScratchDirectory data("levelcheck-draw");
    auto session = openGame(data.path(), assets, seed, error);
    if (session == nullptr) return {};
    session->runFrames(1);
    // The stage has to be stored before the scene loads, as the level draws its set on its first
    // frame from what is stored.
    storeStage(stage);
    if (!session->world().loadSceneNow(quorbel::GameScenes::level(stage.scene))) {
        error = session->world().lastSceneError();
        return {};
    }
    session->runFrames(1);  // the level's first frame draws and stores the set
    // Read only after the level's first frame. A draw that fails earlier leaves the caller's value
    // as it was.
    timeScale = quorbel::GameManager::manager->timeScale;
    std::vector<int> set = quorbel::GameManager::manager->getObstecleNumber();
    const quorbel::LevelManager* level = quorbel::LevelManager::manager.get();
    if (set.empty() && level != nullptr && level->Obstacles) {
        // A total at or above the level's groups shows them all without storing a draw.
        for (std::size_t g = 0; g < level->Obstacles->childCount(); ++g) set.push_back(static_cast<int>(g));
    }
    if (set.empty()) error = "no obstacle set was drawn";
    return set;
}

// The lower median over all draws, unplanned ones included: index 1 of four sorted values, index 2
// of five. Taking an existing value avoids averaging, so it also works for whole numbers. T
// appears only in the result, so callers must name it; no draws give T{}.
template <typename T, typename Get>
T medianOf(const std::vector<DrawResult>& draws, Get get) {
    std::vector<T> values;
    for (const DrawResult& d : draws) values.push_back(get(d));
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

template <typename T, typename Get>
T leastOf(const std::vector<DrawResult>& draws, Get get) {
    T least{};
    // The first draw seeds the minimum. Starting from T{} would let 0 win against any positive
    // value.
    for (std::size_t i = 0; i < draws.size(); ++i) least = i == 0 ? get(draws[i]) : std::min(least, get(draws[i]));
    return least;
}

}  // namespace

bool DifficultyRow::planned() const {
    // all_of is true for an empty range, so a row without draws has to be ruled out separately.
    return !draws.empty() && std::all_of(draws.begin(), draws.end(), [](const DrawResult& d) { return d.planned; });
}

std::string DifficultyRow::failure() const {
    // The first unplanned draw speaks for the row; the text is empty when each draw has a plan.
    for (const DrawResult& d : draws) {
        if (!d.planned) return d.failure;
    }
    return draws.empty() ? "no draw measured" : "";
}

float DifficultyRow::medianNear() const { return medianOf<float>(draws, [](const DrawResult& d) { return d.near(); }); }
float DifficultyRow::worstNear() const { return leastOf<float>(draws, [](const DrawResult& d) { return d.near(); }); }
float DifficultyRow::medianFar() const { return medianOf<float>(draws, [](const DrawResult& d) { return d.far(); }); }
float DifficultyRow::worstFar() const { return leastOf<float>(draws, [](const DrawResult& d) { return d.far(); }); }
int DifficultyRow::medianReleases() const { return medianOf<int>(draws, [](const DrawResult& d) { return d.releases; }); }
int DifficultyRow::fewestReleases() const { return leastOf<int>(draws, [](const DrawResult& d) { return d.releases; }); }
long DifficultyRow::medianFrames() const { return medianOf<long>(draws, [](const DrawResult& d) { return d.planFrames; }); }

// Counts draws that holding won at least once, while heldWins() adds up the single wins: draws
// with 0, 2 and 1 wins give 2 here and 3 there.
int DifficultyRow::drawsHeld() const {
    return static_cast<int>(std::count_if(draws.begin(), draws.end(), [](const DrawResult& d) { return d.heldWins > 0; }));
}

int DifficultyRow::heldWins() const {
    return std::accumulate(draws.begin(), draws.end(), 0, [](int n, const DrawResult& d) { return n + d.heldWins; });
}

int DifficultyRow::holdTries() const {
    return std::accumulate(draws.begin(), draws.end(), 0, [](int n, const DrawResult& d) { return n + d.holdTries; });
}

DifficultyRow DifficultyCheck::measure(int player) {
    DifficultyRow row;
    row.stage = Stage::of(player, quorbel::GameScenes::shippedLevelCount(assets_));
    row.draws.resize(static_cast<std::size_t>(draws_));
    std::vector<std::vector<int>> sets(row.draws.size());
    std::vector<quorbel::AutoplayResult> plans(row.draws.size());
    // Level 7 uses seeds 7001, 7002 and so on, so levels share no seed up to 1000 draws each. The
    // same seed serves a draw's set and its replays.
    const auto seedOf = [&](std::size_t d) { return static_cast<std::uint64_t>(player) * 1000 + d + 1; };
    for (std::size_t d = 0; d < row.draws.size(); ++d) {
        // The clock is written into the row's own stage, so the last draw that got as far as
        // reading it decides the value shown. A failed draw leaves its set empty, which the later
        // passes skip.
        sets[d] = drawSet(assets_, row.stage, seedOf(d), row.stage.timeScale, row.draws[d].failure);
    }
    {
        // One planning game for every draw: the autoplayer records the level once for all sets.
        ScratchDirectory data("levelcheck-difficulty");
        // The scope ends the planning game before the replays begin. The autoplayers are built on
        // that game, so they are declared after it and destroyed first.
        std::string error;
        auto planner = openGame(data.path(), assets_, static_cast<std::uint64_t>(player), error);
        if (planner == nullptr) {
            // Without a planning game no draw can be measured, so this error replaces whatever the
            // set pass stored.
            for (DrawResult& d : row.draws) d.failure = error;
            return row;
        }
        planner->runFrames(1);
        // A player aims for the middle of a gap, not its edge: each draw is planned with the
        // most room around every obstacle that still leaves a way (the roomiest of the
        // margins below), so a late or early press measures the level, not the planner's
        // habit of shaving every obstacle by the least it may.
        std::vector<std::unique_ptr<quorbel::Autoplayer>> planners;
        for (float margin : planningMargins) {
            quorbel::AutoplaySettings settings;
            settings.margin = margin;
            // The tightest margin keeps the default search limit, since nothing follows it. The
            // float comparison is exact because `margin` is a copy of an array element.
            if (margin != planningMargins[std::size(planningMargins) - 1]) settings.search.maxModelFrames = roomySearchFrames;
            planners.push_back(std::make_unique<quorbel::Autoplayer>(*planner, settings));
        }
        for (std::size_t d = 0; d < row.draws.size(); ++d) {
            if (sets[d].empty()) continue;
            storeStage(row.stage);
            storeObstacles(row.stage.obstacleTotal, sets[d]);
            for (auto& autoplayer : planners) {
                // Margins are tried from roomiest to tightest and the first plan found is kept. If
                // 0.5 fails and 0.3 succeeds, 0.15 and 0.06 are not tried; if all fail, the result
                // and reason of 0.06 remain.
                plans[d] = autoplayer->solve(row.stage.scene, sets[d]);
                if (plans[d].found) break;
            }
        }
    }
    for (std::size_t d = 0; d < row.draws.size(); ++d) {
        if (sets[d].empty()) continue;
        DrawResult& result = row.draws[d];
        const quorbel::AutoplayResult& found = plans[d];
        result.failure = found.failure;
        if (!found.found) continue;
        result.planned = true;
        result.planFrames = found.finishFrames;
        result.releases = releasesOf(found.timeline, found.finishFrames);
        // The limit grows with the plan: a timeline of 2400 frames may run for 3000.
        const long frames = found.timeline.frameCount() + slack;
        const std::uint64_t seed = seedOf(d);
        if (!finishes(assets_, row.stage, sets[d], found.timeline, frames, seed)) {
            // Jitters of a plan that does not replay would measure nothing.
            result.planned = false;
            result.failure = "the plan does not finish when replayed";
            continue;
        }
        result.samples = samples_;
        // Seeded per draw, so the samples of one draw do not depend on how many other draws or
        // levels are measured. The standard leaves the distributions' algorithm open, so another
        // standard library may give other samples.
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        std::uniform_int_distribution<long> firstTouch(0, latestFirstTouch);
        for (int i = 0; i < samples_; ++i) {
            const long delay = firstTouch(random);
            // Both copies get the same delay, so the gap between the near and far counts comes
            // from the jitter width rather than from a later start. The delay goes in first; the
            // jitter then moves the first touch as well, unless it falls on frame 0.
            const quorbel::InputTimeline near = jittered(late(found.timeline, delay), 2, random);
            const quorbel::InputTimeline far = jittered(late(found.timeline, delay), 4, random);
            // The delay lengthens the timeline, so the limit grows with it: 2400 frames of plan
            // delayed by 90 may run for 3094.
            if (finishes(assets_, row.stage, sets[d], near, frames + delay + 4, seed)) ++result.finishedNear;
            if (finishes(assets_, row.stage, sets[d], far, frames + delay + 4, seed)) ++result.finishedFar;
        }
        result.holdTries = static_cast<int>(std::size(holdDelays));
        result.heldWins = heldThroughWins(assets_, row.stage, sets[d], frames, seed);
    }
    return row;
}

void DifficultyCheck::printTable(std::ostream& out, const std::vector<DifficultyRow>& rows) {
    char line[240];
    // The column widths here are repeated in the row format below and must change together with
    // it.
    std::snprintf(line, sizeof line, "%-5s %-5s %-9s %-5s %-6s %-8s %-11s %-11s %-9s %s\n", "level", "scene", "obstacles",
                  "clock", "frames", "releases", "+-2 med/min", "+-4 med/min", "held", "note");
    out << line;
    const auto pct = [](float share) { return static_cast<double>(share * 100.0f); };
    for (const DifficultyRow& r : rows) {
        const std::string held = std::to_string(r.drawsHeld()) + "/" + std::to_string(r.draws.size());
        std::snprintf(line, sizeof line, "%-5d %-5d %-9d %-5.2f %-6ld %3d/%-4d %4.0f%% %4.0f%% %4.0f%% %4.0f%% %-9s %s\n",
                      r.stage.player, r.stage.scene, r.stage.obstacleTotal, static_cast<double>(r.stage.timeScale),
                      r.medianFrames(), r.medianReleases(), r.fewestReleases(), pct(r.medianNear()), pct(r.worstNear()),
                      pct(r.medianFar()), pct(r.worstFar()), held.c_str(),
                      r.planned() ? "" : ("NO PLAN: " + r.failure()).c_str());
        out << line;
    }
    // Each ten levels: the mean of the medians, the lowest worst draw, and how often holding won.
    out << "\nlevels     +-2 median  +-2 worst  +-4 median  +-4 worst  releases  held draws  held runs\n";
    // Groups are ten consecutive rows, not level numbers: 23 rows give groups of 10, 10 and 3, and
    // the last mean divides by 3. The label takes the first and last row's level, so rows should
    // come in level order.
    for (std::size_t from = 0; from < rows.size(); from += 10) {
        const std::size_t to = std::min(rows.size(), from + 10);
        double nearSum = 0, farSum = 0, releases = 0;
        float nearWorst = 1.0f, farWorst = 1.0f;
        int drawsHeld = 0, draws = 0, wins = 0, tries = 0;
        for (std::size_t i = from; i < to; ++i) {
            const DifficultyRow& r = rows[i];
            nearSum += r.medianNear();
            farSum += r.medianFar();
            releases += r.medianReleases();
            nearWorst = std::min(nearWorst, r.worstNear());
            farWorst = std::min(farWorst, r.worstFar());
            drawsHeld += r.drawsHeld();
            draws += static_cast<int>(r.draws.size());
            wins += r.heldWins();
            tries += r.holdTries();
        }
        const double n = static_cast<double>(to - from);
        const std::string span = std::to_string(rows[from].stage.player) + "-" + std::to_string(rows[to - 1].stage.player);
        std::snprintf(line, sizeof line, "%-10s %9.0f%% %9.0f%% %10.0f%% %9.0f%% %9.1f %6d/%-4d %6d/%-4d\n", span.c_str(),
                      100.0 * nearSum / n, pct(nearWorst), 100.0 * farSum / n, pct(farWorst), releases / n, drawsHeld,
                      draws, wins, tries);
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
        // Level 1 lands on 50 and the last level on 880; with 101 levels, level 51 is at 465. The
        // inner max avoids dividing by zero when there is only one level.
        return left + static_cast<double>(level - 1) * (width - left - right) / std::max(1, last - 1);
    };
    // SVG y grows downwards, so the share is inverted: 1 is drawn at 30, 0.5 at 175 and 0 at 320.
    const auto y = [&](float share) { return top + (1.0 - static_cast<double>(share)) * (height - top - bottom); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\">Late, jittered plans that still finish, by level (held through: red)</text>\n";
    for (int pct = 0; pct <= 100; pct += 20) {
        const double gy = y(static_cast<float>(pct) / 100.0f);
        out << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << gy << "\" y2=\"" << gy
            << "\" stroke=\"#ddd\"/><text x=\"" << left - 8 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">" << pct
            << "%</text>\n";
    }
    // About ten labels, counted from level 1: with 100 levels they are 1, 11, up to 91. Below 20
    // levels each one is labelled, and the max keeps the step from being 0, which would loop for
    // ever.
    const int step = std::max(1, last / 10);
    for (int level = 1; level <= last; level += step) {
        out << "<text x=\"" << x(level) << "\" y=\"" << height - bottom + 16 << "\" text-anchor=\"middle\">" << level
            << "</text>\n";
    }
    out << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << height - 6 << "\" text-anchor=\"middle\">level</text>\n";
    const auto polyline = [&](const char* colour, double widthPx, auto share) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << widthPx << "\" points=\"";
        for (const DifficultyRow& r : rows) out << x(r.stage.player) << ',' << y(share(r)) << ' ';
        out << "\"/>\n";
    };
    // Later shapes cover earlier ones, so the main curve, the near median, is drawn last of the
    // three. The legend below repeats these colours by hand.
    polyline("#ff7f0e", 1.0, [](const DifficultyRow& r) { return r.medianFar(); });
    polyline("#9ecae1", 1.0, [](const DifficultyRow& r) { return r.worstNear(); });
    polyline("#1f77b4", 1.5, [](const DifficultyRow& r) { return r.medianNear(); });
    for (const DifficultyRow& r : rows) {
        if (r.drawsHeld() > 0) out << "<circle cx=\"" << x(r.stage.player) << "\" cy=\"" << y(1.0f) << "\" r=\"3\" fill=\"#d62728\"/>\n";
    }
    out << "<text x=\"" << width - right - 330 << "\" y=\"" << top + 14 << "\" fill=\"#1f77b4\">&#177;2 median draw</text>\n"
        << "<text x=\"" << width - right - 215 << "\" y=\"" << top + 14 << "\" fill=\"#9ecae1\">&#177;2 worst draw</text>\n"
        << "<text x=\"" << width - right - 105 << "\" y=\"" << top + 14 << "\" fill=\"#ff7f0e\">&#177;4 median</text>\n"
        << "</svg>\n";
}

std::vector<std::string> DifficultyCheck::serialize(const DifficultyRow& r) {
    std::vector<std::string> lines;
    for (const DrawResult& d : r.draws) {
        std::string failure = d.failure;
        // Tab separates the fields, so one inside the reason would shift what follows it.
        std::replace(failure.begin(), failure.end(), '\t', ' ');
        std::ostringstream s;
        // The field order is the format: parse() reads by position, so both must change together.
        // The stage is repeated on each line, which lets a line stand alone; a row without draws
        // writes nothing.
        s << r.stage.player << '\t' << r.stage.scene << '\t' << r.stage.obstacleTotal << '\t' << r.stage.timeScale << '\t'
          << d.planned << '\t' << d.planFrames << '\t' << d.releases << '\t' << d.finishedNear << '\t' << d.finishedFar
          << '\t' << d.samples << '\t' << d.heldWins << '\t' << d.holdTries << '\t' << failure;
        lines.push_back(s.str());
    }
    return lines;
}

bool DifficultyCheck::parse(const std::string& line, std::vector<DifficultyRow>& rows) {
    std::istringstream s(line);
    std::string f[13];
    for (int i = 0; i < 12; ++i) {
        if (!std::getline(s, f[i], '\t')) return false;
    }
    // The reason may be empty, and then this read fails harmlessly and leaves f[12] empty. It
    // takes the rest of the line without looking for a tab.
    std::getline(s, f[12]);
    Stage stage;
    DrawResult d;
    try {
        stage.player = std::stoi(f[0]);
        stage.scene = std::stoi(f[1]);
        stage.obstacleTotal = std::stoi(f[2]);
        stage.timeScale = std::stof(f[3]);
        d.planned = f[4] == "1";
        d.planFrames = std::stol(f[5]);
        d.releases = std::stoi(f[6]);
        d.finishedNear = std::stoi(f[7]);
        d.finishedFar = std::stoi(f[8]);
        d.samples = std::stoi(f[9]);
        d.heldWins = std::stoi(f[10]);
        d.holdTries = std::stoi(f[11]);
        d.failure = f[12];
    } catch (const std::exception&) {
        // Numbers are converted before `rows` is touched, so a malformed line adds nothing.
        return false;
    }
    // Needs `rows` sorted by level and keeps it so: with levels 3 and 8 present, a line for 5 goes
    // between them. Lines may therefore arrive in any order.
    auto at = std::lower_bound(rows.begin(), rows.end(), stage.player,
                               [](const DifficultyRow& r, int player) { return r.stage.player < player; });
    // Only the first line seen for a level sets the row's stage; later ones just add their draw.
    // Parsing the same line twice counts its draw twice.
    if (at == rows.end() || at->stage.player != stage.player) at = rows.insert(at, DifficultyRow{stage, {}});
    at->draws.push_back(d);
    return true;
}

}  // namespace levelcheck
