/*
 * Turns a calendar date into a repeatable level and keeps the player's record for it. Dates travel
 * as yyyymmdd integers, so later dates compare greater; they become calendar types only for
 * validation and for stepping back a day. The best run, streak and payment share stored
 * preferences, and recordResult writes them all. The stored date says which day the single kept
 * ghost and the streak belong to.
 */
#include "ghost/DailyLevel.hpp"

#include <charconv>
#include <chrono>
#include <ctime>

#include "ghost/GhostStore.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "services/GameManager.hpp"
#include "services/GameSettings.hpp"

namespace quorbel {

namespace {

std::chrono::year_month_day calendarDay(int date) {
    return std::chrono::year_month_day{std::chrono::year{date / 10000},
                                       std::chrono::month{static_cast<unsigned>(date / 100 % 100)},
                                       std::chrono::day{static_cast<unsigned>(date % 100)}};
}

int dateOf(std::chrono::year_month_day day) {
    return static_cast<int>(day.year()) * 10000 + static_cast<int>(static_cast<unsigned>(day.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(day.day()));
}

/// A stored integer, or `none` when the key is missing: reading must not write first-run values.
int storedOr(const GamePreferences& prefs, const IntKey& key, int none) {
    return prefs.stored(key).value_or(none);
}

}  // namespace

std::optional<int> DailyLevel::parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    const std::string_view fields[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
    for (int i = 0; i < 3; ++i) {
        const auto [end, error] = std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), parts[i]);
        // from_chars stops without an error at the first non-digit, so "1a" is caught only by the
        // end check.
        if (error != std::errc() || end != fields[i].data() + fields[i].size()) return std::nullopt;
    }
    const int date = parts[0] * 10000 + parts[1] * 100 + parts[2];
    // ok() refuses days the month lacks, such as 20270230.
    if (parts[0] < 2000 || !calendarDay(date).ok()) return std::nullopt;
    return date;
}

int DailyLevel::today(engine::World& world) {
    // A session date of 0 means none is set.
    if (const GameSettings* s = world.service<GameSettings>(); s != nullptr && s->date != 0) return s->date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int DailyLevel::dayBefore(int date) {
    // Subtracting through sys_days crosses month and year ends: 20270101 gives 20261231.
    const std::chrono::sys_days day{calendarDay(date)};
    return dateOf(std::chrono::year_month_day{day - std::chrono::days{1}});
}

SpecialLevel DailyLevel::forDate(int date, int levelCount, int themeCount) {
    // The date, not the session's seed: every device draws the same level from it.
    engine::Random draw(0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(date));
    const int count = std::max(levelCount, 1);
    // With 10 levels, first is 3 and band is 4, so the draw starts at index 3 and leaves out three
    // levels at each end.
    const int first = count / 3;
    const int band = std::max(count - 2 * (count / 3), 1);
    SpecialLevel daily;
    daily.kind = SpecialLevel::Kind::Daily;
    daily.date = date;
    // The draws share one random sequence: reordering them, or adding one before them, changes the
    // level of every date.
    daily.setup.level = std::min(first + draw.range(0, band), count - 1);
    daily.setup.shownLevel = daily.setup.level + 1;
    daily.setup.colorIndex = draw.range(0, std::max(themeCount, 1));
    daily.drawSeed = static_cast<std::uint64_t>(draw.range(0, 1 << 30));
    return daily;
}

std::optional<GhostRun> DailyLevel::bestOf(const GamePreferences& prefs, int date) {
    if (storedOr(prefs, keys::dailyDate, 0) != date) return std::nullopt;
    const std::optional<Challenge> kept = GhostStore::load(prefs, std::string(keys::dailyGhost.name));
    if (!kept) return std::nullopt;
    return kept->run;
}

int DailyLevel::streak(const GamePreferences& prefs, int date) {
    const int last = storedOr(prefs, keys::dailyDate, 0);
    // Yesterday still counts, so a streak isn't shown as broken before today's run.
    if (last == 0 || (last != date && last != dayBefore(date))) return 0;
    return storedOr(prefs, keys::dailyStreak, 0);
}

int DailyLevel::recordResult(GameManager& gm, const SpecialLevel& daily, const GhostRun& run) {
    GamePreferences& prefs = gm.preferences();
    const int date = daily.date;
    const int last = storedOr(prefs, keys::dailyDate, 0);
    if (date < last) return 0;
    if (date != last) {
        // A streak of 4 last recorded on 20261231 becomes 5 on 20270101; after a gap it restarts
        // at 1. Unfinished runs count too.
        const int streakBefore = last != 0 && last == dayBefore(date) ? storedOr(prefs, keys::dailyStreak, 0) : 0;
        prefs.set(keys::dailyStreak, engine::saturatingAdd(streakBefore, 1));
        prefs.set(keys::dailyDate, date);
    }
    // dailyDate may have just been moved to this date, so bestOf alone would take the previous
    // day's ghost for today's; comparing with the old `last` prevents that.
    const std::optional<GhostRun> best = date == last ? bestOf(prefs, date) : std::nullopt;
    if (!best || run.beats(*best)) GhostStore::save(prefs, std::string(keys::dailyGhost.name), {daily.setup, run});
    // dailyPaid is separate from dailyDate, so a failed first run leaves the prize open for a
    // later finish that day.
    if (!run.finished || storedOr(prefs, keys::dailyPaid, 0) >= date) return 0;
    prefs.set(keys::dailyPaid, date);
    gm.setDiamondScore(prize);
    return prize;
}

}  // namespace quorbel
