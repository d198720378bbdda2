#pragma once
// The game's window: an SDL2 window with an OpenGL ES 3.0 context (a desktop GL 3.3 core
// context where ES is not offered), and the events that feed the engine. The pointer is held
// while the left mouse button, the first finger on a touch screen, Space, the Up arrow or a
// game controller's A button is (only the mouse and the finger tap UI buttons, through a
// TapRouter); Escape, Backspace, the Android back key and a controller's B are the back key.
// Menus go by keys too (MenuFocus): the arrows and a controller's D-pad move the focus, Tab and
// Shift+Tab go round, Return, Space and A choose.
// Losing focus or being hidden lets go of everything and tells the game (Input::focusLost).
// Engine code: it knows nothing of any game. No SDL type appears here, so game code may
// include it.
//
// Sizes: size() is the window in window pixels, the unit pointer positions come in (y down);
// drawableSize() is the pixels the picture has, larger on high-DPI screens. The UI layout is
// proportional to the size it is given, so the same tap lands on the same button in both.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Input.hpp"
#include "platform/render/PointerCapture.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/TapRouter.hpp"

namespace engine {

class World;

/// How a window is made.
struct WindowSettings {
    std::string title = "Quorbel";
    /// The desktop's name for the program: its desktop entry's, without ".desktop". The
    /// window's X11 class and Wayland app id, by which the desktop matches the window to the
    /// entry's name and icon; empty leaves SDL's default (the executable's name). SDL reads it
    /// once, when the first window of the process opens.
    std::string appId;
    /// The window's icon, for task bars and window switchers; empty (no width) for none.
    Image icon;
    int width = 540;               ///< window pixels
    int height = 960;              ///< window pixels
    bool fullscreen = false;       ///< desktop-sized fullscreen
    bool resizable = true;
    int msaaSamples = 0;           ///< 0 for none; 4 for 4x MSAA (costs about double on llvmpipe)
    bool vsync = true;             ///< asked for; harmless when the driver refuses
    /// With no display to open, use SDL's offscreen driver (render tests, CI without X).
    bool allowOffscreen = false;
    /// Losing focus lets go of everything and tells the game. Render tests that share one
    /// display with other tests' windows turn it off: those windows take the focus at random.
    bool followFocus = true;
};

/// What kind of GL context the window got.
struct GlContextInfo {
    bool es = true;             ///< OpenGL ES (else desktop GL core)
    std::string version;        ///< GL_VERSION
    std::string renderer;       ///< GL_RENDERER
    std::string videoDriver;    ///< SDL video driver ("x11", "offscreen"...)
    int msaaSamples = 0;        ///< samples the context really has
};

class Window {
public:
    /// Opens a window with a current GL context and loaded GL functions; nullptr with the
    /// reason in `error` when no video driver or context works.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feeds every pending event to `world` (pointer, back key, taps). False once the window
    /// has been asked to close (close button, SDL_QUIT); true otherwise.
    bool pumpEvents(World& world);
    /// Rumbles every open game controller for `milliseconds` at `strength` (0 to 1); in a
    /// browser, the phone's motor too (the Vibration API, where the browser has it).
    void rumble(int milliseconds, float strength) const;
    /// True once a close was asked for.
    bool closeRequested() const { return closeRequested_; }
    /// Sleeps until an event comes or `seconds` pass, whichever is first; the event stays
    /// queued for pumpEvents().
    void waitForEvent(double seconds);
    /// Whether the last pumpEvents() found any event (input, or the window shown, moved,
    /// resized or uncovered): something the picture may have to answer.
    bool hadEvents() const { return hadEvents_; }
    /// Lets `capture` take the presses it wants before the game sees them (nullptr: none).
    /// It must outlive its use. While it covers the whole window the back key is not passed on.
    void setPointerCapture(PointerCapture* capture) { capture_ = capture; }
    /// True once when F12 was pressed since the last call (save a screenshot).
    bool takeScreenshotRequest();

    /// True while the window is hidden or minimised (nothing of it can be seen or heard).
    bool hidden() const;
    /// The window's size in window pixels (the unit of pointer positions).
    glm::ivec2 size() const;
    /// The picture's size in pixels (larger than size() on high-DPI screens).
    glm::ivec2 drawableSize() const;
    /// The context made for this window.
    const GlContextInfo& context() const { return context_; }
    /// Shows the frame drawn since the last swap.
    void swapBuffers();

private:
    struct Native;
    explicit Window(std::unique_ptr<Native> native);
    /// Who a press went to; its moves and its release go there too.
    enum class PressOwner { None, Game, Capture };
    void handleKey(World& world, int key, bool down, bool shift);
    static MenuKey menuKeyOf(int key, bool shift);
    static MenuKey menuKeyOfButton(int button);
    void handleControllerButton(World& world, int button, bool down);
    void handleWindowEvent(World& world, int event);
    /// Presses or releases the game's pointer so it is held while any hold source is.
    void syncHold(World& world);
    /// Sets the back key from every key and button that is one.
    void syncBack(World& world);
    /// Lets go of every press and key: the player's attention went elsewhere.
    void releaseEverything(World& world);
    bool covered() const;
    void pointerDown(World& world, glm::vec2 point, glm::vec2 windowSize);
    void pointerUp(World& world, glm::vec2 point, glm::vec2 windowSize);
    void pointerMoved(World& world, glm::vec2 point);
    void yieldToCapture(World& world);

    std::unique_ptr<Native> native_;
    GlContextInfo context_;
    TapRouter taps_;
    PointerCapture* capture_ = nullptr;
    PressOwner pressOwner_ = PressOwner::None;
    bool closeRequested_ = false;
    bool hadEvents_ = false;
    bool screenshotRequested_ = false;
    bool escapeHeld_ = false;
    bool backspaceHeld_ = false;
    bool acBackHeld_ = false;
    bool controllerBackHeld_ = false;
    bool spaceHeld_ = false;
    bool upHeld_ = false;
    bool controllerRunHeld_ = false;
    bool followFocus_ = true;
};

}  // namespace engine
