// The single-instance lock in a web browser. There are no lock files: preferences.pre.js
// takes the origin's Web Lock before main() runs, and the browser holds it until the page
// goes (a closed or killed tab frees it, as the kernel frees a dead process's flock). Here a
// lock is granted when this page holds that lock and no other FileLock of the page has the
// same path, so the rule stays the desktop's: one holder per path, refused without waiting.

#include "platform/store/FileLock.hpp"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// The lock's number (>= 0), -1 when another tab has the game, -2 when this page has the path.
EM_JS(int, web_lock_take, (const char* path), {
    var prefs = Module.preferences;
    if (!prefs || !prefs.lockHeld) return -1;
    var p = UTF8ToString(path);
    if (prefs.opened.has(p)) return -2;
    prefs.opened.add(p);
    prefs.lockPaths = prefs.lockPaths || [];
    prefs.lockPaths.push(p);
    return prefs.lockPaths.length - 1;
});

EM_JS(void, web_lock_give, (int number), {
    var prefs = Module.preferences;
    prefs.opened.delete(prefs.lockPaths[number]);
    prefs.lockPaths[number] = null;
});

}  // namespace

FileLock::Status FileLock::tryAcquire(const std::filesystem::path& path, std::string&) {
    release();
    const int number = web_lock_take(path.c_str());
    if (number < 0) return Status::HeldElsewhere;
    fd_ = number;
    return Status::Acquired;
}

void FileLock::release() noexcept {
    if (fd_ < 0) return;
    web_lock_give(fd_);
    fd_ = -1;
}

}  // namespace engine
