#include "platform/render/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/QuotedText.hpp"
#include "platform/render/detail/WindowPlatform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/detail/DisplayWatch.hpp"
#include "platform/render/detail/GlApi.hpp"

namespace engine {

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Meaningful only while fingerDown is true; it tells the tracked finger from the others.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    // Never true together with fingerDown: a press from one device is ignored while the other
    // holds the pointer.
    bool mouseDown = false;

    ~Native() {
        // On a lost display every X call would fail; the process is ending anyway.
        if (detail::displayLost()) return;
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
};

namespace {

enum class ContextKind { Es30, Core33 };

// SDL reads these attributes when the window and context are created, so this must run before each
// attempt; the reset drops what the previous attempt asked for.
void askFor(ContextKind kind, int samples) {
    SDL_GL_ResetAttributes();
    if (kind == ContextKind::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha channel: a compositor would otherwise show the desktop through the game.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

/// True when SDL chose a driver with no screen by itself (not named in SDL_VIDEODRIVER).
bool isHeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

/// Why there is no display to open a window on, naming the one asked for when one was (with
/// SDL's own reason, `sdlError`, when it gave one).
std::string noDisplay(const char* sdlError = nullptr) {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool named = (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
    if (!named) return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string which;
    if (x != nullptr && *x != '\0') which = "the X display " + quotedText(x) + " (DISPLAY)";
    if (wayland != nullptr && *wayland != '\0') {
        which += (which.empty() ? "" : " nor ") + std::string("the Wayland display ") + quotedText(wayland) +
                 " (WAYLAND_DISPLAY)";
    }
    std::string said = "could not open " + which + ": is its server running, and may this user use it?";
    if (sdlError != nullptr && *sdlError != '\0') said += std::string(" (") + sdlError + ")";
    return said;
}

bool initVideo(bool allowOffscreen, std::string& error) {
    detail::skipUnreachableWayland();
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The game reads no typed text, yet SDL opens X's input method, whose built-in form first
    // parses the locale's whole Compose table: about 12 ms before the first frame. Unless the
    // player names a table of their own, it gets an empty one; keys and clicks are unchanged.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        if (allowOffscreen || !isHeadlessDriver()) return true;
        // SDL picks a driver that draws nowhere when there is no display: a window nobody can
        // see or close would run for ever, so say there is none, unless asked for by name.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = noDisplay();
        return false;
    }
    error = noDisplay(SDL_GetError());
    if (!allowOffscreen) return false;
    // No display: SDL's offscreen driver renders the same pixels through EGL pbuffers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    error += std::string("; offscreen: ") + SDL_GetError();
    return false;
}

/// Names the program to the desktop as `appId` (the X11 class, the Wayland app id), unless the
/// user named it otherwise in SDL's own variables. SDL reads them as its video starts.
void nameProgram(const std::string& appId) {
    if (appId.empty()) return;
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

/// Gives `window` the picture `icon` for the desktop's task bar and switcher.
void setIcon(SDL_Window* window, const Image& icon) {
    if (icon.width <= 0 || icon.height <= 0) return;
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

/// A window and a current context of `kind`; false (nothing left open) when either fails.
bool makeWindow(const WindowSettings& s, ContextKind kind, int samples, SDL_Window*& window, SDL_GLContext& context) {
    askFor(kind, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (window == nullptr) return false;
    context = SDL_GL_CreateContext(window);
    if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) return true;
    if (context != nullptr) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Null again, so that neither the next attempt nor ~Native deletes them a second time.
    window = nullptr;
    context = nullptr;
    return false;
}

// Works only after gl::load(), whose table it calls through. A null answer becomes an empty
// string, because std::string must not be built from null.
std::string glString(GLenum name) {
    const GLubyte* s = gl::api.GetString(name);
    return s != nullptr ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// Defaulted here, where Native is complete, because unique_ptr needs the full type to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    nameProgram(settings.appId);
    if (!initVideo(settings.allowOffscreen, error)) {
        error = "no video: " + error;
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    // A window closed earlier in this process leaves its last events (hidden, focus lost)
    // queued, and window numbers start again with the video subsystem: they are not ours.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // Controllers are optional: without them the game still runs (the Native quits it too).
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // ES 3.0 first (SDL's default binding, the API phones have), then desktop GL 3.3 core;
    // a context that refuses multisampling is tried again without it.
    bool made = false;
    for (ContextKind kind : {ContextKind::Es30, ContextKind::Core33}) {
        for (int samples : {settings.msaaSamples, 0}) {
            made = makeWindow(settings, kind, samples, native->window, native->context);
            if (made || samples == 0) break;
        }
        if (made) break;
    }
    if (!made) {
        error = std::string("no OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    std::string missing;
    if (!gl::load(&SDL_GL_GetProcAddress, missing)) {
        error = "the GL context lacks " + missing;
        return nullptr;
    }
    // Fails under GLX on Xvfb; the frame pacer keeps 60 Hz either way.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    setIcon(native->window, settings.icon);
    detail::watchDisplay(native->window);
    std::unique_ptr<Window> window(new Window(std::move(native)));
    window->followFocus_ = settings.followFocus;
    GlContextInfo& info = window->context_;
    info.version = glString(GL_VERSION);
    info.renderer = glString(GL_RENDERER);
    info.es = info.version.rfind("OpenGL ES", 0) == 0;
    info.videoDriver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &info.msaaSamples);
    return window;
}

bool Window::hidden() const {
    return (SDL_GetWindowFlags(native_->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(native_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(native_->window, &w, &h);
    return {w, h};
}

void Window::swapBuffers() {
    if (!detail::displayLost()) SDL_GL_SwapWindow(native_->window);
}

bool Window::takeScreenshotRequest() {
    // Reading clears the request, so several F12 presses between two calls yield one screenshot.
    const bool asked = screenshotRequested_;
    screenshotRequested_ = false;
    return asked;
}

void Window::handleKey(World& world, int key, bool down, bool shift) {
    if (down && !covered()) world.input().pressMenuKey(menuKeyOf(key, shift));
    switch (key) {
        case SDLK_ESCAPE: escapeHeld_ = down; break;
        case SDLK_BACKSPACE: backspaceHeld_ = down; break;
        case SDLK_AC_BACK: acBackHeld_ = down; break;
        case SDLK_SPACE: spaceHeld_ = down; break;
        case SDLK_UP: upHeld_ = down; break;
        case SDLK_F12:
            if (down) screenshotRequested_ = true;
            break;
        default: break;
    }
    syncHold(world);
    syncBack(world);
}

MenuKey Window::menuKeyOf(int key, bool shift) {
    switch (key) {
        case SDLK_UP: return MenuKey::Up;
        case SDLK_DOWN: return MenuKey::Down;
        case SDLK_LEFT: return MenuKey::Left;
        case SDLK_RIGHT: return MenuKey::Right;
        case SDLK_TAB: return shift ? MenuKey::Previous : MenuKey::Next;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: return MenuKey::Choose;
        default: return MenuKey::None;
    }
}

MenuKey Window::menuKeyOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return MenuKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return MenuKey::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return MenuKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return MenuKey::Right;
        case SDL_CONTROLLER_BUTTON_A: return MenuKey::Choose;
        default: return MenuKey::None;
    }
}

void Window::handleControllerButton(World& world, int button, bool down) {
    if (down && !covered()) world.input().pressMenuKey(menuKeyOfButton(button));
    if (button == SDL_CONTROLLER_BUTTON_A) controllerRunHeld_ = down;
    if (button == SDL_CONTROLLER_BUTTON_B) controllerBackHeld_ = down;
    syncHold(world);
    syncBack(world);
}

void Window::handleWindowEvent(World& world, int event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!followFocus_) break;
            [[fallthrough]];
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // The release of whatever was held goes to another window: let go here.
            releaseEverything(world);
            world.input().loseFocus();
            break;
        default: break;
    }
}

bool Window::covered() const { return capture_ != nullptr && capture_->capturesAll(); }

void Window::syncHold(World& world) {
    // Keys and buttons hold the game's pointer only while nothing covers the game.
    const bool keys = !covered() && (spaceHeld_ || upHeld_ || controllerRunHeld_);
    const bool held = pressOwner_ == PressOwner::Game || keys;
    if (held) {
        world.input().pressPointer();
    } else {
        world.input().releasePointer();
    }
}

void Window::syncBack(World& world) {
    world.input().setBackHeld(!covered() && (escapeHeld_ || backspaceHeld_ || acBackHeld_ || controllerBackHeld_));
}

void Window::releaseEverything(World& world) {
    if (pressOwner_ == PressOwner::Game) taps_.cancel();
    pressOwner_ = PressOwner::None;
    native_->mouseDown = false;
    native_->fingerDown = false;
    escapeHeld_ = backspaceHeld_ = acBackHeld_ = controllerBackHeld_ = false;
    spaceHeld_ = upHeld_ = controllerRunHeld_ = false;
    syncHold(world);
    syncBack(world);
}

void Window::pointerDown(World& world, glm::vec2 point, glm::vec2 windowSize) {
    if (capture_ != nullptr && capture_->takesPress(point, windowSize)) {
        pressOwner_ = PressOwner::Capture;
        capture_->press(point, windowSize);
        return;
    }
    pressOwner_ = PressOwner::Game;
    world.input().movePointer(point);
    syncHold(world);
    taps_.press(world, point, windowSize);
}

void Window::pointerUp(World& world, glm::vec2 point, glm::vec2 windowSize) {
    const PressOwner owner = pressOwner_;
    pressOwner_ = PressOwner::None;
    if (owner == PressOwner::Capture && capture_ != nullptr) {
        capture_->release(point, windowSize);
    } else if (owner == PressOwner::Game) {
        world.input().movePointer(point);
        syncHold(world);
        taps_.release(world, point, windowSize);
    }
}

void Window::pointerMoved(World& world, glm::vec2 point) {
    // Moves of a press the capture took are dropped, not forwarded. With no press held, a mouse
    // move still reaches the input unless the capture covers everything.
    if (pressOwner_ == PressOwner::Capture || (capture_ != nullptr && capture_->capturesAll())) return;
    world.input().movePointer(point);
}

void Window::yieldToCapture(World& world) {
    // Something now covers the game: a press it was holding ends here, clicking nothing, and
    // the release that follows goes nowhere.
    if (!covered()) return;
    if (pressOwner_ == PressOwner::Game) {
        taps_.cancel();
        pressOwner_ = PressOwner::None;
    }
    syncHold(world);
    syncBack(world);
}

void Window::waitForEvent(double seconds) {
    const int ms = static_cast<int>(seconds * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool Window::pumpEvents(World& world) {
    const glm::vec2 windowSize = size();
    world.input().setScreenSize(windowSize);
    yieldToCapture(world);
    SDL_Event e;
    hadEvents_ = false;
    while (SDL_PollEvent(&e) != 0) {
        hadEvents_ = true;
        switch (e.type) {
            case SDL_QUIT: closeRequested_ = true; break;
            case SDL_WINDOWEVENT:
                // A window closed earlier in the process may still have events queued.
                if (e.window.windowID == SDL_GetWindowID(native_->window)) handleWindowEvent(world, e.window.event);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat == 0) {
                    handleKey(world, e.key.keysym.sym, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Opened so its buttons arrive; SDL closes it when it goes away.
                SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                handleControllerButton(world, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches also arrive as mouse events; the finger events below take those.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down == native_->mouseDown || native_->fingerDown) break;
                native_->mouseDown = down;
                if (down) {
                    pointerDown(world, p, windowSize);
                } else {
                    pointerUp(world, p, windowSize);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && !native_->fingerDown) {
                    pointerMoved(world, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Mouse clicks turned into touches (SDL_HINT_MOUSE_TOUCH_EVENTS) are handled as
                // mouse events already.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const glm::vec2 p(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y);
                if (e.type == SDL_FINGERDOWN) {
                    if (native_->fingerDown || native_->mouseDown) break;
                    native_->fingerDown = true;
                    native_->finger = e.tfinger.fingerId;
                    pointerDown(world, p, windowSize);
                } else if (native_->fingerDown && e.tfinger.fingerId == native_->finger) {
                    if (e.type == SDL_FINGERMOTION) {
                        pointerMoved(world, p);
                    } else {
                        native_->fingerDown = false;
                        pointerUp(world, p, windowSize);
                    }
                }
                break;
            }
            default: break;
        }
    }
    // An overlay that came up in the frame takes the keys from the game.
    syncHold(world);
    syncBack(world);
    if (detail::displayLost() && !closeRequested_) {
        closeRequested_ = true;
        world.log().info("the window's display connection was lost: ending the game");
    }
    return !closeRequested_;
}

void Window::rumble(int milliseconds, float strength) const {
    if (milliseconds <= 0) return;
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Controllers were opened as they came (pumpEvents); one without a motor refuses.
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
            SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(milliseconds));
        }
    }
    detail::vibrateDevice(milliseconds);
}

}  // namespace engine
