#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {
namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 12;     // pole to pole of a sphere

void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

// A surface of revolution around Y: profile points (radius, y) with their 2D normals.
struct ProfilePoint {
    float radius, y;
    float nr, ny;
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= kSegments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const float cs = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{p.radius * cs, p.y, p.radius * sn},
                                  glm::normalize(glm::vec3(p.nr * cs, p.ny, p.nr * sn))});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            const uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// A half sphere of radius r centred at (0, cy, 0); up = +1 for the top half.
void Hemisphere(std::vector<ProfilePoint>& profile, float r, float cy, float up) {
    for (int i = 0; i <= kRings / 2; ++i) {
        // From the equator to the pole for the top, from the pole to the equator for the bottom.
        const float t = static_cast<float>(up > 0 ? i : kRings / 2 - i) / (kRings / 2);
        const float phi = t * glm::half_pi<float>();
        const float nr = std::cos(phi), ny = std::sin(phi) * up;
        profile.push_back({r * nr, cy + r * ny, nr, ny});
    }
}

void Disc(MeshData& m, float r, float y, float up) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n(0.0f, up, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n});
    for (int s = 0; s <= kSegments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    for (uint32_t s = 0; s < kSegments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

MeshData Sphere() {
    MeshData m;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, 0.0f, -1.0f);
    profile.pop_back();  // the equator is the first point of the top half
    Hemisphere(profile, 0.5f, 0.0f, 1.0f);
    Revolve(m, profile);
    return m;
}

MeshData Capsule() {
    MeshData m;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, -0.5f, -1.0f);
    Hemisphere(profile, 0.5f, 0.5f, 1.0f);
    Revolve(m, profile);
    return m;
}

MeshData Cylinder() {
    MeshData m;
    Revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
    Disc(m, 0.5f, 1.0f, 1.0f);
    Disc(m, 0.5f, -1.0f, -1.0f);
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            return Sphere();
        case MeshShape::Capsule:
            return Capsule();
        case MeshShape::Cylinder:
            return Cylinder();
        case MeshShape::Plane:
            return Plane();
        case MeshShape::Quad:
            return Quad();
    }
    return {};
}

}  // namespace engine
