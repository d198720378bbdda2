#pragma once
// A tour of every screen of the game (home, share panel, shop, unlock prompt, a level at its
// start and running, paused, the continue offer, the restart offer, the reward panel, level
// complete, a friend's challenge's result and the share panel it opens) in any theme of the built-in list followed by the shipped ones, for render tests
// that check every screen.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ghost/ChallengeLink.hpp"
#include "ghost/GhostRace.hpp"
#include "menus/HomeManager.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"
#include "services/Constant.hpp"
#include "services/GameSettings.hpp"

namespace test_support {

class ScreenTour : public RenderFixture {
protected:
    static constexpr const char* screenNames[] = {"home",     "share",   "shop",   "unlock",   "level-start",
                                                  "level-running", "pause", "continue", "restart", "reward",
                                                  "complete", "race-result", "race-share"};

    /// The built-in theme list followed by the themes shipped with the game.
    static nlohmann::json allThemes() {
        nlohmann::json list = nlohmann::json::parse(quorbel::Constant::defaultColors());
        std::ifstream shipped(QUORBEL_SOURCE_DIR "/assets/remote/colors.json");
        for (const auto& theme : nlohmann::json::parse(shipped)) list.push_back(theme);
        return list;
    }

    /// Opens a window of `width` x `height` pixels in place of the fixture's.
    void reopenWindow(int width, int height) {
        renderer_.reset();
        window_.reset();
        engine::WindowSettings settings;
        settings.allowOffscreen = true;
        settings.vsync = false;
        settings.width = width;
        settings.height = height;
        std::string error;
        window_ = engine::Window::open(settings, error);
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = engine::Renderer::create(*window_, engine::RendererSettings{}, error);
        ASSERT_NE(renderer_, nullptr) << error;
    }

    /// Starts a fresh game showing theme `index` of allThemes(), on its home screen.
    void openTheme(int index) {
        quorbel::SessionSettings s;
        s.network = false;
        startGame(s);
        session_->runFrames(1);
        quorbel::GameManager& gm = *quorbel::GameManager::manager;
        gm.setColors(allThemes().dump());
        gm.setColorIndex(index);
        gm.colorIndex = index;
        // The home screen painted itself on its first frame: open it again in this theme.
        openScene("LauncherScene");
    }
    void run(int count, bool held = false) { frames(count, held); }
    void openScene(const std::string& name) { ASSERT_TRUE(world().loadSceneNow(name)) << world().lastSceneError(); }
    /// Level 1, run with the pointer held for `count` frames.
    void runLevel1(int count) {
        openScene("Level1");
        run(count, true);
    }

    /// Brings a freshly started game to `screen`.
    void openScreen(const std::string& screen) {
        if (screen == "home") {
            run(30);
        } else if (screen == "share") {
            run(2);
            world().findObjectOfType<quorbel::HomeManager>()->shareGame();
            run(40);
        } else if (screen == "shop") {
            openScene("PlayerSkinScene");
            run(30);
        } else if (screen == "unlock") {
            quorbel::GameManager::manager->setScore(5000);
            openScene("PlayerSkinScene");
            run(5);
            // A tap on skin 2, which the balance covers.
            engine::GameObject& page = world().findObjectOfType<quorbel::PlayerSkinManager>()->skinScrollContainer->child(0).child(0);
            ASSERT_TRUE(page.child(2).child(4).getComponent<engine::UIButton>()->click());
            run(40);
        } else if (screen == "level-start") {
            openScene("Level1");
            run(20);  // past the fade-in, before the hint moves on
        } else if (screen == "level-running") {
            runLevel1(50);
        } else if (screen == "pause") {
            runLevel1(30);
            level().showPauseMenu();
            run(40, false);
        } else if (screen == "continue") {
            run(60);  // the rewarded video the offer needs loads meanwhile
            runLevel1(30);
            level().isRewordShow = true;
            body().explode();
            level().gameOver(1.5f);
            run(100, false);
        } else if (screen == "restart") {
            runLevel1(30);
            level().isRewordShow = false;
            body().explode();
            level().gameOver(1.5f);
            run(100, false);
        } else if (screen == "reward") {
            runLevel1(30);
            level().showDiamondMenu();
            run(70, false);  // past the panel's pop-in
        } else if (screen == "complete") {
            runLevel1(30);
            level().finishGame();
            run(60, false);
        } else if (screen == "race-result" || screen == "race-share") {
            // A friend's run of Level1 that got 40% of the way, raced until the body breaks.
            quorbel::Challenge friends;
            friends.setup.level = 1;
            friends.setup.shownLevel = 2;
            friends.setup.fingerprint = *quorbel::ChallengeLink::levelFingerprint(world(), 1);
            friends.run.held.assign(300, true);
            friends.run.progress = 400;
            world().service<quorbel::GameSettings>()->challengeLink =
                quorbel::ChallengeLink::forDesktop(quorbel::ChallengeCode::encode(friends));
            openScene("LauncherScene");
            run(2);
            ASSERT_EQ(world().sceneName(), "Level1");
            run(30, true);
            body().explode();
            level().gameOver(1.5f);
            run(100, false);
            ASSERT_TRUE(quorbel::GhostRace::race->resultMenu->activeSelf());
            if (screen == "race-share") {
                ASSERT_TRUE(quorbel::GhostRace::race->resultMenu->findChild("Challenge")->getComponent<engine::UIButton>()->click());
                run(40, false);
            }
        }
    }

    /// Enabled components of type T on active objects.
    template <typename T>
    std::vector<T*> visible() {
        std::vector<T*> out;
        for (T* c : world().findObjectsOfType<T>()) {
            if (c->enabled() && c->gameObject().activeInHierarchy()) out.push_back(c);
        }
        return out;
    }
    /// Whether something drawn after `object` covers its whole rect (a prompt's shade over the
    /// screen under it): then it is not meant to be read now.
    bool coveredLater(const engine::GameObject& object, const engine::UIRect& rect) {
        const glm::vec2 size(window_->drawableSize());
        bool seen = false;
        bool covered = false;
        for (engine::Canvas* canvas : world().findObjectsOfType<engine::Canvas>()) {
            if (engine::UILayout::rootCanvas(canvas->gameObject()) != canvas) continue;
            engine::UILayout::forEachRect(*canvas, size, [&](engine::GameObject& o, const engine::UIRect& r) {
                if (&o == &object) seen = true;
                if (!seen || &o == &object || covered) return;
                const auto* image = o.getComponent<engine::UIImage>();
                if (image == nullptr || !image->enabled() || image->color.w < 0.5f) return;
                if (r.min.x <= rect.min.x && r.min.y <= rect.min.y && r.max.x >= rect.max.x && r.max.y >= rect.max.y) {
                    covered = true;
                }
            });
        }
        return covered;
    }
    /// Whether `rect` shows at all (a shop page scrolled away does not).
    static bool onScreen(const engine::UIRect& rect, glm::vec2 size) {
        return rect.max.x > 0.0f && rect.max.y > 0.0f && rect.min.x < size.x && rect.min.y < size.y;
    }
    static std::string path(const engine::GameObject& o) {
        std::string p = o.name();
        for (const engine::GameObject* a = o.parent(); a != nullptr; a = a->parent()) p = a->name() + "/" + p;
        return p;
    }
    /// Sprites that are pictograms rather than panels, bars or decoration.
    static bool isIcon(const std::string& sprite) {
        for (const char* icon : {"diamond", "bolt", "video", "play", "shop", "share", "star", "gear", "check", "lock"}) {
            if (sprite == icon) return true;
        }
        return false;
    }
};

}  // namespace test_support
