#pragma once
// A tap target. The window finds the button under a tap with hitTest() and calls click();
// onClick then runs what game code or the scene builder attached. Click bindings are always
// made in code (they capture handles to their targets); template files never hold them.
//
// Which button a tap reaches: of the active, enabled, interactable buttons and the
// tap-blocking images under the point, the one drawn last (later siblings and deeper children
// are drawn on top) takes it. A blocking image hands the tap to the nearest such button on
// itself or its ancestors (an icon on a button), or else swallows it. Across canvases the
// higher sort order is on top.

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"

namespace engine {

class Canvas;
class World;

class UIButton : public Cloneable<UIButton, Component> {
public:
    /// A button that is not interactable ignores clicks and is passed over by taps.
    bool interactable = true;
    /// Menu keys may put the focus on it (MenuFocus); false for one a key of its own stands for.
    bool focusable = true;
    /// Where the focus goes first on its screen, and what Choose chooses before anything is.
    bool focusFirst = false;
    /// Raised on each accepted click. A copied button keeps the handlers of its original.
    Event<> onClick;

    /// Accepts a tap: raises onClick when the button is active-and-enabled and interactable,
    /// and says whether it did.
    bool click();
    /// Whether a pointer is held down on the button (for pressed feedback); set by the window.
    bool pressed() const { return pressed_; }
    /// Sets the pressed state; ignored (kept false) while the button cannot take clicks.
    void setPressed(bool pressed);
    /// True when click() would raise onClick now.
    bool canClick() const;

    /// The button a tap at `point` (window pixels, y up) reaches on `canvas` in a window of
    /// `windowSize`, or nullptr when none does.
    static UIButton* hitTest(const Canvas& canvas, glm::vec2 point, glm::vec2 windowSize);
    /// As above over every root canvas of `world`, the highest sort order first (the later
    /// root among equals); a blocking image on a higher canvas stops the tap there.
    static UIButton* hitTest(const World& world, glm::vec2 point, glm::vec2 windowSize);

protected:
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
