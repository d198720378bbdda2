#pragma once
// A headless game on a temporary store whose launcher has been built, with a hook to adjust
// the services (mirrors, stored values, the device) before a screen's first frame, and
// helpers that reach the screens' objects the way a player's taps do.

#include <functional>
#include <memory>
#include <string>

#include "menus/HomeManager.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "platform/core/Input.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "services/GameManager.hpp"
#include "support/GameFixture.hpp"

namespace menu_test {

class MenuFixture : public test_support::GameFixture {
protected:
    using Prepare = std::function<void(quorbel::GameManager&)>;

    /// Starts the game offline; `prepare` runs before the home screen's first frame, which
    /// then runs.
    void openHome(const Prepare& prepare = {}) {
        quorbel::SessionSettings s;
        s.network = false;
        s.reducedMotion = reducedMotion;
        startGame(s);
        if (prepare) prepare(game());
        session_->runFrames(1);
    }

    /// Starts the game, lets the ad service come up, then visits the home screen again (its
    /// first frame then finds the ads ready); `prepare` runs before that visit's first frame.
    void revisitHome(const Prepare& prepare = {}) {
        openHome();
        ASSERT_TRUE(runUntil([this] { return game().isSDKInitialize; }, 300));
        ASSERT_TRUE(world().loadSceneNow("LauncherScene")) << world().lastSceneError();
        if (prepare) prepare(game());
        session_->runFrames(1);
    }

    /// Starts the game, lets `prepare` set the stored values, then opens the shop and runs
    /// its first frame.
    void openShop(const Prepare& prepare = {}) {
        openHome();
        if (prepare) prepare(game());
        ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene")) << world().lastSceneError();
        session_->runFrames(1);
    }

    /// Leaves the current screen for a scene with nothing in it.
    void leaveForEmptyScene() {
        world().scenes().add("Empty", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
        ASSERT_TRUE(world().loadSceneNow("Empty")) << world().lastSceneError();
    }

    /// Replaces the device (before a first frame) with one reporting `versionCode` installed.
    std::shared_ptr<engine::Device> installDevice(engine::DeviceSettings settings) {
        auto device = std::make_shared<engine::Device>(settings);
        device->setReachability(false);
        world().provide(device);
        return device;
    }

    /// The first object named `name` anywhere in the scene, active or not.
    engine::GameObject* object(const std::string& name) {
        for (const auto& root : world().roots()) {
            if (engine::GameObject* found = search(*root, name)) return found;
        }
        return nullptr;
    }
    /// Clicks the button on the object named `name`, as a tap on it would; false when the
    /// button is missing or would not take the click.
    bool tap(const std::string& name) {
        engine::GameObject* o = object(name);
        auto* button = o != nullptr ? o->getComponent<engine::UIButton>() : nullptr;
        return button != nullptr && button->click();
    }

    /// The focused button's object ("-" for none).
    std::string focused() {
        auto* focus = world().findObjectOfType<engine::MenuFocus>();
        engine::UIButton* b = focus != nullptr ? focus->focused() : nullptr;
        return b != nullptr ? b->gameObject().name() : "-";
    }
    /// The focused button's object after `key` and a frame, as a key or a controller's
    /// button works the menus.
    std::string press(engine::MenuKey key) {
        world().input().pressMenuKey(key);
        session_->runFrames(1);
        return focused();
    }
    /// Back held for `frames` frames, then let go for one, as a player holding Escape or B.
    void holdBack(int frames) {
        world().input().setBackHeld(true);
        session_->runFrames(frames);
        world().input().setBackHeld(false);
        session_->runFrames(1);
    }

    /// The game is started with --reduce-motion.
    bool reducedMotion = false;

    quorbel::GameManager& game() { return *quorbel::GameManager::manager; }
    quorbel::HomeManager& home() { return *world().findObjectOfType<quorbel::HomeManager>(); }
    quorbel::PlayerSkinManager& shop() { return *world().findObjectOfType<quorbel::PlayerSkinManager>(); }
    engine::Device& device() { return *world().service<engine::Device>(); }

private:
    static engine::GameObject* search(engine::GameObject& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (engine::GameObject* found = search(o.child(i), name)) return found;
        }
        return nullptr;
    }
};

}  // namespace menu_test
