// The game as it runs in its window: real SDL events through the window, the windowed loop's
// frames, and the pictures it draws. The test ad network's banner and pages sit over the game
// and take the pointer from it; the home screen's links and copy button reach the desktop
// hooks the loop gives the device; the loop stops when the game quits.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "app/WindowedLoop.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/render/AdOverlay.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UILayout.hpp"
#include "menus/HomeManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "support/LevelFixture.hpp"

namespace {

class WindowedGame : public test_support::LevelFixture {
protected:
    void TearDown() override {
        loop_.reset();
        stopGame();
    }

    /// Opens the windowed loop on the running game, with the test's link opener and clipboard.
    /// `followFocus` only where a test is about focus: other tests' windows on the shared
    /// display take it at random.
    void openWindow(bool followFocus = false, const quorbel::HoldSchedule* holds = nullptr,
                    const std::filesystem::path& screenshot = {}) {
        quorbel::WindowedSettings s;
        s.holds = holds;
        s.screenshot = screenshot;
        s.window.allowOffscreen = true;
        s.window.vsync = false;
        s.window.followFocus = followFocus;
        s.quality = quality;
        s.urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        s.clipboardWriter = [this](const std::string& text) {
            copied.push_back(text);
            return true;
        };
        loop_ = std::make_unique<quorbel::WindowedLoop>(*session_, s);
        std::ostringstream err;
        if (!loop_->open(err)) {
            if (err.str().find("no window") != std::string::npos) GTEST_SKIP() << err.str();
            FAIL() << err.str();
        }
    }
    void steps(int count) {
        std::ostringstream out;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(loop_->step(out, out)) << out.str();
    }
    /// The picture of the game as it stands.
    engine::Image picture() {
        loop_->renderer().render(world(), loop_->window().drawableSize());
        return loop_->renderer().capture();
    }
    glm::vec2 windowSize() { return glm::vec2(loop_->window().size()); }
    /// The centre of `object`'s rect in window pixels (y down).
    glm::vec2 centreOf(const engine::GameObject& object) {
        const auto rect = engine::UILayout::screenRect(object, windowSize());
        EXPECT_TRUE(rect.has_value());
        return engine::UILayout::fromWindowPoint(rect->center(), windowSize());
    }
    /// The pointer goes down (or up) at `point`, window pixels, as the system would send it.
    static void pointer(glm::vec2 point, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(point.x);
        e.button.y = static_cast<int>(point.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// A key goes down or up, as the system would send it.
    static void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// A game controller's button goes down or up.
    static void controller(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void windowEvent(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// A point on the road, away from every button.
    glm::vec2 open() { return windowSize() * glm::vec2(0.5f, 0.6f); }
    void tap(glm::vec2 point) {
        pointer(point, true);
        pointer(point, false);
        steps(1);
    }
    /// The close button's centre in window pixels (y down).
    glm::vec2 closeButton() {
        const glm::vec2 size = windowSize();
        return engine::UILayout::fromWindowPoint(engine::AdOverlay::layout(size).closeButton.center(), size);
    }
    static void saveArtifact(const engine::Image& image, const std::string& name) {
        std::filesystem::create_directories(QUORBEL_TEST_ARTIFACTS);
        std::string error;
        EXPECT_TRUE(engine::Screenshot::writePng(image, std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / name, error)) << error;
    }
    static float difference(engine::Color a, engine::Color b) {
        const glm::vec3 d = glm::abs(glm::vec3(a) - glm::vec3(b));
        return std::max({d.x, d.y, d.z});
    }
    static engine::GameObject* find(engine::GameObject& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (engine::GameObject* found = find(o.child(i), name)) return found;
        }
        return nullptr;
    }
    engine::GameObject& object(const std::string& name) {
        for (const auto& root : world().roots()) {
            if (engine::GameObject* found = find(*root, name)) return *found;
        }
        ADD_FAILURE() << "no object " << name;
        return *world().roots().front();
    }
    /// An interstitial of the test's own ad unit, loaded and shown.
    void showInterstitial() {
        ads().requestInterstitial("test-interstitial", "", "");
        ads().advance(ads().settings().loadDelay);
        ASSERT_TRUE(ads().isInterstitialReady("test-interstitial"));
        ads().showInterstitial("test-interstitial");
        ASSERT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::Interstitial);
    }

    /// When the loop steps its effects down (by default: never in a test's few frames).
    engine::QualityWatch::Settings quality{.budgetSeconds = 1e9};
    std::unique_ptr<quorbel::WindowedLoop> loop_;
    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

TEST_F(WindowedGame, TheBannerStripStandsAtTheBottomWhileABannerIsUp) {
    loadShippedLevel(0);
    openWindow();
    steps(3);  // the level's first frame asks for its banner
    ASSERT_FALSE(ads().banners().empty()) << "the level asked for no banner";
    const engine::Image shown = picture();
    const float strip = engine::AdOverlay::bannerHeight * engine::AdOverlay::layout(glm::vec2(shown.width, shown.height)).unit;
    for (int x : {4, shown.width - 5}) {
        EXPECT_LT(difference(shown.pixel(x, shown.height - 4), engine::AdOverlay::bannerColor), 0.02f) << "x " << x;
    }
    EXPECT_GT(difference(shown.pixel(4, shown.height - 1 - static_cast<int>(strip) - 8), engine::AdOverlay::bannerColor), 0.05f)
        << "the strip is taller than a banner";
    saveArtifact(shown, "banner.png");

    ads().destroyBanner(*ads().banners().begin());
    steps(1);
    const engine::Image gone = picture();
    EXPECT_GT(difference(gone.pixel(4, gone.height - 4), engine::AdOverlay::bannerColor), 0.05f);
}

TEST_F(WindowedGame, AnInterstitialCoversTheGameAndTakesItsTapsUntilClosed) {
    loadShippedLevel(0);
    openWindow();
    steps(3);
    const glm::vec2 pause = centreOf(*level().pauseButton);
    showInterstitial();
    steps(1);
    const engine::Image covered = picture();
    for (glm::ivec2 p : {glm::ivec2(3, 3), glm::ivec2(3, covered.height - 3), glm::ivec2(covered.width / 2, covered.height * 9 / 10),
                         glm::ivec2(covered.width - 3, covered.height / 2)}) {
        EXPECT_LT(difference(covered.pixel(p.x, p.y), engine::AdOverlay::interstitialColor), 0.02f) << p.x << "," << p.y;
    }
    saveArtifact(covered, "interstitial.png");

    // Neither the pause button nor the run sees a tap or a hold on the page.
    tap(pause);
    pointer({windowSize().x * 0.5f, windowSize().y * 0.6f}, true);
    steps(1);
    EXPECT_FALSE(world().input().pointerHeld());
    pointer({windowSize().x * 0.5f, windowSize().y * 0.6f}, false);
    steps(1);
    EXPECT_FALSE(level().pauseMenu->activeSelf());

    // Before its two seconds the close button is not there to tap.
    tap(closeButton());
    EXPECT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::Interstitial);
    ads().advance(ads().settings().interstitialMinimum);
    steps(2);
    ASSERT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::Interstitial) << "a window's viewer leaves closing to the player";
    const engine::Image closable = picture();
    const glm::ivec2 close = glm::ivec2(closeButton() * glm::vec2(closable.width, closable.height) / windowSize());
    // Below the close mark, inside the button.
    EXPECT_GT(difference(closable.pixel(close.x, close.y + 22), engine::AdOverlay::interstitialColor), 0.3f) << "no close button";
    const std::string closedIn = world().sceneName();
    tap(closeButton());
    EXPECT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::None);

