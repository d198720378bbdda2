// The moving obstacles of a level wait for the player's first press: a player who looks at the
// level for a while before touching meets exactly the level one who starts at once meets, so
// waiting opens no free path.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.hpp"
#include "support/LevelFixture.hpp"

namespace {

class FirstPressClock : public test_support::LevelFixture {
protected:
    /// A straight road with one of each kind of moving part: a door (lift), a block (slide),
    /// a pendulum (swing) and a windmill (steady turn).
    static quorbel::LevelData movingLevel() {
        quorbel::LevelData level = straightLevel(160.0f);
        level.obstacles = {{"Gate", 30.0f, 0.0f, 1.0f, 0.1f},
                           {"Slider", 50.0f, 0.0f, 1.0f, 0.2f},
                           {"Pendulum", 70.0f, 0.0f, 1.0f, 0.3f},
                           {"Windmill", 90.0f, 0.0f, 1.0f, 0.4f}};
        return level;
    }

    /// Every obstacle part's world position and rotation, in scene order.
    std::vector<float> poses() {
        std::vector<float> out;
        for (engine::GameObject* part : world().findAllWithTag("Obstacle")) {
            const glm::vec3 p = part->transform().position();
            const glm::quat q = part->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    }

    /// Loads the level, waits `wait` frames, then holds for 40 frames: the poses then.
    std::vector<float> posesAfterPress(int wait) {
        loadLevel(movingLevel());
        // The scene's objects start (and take their starting poses) in its first frames.
        frames(2, false);
        const std::vector<float> before = poses();
        frames(wait, false);
        EXPECT_EQ(poses(), before) << "the obstacles moved before the first press (" << wait << " frames)";
        frames(40, true);
        const std::vector<float> after = poses();
        EXPECT_NE(after, before) << "the obstacles did not move once the player pressed";
        return after;
    }
};

TEST_F(FirstPressClock, ObstaclesWaitForTheFirstPressAndThenRunTheSameWhateverTheWait) {
    const std::vector<float> atOnce = posesAfterPress(0);
    ASSERT_FALSE(atOnce.empty());
    for (int wait : {1, 45, 180}) {
        const std::vector<float> late = posesAfterPress(wait);
        ASSERT_EQ(late.size(), atOnce.size());
        for (std::size_t i = 0; i < late.size(); ++i) {
            EXPECT_NEAR(late[i], atOnce[i], 1e-4f) << "pose value " << i << " after a wait of " << wait << " frames";
        }
    }
}

TEST_F(FirstPressClock, TheClockKeepsRunningAfterTheFirstRelease) {
    loadLevel(movingLevel());
    frames(1, true);
    frames(1, false);
    const std::vector<float> released = poses();
    frames(20, false);
    EXPECT_NE(poses(), released) << "the obstacles stopped when the player let go";
}

}  // namespace
