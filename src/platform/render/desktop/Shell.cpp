#include "platform/render/Shell.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace engine {

namespace {

// Whether the system has a link handler at all. On Linux that is xdg-open on the PATH: SDL
// starts it without waiting and reports success even when there is none.
bool hasUrlHandler() {
#if defined(__linux__)
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && access((std::string(dir) + "/xdg-open").c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

bool Shell::openUrl(const std::string& url) {
    if (url.empty() || !hasUrlHandler()) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

bool Shell::copyText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void Shell::gameStarted() {}

void Shell::gameEnded(int) {}

void Shell::sceneShown(const std::string&) {}

}  // namespace engine