    // The game has the pointer back in the next level, which closing it moves on to at once.
    ASSERT_NE(world().sceneName(), closedIn);
    pointer({windowSize().x * 0.5f, windowSize().y * 0.6f}, true);
    steps(1);
    EXPECT_TRUE(world().input().pointerHeld());
    pointer({windowSize().x * 0.5f, windowSize().y * 0.6f}, false);
    steps(1);
}

TEST_F(WindowedGame, ARewardedVideoShowsItsProgressAndClosedEarlyGrantsNothing) {
    loadShippedLevel(0);
    openWindow();
    steps(2);
    int rewards = 0;
    int closes = 0;
    ads().rewardedReceivedReward.attach([&](const std::string&, const std::string&, double) { ++rewards; });
    ads().rewardedClosed.attach([&](const std::string&) { ++closes; });
    ads().requestRewardedVideo({.adUnitId = "test-video"});
    ads().advance(ads().settings().loadDelay);
    ads().showRewardedVideo("test-video", "");
    ASSERT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::RewardedVideo);
    ads().advance(ads().settings().videoLength * 0.5f);
    steps(1);
    const engine::Image playing = picture();
    const engine::AdOverlay::Layout l = engine::AdOverlay::layout(glm::vec2(playing.width, playing.height));
    const int row = playing.height - 1 - static_cast<int>(l.progressBar.center().y);
    const engine::Color played = playing.pixel(static_cast<int>(l.progressBar.min.x + l.progressBar.size().x * 0.2f), row);
    const engine::Color toPlay = playing.pixel(static_cast<int>(l.progressBar.min.x + l.progressBar.size().x * 0.8f), row);
    EXPECT_GT(difference(played, toPlay), 0.3f) << "the bar shows no progress at half time";
    saveArtifact(playing, "rewarded-video.png");

