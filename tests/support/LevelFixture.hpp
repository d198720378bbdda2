#pragma once
// A headless game that has passed through the launcher and then loaded a level: either a
// shipped level file or a small level described in the test.

#include <functional>

#include "level/PlayerMovement.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UILayout.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelScene.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "support/GameFixture.hpp"

namespace test_support {

class LevelFixture : public GameFixture {
protected:
    /// A straight road of `length` units along +Z, no obstacles.
    static quorbel::LevelData straightLevel(float length = 120.0f) {
        quorbel::LevelData level;
        level.anchors = {{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}};
        return level;
    }

    /// Starts the game, lets `prepare` adjust the services, then loads `level`. The session
    /// uses `settings` (tests set the ad network's fill and viewer there).
    void loadLevel(const quorbel::LevelData& level, const std::function<void(quorbel::GameManager&)>& prepare = {}) {
        quorbel::SessionSettings s = settings;
        s.network = false;
        startGame(s);
        // Let the ad service initialise (and load its first ads) as it would on the home screen.
        session_->runFrames(60);
        if (prepare) prepare(*quorbel::GameManager::manager);
        world().scenes().add("TestLevel", [level](engine::World& w, std::string_view) {
            return quorbel::LevelScene::buildFrom(w, level);
        });
        ASSERT_TRUE(world().loadSceneNow("TestLevel")) << world().lastSceneError();
    }
    /// Starts the game, lets `prepare` adjust the services, and loads shipped level `number`.
    void loadShippedLevel(int number, const std::function<void(quorbel::GameManager&)>& prepare = {}) {
        quorbel::SessionSettings s = settings;
        s.network = false;
        startGame(s);
        session_->runFrames(60);
        if (prepare) prepare(*quorbel::GameManager::manager);
        ASSERT_TRUE(world().loadSceneNow(quorbel::GameScenes::level(number))) << world().lastSceneError();
    }

    /// Runs `count` frames with the pointer held or not.
    void frames(int count, bool held) {
        world().input().setPointerHeld(held);
        session_->runFrames(count);
    }

    /// Runs frames until `done` holds (at most `limit`), with the pointer as it is.
    bool until(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) session_->runFrames(1);
        return done();
    }
    engine::TestAdNetwork& ads() { return session_->ads(); }

    /// Taps the screen at the centre of `target`'s rect, as the window does: whatever button
    /// is on top there takes the tap (`target` may be hidden: its place is still there).
    /// Returns the object whose button was clicked, or nullptr when the tap reached none.
    /// `at` is where in the rect, (0.5, 0.5) its centre.
    engine::GameObject* tapAt(const engine::GameObject& target, glm::vec2 at = {0.5f, 0.5f}) {
        const auto rect = engine::UILayout::screenRect(target, tapWindow);
        if (!rect) return nullptr;
        engine::UIButton* button = engine::UIButton::hitTest(world(), rect->min + rect->size() * at, tapWindow);
        return button != nullptr && button->click() ? &button->gameObject() : nullptr;
    }
    static constexpr glm::vec2 tapWindow{1080.0f, 1920.0f};

    quorbel::SessionSettings settings;
    quorbel::LevelManager& level() { return *quorbel::LevelManager::manager; }
    quorbel::PlayerMovement& body() { return *quorbel::PlayerMovement::movement; }
    quorbel::GameManager& game() { return *quorbel::GameManager::manager; }
};

}  // namespace test_support
