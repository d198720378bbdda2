// The daily level and friends' challenges through the home screen and the level: a challenge
// plays the level it names against the friend's run and changes nothing stored; a bad link is
// one notice on the home screen; the daily pays once a date, counts a streak and never pays a
// date twice, whatever the clock says; and every button of these screens goes by keys.

#include <gtest/gtest.h>

#include <map>

#include "ghost/ChallengeLink.hpp"
#include "ghost/DailyLevel.hpp"
#include "ghost/GhostRace.hpp"
#include "ghost/GhostStore.hpp"
#include "ghost/SpecialLevel.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/core/Input.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "platform/ui/Legibility.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "run/LevelManager.hpp"
#include "level/PlayerMovement.hpp"
#include "services/GameScenes.hpp"
#include "services/GameSettings.hpp"

namespace {

using quorbel::Challenge;
using quorbel::ChallengeCode;
using quorbel::ChallengeLink;
using quorbel::DailyLevel;

// The fixture drives the daily level and friends' challenges through the running game. A link gets
// in either on the command line, through openWith, or by setting challengeLink in GameSettings and
// loading LauncherScene again, which is how a test tries a link after the game has started. The
// home screen then needs its frames before the outcome shows: a level scene for a good link, a
// notice for a bad one. From the level, holdToTheEnd carries the run to its result, and the tests
// read the GhostRace and LevelManager singletons.
class SpecialLevelTest : public menu_test::MenuFixture {
protected:
    /// Starts the game with `link` on the command line; runs the home screen's first frame.
    void openWith(const std::string& link) {
        // The network is off and the date is fixed, so the daily level drawn is the same on
        // whatever day the tests run. Dates are whole numbers read as year, month, day: 20270105
        // is 5 January 2027.
        quorbel::SessionSettings s;
        s.network = false;
        s.challengeLink = link;
        s.date = 20270105;
        startGame(s);
        session_->runFrames(1);
    }
    /// Every stored value, as the store dump shows them.
    std::map<std::string, std::string> stored() {
        // Both the text and the number of an entry go into its value, so a change to either one
        // makes two snapshots differ. The map sorts by key, so the order in which the store lists
        // its entries doesn't matter.
        std::map<std::string, std::string> values;
        for (const auto& entry : store().entries()) values[entry.key] = entry.text + "/" + std::to_string(entry.intValue);
        return values;
    }
    /// Holds until the run is over, then lets its result come up.
    void holdToTheEnd() {
        // The hold is limited to 3000 frames and running out of them fails nothing here, so each
        // caller checks for itself that the run ended as it needs.
        world().input().setPointerHeld(true);
        for (int f = 0; f < 3000; ++f) {
            session_->runFrames(1);
            // The check is skipped after frame 0: isGameStart is also false before a run has
            // begun, so testing it at once could end the loop before the press had started
            // anything.
            if (f > 0 && (!quorbel::LevelManager::manager->isGameStart || quorbel::PlayerMovement::movement->isGameOver)) break;
        }
        // The pointer is let go before the result comes up, so the hold isn't carried into the
        // menus or over a later scene load, where a pointer still held would not count as a new
        // press.
        world().input().setPointerHeld(false);
        session_->runFrames(90);
    }
    /// Opens a friend's challenge from the command line and races it to its result.
    void raceToTheResult() {
        // The home screen comes first because friendsChallenge reads the level's fingerprint from
        // a running world. A failed ASSERT leaves only this helper and not the test that called
        // it, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        openHome();
        world().service<quorbel::GameSettings>()->challengeLink = ChallengeLink::forDesktop(ChallengeCode::encode(friendsChallenge()));
        ASSERT_TRUE(world().loadSceneNow("LauncherScene"));
        session_->runFrames(2);
        ASSERT_EQ(world().sceneName(), "Level0");
        holdToTheEnd();
        ASSERT_TRUE(quorbel::GhostRace::race->resultMenu->activeSelf());
    }
    /// Where the focus goes on each of `n` presses of Tab, space-separated.
    std::string tabs(int n) {
        std::string out;
        // The presses are real and move the focus: after tabs(4) it stands on the last name in the
        // answer, and the next key goes on from there.
        for (int i = 0; i < n; ++i) out += (i ? " " : "") + press(engine::MenuKey::Next);
        return out;
    }
    /// A friend's challenge on Level0 with no obstacle group shown (group 255 is none of
    /// its groups), the friend getting 40% of the way.
    Challenge friendsChallenge() {
        // The fingerprint has to be that of the level as this build has it, or the link is refused
        // as naming a level the game does not have. Progress counts in thousandths of the way, so
        // 400 reads as 40%, and the 400 held steps are the length the ghost is later checked to
        // have.
        Challenge c;
        c.setup.level = 0;
        c.setup.shownLevel = 3;
        c.setup.obstacles = {255};
        c.setup.fingerprint = *ChallengeLink::levelFingerprint(world(), 0);
        c.run.held.assign(400, true);
        c.run.progress = 400;
        return c;
    }
};

TEST_F(SpecialLevelTest, AChallengeRacesTheFriendsRunAndChangesNothingStored) {
    openHome();
    const std::string link = ChallengeLink::forDesktop(ChallengeCode::encode(friendsChallenge()));
    // The snapshot is taken after the home screen has opened, so whatever starting the game stores
    // is already in it, and a difference at the end comes from the challenge alone.
    const auto before = stored();
    world().service<quorbel::GameSettings>()->challengeLink = link;
    ASSERT_TRUE(world().loadSceneNow("LauncherScene"));
    session_->runFrames(2);
    ASSERT_EQ(world().sceneName(), "Level0");
    ASSERT_NE(game().specialLevel, nullptr);
    holdToTheEnd();
    quorbel::GhostRace& race = *quorbel::GhostRace::race;
    ASSERT_NE(race.ghost(), nullptr);
    EXPECT_EQ(race.ghost()->steps(), 400) << "the friend's run ended after its 400 steps";
    EXPECT_TRUE(race.resultMenu->activeSelf());
    // The held run meets no obstacle and finishes, which beats a friend who stopped at 400 of
    // 1000.
    EXPECT_EQ(race.resultTitle->text, "YOU WON!");
    EXPECT_EQ(race.resultLine->text, "Your friend got 40% of the way");
    EXPECT_FALSE(quorbel::LevelManager::manager->diamondMenu->activeSelf()) << "a challenge pays no diamonds";
    EXPECT_EQ(stored(), before) << "a challenge stored something";
    // Home ends it: PLAY is the stored progress again.
    ASSERT_TRUE(race.resultMenu->findChild("Home")->getComponent<engine::UIButton>()->click());
    // The click only asks for the home screen; the special level is checked as gone once the
    // frames after it have run.
    session_->runFrames(2);
    EXPECT_EQ(game().specialLevel, nullptr);
}

TEST_F(SpecialLevelTest, ABadLinkIsOneNoticeOnTheHomeScreen) {
    openHome();
    Challenge otherLevel = friendsChallenge();
    // Flipping the lowest bit is certain to give another fingerprint, while the level number stays
    // a valid one. The next challenge does the reverse: its fingerprint is good and its level
    // number is past the shipped levels. Both must end in the same notice.
    otherLevel.setup.fingerprint ^= 1;
    Challenge missingLevel = friendsChallenge();
    missingLevel.setup.level = 99'999;
    const std::string good = ChallengeCode::encode(friendsChallenge());
    std::string damaged = good;
    // The replacement is chosen by what stands there, 'B' for an 'A' and 'A' for anything else, so
    // the code always changes while its length stays the same. That keeps this row apart from the
    // one cut short.
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string link;
        const char* says;
    } rows[] = {
        {"cut short", ChallengeLink::forDesktop(good.substr(0, good.size() / 2)), "cut short"},
        {"damaged", ChallengeLink::forDesktop(damaged), "damaged"},
        {"another version", ChallengeLink::forDesktop("Ag" + good.substr(2)), "another version"},
        {"too long", ChallengeLink::forPage(std::string(5000, 'A')), "too long"},
        {"a level changed since", ChallengeLink::forDesktop(ChallengeCode::encode(otherLevel)), "does not have"},
        {"a level not shipped", ChallengeLink::forDesktop(ChallengeCode::encode(missingLevel)), "does not have"},
        {"no code", "https://example.org/#c=", "cut short"},
    };
    // The rows share one session, so each pass loads the home screen again with its own link and
    // closes the notice before the next. The HomeManager is looked up after the load, so no
    // pointer from an earlier pass is used. Matching a few words of the notice leaves the rest of
    // its wording free.
    for (const auto& row : rows) {
        world().service<quorbel::GameSettings>()->challengeLink = row.link;
        ASSERT_TRUE(world().loadSceneNow("LauncherScene"));
        session_->runFrames(2);
        EXPECT_EQ(world().sceneName(), "LauncherScene") << row.what;
        EXPECT_EQ(game().specialLevel, nullptr) << row.what;
        auto* home = world().findObjectOfType<quorbel::HomeManager>();
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(home->noticeMenu->activeSelf()) << row.what;
        EXPECT_NE(home->noticeLine->text.find(row.says), std::string::npos) << row.what << ": " << home->noticeLine->text;
        ASSERT_TRUE(tap("OkButton"));
        EXPECT_FALSE(home->noticeMenu->activeSelf());
    }
}