    tap(closeButton());
    EXPECT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::None);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(WindowedGame, TheHomeScreensLinksAndCopyReachTheDesktopHooks) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    openWindow();
    steps(3);
    engine::Device& device = *world().service<engine::Device>();
    EXPECT_EQ(device.screenSize(), windowSize()) << "the device knows the window's size";

    tap(centreOf(object("RateButton")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << opened.front();
    tap(centreOf(object("PrivacyButton")));
    EXPECT_EQ(opened.size(), 2u);

    tap(centreOf(object("ShareButton")));
    steps(20);  // the share panel pops in
    tap(centreOf(object("CopyButton")));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied.front().find("https://play.google.com/store/apps/details?id="), std::string::npos);

    device.quit();
    std::ostringstream out;
    EXPECT_FALSE(loop_->step(out, out)) << "the loop runs on after the game quit";
}

TEST_F(WindowedGame, AClickShorterThanAFrameIsAPressThenARelease) {
    loadLevel(straightLevel());
    openWindow();
    steps(3);
    ASSERT_TRUE(level().isGameStart);
    // Both arrive before the next frame, as a touchpad's tap-to-click sends them.
    pointer(open(), true);
    pointer(open(), false);
    steps(1);
    EXPECT_TRUE(body().isPlaying) << "the press was not seen";
    EXPECT_EQ(body().Speed, 1.0f);
    steps(1);
    EXPECT_FALSE(body().isPlaying) << "the release was lost: the body runs as if held";
    steps(5);
    EXPECT_EQ(body().Speed, 0.0f);
}

struct HoldSource {
    const char* name;
    std::function<void(bool)> hold;
};

TEST_F(WindowedGame, SpaceUpAndAControllersAButtonHoldToRunAndBIsBack) {
    loadLevel(straightLevel(400.0f));
    openWindow();
    steps(3);
    const std::vector<HoldSource> sources = {
        {"Space", [](bool down) { key(SDLK_SPACE, down); }},
        {"Up", [](bool down) { key(SDLK_UP, down); }},
        {"controller A", [](bool down) { controller(SDL_CONTROLLER_BUTTON_A, down); }},
    };
    for (const HoldSource& source : sources) {
        source.hold(true);
        steps(10);
        EXPECT_TRUE(body().isPlaying) << source.name;
        EXPECT_GE(body().Speed, 9.0f) << source.name;
        source.hold(false);
        steps(20);
        EXPECT_FALSE(body().isPlaying) << source.name;
        EXPECT_EQ(body().Speed, 0.0f) << source.name;
    }
    // Space held while the mouse button goes up still runs.
    key(SDLK_SPACE, true);
    pointer(open(), true);
    steps(3);
    pointer(open(), false);
    steps(3);
    EXPECT_TRUE(body().isPlaying) << "the mouse let go of a hold Space still keeps";
    key(SDLK_SPACE, false);
    steps(2);
    EXPECT_FALSE(body().isPlaying);

    controller(SDL_CONTROLLER_BUTTON_B, true);
    controller(SDL_CONTROLLER_BUTTON_B, false);
    steps(2);
    EXPECT_TRUE(level().isGamePaused) << "B is back: it pauses the level";
    EXPECT_TRUE(level().pauseMenu->activeSelf());
}

TEST_F(WindowedGame, LosingFocusLetsGoAndPausesARunningLevel) {
    loadLevel(straightLevel(400.0f));
    openWindow(true);
    steps(3);
    pointer(open(), true);
    key(SDLK_UP, true);
    steps(10);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    steps(2);
    EXPECT_FALSE(world().input().pointerHeld()) << "the release goes to another window";
    EXPECT_TRUE(level().isGamePaused);
    EXPECT_TRUE(level().pauseMenu->activeSelf());
    // The release that follows elsewhere changes nothing here.
    pointer(open(), false);
    key(SDLK_UP, false);
    steps(2);
    EXPECT_TRUE(level().isGamePaused);
    // Back in the game, the body coasts: nobody holds it.
    level().resumeGame();
    steps(2);
    EXPECT_FALSE(body().isPlaying);
}

