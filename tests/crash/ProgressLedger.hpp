#pragma once
// What a watcher knows about a player's progress from outside the game: the values it saw in
// the store, and the autoplayer's flushed lines since. After the game is killed, `judge` tells
// whether what the store now holds is what the player had earned: nothing that was reported
// stored has gone back ("lost"), and nothing is there that no reported event explains
// ("corrupt"). One write may have been committed in the instant before the kill without its
// line being printed; the ledger allows exactly those.

#include <optional>
#include <string>
#include <string_view>

namespace crash_test {

/// The progress values the checks look at, as read from the store.
struct Progress {
    int levelIncrement = 0;
    int score = 50;
    int playerSkinIndex = 1;
    int playerIndex = 0;
};

enum class Verdict { Consistent, Lost, Corrupt };

class ProgressLedger {
public:
    /// Starts from what the store held when the game was started.
    explicit ProgressLedger(const Progress& stored);

    /// Takes in the game's output, line by line, in the order it was printed. A line that
    /// contradicts what came before (a total that is not the sum of the credits) makes the
    /// ledger itself corrupt.
    void read(std::string_view output);

    /// Judges what the store holds after the kill; `why` says what is wrong when it is not
    /// consistent.
    Verdict judge(const Progress& stored, std::string& why) const;

    /// The progress the output reported stored (the store's values at the start, moved on by
    /// every whole line since).
    const Progress& reported() const { return known_; }
    /// Levels the output reported finished.
    int levelsReported() const { return levelsReported_; }

private:
    void readReward(int shown, int amount);
    void readLevel(int shown, int diamonds, int total);

    Progress known_;
    /// What the level on its reward panel pays per credit (one credit, or two with the double claim).
    std::optional<int> pendingReward_;
    /// The level line was printed: LevelIncrement may already have moved on by one.
    bool levelMayAdvance_ = false;
    int levelsReported_ = 0;
    std::string contradiction_;
};

/// The skin values the shop can produce: skin 0 always owned, only the 13 skins' bits, and the
/// selected skin one that is owned.
bool validSkins(const Progress& p, std::string& why);

}  // namespace crash_test
