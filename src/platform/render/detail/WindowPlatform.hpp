#pragma once
// What the window does differently by platform (desktop/, web/).

namespace engine::detail {

/// With an X display named but no Wayland display and no runtime folder to find one in,
/// Wayland can't be reached; SDL would still try it first, and the Wayland library would
/// print a line of its own. So SDL is then sent to X11 alone, unless the player named a
/// driver. A page has its canvas, and no driver but SDL's own for it: nothing there.
void skipUnreachableWayland();

/// Buzzes the device itself for `milliseconds` where it has a motor the game can reach (a
/// page: the Vibration API); nothing on a desktop, whose controllers rumble.
void vibrateDevice(int milliseconds);

}  // namespace engine::detail
