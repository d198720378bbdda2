// The window module's side of WindowModule: what the executable reaches through
// quorbel_window_module().

#include <array>
#include <ostream>
#include <span>
#include <string>

#include "app/desktop/WindowModule.hpp"
#include "platform/render/ErrorWindow.hpp"
#include "platform/render/Screenshot.hpp"
#include "quorbel/BuildSettings.hpp"

namespace quorbel {

namespace embedded {
/// The icon's 64 px PNG, put in by the build (src/app/CMakeLists.txt).
extern const std::span<const unsigned char> windowIconPng;
}  // namespace embedded

namespace {

class ModuleRun final : public WindowedRun {
public:
    ModuleRun(GameSession& session, WindowedSettings settings) : loop_(session, std::move(settings)) {}
    bool open(std::ostream& err) { return loop_.open(err); }
    bool step(std::ostream& out, std::ostream& err) override { return loop_.step(out, err); }
    void printStats(std::ostream& out) const override { loop_.printStats(out); }
    int exitCode() const override { return loop_.exitCode(); }

private:
    WindowedLoop loop_;
};

/// The window as the desktop knows the game: by its desktop entry's name, with its icon.
void nameWindow(engine::WindowSettings& window) {
    window.appId = build::packageId;
    window.icon = engine::Screenshot::readPng(embedded::windowIconPng.data(), embedded::windowIconPng.size());
}

std::unique_ptr<WindowedRun> open(GameSession& session, WindowedSettings settings, std::ostream& err) {
    nameWindow(settings.window);
    auto run = std::make_unique<ModuleRun>(session, std::move(settings));
    if (!run->open(err)) return nullptr;
    return run;
}

void showError(const std::string& title, const std::string& message) { engine::ErrorWindow::show(title, message); }

const WindowModuleEntry entry{build::version, &open, &showError};

constexpr std::size_t kReleaseLength = std::char_traits<char>::length(build::version);

constexpr std::array<char, kReleaseLength + 1> releaseText() {
    std::array<char, kReleaseLength + 1> text{};
    for (std::size_t i = 0; i < kReleaseLength; ++i) text[i] = build::version[i];
    return text;
}

// The release, in a section of its own (kWindowModuleReleaseSection): the executable reads it
// from the file before loading it.
[[gnu::used, gnu::section(".quorbel_release")]] constexpr std::array<char, kReleaseLength + 1> release = releaseText();

}  // namespace

}  // namespace quorbel

extern "C" const quorbel::WindowModuleEntry* quorbel_window_module() { return &quorbel::entry; }
