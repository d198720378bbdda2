#include "platform/render/detail/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/detail/FaceShapes.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Legibility.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UIText.hpp"

namespace engine::gl {

namespace {

constexpr float pi = 3.14159265f;

// Centre may lie outside r. With centre (100, 100) and s 0.5 a corner at (80, 60) moves to (90,
// 80).
UIRect scaled(const UIRect& r, glm::vec2 centre, float s) {
    return UIRect{centre + (r.min - centre) * s, centre + (r.max - centre) * s};
}

/// The shape a sprite name stands for; plain rectangles for "" and names we do not know.
Shape shapeNamed(std::string_view sprite) {
    static const std::unordered_map<std::string_view, Shape> shapes = {
        {"rect", Shape::Rect},     {"rounded", Shape::Rounded}, {"circle", Shape::Circle}, {"ring", Shape::Ring},
        {"diamond", Shape::Gem},   {"bolt", Shape::Bolt},       {"video", Shape::Video},   {"rays", Shape::Rays},
        {"play", Shape::Play},     {"shop", Shape::Shop},       {"share", Shape::Share},   {"star", Shape::Star},
        {"gear", Shape::Gear},     {"check", Shape::Check},     {"lock", Shape::Lock},     {"price", Shape::Price},
        {"sound", Shape::Speaker}, {"soundOff", Shape::SpeakerOff}, {"music", Shape::Note}, {"musicOff", Shape::NoteOff},
    };
    const auto it = shapes.find(sprite);
    return it != shapes.end() ? it->second : Shape::Rect;
}

/// Angle a radial fill starts its sweep at, from the centre, counter-clockwise from +x (y up).
float radialStart(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right: return 0.0f;
        case FillOrigin::Top: return pi * 0.5f;
        case FillOrigin::Left: return pi;
        case FillOrigin::Bottom: return -pi * 0.5f;
    }
    // An origin not handled above starts at the top.
    return pi * 0.5f;
}

// The weights add up to 1, so white gives 1 and black 0; alpha plays no part.
float luminance(Color c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

/// Pictograms, which keep a contrast against what they lie on; panels, bars, rings, rays and
/// price tags are what lies under things.
bool isPictogram(Shape shape) {
    switch (shape) {
        case Shape::Rect:
        case Shape::Rounded:
        case Shape::Circle:
        case Shape::Ring:
        case Shape::Rays:
        case Shape::Price: return false;
        default: return true;
    }
}

}  // namespace

// At t = 0, u is -1 and e is 1 - 2.70158 + 1.70158 = 0, giving 0.6. The peak is near t = 0.58,
// where e is about 1.1 and the scale 1.04. At t = 1, u is 0 and the result is 1.
float UiPass::popScale(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Ease-out-back: rises fast, overshoots by a few percent, settles at 1.
    const float c1 = 1.70158f;
    const float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    const float e = 1.0f + c3 * u * u * u + c1 * u * u;
    return 0.6f + 0.4f * e;
}

bool UiPass::init(bool es, const std::filesystem::path& fontFile, std::string& error) {
    // Stops at the first part that fails, so `error` holds that part's reason and the later parts
    // stay unbuilt.
    return painter_.init(es, error) && models_.init(es, error) && atlas_.load(fontFile, error);
}

std::vector<UiPass::Pop> UiPass::popsOf(const GameObject& object, glm::vec2 viewport) const {
    // Innermost first: a child's own pop happens inside its parent's.
    std::vector<Pop> pops;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        const auto* animator = o->getComponent<Animator>();
        if (animator == nullptr || !animator->isActiveAndEnabled()) continue;
        const AnimatorState* state = animator->findState(animator->currentState());
        if (state == nullptr || !std::isfinite(state->duration)) continue;
        const float s = popScale(animator->normalizedTime());
        // A finished pop gives exactly 1, so settled panels drop out here before their rect is
        // looked up.
        if (s == 1.0f) continue;
        // The centre comes from the layout before any pop, so callers must apply the list front to
        // back: inner pop first, then the outer ones on its result.
        if (auto rect = UILayout::screenRect(*o, viewport)) pops.push_back({rect->center(), s});
    }
    return pops;
}

