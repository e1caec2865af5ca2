#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Segments around the Y axis per detail level; a sphere has half as many rings pole to pole.
constexpr int kSegmentsAt[kMeshDetailLevels] = {24, 12, 8};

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
            // u x v points along +n; the negative side goes round the other way.
            if (sign > 0)
                AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
            else
                AddQuad(m, c - u - v, c - u + v, c + u + v, c + u - v, n);
        }
    }
    return m;
}

// A surface of revolution around Y: profile points (radius, y) with their 2D normals.
struct ProfilePoint {
    float radius, y;
    float nr, ny;
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const float cs = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{p.radius * cs, p.y, p.radius * sn},
                                  glm::normalize(glm::vec3(p.nr * cs, p.ny, p.nr * sn))});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s + 1 < row; ++s) {
            const uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// A half sphere of radius r centred at (0, cy, 0); up = +1 for the top half.
void Hemisphere(std::vector<ProfilePoint>& profile, float r, float cy, float up, int segments) {
    const int rings = segments / 4;  // equator to pole
    for (int i = 0; i <= rings; ++i) {
        // From the equator to the pole for the top, from the pole to the equator for the bottom.
        const float t = static_cast<float>(up > 0 ? i : rings - i) / rings;
        const float phi = t * glm::half_pi<float>();
        const float nr = std::cos(phi), ny = std::sin(phi) * up;
        profile.push_back({r * nr, cy + r * ny, nr, ny});
    }
}

void Disc(MeshData& m, float r, float y, float up, int segments) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n(0.0f, up, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    // The points go clockwise seen from +Y, so the top disc takes them the other way round.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        if (up > 0)
            m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
        else
            m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

MeshData Sphere(int segments) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, 0.0f, -1.0f, segments);
    profile.pop_back();  // the equator is the first point of the top half
    Hemisphere(profile, 0.5f, 0.0f, 1.0f, segments);
    Revolve(m, profile, segments);
    return m;
}

MeshData Capsule(int segments) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, -0.5f, -1.0f, segments);
    Hemisphere(profile, 0.5f, 0.5f, 1.0f, segments);
    Revolve(m, profile, segments);
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
    Disc(m, 0.5f, 1.0f, 1.0f, segments);
    Disc(m, 0.5f, -1.0f, -1.0f, segments);
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

bool IsRound(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Capsule ||
           shape == MeshShape::Cylinder;
}

bool IsClosed(MeshShape shape) {
    return shape != MeshShape::Plane && shape != MeshShape::Quad;
}

int MeshDetailFor(float screenRadiusPx) {
    // A chord of n segments falls r (1 - cos(pi / n)) inside the circle.
    constexpr float kMaxGapPx = 0.34f;
    for (int level = kMeshDetailLevels - 1; level > 0; --level) {
        const float gap = 1.0f - std::cos(glm::pi<float>() / kSegmentsAt[level]);
        if (screenRadiusPx * gap <= kMaxGapPx) return level;
    }
    return 0;
}

MeshData BuildMesh(MeshShape shape, int detail) {
    const int segments = kSegmentsAt[std::clamp(detail, 0, kMeshDetailLevels - 1)];
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            return Sphere(segments);
        case MeshShape::Capsule:
            return Capsule(segments);
        case MeshShape::Cylinder:
            return Cylinder(segments);
        case MeshShape::Plane:
            return Plane();
        case MeshShape::Quad:
            return Quad();
    }
    return {};
}

}  // namespace engine
