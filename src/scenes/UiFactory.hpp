#pragma once
// Small helpers for scene builders that make UI objects: a rect on the reference canvas, a
// text, an image, a button. Positions are in reference pixels (1080 × 1920, y up from the
// anchor), anchors 0..1.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Color.hpp"

namespace engine {
class GameObject;
class UIImage;
class UIText;
class World;
}  // namespace engine

namespace quorbel {

struct UiRect {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

/// The parts of a prompt the screens theme.
struct UiPrompt {
    engine::UIImage& panel;
    engine::UIText& title;
    engine::UIText& line;
};

/// The diamond counter in a screen's top right corner: the gem and the count after it.
struct UiDiamondCounter {
    engine::GameObject& counter;
    engine::UIImage& icon;
    engine::UIText& score;
};

class UiFactory {
public:
    explicit UiFactory(engine::World& world) : world_(world) {}

    /// The canvas root of a screen.
    engine::GameObject& canvas(const std::string& name);
    /// The fade a screen opens with: a canvas over every other, fading from black.
    engine::GameObject& fadeIn();
    /// The screen's buttons worked by the arrow keys, Tab, Return and a controller, with a
    /// ring round the focused one (engine::MenuFocus).
    void menuKeys();
    /// Makes the button on `button` the one the keys focus first on its menu.
    static void focusFirst(engine::GameObject& button);
    /// An empty rect (a group or a menu).
    engine::GameObject& rect(const std::string& name, engine::GameObject& parent, UiRect rect, bool active = true);
    /// A rect stretched over its whole parent.
    engine::GameObject& fill(const std::string& name, engine::GameObject& parent, bool active = true);
    /// A text in a rect.
    engine::UIText& text(const std::string& name, engine::GameObject& parent, UiRect rect, const std::string& text,
                         float fontSize, engine::Color color = {1, 1, 1, 1});
    /// An image of `shape` in a rect.
    engine::UIImage& image(const std::string& name, engine::GameObject& parent, UiRect rect, const std::string& shape,
                           engine::Color color = {1, 1, 1, 1});
    /// A plain `color` rect over the whole of `parent` (a shade over the screen, whatever its shape).
    engine::UIImage& shade(const std::string& name, engine::GameObject& parent, engine::Color color);
    /// A button: an image with a label, calling `onClick` when tapped.
    engine::GameObject& button(const std::string& name, engine::GameObject& parent, UiRect rect, const std::string& label,
                               std::function<void()> onClick, engine::Color color = {1, 1, 1, 1});

    /// The diamond counter under `parent` (a screen's canvas), `top` canvas units from the top
    /// edge, showing `text`. Room for a seven-character count, a clear gap after the gem.
    UiDiamondCounter diamondCounter(engine::GameObject& parent, float top, const std::string& text, bool active = true);

    /// A prompt `name` under `parent`: a full-screen shade that takes every tap, and a panel of
    /// `panelSize` with a title and a line of text.
    UiPrompt prompt(const std::string& name, engine::GameObject& parent, const std::string& title,
                    const std::string& line, glm::vec2 panelSize, bool active = true);

private:
    engine::World& world_;
};

}  // namespace quorbel