void UiPass::draw(World& world, glm::ivec2 viewport, Color scene, DrawCounts& counts) {
    scene_ = scene;
    backdrops_.clear();
    ink_.clear();
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.findObjectsOfType<Canvas>()) {
        if (UILayout::rootCanvas(canvas->gameObject()) == canvas) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const glm::vec2 size(viewport);
    models_.beginFrame(viewport);
    painter_.begin(viewport);
    for (Canvas* canvas : roots) {
        const float scale = canvas->scaleFor(size);
        UILayout::forEachRect(*canvas, size, [&](GameObject& object, const UIRect& rect) {
            if (UiModelPass::isModelRoot(object)) {
                drawModel(object, rect, viewport, scale);
            } else {
                visit(object, rect, size, scale);
            }
        });
    }
    flush(counts);
}

void UiPass::flush(DrawCounts& counts) {
    painter_.flush(atlas_.texture(), counts, [this](std::size_t batch, DrawCounts& c) { models_.drawBatch(batch, c); });
}

void UiPass::drawModel(const GameObject& model, const UIRect& rect, glm::ivec2 viewport, float canvasScale) {
    glm::mat4 place(1.0f);
    for (const Pop& p : popsOf(model, glm::vec2(viewport))) {
        const glm::mat4 about = glm::translate(glm::mat4(1.0f), glm::vec3(p.centre, 0.0f));
        place = about * glm::scale(glm::mat4(1.0f), glm::vec3(p.scale)) * glm::translate(glm::mat4(1.0f), glm::vec3(-p.centre, 0.0f)) * place;
    }
    models_.add(model, rect, canvasScale, place, painter_);
}

void UiPass::visit(GameObject& object, UIRect rect, glm::vec2 viewport, float canvasScale) {
    const auto* image = object.getComponent<UIImage>();
    const auto* text = object.getComponent<UIText>();
    // Leaves before popsOf, so objects with nothing to draw cost no walk up their parents.
    if ((image == nullptr || !image->enabled()) && (text == nullptr || !text->enabled())) return;
    const std::vector<Pop> pops = popsOf(object, viewport);
    float popped = 1.0f;
    for (const Pop& p : pops) {
        rect = scaled(rect, p.centre, p.scale);
        // Font size and shadow offsets have no rect to scale, so they take the product: pops of
        // 0.8 and 0.9 give 0.72.
        popped *= p.scale;
    }
    if (image != nullptr && image->enabled()) drawImage(*image, rect, canvasScale * popped);
    if (text != nullptr && text->enabled()) drawText(*text, rect, canvasScale * popped);
}

void UiPass::drawImage(const UIImage& image, const UIRect& rect, float unit) {
    if (image.sprite.rfind("emoji-", 0) == 0) {
        drawFace(image.sprite, rect, image.color);
        return;
    }
    ShapeStyle style;
    style.shape = shapeNamed(image.sprite);
    style.color = image.color;
    const glm::vec2 size = rect.size();
    const float shortSide = std::min(size.x, size.y);
    // Long bars and buttons are pills; squarish panels get rounded corners.
    style.radius = std::max(size.x, size.y) >= 2.0f * shortSide ? shortSide * 0.5f : shortSide * 0.28f;
    style.thickness = shortSide * 0.14f;
    UIRect shown = rect;
    const auto* button = image.gameObject().getComponent<UIButton>();
    if (button != nullptr && button->pressed()) {
        shown = scaled(rect, rect.center(), 0.96f);
        style.color = Color(glm::vec3(style.color) * 0.85f, style.color.w);
    }
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        if (image.fillAmount() <= 0.0f) return;
        // A uniform pop commutes with the cut, so cutting the shown rect is the same.
        style.clipped = true;
        style.clip = image.filledRect(shown);
    } else if (image.fillMethod == FillMethod::Radial360) {
        if (image.fillAmount() <= 0.0f) return;
        if (image.fillAmount() < 1.0f) {
            style.arcStart = radialStart(image.fillOrigin);
            style.arcSweep = image.fillAmount() * 2.0f * pi * (image.fillClockwise ? -1.0f : 1.0f);
        }
    }
    if (isPictogram(style.shape)) {
        const Color under = behind(shown, style.color);
        const Color ring = Legibility::outlineFor(Legibility::over(style.color, under), under, image.minimumContrast);
        if (ring.w > 0.0f) {
            // The outline goes inside the rect: the icon shrinks by its width, so nothing
            // spills onto what lies next to it.
            const float width = std::max(2.5f, 0.03f * shortSide);
            shown = UIRect{shown.min + glm::vec2(width), shown.max - glm::vec2(width)};
            outline(shown, style, Color(glm::vec3(ring), style.color.w), width);
        }
    } else if (style.color.w >= 0.05f) {
        backdrops_.push_back({style.clipped ? style.clip : shown, style.color});
    }
    if (button != nullptr && style.color.w > 0.0f) {
        ShapeStyle shadow = style;
        shadow.color = Color(0.0f, 0.0f, 0.0f, 0.2f * style.color.w);
        shadow.softness = 8.0f * unit;
        const glm::vec2 drop(0.0f, -7.0f * unit);
        painter_.shape(UIRect{shown.min + drop, shown.max + drop}, shadow);
    }
    painter_.shape(shown, style);
}

