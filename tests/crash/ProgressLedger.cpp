/*
 * Replays the game's printed lines over the starting store values to work out what progress the
 * output proves, then compares a later store reading with it. A reward line opens a pending
 * credit; the level line after it settles the score, closes the credit and makes one
 * LevelIncrement step possible, which is counted when the next reward line appears. The first
 * contradiction is kept and outranks the comparisons in judge. Output must therefore be read in
 * print order, and before judge is called.
 */
#include "crash/ProgressLedger.hpp"

#include <regex>
#include <sstream>

namespace crash_test {

namespace {

// Skins occupy bits 0 to 12 of playerSkinIndex, and playerIndex uses the same numbering.
constexpr int skinCount = 13;

}  // namespace

ProgressLedger::ProgressLedger(const Progress& stored) : known_(stored) {}

void ProgressLedger::read(std::string_view output) {
    // Static, so the patterns are compiled once for all ledgers. regex_match needs the whole line
    // to fit, and lines that fit neither pattern are ignored.
    static const std::regex reward(R"(reward level (\d+) scene=Level\d+ \+(\d+))");
    static const std::regex level(R"(level (\d+) scene=Level\d+ result=finished frames=\d+ diamonds=\+(\d+) total=(\d+) .*)");
    std::istringstream in{std::string(output)};
    for (std::string line; std::getline(in, line);) {
        // The last line may be cut off by the kill: only whole lines count.
        if (in.eof()) break;
        std::smatch m;
        if (std::regex_match(line, m, reward)) {
            readReward(std::stoi(m[1]), std::stoi(m[2]));
        } else if (std::regex_match(line, m, level)) {
            readLevel(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
        }
    }
}

void ProgressLedger::readReward(int shown, int amount) {
    // The level shown as n is played with LevelIncrement n - 1 stored: the previous level's
    // advance, if one was in flight, is committed by now.
    if (levelMayAdvance_) {
        // With LevelIncrement 2 and level 3 reported, a reward for level 4 raises the known value
        // to 3, so the check below sees 4 == 3 + 1.
        known_.levelIncrement += 1;
        levelMayAdvance_ = false;
    }
    // A later mismatch may just follow from the first, so the first message is kept.
    if (shown != known_.levelIncrement + 1 && contradiction_.empty()) {
        contradiction_ = "a reward for level " + std::to_string(shown) + " while LevelIncrement is " +
                         std::to_string(known_.levelIncrement);
    }
    pendingReward_ = amount;
}

void ProgressLedger::readLevel(int shown, int diamonds, int total) {
    ++levelsReported_;
    // Without a reward line this is -1. The pattern captures digits only, so diamonds can equal
    // neither -1 nor -2 and the level counts as a contradiction.
    const int perCredit = pendingReward_.value_or(-1);
    if (contradiction_.empty()) {
        if (shown != known_.levelIncrement + 1) {
            contradiction_ = "level " + std::to_string(shown) + " reported after LevelIncrement " +
                             std::to_string(known_.levelIncrement);
        } else if (diamonds != perCredit && diamonds != 2 * perCredit) {
            contradiction_ = "level " + std::to_string(shown) + " paid " + std::to_string(diamonds) +
                             " for a reward of " + std::to_string(perCredit);
        } else if (total != known_.score + diamonds) {
            contradiction_ = "level " + std::to_string(shown) + " total " + std::to_string(total) + " is not " +
                             std::to_string(known_.score) + " + " + std::to_string(diamonds);
        }
    }
    // The score moves on even after a contradiction. LevelIncrement stays as it is, because the
    // line does not prove that the advance was stored.
    known_.score = total;
    pendingReward_.reset();
    levelMayAdvance_ = true;
}

Verdict ProgressLedger::judge(const Progress& stored, std::string& why) const {
    if (!contradiction_.empty()) {
        why = "the game's own report: " + contradiction_;
        return Verdict::Corrupt;
    }
    // Tested before the checks for excess, so the differences computed below cannot be negative.
    if (stored.levelIncrement < known_.levelIncrement || stored.score < known_.score) {
        why = "stored LevelIncrement " + std::to_string(stored.levelIncrement) + " score " +
              std::to_string(stored.score) + ", reported " + std::to_string(known_.levelIncrement) + " / " +
              std::to_string(known_.score);
        return Verdict::Lost;
    }
    const int advance = stored.levelIncrement - known_.levelIncrement;
    // After a level line with LevelIncrement at 2, a stored 3 passes and a stored 4 does not.
    // Without that line even 3 is too far.
    if (advance > (levelMayAdvance_ ? 1 : 0)) {
        why = "LevelIncrement " + std::to_string(stored.levelIncrement) + " is ahead of the reported " +
              std::to_string(known_.levelIncrement);
        return Verdict::Corrupt;
    }
    // Credits stored in the instant before the kill, before their line: at most the two
    // credits of the level on its reward panel, and never once the advance is stored.
    const int unreported = stored.score - known_.score;
    // With 130 reported and 20 pending, 150 and 170 are explained but 160 is not.
    const bool explained = unreported == 0 || (pendingReward_ && advance == 0 &&
                                               (unreported == *pendingReward_ || unreported == 2 * *pendingReward_));
    if (!explained) {
        why = "score " + std::to_string(stored.score) + " is not the reported " + std::to_string(known_.score) +
              " plus a credit in flight";
        return Verdict::Corrupt;
    }
    // The output carries no skin values, so the stored ones are checked on their own; validSkins
    // fills in why.
    if (!validSkins(stored, why)) return Verdict::Corrupt;
    return Verdict::Consistent;
}

bool validSkins(const Progress& p, std::string& why) {
    // Thirteen low bits set, 8191. A negative playerSkinIndex has higher bits set and fails the
    // mask test.
    const int allSkins = (1 << skinCount) - 1;
    if ((p.playerSkinIndex & 1) == 0 || (p.playerSkinIndex & ~allSkins) != 0) {
        why = "playerSkinIndex " + std::to_string(p.playerSkinIndex) + " is not a set of owned skins";
        return false;
    }
    // The range is tested first because shifting by a negative or too large count is undefined.
    if (p.playerIndex < 0 || p.playerIndex >= skinCount || (p.playerSkinIndex & (1 << p.playerIndex)) == 0) {
        why = "playerIndex " + std::to_string(p.playerIndex) + " is not an owned skin";
        return false;
    }
    return true;
}

}  // namespace crash_test
