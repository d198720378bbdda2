#pragma once
// Settings of a game session that the command line (or a test) can change: the remote
// database URL, where the game's content lives (and how many levels it ships), a challenge to
// open and the daily's date. Provided to the world as a service.

#include <string>

namespace quorbel {

struct GameSettings {
    /// Base URL of the remote JSON database, ending in '/'.
    std::string databaseUrl;
    /// Folder holding levels, prefabs and the shipped database.
    std::string assetsDir;
    /// Spare the player motion and flashes: no screen shake, white flash, widening view or
    /// sparks (--reduce-motion; the page sets it when the browser prefers reduced motion).
    bool reducedMotion = false;
    /// A challenge link the game was started with (`quorbel URL`, a page's "#c="): the home
    /// screen opens it on its first visit.
    std::string challengeLink;
    /// Today's date as yyyymmdd for the daily level (--date); 0 reads the local calendar.
    int date = 0;
    /// The levels `assetsDir` ships, counted once when the session opens: the count stats a
    /// file a level, and the launcher, each challenge link and the content check ask for it.
    int levelCount = 0;
};

}  // namespace quorbel
