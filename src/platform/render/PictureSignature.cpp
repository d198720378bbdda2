/*
 * Folds the active components of a world into two running hashes, one for the 3D scene and one for
 * the UI. of() walks the components once, picks a digest by each one's dynamic type, and mixes in
 * its address followed by the fields the matching add helper reads. Nothing is kept between calls;
 * the caller compares results. A field that affects drawing has to be added in its helper, or a
 * change to it alone leaves the digest as it was.
 */
#include "platform/render/PictureSignature.hpp"

#include <cstddef>
#include <cstring>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"

namespace engine {

namespace {

/// FNV-1a over the bytes given, in order: the order of the scene's components is part of the
/// picture (draw order), so the same parts in another order digest differently.
class Digest {
public:
    // value_ carries over from call to call, so only the sequence of bytes matters, not how it is
    // split into calls. The multiplication wraps at 64 bits, as unsigned arithmetic does.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the object's raw memory, so T has to be a plain value without padding: padding bytes
    // could differ between equal values, and a container would contribute its internals instead of
    // its contents.
    template <class T>
    void add(const T& plain) {
        bytes(&plain, sizeof plain);
    }
    // Chosen over the template for a std::string. The length goes in first to keep neighbouring
    // texts apart: "ab" then "c" digests differently from "a" then "bc".
    void add(const std::string& text) {
        add(text.size());
        bytes(text.data(), text.size());
    }
    // A pointer counts as identity alone; whatever matters behind it has to be added separately.
    void addPointer(const void* p) { add(reinterpret_cast<std::uintptr_t>(p)); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// A null material still adds its zero address, so emptying a slot changes the digest.
void addMaterial(Digest& d, const Material* m) {
    d.addPointer(m);
    if (m == nullptr) return;
    d.add(m->color());
    d.add(m->unlit);
    d.add(m->additive);
    d.add(m->striped);
    for (const auto& [property, color] : m->colors()) {
        d.add(property);
        d.add(color);
    }
}

// Uses the world matrix rather than the local pose, so moving a parent changes what its children
// add.
void addPose(Digest& d, const Component& c) { d.add(c.transform().localToWorld()); }

void addMesh(Digest& d, const MeshRenderer& r) {
    d.addPointer(r.mesh.get());
    d.add(r.castShadows);
    addPose(d, r);
    for (const auto& m : r.materials) addMaterial(d, m.get());
}

void addCamera(Digest& d, const Camera& c) {
    addPose(d, c);
    d.add(c.backgroundColor);
    d.add(c.fieldOfView);
    d.add(c.nearClip);
    d.add(c.farClip);
    d.add(c.fadeNear);
    d.add(c.hazeBelow);
}

void addRect(Digest& d, const RectTransform& r) {
    d.add(r.anchorMin);
    d.add(r.anchorMax);
    d.add(r.pivot);
    d.add(r.anchoredPosition);
    d.add(r.sizeDelta);
    addPose(d, r);
}

void addText(Digest& d, const UIText& t) {
    d.add(t.text);
    d.add(t.color);
    d.add(t.fontSize);
    d.add(t.horizontalAlignment);
    d.add(t.verticalAlignment);
    d.add(t.bold);
    d.add(t.minimumContrast);
}

void addImage(Digest& d, const UIImage& i) {
    d.add(i.color);
    d.add(i.sprite);
    d.add(i.fillMethod);
    d.add(i.fillOrigin);
    d.add(i.fillClockwise);
    d.add(i.fillAmount());
    d.add(i.minimumContrast);
}

void addCanvas(Digest& d, const Canvas& c) {
    d.add(c.referenceResolution);
    d.add(c.screenMatchMode);
    d.add(c.matchWidthOrHeight);
    d.add(c.sortOrder);
}

}  // namespace

PictureSignature PictureSignature::of(const World& world, glm::ivec2 size) {
    Digest scene;
    Digest ui;
    ui.add(size);
    // Trails and particles only raise this flag and add no data of their own. When the last point
    // goes, the time is no longer mixed in, which changes the scene digest once more, so the frame
    // without them gets drawn too.
    bool changesWithTime = false;
    for (Component* component : world.findObjectsOfType<Component>()) {
        const Component& c = *component;
        if (!c.isActiveAndEnabled()) continue;
        // The first matching type wins, and a component of none of these types adds nothing to
        // either digest.
        if (const auto* r = dynamic_cast<const MeshRenderer*>(&c)) {
            scene.addPointer(&c);
            addMesh(scene, *r);
        } else if (const auto* camera = dynamic_cast<const Camera*>(&c)) {
            scene.addPointer(&c);
            addCamera(scene, *camera);
        } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(&c)) {
            changesWithTime = changesWithTime || !trail->points().empty();
        } else if (const auto* particles = dynamic_cast<const ParticleEffect*>(&c)) {
            changesWithTime = changesWithTime || !particles->particles().empty();
        } else if (const auto* t = dynamic_cast<const UIText*>(&c)) {
            ui.addPointer(&c);
            addText(ui, *t);
        } else if (const auto* i = dynamic_cast<const UIImage*>(&c)) {
            ui.addPointer(&c);
            addImage(ui, *i);
        } else if (const auto* rect = dynamic_cast<const RectTransform*>(&c)) {
            ui.addPointer(&c);
            addRect(ui, *rect);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(&c)) {
            ui.addPointer(&c);
            addCanvas(ui, *canvas);
        }
    }
    // Points that age with game time: while it runs, no digest of them now says what the next
    // frame shows; while it stands (a paused level) they stand too.
    if (changesWithTime) scene.add(world.time().time());
    return {scene.value(), ui.value()};
}

}  // namespace engine
