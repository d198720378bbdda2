// Round shapes are swept profiles: a strip of (radius, height) points, walked over the
// outside from top to bottom, is turned about +Y. Walking down the outside while the angle
// grows gives cross(down, around) pointing outwards, which fixes the triangle order below.
// A point of radius 0 is a pole: it gets one vertex per segment, set in the middle of its
// segment, so no triangle is degenerate and a cone's apex is shaded by its own face.

#include "platform/graphics/PrimitiveShapes.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/graphics/MeshBuilder.hpp"

namespace engine::primitive_shapes {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  ///< (outward along the radius, up)
    float v;
};

/// How a swept strip maps UVs: around-and-along, or flat from above (for caps).
enum class UvMapping { Around, Flat };

glm::vec3 aroundY(float radius, float y, float angle) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

void sweep(MeshBuilder& builder, const std::vector<ProfilePoint>& strip, int segments, UvMapping uvMapping) {
    float widest = 0.0f;
    for (const ProfilePoint& p : strip) widest = std::max(widest, p.radius);
    std::vector<std::uint32_t> ringStart;
    for (const ProfilePoint& p : strip) {
        ringStart.push_back(builder.nextIndex());
        const bool pole = p.radius == 0.0f;
        const int count = pole ? segments : segments + 1;  // the seam column is doubled for u
        for (int j = 0; j < count; ++j) {
            const float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const float angle = u * twoPi;
            const glm::vec3 position = aroundY(p.radius, p.y, angle);
            const glm::vec3 normal = glm::normalize(aroundY(p.normal.x, p.normal.y, angle));
            const glm::vec2 uv = uvMapping == UvMapping::Flat
                                     ? glm::vec2(0.5f + position.x / (2.0f * widest), 0.5f + position.z / (2.0f * widest))
                                     : glm::vec2(u, p.v);
            builder.vertex(position, normal, uv);
        }
    }
    for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
        const std::uint32_t a = ringStart[i];
        const std::uint32_t b = ringStart[i + 1];
        const bool topPole = strip[i].radius == 0.0f;
        const bool bottomPole = strip[i + 1].radius == 0.0f;
        for (int s = 0; s < segments; ++s) {
            const auto j = static_cast<std::uint32_t>(s);
            if (topPole) {
                builder.triangle(a + j, b + j, b + j + 1);
            } else if (bottomPole) {
                builder.triangle(a + j, b + j, a + j + 1);
            } else {
                builder.triangle(a + j, b + j, a + j + 1);
                builder.triangle(a + j + 1, b + j, b + j + 1);
            }
        }
    }
}

/// A flat disc at height `y`, facing up or down.
void disc(MeshBuilder& builder, float radius, float y, bool up, int segments) {
    const glm::vec2 normal(0.0f, up ? 1.0f : -1.0f);
    const ProfilePoint centre{0.0f, y, normal, 0.5f};
    const ProfilePoint rim{radius, y, normal, 0.5f};
    sweep(builder, up ? std::vector{centre, rim} : std::vector{rim, centre}, segments, UvMapping::Flat);
}

/// Quarter circle of a half sphere centred at height `centreY`, `rings` steps from
/// `fromAngle` (polar angle, 0 = straight up); heights map to v over [bottom, top].
void appendArc(std::vector<ProfilePoint>& strip, float radius, float centreY, float fromAngle, int rings,
               bool skipFirst, float bottom, float top) {
    for (int k = skipFirst ? 1 : 0; k <= rings; ++k) {
        const float polar = fromAngle + (std::numbers::pi_v<float> / 2.0f) * static_cast<float>(k) / static_cast<float>(rings);
        float s = std::sin(polar);
        const float c = std::cos(polar);
        // Exact zero at the poles, so they are recognised as poles.
        if (polar <= 0.0f || std::abs(polar - std::numbers::pi_v<float>) < 1e-6f) s = 0.0f;
        const float y = centreY + radius * c;
        strip.push_back({radius * s, y, {s, c}, (y - bottom) / (top - bottom)});
    }
}

}  // namespace

