#pragma once
// The game in a window: opens the window and the renderer on a started session, then runs
// World::runFrame with the renderer as the draw hook until the window is closed, the game
// quits (Device::quit) or a set number of frames has run.
//
// Frames cost only when something changes. A frame draws only when its picture differs from
// the last one drawn (engine::PictureSignature), and the loop runs at the rate the motion on
// screen needs: 60 Hz while a level is played, the UI animates or the player has just touched
// it; a slower rate where only models turn on a screen nobody touches (home, shop), slower
// still for a level standing behind its pause menu or its prompts; and where nothing changed,
// it waits on the window's events (up to a tenth of a second, so the game's own timers keep
// time). Scripted and screenshot runs keep the 60 Hz frames they count. While it runs, the device
// opens links and writes the clipboard through the desktop, knows the window's size, and the
// test ad network's pages are drawn over the game and take the pointer while they show.
// Progress needs no saving at the end: the store commits every write as it happens.

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/FramePacer.hpp"
#include "platform/render/PictureSignature.hpp"
#include "platform/render/QualityWatch.hpp"
#include "platform/core/FrameStats.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/Window.hpp"

namespace engine {
class AdOverlay;
class Renderer;
}  // namespace engine

namespace quorbel {

class GameSession;
class HoldSchedule;
class HomeManager;
class LevelTrace;

struct WindowedSettings {
    engine::WindowSettings window;
    /// Frames to run; nullopt runs until the window is closed.
    std::optional<long> frames;
    /// Saved after the last frame (then the loop ends); empty for none. A run for a screenshot
    /// plays fixed 1/60 s frames, as scripted holds do.
    std::filesystem::path screenshot;
    /// Scene opened once the launcher's first frame has made the game services; empty keeps
    /// the launcher.
    std::string scene;
    /// Holds the pointer on the frames it names (scripted runs); nullptr leaves it to the player.
    const HoldSchedule* holds = nullptr;
    /// Gets a line per frame of a level run (the headless --trace format); nullptr for none.
    std::ostream* trace = nullptr;
    /// Plays sound through the system's device (a window without one plays silent).
    bool audio = true;
    /// Prints frame-time figures at the end.
    bool stats = false;
    /// When the renderer steps its effects down: frames counted by a schedule or for a
    /// screenshot never do, so their pictures stay the same wherever they are drawn.
    engine::QualityWatch::Settings quality;
    /// When the program started, for the time to the first frame.
    engine::FrameStats::Clock::time_point started = engine::FrameStats::Clock::now();
    /// What the test ads' viewer does: in a window the player closes interstitials.
    engine::AdViewer adViewer = engine::AdViewer::Wait;
    /// Asked before every frame: true ends the loop as closing the window would (a signal).
    bool (*stopRequested)() = nullptr;
    /// Opens links and writes the clipboard for the device; empty: the desktop's own.
    engine::Device::UrlOpener urlOpener;
    engine::Device::ClipboardWriter clipboardWriter;
};

class WindowedLoop {
public:
    /// A loop for `session` (started, and outliving the loop); nothing opens yet.
    WindowedLoop(GameSession& session, WindowedSettings settings);
    /// Takes the loop's hooks off the device and the world.
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Opens the window and the renderer, installs the device's hooks and the ad overlay and
    /// opens the settings' scene; false with one line on `err` when any of it fails.
    bool open(std::ostream& err);
    /// Runs one paced frame (events, the game's frame, drawing, screenshots, the swap). False,
    /// without running one, once the game should end: the window closed, the game quit or
    /// every frame asked for ran.
    bool step(std::ostream& out, std::ostream& err);
    /// 1 when a screenshot asked for could not be saved, else 0.
    int exitCode() const { return exitCode_; }
    /// Prints the renderer and frame-time figures.
    void printStats(std::ostream& out) const;
    /// Seconds until the next frame is due at the rate the screen needs (1/60 while anything
    /// plays): where a loop is driven from outside (the browser's animation frame), how long
    /// it may sleep. An input event should end the sleep at once.
    double secondsToNextFrame() const;
    /// World frames run and frames drawn (swapped) so far.
    long framesRun() const { return frame_; }
    long framesDrawn() const { return drawn_; }

    engine::Window& window() { return *window_; }
    engine::Renderer& renderer() { return *renderer_; }

private:
    engine::Device* device() const;
    void installDeviceHooks();
    void reportScreenSize();
    void openSound();
    /// A run whose frames are counted (scripted holds, a screenshot): fixed 60 Hz frames.
    bool counted() const;
    /// Waits for the next frame at the rate the picture needs; the seconds since the last.
    float pace();
    /// Seconds from one frame to the next for what changed in the last one.
    double frameInterval() const;
    /// The home screen has a prompt up: what turns behind it is scenery.
    bool homePromptUp() const;
    /// Takes the processor time of a drawn frame begun at `started` into frameCost_.
    void measureFrameCost(std::clock_t started);
    /// Takes the `seconds` from one frame drawn at the full rate to the next into the quality
    /// watch, and steps the renderer down when it says so.
    void watchQuality(double seconds);
    /// The draw hook: renders the frame when its picture differs from the last one drawn.
    void drawIfChanged();
    /// Where F12 saves: the player's pictures folder, else the data folder.
    std::filesystem::path playerScreenshotFile() const;

    GameSession& session_;
    WindowedSettings settings_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::AdOverlay> adOverlay_;
    engine::FramePacer pacer_;
    engine::FrameStats stats_;
    std::unique_ptr<LevelTrace> tracer_;
    long frame_ = 0;
    long drawn_ = 0;
    /// The picture last drawn, and whether one was.
    engine::PictureSignature picture_;
    bool pictureDrawn_ = false;
    /// The ad overlay's state last drawn (banner, page, close button: one bit each).
    int overlay_ = 0;
    /// What the last frame changed: nothing (still), the scene alone, the UI; what it drew.
    bool still_ = false;
    bool uiChanged_ = false;
    bool drew_ = false;
    /// Must draw the coming frame whatever it shows (a screenshot, the window uncovered).
    bool mustDraw_ = false;
    /// Seconds since the player last touched the window, and since the scene changed.
    double sinceInput_ = 0.0;
    double sinceScene_ = 0.0;
    /// Processor seconds a drawn frame costs, averaged.
    double frameCost_ = 0.0;
    engine::QualityWatch quality_;
    std::string scene_;
    /// The home screen's manager while the home screen is up.
    engine::Ref<HomeManager> home_;
    glm::ivec2 reportedSize_{0, 0};
    int exitCode_ = 0;
};

}  // namespace quorbel
