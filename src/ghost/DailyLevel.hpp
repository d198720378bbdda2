#pragma once
// The daily level: one a day, the same on every device on that date. The date picks a level
// scene from the middle third of the shipped levels (neither the first lessons nor the hardest),
// a theme and the seed its obstacle groups are drawn with, all with the game's own random
// source seeded by the date. A day keeps its best run as a ghost; the days played in a row make
// a streak; the first finish of a date pays a small prize, once, and only for a date later than
// the last one paid, so setting the clock back or forth never pays a date twice.

#include <optional>
#include <string>
#include <string_view>

#include "ghost/GhostRun.hpp"
#include "ghost/SpecialLevel.hpp"

namespace engine {
class World;
}

namespace quorbel {

class GameManager;
class GamePreferences;

class DailyLevel {
public:
    /// Diamonds the first finish of a date pays.
    static constexpr int prize = 25;

    /// The date `text` ("2027-01-05") as yyyymmdd, or nullopt when it is not a calendar date.
    static std::optional<int> parseDate(std::string_view text);
    /// Today: the session's set date when there is one (--date), else the local calendar.
    static int today(engine::World& world);
    /// The date before `date`, both yyyymmdd.
    static int dayBefore(int date);

    /// The daily level of `date` in a game of `levelCount` level scenes and `themeCount` themes.
    static SpecialLevel forDate(int date, int levelCount, int themeCount);

    /// What the daily of `date` is to the player now: the best run of that date, and the
    /// streak of days played that reaches `date` or the day before (0 once broken).
    static std::optional<GhostRun> bestOf(const GamePreferences& prefs, int date);
    static int streak(const GamePreferences& prefs, int date);

    /// A daily run ended: keeps it when it is the date's best, counts the day into the streak
    /// and pays the prize when due, all inside the caller's transaction. Returns the diamonds
    /// paid (the caller adds them to the mirror). A date before the last one recorded (the
    /// clock set back) records nothing.
    static int recordResult(GameManager& gm, const SpecialLevel& daily, const GhostRun& run);
};

}  // namespace quorbel
