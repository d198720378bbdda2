#pragma once
// Every persisted value of the game, once: its key (letter for letter as it is kept on the
// device, odd spellings included, because stored progress is found by these names), its type,
// the value a first run writes and the value an unreadable entry reads as. Adding a value is
// one line here; GamePreferences reads and writes any key of this table.

#include <string_view>

namespace quorbel {

/// An integer. Reading a missing key writes `firstRun` first; an entry that is not an integer
/// reads as `fallback`.
struct IntKey {
    std::string_view name;
    int firstRun = 0;
    int fallback = 0;
};

/// A switch, stored as 1 or 0. Reading a missing key writes `firstRun` first; only exactly 1
/// reads as true (2, -1 or a text read as false).
struct BoolKey {
    std::string_view name;
    bool firstRun = false;
};

/// A text. A missing key reads as empty and is not written.
struct TextKey {
    std::string_view name;
};

/// A list of integers, stored as Base64 of tag byte 1 and then 4 bytes per element, least
/// significant first. A missing or unreadable entry reads as empty and is not written.
struct IntListKey {
    std::string_view name;
};

namespace keys {
inline constexpr IntKey levelNumber{"Level", 0, 0};
inline constexpr IntKey levelIncrement{"LevelIncrement", 0, 0};
inline constexpr IntKey score{"score", 50, 0};
/// First-run value: the scene's `GameManager::playerSkinIndex` (see GameManager).
inline constexpr IntKey playerSkinIndex{"playerSkinIndex", 1, 1};
/// First-run value: the scene's `GameManager::playerIndex` (see GameManager).
inline constexpr IntKey playerIndex{"playerIndex", 0, 0};
inline constexpr IntKey counterStart{"counterStart", 1, 0};
inline constexpr IntKey counterMatch{"counterMatch", 2, 0};
inline constexpr IntKey counterEnd{"counterEnd", 2, 0};
inline constexpr BoolKey isBannerShow{"isBannerShow", true};
inline constexpr BoolKey isInterstitialShow{"isInterstitialShow", true};
inline constexpr BoolKey isRewardedShow{"isRewardedShow", true};
inline constexpr IntKey versionCode{"versionCode", 0, 0};
inline constexpr IntKey obstecleTotalNumber{"obstecleTotalNumber", 9, 0};
inline constexpr IntKey colorIndex{"colorIndex", 0, 0};
inline constexpr IntListKey obstecleNumber{"obstecleNumber"};
inline constexpr TextKey colors{"colors"};
inline constexpr TextKey appConfig{"appConfig"};
/// The home screen's sound and music switches. A dot in the name keeps them apart from every
/// key of the game's progress; GameAudio reads a missing one as on without writing it.
inline constexpr BoolKey soundOn{"audio.sound", true};
inline constexpr BoolKey musicOn{"audio.music", true};
/// The furthest a run of the current level has reached, in thousandths of the road (the
/// marker on the level's progress bar); the level change sets it back to 0. Dotted, as above.
inline constexpr IntKey bestProgress{"progress.best", 0, 0};
/// Whether the level shows the player's ghost (the home screen's switch); a missing key is on
/// and is not written. Each level's best run is kept under "ghost." and the level number
/// (GhostStore), a challenge code (ChallengeCode).
inline constexpr BoolKey ghostShown{"ghost.show", true};
/// The daily level (DailyLevel): the date of the last daily result (yyyymmdd), that day's best
/// run as a challenge code, the days played in a row up to it, and the last date whose prize
/// was paid. Missing keys read as none and are not written until a daily run ends.
inline constexpr IntKey dailyDate{"daily.date", 0, 0};
inline constexpr TextKey dailyGhost{"daily.ghost"};
inline constexpr IntKey dailyStreak{"daily.streak", 0, 0};
inline constexpr IntKey dailyPaid{"daily.paid", 0, 0};
}  // namespace keys

}  // namespace quorbel