TEST_F(WindowedGame, FramesOverTheirBudgetStepTheEffectsDownOneStretchAtATime) {
    // A budget no frame meets stands for a device too slow for the effects; the default
    // budget, met by any frame of a test, keeps them.
    struct Case {
        double budget;
        engine::RenderQuality afterOne;
        engine::RenderQuality afterTwo;
    };
    for (const Case c : {Case{0.0, engine::RenderQuality::Reduced, engine::RenderQuality::Low},
                         Case{1e9, engine::RenderQuality::Full, engine::RenderQuality::Full}}) {
        loadShippedLevel(3);
        quality = {.budgetSeconds = c.budget, .stretch = 12};
        openWindow();
        const engine::Color background = engine::Camera::main(world())->backgroundColor;
        // Held, the level runs and every frame is drawn and judged (from the second on: each
        // is timed from the one before; stretches of 12, a little slack in the steps).
        key(SDLK_UP, true);
        steps(1);
        engine::GameObject* scenery = world().find("Scenery");
        ASSERT_NE(scenery, nullptr);
        const int pieces = static_cast<int>(scenery->childCount());
        ASSERT_GT(pieces, 10);
        ASSERT_EQ(loop_->renderer().quality(), engine::RenderQuality::Full);
        const engine::Image full = picture();
        // What the scenery adds to a picture: the instances drawn with it and without it.
        const auto sceneryDrawn = [&] {
            picture();
            const int with = loop_->renderer().stats().meshInstances;
            scenery->setActive(false);
            picture();
            const int without = loop_->renderer().stats().meshInstances;
            scenery->setActive(true);
            return with - without;
        };
        EXPECT_GT(sceneryDrawn(), 0) << "no scenery in view at full quality";
        steps(14);
        EXPECT_EQ(loop_->renderer().quality(), c.afterOne);
        if (c.afterOne == engine::RenderQuality::Reduced) {
            EXPECT_EQ(sceneryDrawn(), 0) << "the scenery is still drawn";
        }
        steps(14);
        EXPECT_EQ(loop_->renderer().quality(), c.afterTwo);
        // The top corner is sky: a gradient at full quality, the bare background at low.
        const engine::Image now = picture();
        const auto corner = [](const engine::Image& image) {
            const std::size_t at = (static_cast<std::size_t>(2) * image.width + image.width - 3) * 4;
            return engine::Color(image.rgba[at] / 255.0f, image.rgba[at + 1] / 255.0f, image.rgba[at + 2] / 255.0f, 1.0f);
        };
        EXPECT_GT(difference(corner(full), background), 0.02f) << "no sky at full quality";
        if (c.afterTwo == engine::RenderQuality::Low) {
            EXPECT_LT(difference(corner(now), background), 1.5f / 255.0f) << "the sky is still drawn";
        }
        key(SDLK_UP, false);
        steps(1);
        loop_.reset();
        stopGame();
    }
}