TEST_F(SpecialLevelTest, TheLevelCompleteChallengeSharesTheRunJustMade) {
    // With no obstacle groups to draw, a run held all the way finishes, which the reward panel and
    // the level-complete menu need.
    openHome([](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    ASSERT_TRUE(world().loadSceneNow("Level0"));
    holdToTheEnd();
    // The reward panel offers the double claim: declined, the level-complete menu follows.
    engine::GameObject* decline = quorbel::LevelManager::manager->diamondMenu->findChild("NoThanks");
    ASSERT_NE(decline, nullptr);
    ASSERT_TRUE(decline->getComponent<engine::UIButton>()->click());
    session_->runFrames(120);
    ASSERT_TRUE(quorbel::LevelManager::manager->finishMenu->activeSelf());
    // This is a copy, taken before the button is clicked, so the shared run is compared with the
    // run as it stood when the menu came up.
    const quorbel::GhostRun made = quorbel::GhostRace::race->recorded();
    engine::GameObject* button = quorbel::LevelManager::manager->finishMenu->findChild("Challenge");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getComponent<engine::UIButton>()->click());
    const auto& share = device().lastShare();
    ASSERT_TRUE(share);
    const std::size_t at = share->message.find("quorbel://c/");
    ASSERT_NE(at, std::string::npos) << share->message;
    // Everything from the prefix to the end of the message is opened as the link, so the link is
    // expected to come last in the text.
    const auto opened = ChallengeLink::open(world(), share->message.substr(at));
    ASSERT_TRUE(opened.challenge) << opened.error;
    EXPECT_EQ(opened.challenge->run, made);
    EXPECT_EQ(opened.challenge->setup.level, 0);
    // Levels count from 0 in the setup and from 1 in the words a player reads: setup level 0 is
    // "level 1".
    EXPECT_NE(share->message.find("level 1"), std::string::npos) << share->message;
}

TEST_F(SpecialLevelTest, TheHomeShareSaysTheLevelTheBestAndTheLink) {
    openHome([](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    // A finished run has to be stored before the home screen is opened again, since the message
    // quotes the best as "finished in" and links to it.
    ASSERT_TRUE(world().loadSceneNow("Level0"));
    holdToTheEnd();
    ASSERT_TRUE(world().loadSceneNow("LauncherScene"));
    session_->runFrames(1);
    ASSERT_TRUE(tap("ShareButton"));
    const std::string message = device().lastShare()->message;
    EXPECT_NE(message.find("\n https://play.google.com/store/apps/details?id=com.brovanta.quorbel\n"), std::string::npos);
    EXPECT_NE(message.find("I've reached level 1. My best: finished in "), std::string::npos) << message;
    EXPECT_NE(message.find("Beat it: quorbel://c/"), std::string::npos) << message;
}

TEST(DailyLevel, TheSameDateIsTheSameLevelFromTheMiddleOfTheCurve) {
    for (int date : {20270105, 20270106, 20271231, 20280229}) {
        // The arguments are the date, the number of levels and the number of colours. With 45
        // levels the middle third is 15 to 29, the range checked below. The level is made twice
        // from the same date to show that nothing but the arguments decides it; the dates include
        // a year's last day and a leap day.
        const quorbel::SpecialLevel a = DailyLevel::forDate(date, 45, 6);
        const quorbel::SpecialLevel b = DailyLevel::forDate(date, 45, 6);
        EXPECT_EQ(a.setup, b.setup);
        EXPECT_EQ(a.drawSeed, b.drawSeed);
        EXPECT_GE(a.setup.level, 15);
        EXPECT_LT(a.setup.level, 30);
        EXPECT_LT(a.setup.colorIndex, 6);
    }
    int differ = 0;
    for (int day = 1; day <= 28; ++day) differ += DailyLevel::forDate(20270200 + day, 45, 6).setup.level != 15;
    EXPECT_GT(differ, 10) << "the days don't draw different levels";
}

TEST(DailyLevel, DatesAreReadAsCalendarDays) {
    EXPECT_EQ(DailyLevel::parseDate("2027-01-05"), 20270105);
    EXPECT_EQ(DailyLevel::parseDate("2028-02-29"), 20280229);
    // Each of these breaks one rule: a leap day in a common year, month 13, a month of one digit,
    // no dashes, a year before the accepted ones, a trailing space, and no text at all.
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-05", "20270105", "1999-12-31", "2027-01-05 ", ""}) {
        EXPECT_FALSE(DailyLevel::parseDate(bad)) << bad;
    }
    // The step back goes by the calendar, not by subtracting one: 20270301 less 1 would be
    // 20270300, which is no day. The second case crosses a year.
    EXPECT_EQ(DailyLevel::dayBefore(20270301), 20270228);
    EXPECT_EQ(DailyLevel::dayBefore(20270101), 20261231);
}

TEST_F(SpecialLevelTest, TheDailyPaysOnceADateAndCountsTheDaysInARow) {
    openHome();
    quorbel::GameManager& gm = game();
    EXPECT_FALSE(store().has("daily.date")) << "reading the daily wrote a value before any was played";
    EXPECT_EQ(DailyLevel::streak(gm.preferences(), 20270105), 0);
    EXPECT_FALSE(store().has("daily.streak"));
    const int start = gm.getScoreFromPref();
    // The rows run in order against one store, so each depends on those before it. Days 5 and 6
    // make a streak of 2, the 4th changes nothing because a later day is already recorded, and the
    // 9th starts again at 1. Three rows pay, so the stored score ends at the start plus three
    // prizes.
    const struct {
        int date;
        bool finished;
        int streak;
        int paid;
    } days[] = {
        {20270105, true, 1, DailyLevel::prize},
        {20270105, true, 1, 0},     // the same date again
        {20270106, false, 2, 0},    // played, not finished: counts, pays nothing
        {20270106, true, 2, DailyLevel::prize},
        {20270104, true, 2, 0},     // the clock set back: nothing
        {20270109, true, 1, DailyLevel::prize},  // a gap breaks the streak
    };
    int total = 0;
    for (const auto& day : days) {
        quorbel::SpecialLevel daily = DailyLevel::forDate(day.date, 45, 6);
        quorbel::GhostRun run;
        run.held.assign(300, true);
        run.finished = day.finished;
        run.progress = day.finished ? 1000 : 500;
        // The -1 can't be mistaken for a payment: if storeTogether returned without having run the
        // function, the comparison with day.paid would fail.
        int paid = -1;
        gm.storeTogether([&] { paid = DailyLevel::recordResult(gm, daily, run); });
        // The amount paid is returned, and the caller adds it to the score held in memory. The
        // stored score is compared with the running total after each row, so a date paid twice
        // shows at the row where it happens.
        gm.diamondScore += paid;
        total += paid;
        EXPECT_EQ(paid, day.paid) << day.date;
        // The streak is asked for as of the 6th at the earliest. For the rows of the 5th that is
        // the day after, when a streak of 1 still stands; for the row of the 4th it shows that the
        // set-back clock left the 2 in place.
        EXPECT_EQ(DailyLevel::streak(gm.preferences(), std::max(day.date, 20270106)), day.streak) << day.date;
        EXPECT_EQ(store().getInt("score", 0), start + total) << day.date;
    }
    // The last day played is the 9th, so by the 11th the whole of the 10th has been missed. Asked
    // on the 10th, the streak could still be carried on.
    EXPECT_EQ(DailyLevel::streak(gm.preferences(), 20270111), 0) << "a day missed ends the streak";
    EXPECT_TRUE(DailyLevel::bestOf(gm.preferences(), 20270109));
    EXPECT_FALSE(DailyLevel::bestOf(gm.preferences(), 20270106)) << "a past day's best is not today's";
}

TEST_F(SpecialLevelTest, TheDailyButtonPlaysTodaysLevelAndPaysItsPrize) {
    quorbel::SessionSettings s;
    s.network = false;
    s.date = 20270105;
    startGame(s);
    session_->runFrames(1);
    const int score = game().getScoreFromPref();
    // The two stored values that make up the progress are joined into one text and compared again
    // after the daily. The keys must match the store's spelling exactly: with another spelling
    // both reads would give the default, and the comparison would hold whatever the daily did.
    const std::string progress = store().getString("obstecleNumber", "") + std::to_string(store().getInt("Level", -1));
    ASSERT_TRUE(tap("DailyButton"));
    session_->runFrames(1);
    // The expected level is worked out from the same date and level count as the game uses, so the
    // test names no level number and keeps working when levels are added.
    const quorbel::SpecialLevel expected = DailyLevel::forDate(20270105, game().totalLevel, 6);
    ASSERT_EQ(world().sceneName(), quorbel::GameScenes::level(expected.setup.level));
    // Today's groups left out, so the held run finishes.
    game().specialLevel->setup.obstacles = {255};
    holdToTheEnd();
    ASSERT_TRUE(quorbel::PlayerMovement::movement->isGameOver);
    EXPECT_EQ(quorbel::GhostRace::race->resultTitle->text, "DAILY DONE!");
    // The prize has to reach both the store and the score in memory; if one were missed, the two
    // would disagree until the next start.
    EXPECT_EQ(store().getInt("score", 0), score + DailyLevel::prize);
    EXPECT_EQ(game().diamondScore, score + DailyLevel::prize);
    EXPECT_EQ(store().getInt("daily.paid", 0), 20270105);
    EXPECT_EQ(store().getInt("daily.streak", 0), 1);
    EXPECT_TRUE(store().has("daily.ghost"));
    EXPECT_EQ(store().getString("obstecleNumber", "") + std::to_string(store().getInt("Level", -1)), progress)
        << "the daily moved the stored progress";
    // A friend challenged from the daily plays the same level.
    const auto opened = ChallengeLink::open(world(), ChallengeLink::forDesktop(quorbel::GhostRace::race->challengeCode()));
    ASSERT_TRUE(opened.challenge) << opened.error;
    EXPECT_EQ(opened.challenge->setup.level, expected.setup.level);
    // The challenge carries the groups as they were played, 255 included, rather than drawing them
    // again from the date.
    EXPECT_EQ(opened.challenge->setup.obstacles, std::vector<int>{255});
    // Played again the same day, the bar marks the day's best (the finish).
    const std::string scene = world().sceneName();
    ASSERT_TRUE(world().loadSceneNow(scene));
    // A finish is the whole way, so the best is exactly 1 and not merely close to it.
    EXPECT_EQ(quorbel::LevelManager::manager->bestProgress(), 1.0f);
}

TEST_F(SpecialLevelTest, ADailyRunThatBreaksSaysHowFarItGot) {
    openWith("");
    ASSERT_TRUE(tap("DailyButton"));
    session_->runFrames(1);
    // The fixed date gives the same groups each time, so a blind hold breaks at the same place on
    // each run of the test.
    holdToTheEnd();  // held blindly into today's groups
    ASSERT_FALSE(quorbel::LevelManager::manager->isGameStart && !quorbel::PlayerMovement::movement->isGameOver);
    quorbel::GhostRace& race = *quorbel::GhostRace::race;
    ASSERT_FALSE(race.recorded().finished) << "the held run was to break on an obstacle";
    EXPECT_EQ(race.resultTitle->text, "DAILY LEVEL");
    // The division drops the remainder, so a progress of 437 would read as 43%. The streak is
    // already 1 because playing the daily counts the day even when the run doesn't finish.
    EXPECT_EQ(race.resultLine->text, std::to_string(race.recorded().progress / 10) + "% of the way   Streak: 1 day");
}

// The keyboard and a controller reach every button of these screens, as a tap does.
TEST_F(SpecialLevelTest, TheHomeScreensDailyAndGhostButtonsGoByKeys) {
    openWith("");
    session_->runFrames(30);
    using engine::MenuKey;
    // The first key only brings the focus up, on PLAY, without moving it. The presses after it
    // each start from where the last one left the focus, so this one is an ASSERT.
    ASSERT_EQ(press(MenuKey::Up), "StartButton") << "the first key shows the focus on PLAY";
    EXPECT_EQ(press(MenuKey::Up), "DailyButton") << "DAILY and GHOST stand over PLAY";
    EXPECT_EQ(press(MenuKey::Right), "GhostButton");
    EXPECT_EQ(press(MenuKey::Down), "StartButton");
    EXPECT_EQ(press(MenuKey::Previous), "GhostButton") << "Tab goes round through them";
    auto* home = world().findObjectOfType<quorbel::HomeManager>();
    ASSERT_NE(home, nullptr);
    // The focus is on GHOST from the press before, so choosing it switches the ghost off; Left
    // then reaches DAILY beside it. The daily is chosen last because it leaves the home screen,
    // and home is not used after that.
    press(MenuKey::Choose);
    EXPECT_EQ(home->ghostLabel->text, "GHOST OFF");
    EXPECT_EQ(press(MenuKey::Left), "DailyButton");
    press(MenuKey::Choose);
    session_->runFrames(2);
    ASSERT_NE(game().specialLevel, nullptr);
    EXPECT_EQ(game().specialLevel->kind, quorbel::SpecialLevel::Kind::Daily);
}

TEST_F(SpecialLevelTest, ABadLinksNoticeHoldsTheFocusUntilItsOkIsChosen) {
    openWith(ChallengeLink::forDesktop("AAAA"));
    auto* home = world().findObjectOfType<quorbel::HomeManager>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->noticeMenu->activeSelf());
    // Three presses that stay on one name show a round of a single button. After OK, the next
    // press must land elsewhere, which shows the round is the home screen's again.
    EXPECT_EQ(tabs(3), "OkButton OkButton OkButton") << "the buttons under the notice are out of reach";
    press(engine::MenuKey::Choose);
    EXPECT_FALSE(home->noticeMenu->activeSelf());
    EXPECT_NE(press(engine::MenuKey::Next), "OkButton");
}

TEST_F(SpecialLevelTest, TheRaceResultAndItsSharePanelGoByKeys) {
    ASSERT_NO_FATAL_FAILURE(raceToTheResult());
    // Four presses over three buttons come back to the first, so the focus is on TRY AGAIN and one
    // more press reaches CHALLENGE.
    EXPECT_EQ(tabs(4), "Again Challenge Home Again") << "TRY AGAIN first, then down the menu, round";
    press(engine::MenuKey::Next);
    press(engine::MenuKey::Choose);
    session_->runFrames(2);
    const auto& shared = world().service<engine::Device>()->lastShare();
    ASSERT_TRUE(shared) << "CHALLENGE A FRIEND chosen by keys shared nothing";
    EXPECT_NE(shared->message.find(std::string(ChallengeLink::desktopPrefix)), std::string::npos) << shared->message;
    // Its words read on its panel by their colour, not by an outline the renderer adds.
    engine::GameObject* panel = object("SharePanel");
    ASSERT_NE(panel, nullptr);
    const engine::Color paper = panel->findChild("Panel")->getComponent<engine::UIImage>()->color;
    for (const char* words : {"Title", "Line"}) {
        const engine::Color ink = panel->findChild("Panel")->findChild(words)->getComponent<engine::UIText>()->color;
        EXPECT_GE(engine::Legibility::contrast(ink, paper), 4.5f) << words;
    }
    // The desktop's share panel is over the result: only its own buttons are in reach.
    const std::string round = tabs(4);
    // The order of the panel's buttons isn't fixed here: the text is searched for each of the
    // three names, and for the result's own button, which must not turn up.
    EXPECT_EQ(round.find("Again"), std::string::npos) << round;
    for (const char* button : {"CloseButton", "CopyButton", "EmailButton"}) {
        EXPECT_NE(round.find(button), std::string::npos) << button << " is out of reach: " << round;
    }
    // The press in the condition does the work, so the body is empty. It steps until the focus is
    // on CloseButton, at most four times, wherever the round before left it.
    for (int i = 0; i < 4 && press(engine::MenuKey::Next) != "CloseButton"; ++i) {
    }
    press(engine::MenuKey::Choose);
    // The focus itself isn't read: the press moves on from CHALLENGE, and Home is the button after
    // it.
    EXPECT_EQ(press(engine::MenuKey::Next), "Home") << "closed, the focus is back on CHALLENGE, among the result's buttons";
}

TEST_F(SpecialLevelTest, BackOverTheSharePanelClosesItAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(raceToTheResult());
    EXPECT_EQ(tabs(2), "Again Challenge");
    press(engine::MenuKey::Choose);
    session_->runFrames(2);
    engine::GameObject& panel = *object("SharePanel");
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_NE(press(engine::MenuKey::Next), "-") << "the focus moved into the panel";
    const quorbel::LevelManager& level = *quorbel::LevelManager::manager;
    // Back stays down for 30 frames, far longer than closing the panel takes, so a hold that
    // counted again on a later frame would open the pause menu and fail the checks below. The
    // panel is still read after it closes, as closing hides it.
    holdBack(30);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(level.pauseMenu->activeSelf()) << "the Back that closed the panel paused the level too";
    EXPECT_FALSE(level.isGamePaused);
    EXPECT_TRUE(quorbel::GhostRace::race->resultMenu->activeSelf());
    EXPECT_EQ(focused(), "Challenge") << "the focus goes back to the button that opened the panel";
    // This is a new press of a single frame, now with nothing over the result, so it reaches the
    // level and pauses it.
    holdBack(1);
    EXPECT_TRUE(level.pauseMenu->activeSelf()) << "with the panel closed, Back pauses as before";
}

TEST_F(SpecialLevelTest, TheLevelCompleteChallengeGoesByKeys) {
    openHome([](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    ASSERT_TRUE(world().loadSceneNow("Level0"));
    holdToTheEnd();
    EXPECT_EQ(press(engine::MenuKey::Next), "Claim");
    EXPECT_EQ(press(engine::MenuKey::Next), "NoThanks");
    press(engine::MenuKey::Choose);
    session_->runFrames(120);
    ASSERT_TRUE(quorbel::LevelManager::manager->finishMenu->activeSelf());
    // The menu has two buttons, so the third press is back on Next, and Down from there goes to
    // Challenge.
    EXPECT_EQ(tabs(3), "Next Challenge Next");
    press(engine::MenuKey::Down);
    press(engine::MenuKey::Choose);
    session_->runFrames(2);
    const auto& shared = world().service<engine::Device>()->lastShare();
    ASSERT_TRUE(shared);
    EXPECT_NE(shared->message.find("Can you beat my run?"), std::string::npos) << shared->message;
}

}  // namespace