Mesh makeCube(const CubeSettings& settings) {
    MeshBuilder builder;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // v runs up the side faces and towards +Z on top; u = cross(v, n) keeps cross(u, v) = n.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(v, n);
        const std::uint32_t first = builder.nextIndex();
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const glm::vec2& c : corners) {
            const glm::vec3 unit = 0.5f * n + (c.x - 0.5f) * u + (c.y - 0.5f) * v;
            builder.vertex(unit * settings.size, n, c);
        }
        builder.triangle(first, first + 1, first + 2);
        builder.triangle(first, first + 2, first + 3);
    }
    return builder.finish();
}

Mesh makeSphere(const SphereSettings& settings) {
    const float r = settings.radius;
    std::vector<ProfilePoint> strip;
    for (int k = 0; k <= settings.rings; ++k) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(settings.rings);
        // Exact zero at the poles, so they are recognised as poles.
        const float s = (k == 0 || k == settings.rings) ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        strip.push_back({r * s, r * c, {s, c}, (c + 1.0f) / 2.0f});
    }
    MeshBuilder builder;
    sweep(builder, strip, settings.segments, UvMapping::Around);
    return builder.finish();
}

Mesh makeCylinder(const CylinderSettings& settings) {
    const float r = settings.radius;
    const float half = settings.height / 2.0f;
    MeshBuilder builder;
    disc(builder, r, half, true, settings.segments);
    sweep(builder, {{r, half, {1, 0}, 1.0f}, {r, -half, {1, 0}, 0.0f}}, settings.segments, UvMapping::Around);
    disc(builder, r, -half, false, settings.segments);
    return builder.finish();
}

Mesh makeCapsule(const CapsuleSettings& settings) {
    const float r = settings.radius;
    const float half = std::max(settings.height / 2.0f, r);
    const float centre = half - r;
    std::vector<ProfilePoint> strip;
    appendArc(strip, r, centre, 0.0f, settings.rings, false, -half, half);
    // With no straight part the two equators coincide: keep one.
    appendArc(strip, r, -centre, std::numbers::pi_v<float> / 2.0f, settings.rings, centre <= 0.0f, -half, half);
    MeshBuilder builder;
    sweep(builder, strip, settings.segments, UvMapping::Around);
    return builder.finish();
}

Mesh makeCone(const ConeSettings& settings) {
    const float r = settings.radius;
    const float half = settings.height / 2.0f;
    // The side's outward normal is perpendicular to the slope (r, -height).
    const glm::vec2 slant = glm::normalize(glm::vec2(settings.height, r));
    MeshBuilder builder;
    sweep(builder, {{0.0f, half, slant, 1.0f}, {r, -half, slant, 0.0f}}, settings.segments, UvMapping::Around);
    disc(builder, r, -half, false, settings.segments);
    return builder.finish();
}

Mesh makeTorus(const TorusSettings& settings) {
    const float big = settings.majorRadius;
    const float small = settings.minorRadius;
    const int around = settings.segments;
    const int sides = settings.sides;
    MeshBuilder builder;
    for (int i = 0; i <= around; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(around);
        const float phi = u * twoPi;
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float psi = v * twoPi;
            const glm::vec3 normal = aroundY(std::cos(psi), std::sin(psi), phi);
            const glm::vec3 tubeCentre = aroundY(big, 0.0f, phi);
            builder.vertex(tubeCentre + small * normal, normal, {u, v});
        }
    }
    // Growing phi then growing psi: cross(d/dphi, d/dpsi) points out of the tube.
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < sides; ++j) {
            const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + row;
            builder.triangle(a, b, a + 1);
            builder.triangle(b, b + 1, a + 1);
        }
    }
    return builder.finish();
}

}  // namespace engine::primitive_shapes
