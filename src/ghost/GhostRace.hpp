#pragma once
// The level's race against a ghost: it records the player's run step by step, runs the rival
// beside it (the player's best run of this level, the day's best on the daily, the friend's
// run in a challenge), marks the moments the player passes the ghost and beats their best, and
// when the run ends keeps it if it is the new best (in the level result's transaction) or, in
// a challenge, says who won and by how much. One per level scene, on the level controller's
// object; the player body reports its steps to it.

#include <optional>
#include <string>

#include "ghost/ChallengeCode.hpp"
#include "ghost/GhostReplay.hpp"
#include "ghost/GhostRun.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIText;
}

namespace quorbel {

class GameManager;
struct SpecialLevel;

class GhostRace : public engine::Behaviour {
public:
    /// The race of the current level scene; empty once its scene is gone.
    static inline engine::Ref<GhostRace> race;

    /// Seconds a mark stays up.
    static constexpr float markSeconds = 1.5f;
    static constexpr const char* passedText = "GHOST PASSED!";
    static constexpr const char* newBestText = "NEW BEST!";

    // Set by the scene builder.
    /// The line that shows a mark.
    engine::Ref<engine::UIText> markText;
    /// The challenge's or the daily's end: a menu with a title and a line.
    engine::Ref<engine::GameObject> resultMenu;
    engine::Ref<engine::UIText> resultTitle;
    engine::Ref<engine::UIText> resultLine;

    /// The player body took one step of the live run, held or not, from road distance `before`.
    void bodyStepped(bool held, float before);
    /// A continue set the body back.
    void bodyContinued();
    /// The run ended (a hit, or the finish when `finished`) at `progress` (0 to 1); called
    /// inside the transaction that stores the level's result.
    void runEnded(float progress, bool finished);
    /// The challenge or daily result menu, once the run has ended (a level-complete wait).
    void showResult();
    /// Shares a challenge: the level as played and the run just made.
    void challengeFriend();

    /// The run recorded so far.
    const GhostRun& recorded() const { return recorded_; }
    /// The rival's replay, when a rival runs.
    const GhostReplay* ghost() const { return replay_ ? &*replay_ : nullptr; }
    /// The ghost's object, when one is shown.
    engine::GameObject* ghostObject() const { return ghostObject_.get(); }
    /// Marks so far in this run.
    int passes() const { return passes_; }
    bool bestBeaten() const { return bestBeaten_; }
    /// The result lines of a challenge or daily, once its run has ended.
    const std::string& resultTitleText() const { return title_; }
    const std::string& resultLineText() const { return line_; }
    /// The code of the run just ended, as a challenge would carry it.
    std::string challengeCode() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void loadRival();
    void makeGhostBody();
    void placeGhost();
    /// Takes the ghost away once the run has stopped with it behind the body.
    void leaveIfBehind();
    void watchForMarks(float bodyDistance);
    void mark(const char* text);
    void keepIfBest(GameManager& gm);
    void judgeChallenge();
    LevelSetup setupPlayed() const;
    SpecialLevel* special() const;

    LevelSetup setup_;
    GhostRun recorded_;
    std::optional<GhostRun> rival_;
    std::optional<GhostReplay> replay_;
    engine::Ref<engine::GameObject> ghostObject_;
    float start_ = 0.0f;
    float heightAbovePath_ = 0.0f;
    bool started_ = false;
    bool ended_ = false;
    bool wasBehind_ = false;
    int passes_ = 0;
    bool bestBeaten_ = false;
    float markLeft_ = 0.0f;
    std::string title_;
    std::string line_;
};

}  // namespace quorbel