/// A run that plays fixed frames: "holds" (a hold schedule) or "screenshot" (a picture to save).
class WindowedFixedFrames : public WindowedGame, public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowedFixedFrames, HoweverSlowlyTheWindowDraws) {
    // Holds name frames, so a scripted run in a window must be the run headless plays, and a
    // screenshot must show the same moment every time: a slow frame (a busy machine, a
    // screenshot being saved) may not carry the game further.
    loadLevel(straightLevel(400.0f));
    std::string error;
    const auto holds = quorbel::HoldSchedule::parse("0:600", error);
    ASSERT_TRUE(holds) << error;
    if (GetParam() == "holds") {
        openWindow(false, &*holds);
    } else {
        openWindow(false, nullptr, std::filesystem::path(QUORBEL_TEST_ARTIFACTS) / "fixed-frames.png");
    }
    steps(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    steps(1);
    EXPECT_FLOAT_EQ(world().time().unscaledDeltaTime(), quorbel::GameSession::frameSeconds);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowedFixedFrames, ::testing::Values("holds", "screenshot"));

TEST_F(WindowedGame, ScriptedHoldsLetGoWhereTheScheduleDoesAndIgnoreTheFocus) {
    // The window syncs its own pointer (nobody holds it) before every frame: the script's
    // release must still reach the game, and another window taking the focus must not pause
    // the run the same holds give headless.
    loadLevel(straightLevel(400.0f));
    std::string error;
    const auto holds = quorbel::HoldSchedule::parse("0:30", error);
    ASSERT_TRUE(holds) << error;
    openWindow(true, &*holds);
    steps(20);
    EXPECT_TRUE(body().isPlaying);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    steps(20);
    EXPECT_FALSE(level().isGamePaused);
    EXPECT_FALSE(world().input().pointerHeld());
    EXPECT_FALSE(body().isPlaying) << "the schedule let go at frame 30";
}

TEST_F(WindowedGame, AHiddenWindowRunsNoGameFrames) {
    loadLevel(straightLevel(400.0f));
    openWindow();
    steps(3);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    ASSERT_TRUE(loop_->window().hidden());
    const auto before = world().time().frameCount();
    steps(30);
    EXPECT_EQ(world().time().frameCount(), before) << "the countdown and the ads would run out unseen";
    SDL_ShowWindow(window);
    steps(2);
    EXPECT_GT(world().time().frameCount(), before);
}

TEST_F(WindowedGame, AStillPausedLevelDrawsNothingUntilItsPictureChanges) {
    loadShippedLevel(0);
    openWindow();
    steps(3);
    // Paused, with the level's time stopped and its obstacles (which turn in every state) put
    // away, nothing on screen moves.
    level().showPauseMenu();
    game().timeScale = 0.0f;
    object("Obstacles").setActive(false);
    // Past the level's opening fade (0.3 s of real time), which switches itself off.
    const auto fadeEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto fading = [&] {
        const engine::GameObject* fade = world().find("ScreenFade");
        return fade != nullptr && fade->activeInHierarchy();
    };
    while (fading() && std::chrono::steady_clock::now() < fadeEnd) steps(1);
    ASSERT_FALSE(fading());
    // The level's banner loaded and shown now, not in the middle of the count (a banner that
    // comes is rightly drawn).
    ads().advance(ads().settings().loadDelay);
    steps(1);
    // Other tests' windows on the shared display uncover this one at random, and an uncovered
    // window is rightly drawn again: those events are dropped while stillness is counted.
    const auto stillSteps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SDL_FlushEvent(SDL_WINDOWEVENT);
            steps(1);
        }
    };
    const long drawn = loop_->framesDrawn();
    const long run = loop_->framesRun();
    stillSteps(5);
    EXPECT_EQ(loop_->framesRun(), run + 5) << "the game's own frames go on";
    EXPECT_EQ(loop_->framesDrawn(), drawn) << "a still picture was drawn again";
    // A change on screen is drawn in the frame it happens.
    object("Resume").setActive(false);
    stillSteps(1);
    EXPECT_EQ(loop_->framesDrawn(), drawn + 1);
    // So is the window uncovered, whose picture the system may have lost.
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    steps(1);
    EXPECT_EQ(loop_->framesDrawn(), drawn + 2);
    stillSteps(3);
    EXPECT_EQ(loop_->framesDrawn(), drawn + 2);
}

TEST_F(WindowedGame, OneBackPressInTheShopGoesHomeAndNoFurther) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    openWindow();
    steps(3);
    ASSERT_TRUE(world().loadSceneNow(quorbel::GameScenes::skinShop));
    steps(3);
    key(SDLK_ESCAPE, true);
    steps(10);  // held as long as a player's press lasts
    key(SDLK_ESCAPE, false);
    steps(5);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::launcher);
    auto* home = world().findObjectOfType<quorbel::HomeManager>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->exitMenu->activeSelf()) << "the press that left the shop opened the exit prompt too";
    // A quick tap, down and up before one frame, still opens it.
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    steps(2);
    EXPECT_TRUE(home->exitMenu->activeSelf());
}

