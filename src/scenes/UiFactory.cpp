/*
 * Builds interface objects in layers: rect() and fill() create an object with its RectTransform,
 * text(), image() and shade() put one drawn component on such an object, and button(),
 * diamondCounter() and prompt() assemble those. Everything is created in the world given at
 * construction, which must outlive the factory. Nothing is remembered between calls, so the only
 * order needed is parent before child.
 */
#include "scenes/UiFactory.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/ScreenFade.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"

namespace quorbel {

engine::GameObject& UiFactory::canvas(const std::string& name) {
    engine::GameObject& root = world_.createObject(name);
    // The whole portrait layout shows in any window: landscape and odd sizes add margins
    // instead of pushing menus off the screen or onto each other.
    root.addComponent<engine::Canvas>().screenMatchMode = engine::ScreenMatchMode::Expand;
    root.addComponent<engine::RectTransform>().stretch();
    return root;
}

engine::GameObject& UiFactory::fadeIn() {
    return engine::ScreenFade::overScreen(world_, "ScreenFade", 1000, false).gameObject();
}

void UiFactory::menuKeys() { world_.createObject("MenuFocus").addComponent<engine::MenuFocus>(); }

// Does nothing when the object carries no UIButton.
void UiFactory::focusFirst(engine::GameObject& button) {
    if (auto* b = button.getComponent<engine::UIButton>()) b->focusFirst = true;
}

engine::GameObject& UiFactory::rect(const std::string& name, engine::GameObject& parent, UiRect r, bool active) {
    engine::GameObject& o = world_.createObject(name, &parent);
    auto& t = o.addComponent<engine::RectTransform>();
    t.setAnchor(r.anchor);
    t.anchoredPosition = r.position;
    t.sizeDelta = r.size;
    o.setActive(active);
    return o;
}

engine::GameObject& UiFactory::fill(const std::string& name, engine::GameObject& parent, bool active) {
    engine::GameObject& o = world_.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch();
    o.setActive(active);
    return o;
}

// Texts start bold; a caller wanting a lighter one clears `bold` on the result, as prompt() does
// for its line.
engine::UIText& UiFactory::text(const std::string& name, engine::GameObject& parent, UiRect r, const std::string& text,
                                float fontSize, engine::Color color) {
    auto& t = rect(name, parent, r).addComponent<engine::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = true;
    return t;
}

engine::UIImage& UiFactory::image(const std::string& name, engine::GameObject& parent, UiRect r,
                                  const std::string& shape, engine::Color color) {
    auto& i = rect(name, parent, r).addComponent<engine::UIImage>();
    i.sprite = shape;
    i.color = color;
    return i;
}

engine::UIImage& UiFactory::shade(const std::string& name, engine::GameObject& parent, engine::Color color) {
    auto& i = fill(name, parent).addComponent<engine::UIImage>();
    i.sprite = "rect";
    i.color = color;
    return i;
}

engine::GameObject& UiFactory::button(const std::string& name, engine::GameObject& parent, UiRect r,
                                      const std::string& label, std::function<void()> onClick, engine::Color color) {
    engine::UIImage& background = image(name, parent, r, "rounded", color);
    engine::GameObject& o = background.gameObject();
    auto& b = o.addComponent<engine::UIButton>();
    // An empty std::function throws when called, so it is never attached; such a button can get
    // its handler later.
    if (onClick) b.onClick.attach(std::move(onClick));
    // The label covers the button's own size and its font follows the height: a button 100 high
    // gets 42. Its near-black colour is fixed, so `color` should stay light enough to read it on.
    text("Label", o, {{0.5f, 0.5f}, {0.0f, 0.0f}, r.size}, label, r.size.y * 0.42f, {0.1f, 0.1f, 0.12f, 1.0f});
    return o;
}

// `top` is used as the y offset from the top right anchor, and y runs up, so a counter below the
// edge takes a negative value. With rects centred on their positions, the icon ends at -120 and
// the text starts at -100, leaving 20 between them.
UiDiamondCounter UiFactory::diamondCounter(engine::GameObject& parent, float top, const std::string& label, bool active) {
    constexpr glm::vec2 centre{0.5f, 0.5f};
    engine::GameObject& counter = rect("DiamondCounter", parent, {{1.0f, 1.0f}, {-260.0f, top}, {440.0f, 100.0f}}, active);
    engine::UIImage& icon = image("Icon", counter, {centre, {-160.0f, 0.0f}, {80.0f, 80.0f}}, "diamond");
    engine::UIText& score = text("Score", counter, {centre, {45.0f, 0.0f}, {290.0f, 90.0f}}, label, 60.0f);
    score.horizontalAlignment = engine::HorizontalAlignment::Left;
    return UiDiamondCounter{counter, icon, score};
}

UiPrompt UiFactory::prompt(const std::string& name, engine::GameObject& parent, const std::string& title,
                           const std::string& line, glm::vec2 panelSize, bool active) {
    constexpr glm::vec2 centre{0.5f, 0.5f};
    constexpr glm::vec2 top{0.5f, 1.0f};
    // `active` goes to this root alone, so switching it shows or hides shade, panel and texts
    // together. UiPrompt doesn't hold it; it is the parent of the panel's object.
    engine::GameObject& menu = fill(name, parent, active);
    shade("Shade", menu, {0.0f, 0.0f, 0.0f, 0.6f}).blocksTaps = true;
    engine::UIImage& panel = image("Panel", menu, {centre, {0.0f, 0.0f}, panelSize}, "rounded");
    panel.blocksTaps = true;
    // Leaves 40 at each side: a panel 800 wide gives texts 720 wide. The panel must be wider than
    // 80.
    const float textWidth = panelSize.x - 80.0f;
    engine::UIText& heading = text("Title", panel.gameObject(), {top, {0.0f, -110.0f}, {textWidth, 120.0f}}, title, 80.0f);
    engine::UIText& body = text("Line", panel.gameObject(), {top, {0.0f, -230.0f}, {textWidth, 100.0f}}, line, 46.0f);
    body.bold = false;
    return UiPrompt{panel, heading, body};
}

}  // namespace quorbel
