// The window module's side of WindowModule: what the executable reaches through
// quorbel_window_module().

#include <array>
#include <ostream>
#include <string>

#include "app/WindowModule.hpp"
#include "platform/render/ErrorWindow.hpp"
#include "quorbel/BuildSettings.hpp"

namespace quorbel {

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

std::unique_ptr<WindowedRun> open(GameSession& session, WindowedSettings settings, std::ostream& err) {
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
