#include "platform/render/Shell.hpp"

#include <SDL.h>
#include <emscripten/emscripten.h>

namespace engine {

namespace {

EM_JS(int, web_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
    // With noopener the browser returns null even when the tab opened: only a throw fails.
    return 1;
});

EM_JS(int, web_share_text, (const char* text), {
    var value = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({text: value}).catch(function () {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch(function () {});
        return 1;
    }
    return 0;
});

EM_JS(void, web_game_state, (int started, int exitCode), {
    if (started && Module.onGameStarted) Module.onGameStarted();
    if (!started && Module.onGameEnded) Module.onGameEnded(exitCode);
});

EM_JS(void, web_scene_shown, (const char* name), {
    if (Module.onSceneShown) Module.onSceneShown(UTF8ToString(name));
});

}  // namespace

bool Shell::openUrl(const std::string& url) { return !url.empty() && web_open_url(url.c_str()) != 0; }

bool Shell::copyText(const std::string& text) { return web_share_text(text.c_str()) != 0; }

void Shell::gameStarted() { web_game_state(1, 0); }

void Shell::gameEnded(int exitCode) { web_game_state(0, exitCode); }

void Shell::sceneShown(const std::string& name) { web_scene_shown(name.c_str()); }

}  // namespace engine

// SDL's joystick is off in the page: web/page.js reads the Gamepad API and hands each change
// of a pad's buttons here, as the SDL controller event a desktop's window gets, so the window's
// one controller path serves both. `button` is an SDL_GameControllerButton.
extern "C" EMSCRIPTEN_KEEPALIVE void quorbel_gamepad_button(int button, int down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    SDL_Event e{};
    e.type = down != 0 ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down != 0 ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}
