#pragma once
// Every sound and music loop of the game, by name. A SoundName is made only from a name on
// the list, checked while compiling, so a misspelt name is a compile error rather than a log
// line at run time; the recipes are registered under the same constants (GameSounds,
// GameMusic).

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quorbel {

class SoundName {
public:
    /// Throwing makes the call no constant expression: a name off the list does not compile.
    consteval SoundName(const char* name) : name_(name) {  // NOLINT: written as text
        if (!known(name_)) throw "not a sound of the game";
    }
    constexpr std::string_view text() const { return name_; }
    // The engine names sounds by text.
    constexpr operator std::string_view() const { return name_; }  // NOLINT
    operator std::string() const { return std::string(name_); }  // NOLINT

private:
    static constexpr std::array<std::string_view, 21> names = {
        "tap",    "run",     "meter", "flash",  "charge", "near",   "hit",    "shatter", "smash",        "tick",      "finish",
        "diamond", "buy",    "select", "denied", "prompt", "unlock", "home",   "level",   "level-bright", "level-dark"};
    static consteval bool known(std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::string_view name_;
};

namespace sounds {
// Effects.
inline constexpr SoundName tap{"tap"};
inline constexpr SoundName run{"run"};
inline constexpr SoundName meter{"meter"};
inline constexpr SoundName flash{"flash"};
inline constexpr SoundName charge{"charge"};
inline constexpr SoundName nearMiss{"near"};
inline constexpr SoundName hit{"hit"};
inline constexpr SoundName shatter{"shatter"};
inline constexpr SoundName smash{"smash"};
inline constexpr SoundName tick{"tick"};
inline constexpr SoundName finish{"finish"};
inline constexpr SoundName diamond{"diamond"};
inline constexpr SoundName buy{"buy"};
inline constexpr SoundName select{"select"};
inline constexpr SoundName denied{"denied"};
inline constexpr SoundName prompt{"prompt"};
inline constexpr SoundName unlock{"unlock"};
// Music loops.
inline constexpr SoundName homeMusic{"home"};
inline constexpr SoundName levelMusic{"level"};
inline constexpr SoundName levelBrightMusic{"level-bright"};
inline constexpr SoundName levelDarkMusic{"level-dark"};
}  // namespace sounds

}  // namespace quorbel
