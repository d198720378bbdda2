#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"

namespace engine {

namespace {

// Every matrix here is affine (its last row 0 0 0 1), so glm's general products spend a third
// of their work multiplying by those zeros and ones. These write out the rest with glm's own
// expressions in glm's order: the values are the same (an exact zero may come out with the
// other sign, which adds and multiplies the same), and in a browser, where nothing turns the
// 4x4 product into vector instructions, that was about 5 % of a 12-level autoplay.

/// `a * b` for affine `a` and `b`. Whole columns, as glm does, so a desktop compiler still
/// makes each line a few vector instructions.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    for (int j = 0; j < 3; ++j) {
        r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
        r[j].w = 0.0f;
    }
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    r[3].w = 1.0f;
    return r;
}

/// The most a scale stretches any length.
float largestScale(glm::vec3 scale) { return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}); }

/// `glm::vec3(m * glm::vec4(p, 1))` for affine `m`.
glm::vec3 affinePoint(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3((m[0] * p.x + m[1] * p.y) + (m[2] * p.z + m[3]));
}

}  // namespace

glm::quat eulerDegrees(glm::vec3 degrees) {
    // Z first, then X, then Y: roll, pitch, then heading, so a heading change never tilts.
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

const Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p != nullptr ? &p->transform() : nullptr;
}

void Transform::markChanged() {
    if (stale_) return;
    stale_ = true;
    matrixStale_ = true;
    inverseStale_ = true;
    ++changes_;
    for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i).transform().markChanged();
}

void Transform::refresh() const {
    if (!stale_) return;
    // The same expressions, in the same order, as walking the chain on every read: cached and
    // uncached values are bit for bit the same.
    if (const Transform* p = parent()) {
        p->refresh();
        worldPosition_ = affinePoint(p->localToWorld(), position_);
        worldRotation_ = glm::normalize(p->worldRotation_ * rotation_);
        worldScale_ = p->worldScale_ * scale_;
        worldStretch_ = p->worldStretch_ * largestScale(scale_);
    } else {
        worldPosition_ = position_;
        worldRotation_ = rotation_;
        worldScale_ = scale_;
        worldStretch_ = largestScale(scale_);
    }
    stale_ = false;
}

const glm::mat4& Transform::worldInverse() const {
    if (inverseStale_ || stale_) {
        inverse_ = glm::inverse(localToWorld());
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    rotation_ = eulerDegrees(degrees);
    markChanged();
}

glm::mat4 Transform::localMatrix() const {
    // translate(I, position) * mat4_cast(rotation), scaled column by column: the products with
    // the identity only add zeros, so this is those values written out.
    const glm::mat3 r = glm::mat3_cast(rotation_);
    return {glm::vec4(r[0] * scale_.x, 0.0f), glm::vec4(r[1] * scale_.y, 0.0f), glm::vec4(r[2] * scale_.z, 0.0f),
            glm::vec4(position_, 1.0f)};
}

Transform::Ball Transform::boundingBall(float radius) const {
    // A point q of a transform's space is at position + rotation * (scale * q) in its parent's:
    // within |position| + largest scale * |q| of the parent's origin.
    const Transform* t = this;
    float r = radius;
    while (t->stale_) {
        r *= largestScale(t->scale_);
        const Transform* p = t->parent();
        if (p == nullptr) return {t->position_, r};
        r += glm::length(t->position_);
        t = p;
    }
    // A fresh transform's world pose is known; no world length is longer than the local one
    // stretched by the largest scale of every level up to the root.
    return {t->worldPosition_, r * t->worldStretch_};
}

glm::mat4 Transform::localToWorld() const {
    refresh();
    if (matrixStale_) {
        const Transform* p = parent();
        world_ = p != nullptr ? affineProduct(p->localToWorld(), localMatrix()) : localMatrix();
        matrixStale_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setPosition(glm::vec3 world) {
    const Transform* p = parent();
    position_ = p != nullptr ? affinePoint(p->worldInverse(), world) : world;
    markChanged();
}

void Transform::setRotation(glm::quat world) {
    const Transform* p = parent();
    rotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * world : world);
    markChanged();
}

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerDegrees(degrees)); }

glm::vec3 Transform::eulerAngles() const {
    // Inverse of eulerDegrees (Y * X * Z order). Heading and roll come from terms scaled by
    // cos(pitch), which keep their precision until the pitch is a hair from +-90 degrees; only
    // there do the two fold into one angle, given to the heading.
    const glm::mat3 m = glm::mat3_cast(rotation());
    const float sx = -m[2][1];
    const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float x = std::atan2(sx, cx);
    float y = 0.0f;
    float z = 0.0f;
    if (cx > 1e-5f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::degrees(glm::vec3(x, y, z));
}

glm::vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::rotate(glm::vec3 degrees) {
    rotation_ = glm::normalize(rotation_ * eulerDegrees(degrees));
    markChanged();
}

void Transform::rotateAround(glm::vec3 axis, float degrees) {
    if (glm::length(axis) == 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setRotation(turn * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH gives a rotation whose +Z points along the direction, matching our forward.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