std::optional<UIRect> UiPass::inkOf(const UIText& text) const {
    const auto it = ink_.find(&text);
    if (it == ink_.end()) return std::nullopt;
    return it->second;
}

Color UiPass::behind(const UIRect& rect, Color fill) const {
    const glm::vec2 c = rect.center();
    Color under = scene_;
    bool covered = false;
    for (const Backdrop& b : backdrops_) {
        if (c.x >= b.rect.min.x && c.x <= b.rect.max.x && c.y >= b.rect.min.y && c.y <= b.rect.max.y) {
            under = Legibility::over(b.color, under);
            covered = covered || b.color.w >= 0.5f;
        }
    }
    // Over the scene, or a faint veil of it, anything may pass behind (the road, an obstacle, a
    // flying piece): taken as the fill's own colour, so such texts and icons are always outlined.
    return covered ? under : Color(glm::vec3(fill), 1.0f);
}

void UiPass::outline(const UIRect& rect, ShapeStyle style, Color color, float width) {
    // The shape grown by the width all around, in one quad: what the shape moved by the width
    // every way covers.
    style.color = color;
    style.flat = true;
    style.grow = width;
    if (style.clipped) style.clip = UIRect{style.clip.min - glm::vec2(width), style.clip.max + glm::vec2(width)};
    painter_.shape(rect, style);
}

void UiPass::drawFace(const std::string& sprite, const UIRect& rect, Color tint) {
    for (const FacePart& part : FaceShapes::parts(sprite, rect, tint)) painter_.shape(part.rect, part.style);
}

void UiPass::drawText(const UIText& text, const UIRect& rect, float pixelScale) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    const std::u32string decoded = UIText::decode(text.text);
    const float pixelSize = text.fontSize * pixelScale;
    glyphs_.clear();
    atlas_.layout(decoded, pixelSize, rect, text.horizontalAlignment, text.verticalAlignment, glyphs_);
    if (!glyphs_.empty()) {
        UIRect ink = glyphs_.front().rect;
        for (const GlyphQuad& g : glyphs_) ink = UIRect{glm::min(ink.min, g.rect.min), glm::max(ink.max, g.rect.max)};
        ink_[&text] = ink;
    }
    const Color under = behind(rect, text.color);
    const Color ring = Legibility::outlineFor(Legibility::over(text.color, under), under, text.minimumContrast);
    if (ring.w > 0.0f) {
        const float natural = TextAtlas::ringWidth * pixelSize;
        const float width = std::max(2.5f, natural);
        const Color shade(glm::vec3(ring), text.color.w);
        // The atlas's rings are of the natural width and opaque; rings widened to stay visible
        // and see-through texts read the glyph twelve times.
        const bool baked = natural >= 2.5f && shade.w >= 1.0f;
        for (const GlyphQuad& g : glyphs_) {
            if (baked) atlas_.bakeRing(g);
            painter_.glyphRing(g.rect, g.uvMin, g.uvMax, shade, width, baked);
        }
    } else if (luminance(text.color) > 0.5f) {
        // Light text gets a soft shadow so it reads over any colour; dark text on light
        // buttons stays clean.
        const glm::vec2 drop = glm::vec2(0.035f, -0.05f) * pixelSize;
        const Color shade(0.0f, 0.0f, 0.0f, 0.32f * text.color.w);
        for (const GlyphQuad& g : glyphs_) painter_.glyph(UIRect{g.rect.min + drop, g.rect.max + drop}, g.uvMin, g.uvMax, shade);
    }
    for (const GlyphQuad& g : glyphs_) painter_.glyph(g.rect, g.uvMin, g.uvMax, text.color);
}

}  // namespace engine::gl
