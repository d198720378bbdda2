// Challenge codes: what a code carries comes back exactly, and every way a link goes wrong is
// refused with its own reason.

#include <gtest/gtest.h>

#include <string>

#include "ghost/ChallengeCode.hpp"
#include "ghost/ChallengeLink.hpp"

namespace {

using quorbel::Challenge;
using quorbel::ChallengeCode;
using quorbel::ChallengeLink;
using Problem = quorbel::ChallengeCode::Problem;

/// A run held in `pattern`'s runs (released first), for `steps` steps in all.
quorbel::GhostRun run(std::initializer_list<int> pattern, bool finished, int progress) {
    quorbel::GhostRun r;
    bool held = false;
    for (const int n : pattern) {
        r.held.insert(r.held.end(), static_cast<std::size_t>(n), held);
        held = !held;
    }
    r.finished = finished;
    r.progress = progress;
    return r;
}

Challenge sample() {
    Challenge c;
    c.setup = {.level = 12, .shownLevel = 57, .colorIndex = 3, .obstacles = {4, 0, 11, 7}, .fingerprint = 0xdeadbeef};
    c.run = run({0, 140, 12, 300, 25, 900}, true, 1000);
    c.run.continues = {200, 900};
    return c;
}

TEST(ChallengeCode, Crc32IsTheStandardOne) {
    EXPECT_EQ(ChallengeCode::crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(ChallengeCode::crc32(""), 0u);
}

TEST(ChallengeCode, WhatACodeCarriesComesBackExactly) {
    Challenge empty;  // no steps: a run that ended at once
    Challenge allShown = sample();
    allShown.setup.obstacles.clear();
    allShown.run = run({5, 3000}, false, 731);
    Challenge large = sample();
    large.setup.level = 999'999;
    large.setup.shownLevel = 2'000'000'000;
    large.setup.fingerprint = 0xffffffffu;
    for (const Challenge& c : {sample(), empty, allShown, large}) {
        const std::string code = ChallengeCode::encode(c);
        const ChallengeCode::Reading back = ChallengeCode::decode(code);
        ASSERT_TRUE(back.challenge) << code << ": " << ChallengeCode::message(back.problem);
        EXPECT_EQ(*back.challenge, c);
        // URL-safe: nothing a link would have to escape.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
    }
}

TEST(ChallengeCode, ASixtySecondRunFitsInAShortLink) {
    // A minute of steps with a press and a release every second or so: the pattern of a run
    // that dips before each door (the autoplayer's plans let go a few times a level).
    Challenge c = sample();
    c.setup.obstacles = {0, 3, 5, 8, 9, 12, 14, 15, 17};
    c.run.held.clear();
    for (int second = 0; second < 60; ++second) {
        c.run.held.insert(c.run.held.end(), 48, true);
        c.run.held.insert(c.run.held.end(), 12, false);
    }
    const std::string code = ChallengeCode::encode(c);
    EXPECT_LE(ChallengeLink::forDesktop(code).size(), 300u) << code.size();
    EXPECT_LE(code.size(), 300u);
}

TEST(ChallengeCode, EveryCutOfACodeIsRefusedAsCutShort) {
    const std::string code = ChallengeCode::encode(sample());
    for (std::size_t n = 0; n < code.size(); ++n) {
        const ChallengeCode::Reading r = ChallengeCode::decode(code.substr(0, n));
        EXPECT_FALSE(r.challenge) << n;
        EXPECT_EQ(r.problem, Problem::Truncated) << n;
    }
}

TEST(ChallengeCode, EachWrongCodeIsRefusedWithItsReason) {
    const std::string good = ChallengeCode::encode(sample());
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    Challenge inconsistent = sample();
    inconsistent.run.progress = 999;  // a finish is at 1000
    const struct {
        const char* what;
        std::string code;
        Problem problem;
    } rows[] = {
        {"a character changed", flipped, Problem::BadChecksum},
        // "Ag": a first byte of 2.
        {"another version", std::string(good).replace(0, 2, "Ag"), Problem::WrongVersion},
        {"longer than any code", std::string(ChallengeCode::maxChars + 1, 'A'), Problem::Oversized},
        {"signs of the other Base64", good.substr(0, 8) + "+/" + good.substr(10), Problem::NotACode},
        {"a space", good + " ", Problem::NotACode},
        {"bytes after the end", ChallengeCode::encode(sample()) + "AAAA", Problem::Malformed},
        {"a finish short of the end", ChallengeCode::encode(inconsistent), Problem::Malformed},
    };
    for (const auto& row : rows) {
        const ChallengeCode::Reading r = ChallengeCode::decode(row.code);
        EXPECT_FALSE(r.challenge) << row.what;
        EXPECT_EQ(r.problem, row.problem) << row.what;
        EXPECT_STRNE(ChallengeCode::message(r.problem), "") << row.what;
    }
}

TEST(ChallengeLink, BothFormsCarryTheCode) {
    const std::string code = ChallengeCode::encode(sample());
    EXPECT_EQ(ChallengeLink::codeOf(ChallengeLink::forDesktop(code)), code);
    EXPECT_EQ(ChallengeLink::codeOf(ChallengeLink::forPage(code)), code);
    EXPECT_EQ(ChallengeLink::codeOf("https://example.org/play/?x=1#c=" + code), code);
    EXPECT_FALSE(ChallengeLink::codeOf("quorbel://level/3"));
    EXPECT_FALSE(ChallengeLink::codeOf("file:///tmp/#c=" + code));
    EXPECT_TRUE(ChallengeLink::looksLikeLink("quorbel://c/"));
    EXPECT_FALSE(ChallengeLink::looksLikeLink("--frames"));
}

}  // namespace
