#include "platform/ui/MenuFocus.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

namespace {

/// How far the ring stands outside the button, and its bands, in the ring canvas's units.
constexpr float ringGap = 12.0f;
constexpr float darkBand = 20.0f;
constexpr float lightInset = 4.0f;
constexpr float lightBand = 12.0f;
const Color dark{0.05f, 0.05f, 0.08f, 1.0f};
const Color light{1.0f, 0.85f, 0.2f, 1.0f};

/// How far apart `a` and `b` lie across `way` (an axis): 0 where their spans across it overlap.
float sideGap(const UIRect& a, const UIRect& b, glm::vec2 way) {
    const int axis = way.x != 0.0f ? 1 : 0;
    return std::max({0.0f, b.min[axis] - a.max[axis], a.min[axis] - b.max[axis]});
}

bool reachable(const World& world, const UIButton& button, const UIRect& rect, glm::vec2 screen) {
    return UIButton::hitTest(world, rect.center(), screen) == &button;
}

/// One side of a frame of `thickness` along the inside of its parent's rect.
void band(GameObject& frame, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size, Color color) {
    GameObject& side = frame.world().createObject("Band");
    side.setParent(&frame, false);
    auto& rt = side.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = glm::vec2(0.0f);
    rt.sizeDelta = size;
    auto& image = side.addComponent<UIImage>();
    image.sprite = "rect";
    image.color = color;
}

/// A frame of `thickness` inside `parent`'s rect shrunk by `inset` on every side.
void frame(GameObject& parent, float inset, float thickness, Color color) {
    GameObject& f = parent.world().createObject("Frame");
    f.setParent(&parent, false);
    auto& rt = f.addComponent<RectTransform>();
    rt.stretch();
    rt.sizeDelta = glm::vec2(-2.0f * inset);
    band(f, {0, 1}, {1, 1}, {0.5f, 1}, {0, thickness}, color);
    band(f, {0, 0}, {1, 0}, {0.5f, 0}, {0, thickness}, color);
    band(f, {0, 0}, {0, 1}, {0, 0.5f}, {thickness, 0}, color);
    band(f, {1, 0}, {1, 1}, {1, 0.5f}, {thickness, 0}, color);
}

}  // namespace

UIButton* MenuFocus::focused() const { return focused_.get(); }

GameObject* MenuFocus::ring() const {
    GameObject* r = ring_.get();
    return r != nullptr && r->activeSelf() ? r : nullptr;
}

std::vector<MenuFocus::Candidate> MenuFocus::candidates() const {
    const glm::vec2 screen = world().input().screenSize();
    std::vector<Candidate> out;
    for (UIButton* button : world().findObjectsOfType<UIButton>()) {
        if (!button->focusable || !button->canClick()) continue;
        const auto rect = UILayout::screenRect(button->gameObject(), screen);
        if (rect && reachable(world(), *button, *rect, screen)) out.push_back({button, *rect});
    }
    // Reading order: rows from the top (y goes up), left to right in a row.
    const float row = screen.y * 0.02f;
    std::stable_sort(out.begin(), out.end(), [row](const Candidate& a, const Candidate& b) {
        const float ay = a.rect.center().y;
        const float by = b.rect.center().y;
        if (std::abs(ay - by) > row) return ay > by;
        return a.rect.center().x < b.rect.center().x;
    });
    return out;
}

const MenuFocus::Candidate* MenuFocus::first(const std::vector<Candidate>& all) {
    for (const Candidate& c : all) {
        if (c.button->focusFirst) return &c;
    }
    return all.empty() ? nullptr : &all.front();
}

const MenuFocus::Candidate* MenuFocus::find(const std::vector<Candidate>& all, const UIButton* button) {
    const auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.button == button; });
    return at != all.end() ? &*at : nullptr;
}

const MenuFocus::Candidate* MenuFocus::uncover(const std::vector<Candidate>& all) {
    while (!covered_.empty()) {
        const UIButton* button = covered_.back().get();
        if (const Candidate* c = find(all, button)) {
            covered_.pop_back();
            return c;
        }
        // Still there under its panel: it waits, and so do those under it.
        if (button != nullptr && button->canClick()) return nullptr;
        covered_.pop_back();
    }
    return nullptr;
}

const MenuFocus::Candidate* MenuFocus::step(const std::vector<Candidate>& all, const Candidate& from, MenuKey key) {
    const auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.button == from.button; });
    const std::size_t index = static_cast<std::size_t>(at - all.begin());
    if (key == MenuKey::Next) return &all[(index + 1) % all.size()];
    if (key == MenuKey::Previous) return &all[(index + all.size() - 1) % all.size()];
    glm::vec2 way{0.0f};
    if (key == MenuKey::Up) way = {0, 1};
    if (key == MenuKey::Down) way = {0, -1};
    if (key == MenuKey::Left) way = {-1, 0};
    if (key == MenuKey::Right) way = {1, 0};
    // The nearest button that way (its centre within 45 degrees of it), one off to the side
    // counting twice its offset. The offset is the gap between the two buttons' sides, not
    // between their centres: a wide button under a small one off its middle is straight under
    // it, and comes before one further down.
    const Candidate* best = &from;
    float bestScore = 0.0f;
    for (const Candidate& c : all) {
        const glm::vec2 d = c.rect.center() - from.rect.center();
        const float along = d.x * way.x + d.y * way.y;
        const float across = std::abs(d.x * way.y - d.y * way.x);
        if (c.button == from.button || along <= 1.0f || across >= along) continue;
        const float score = along + 2.0f * sideGap(from.rect, c.rect, way);
        if (best == &from || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

void MenuFocus::update() {
    const MenuKey key = world().input().menuKey();
    if (key == MenuKey::None && !focused_ && covered_.empty()) {
        hideRing();
        return;
    }
    const std::vector<Candidate> all = candidates();
    const Candidate* at = find(all, focused_.get());
    if (at == nullptr) {
        // Out of reach but still clickable: a panel came over it.
        if (UIButton* lost = focused_.get(); lost != nullptr && lost->canClick()) covered_.emplace_back(lost);
        at = uncover(all);
    }
    if (key != MenuKey::None) {
        if (at == nullptr) {
            at = first(all);
        } else if (key != MenuKey::Choose) {
            at = step(all, *at, key);
        }
    }
    focused_ = at != nullptr ? at->button : nullptr;
    if (at == nullptr) {
        hideRing();
        return;
    }
    showRing(at->rect);
    if (key == MenuKey::Choose) at->button->click();
}

void MenuFocus::showRing(const UIRect& rect) {
    GameObject& r = ring_ ? *ring_ : makeRing();
    const glm::vec2 screen = world().input().screenSize();
    auto* rt = r.getComponent<RectTransform>();
    rt->anchorMin = rect.min / screen;
    rt->anchorMax = rect.max / screen;
    rt->sizeDelta = glm::vec2(2.0f * ringGap);
    r.setActive(true);
}

void MenuFocus::hideRing() {
    if (GameObject* r = ring_.get()) r->setActive(false);
}

GameObject& MenuFocus::makeRing() {
    GameObject& root = world().createObject("FocusRing");
    root.addComponent<Canvas>().sortOrder = ringSortOrder;
    GameObject& r = world().createObject("Ring");
    r.setParent(&root, false);
    r.addComponent<RectTransform>();
    frame(r, 0.0f, darkBand, dark);
    frame(r, lightInset, lightBand, light);
    ring_ = &r;
    return r;
}

}  // namespace engine