class WindowedMenus : public WindowedGame {
protected:
    static void press(SDL_Keycode sym, bool shift = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void keyTap(SDL_Keycode sym, bool shift = false) {
        press(sym, shift);
        steps(2);
    }
    void buttonTap(SDL_GameControllerButton button) {
        controller(button, true);
        controller(button, false);
        steps(2);
    }
    /// The name of the focused button's object, "-" when none is.
    std::string focused() {
        auto* focus = world().findObjectOfType<engine::MenuFocus>();
        EXPECT_NE(focus, nullptr);
        engine::UIButton* b = focus != nullptr ? focus->focused() : nullptr;
        return b != nullptr ? b->gameObject().name() : "-";
    }
    /// Tab until `name` has the focus (at most a screenful of buttons).
    void tabTo(const std::string& name) {
        for (int i = 0; i < 30 && focused() != name; ++i) keyTap(SDLK_TAB);
        ASSERT_EQ(focused(), name);
    }
    /// Pixels just outside `object`'s rect, on all four sides, that are the ring's light band.
    int ringPixelsRound(const engine::Image& image, const engine::GameObject& object) {
        const glm::vec2 size(image.width, image.height);
        const auto rect = engine::UILayout::screenRect(object, size);
        EXPECT_TRUE(rect.has_value());
        int found = 0;
        const engine::Color ring{1.0f, 0.85f, 0.2f, 1.0f};
        const float unit = engine::UILayout::rootCanvas(object)->scaleFor(size);
        const glm::vec2 c = rect->center();
        for (float out = 0.0f; out < 30.0f * unit; out += 1.0f) {
            const glm::ivec2 points[] = {{int(c.x), int(rect->max.y + out)}, {int(c.x), int(rect->min.y - out)},
                                         {int(rect->min.x - out), int(c.y)}, {int(rect->max.x + out), int(c.y)}};
            for (const glm::ivec2 p : points) {
                if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) continue;
                if (difference(image.pixel(p.x, image.height - 1 - p.y), ring) < 0.1f) ++found;
            }
        }
        return found;
    }
};

TEST_F(WindowedMenus, TheHomeScreenAndTheShopGoByKeysWithARingRoundTheFocus) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    openWindow();
    steps(30);
    EXPECT_EQ(focused(), "-");
    const engine::Image before = picture();
    keyTap(SDLK_DOWN);
    ASSERT_EQ(focused(), "StartButton") << "the first key shows the focus on PLAY";
    const engine::Image ringed = picture();
    saveArtifact(ringed, "menu-keys-home.png");
    EXPECT_EQ(ringPixelsRound(before, object("StartButton")), 0);
    EXPECT_GT(ringPixelsRound(ringed, object("StartButton")), 16) << "no ring round PLAY";

    tabTo("ShopButton");
    keyTap(SDLK_RETURN);
    steps(2);
    ASSERT_EQ(world().sceneName(), quorbel::GameScenes::skinShop);
    keyTap(SDLK_RIGHT);
    const std::string first = focused();
    EXPECT_NE(first, "-");
    keyTap(SDLK_TAB, true);
    EXPECT_NE(focused(), first) << "Shift+Tab goes back round";
    saveArtifact(picture(), "menu-keys-shop.png");
    keyTap(SDLK_ESCAPE);
    steps(2);
    ASSERT_EQ(world().sceneName(), quorbel::GameScenes::launcher);
    EXPECT_EQ(focused(), "-") << "a new screen starts without a focus";
    // Return before any focus chooses the screen's first button: PLAY.
    keyTap(SDLK_RETURN);
    steps(2);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::level(game().levelNumber));
}

TEST_F(WindowedMenus, ReturnOrSpaceResumesFromPauseAndTheMenusGoByKeys) {
    loadLevel(straightLevel(400.0f));
    openWindow();
    steps(3);
    for (SDL_Keycode resume : {SDLK_RETURN, SDLK_SPACE}) {
        keyTap(SDLK_ESCAPE);
        ASSERT_TRUE(level().isGamePaused);
        keyTap(resume);
        EXPECT_FALSE(level().isGamePaused) << SDL_GetKeyName(resume);
        EXPECT_FALSE(level().pauseMenu->activeSelf());
        EXPECT_TRUE(level().pauseButton->activeSelf());
        steps(5);
    }
    // Down to RESTART, and Return plays the level again.
    keyTap(SDLK_ESCAPE);
    keyTap(SDLK_DOWN);
    ASSERT_EQ(focused(), "Resume");
    keyTap(SDLK_DOWN);
    ASSERT_EQ(focused(), "Restart");
    saveArtifact(picture(), "menu-keys-pause.png");
    keyTap(SDLK_RETURN);
    EXPECT_FALSE(level().isGamePaused) << "a fresh run";
    EXPECT_EQ(world().sceneName(), "TestLevel");
}

TEST_F(WindowedMenus, AControllersDPadMovesTheFocusAChoosesAndBIsBack) {
    loadLevel(straightLevel(400.0f));
    openWindow();
    steps(3);
    buttonTap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(level().isGamePaused);
    buttonTap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "Resume");
    buttonTap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    buttonTap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(focused(), "Home");
    buttonTap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(focused(), "Restart");
    buttonTap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    buttonTap(SDL_CONTROLLER_BUTTON_A);
    steps(2);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::launcher);
}

}  // namespace
