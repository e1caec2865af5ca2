/*
 * Gathers the live particles of the world's active objects, sorts them by depth along the camera's
 * view and expands them on the CPU into camera-facing triangles, which go to the GPU in one
 * blended draw. Init has to succeed before Draw, since it builds the program and the vertex
 * layout. The sort list and the vertex list are members so their capacity carries over from frame
 * to frame; the sort list holds raw pointers into the particle systems, valid only while Draw
 * runs.
 */
#include "desktop/ParticlePass.h"

#include "desktop/Gl.h"
#include "desktop/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::desktop {
namespace {

// The three inputs match the {3, 2, 4} given to the mesh in Init and the order in which Draw
// pushes its nine floats; change all three together.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The quad becomes a disc: full alpha out to radius 0.6, fading to nothing at 1. A corner at (1,
// 1) has radius 1.41 and is discarded.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

// An inactive object ends the walk here, so its children are skipped even when they are active
// themselves.
void Collect(const GameObject& obj, std::vector<const ParticleSystem*>& out) {
    if (!obj.activeSelf()) return;
    for (const auto& comp : obj.components())
        if (auto* ps = dynamic_cast<const ParticleSystem*>(comp.get()))
            if (ps->enabled() && ps->particleCount() > 0) out.push_back(ps);
    for (const GameObject* child : obj.transform().children()) Collect(*child, out);
}

}  // namespace

ParticlePass::~ParticlePass() {
    if (program_) gl::DeleteProgram(program_);
}

bool ParticlePass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    mesh_.Init({3, 2, 4});
    return true;
}

void ParticlePass::Draw(const World& world, const Camera& camera) {
    std::vector<const ParticleSystem*> systems;
    for (const GameObject* root : world.RootObjects()) Collect(*root, systems);
    if (systems.empty()) return;

    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    const glm::vec3 right = camera.transform().right();
    const glm::vec3 up = camera.transform().up();
    order_.clear();
    for (const ParticleSystem* ps : systems)
        for (const Particle& p : ps->particles())
            order_.push_back({glm::dot(p.position - eye, forward), &p, ps->renderer.lengthScale});
    // Blending depends on order and no depth is written, so the farthest particle has to come
    // first.
    std::sort(order_.begin(), order_.end(),
              [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });

    vertices_.clear();
    // Room for one quad per particle, six vertices of nine floats; streaks add a second quad and
    // may grow it.
    vertices_.reserve(order_.size() * 6 * 9);
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Sorted& s : order_) {
        const Particle& p = *s.particle;
        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
        const float half = p.size * 0.5f, c = std::cos(p.rotation), sn = std::sin(p.rotation);
        const glm::vec3 ax = (right * c + up * sn) * half, ay = (up * c - right * sn) * half;
        const glm::vec3 tail = p.velocity * s.lengthScale;
        // Squared lengths spare a root, and passing the test means tail is not zero, so it can be
        // normalised below. With size 0.2, half is 0.1: a tail of 0.15 gets a streak, one of 0.05
        // does not.
        if (glm::dot(tail, tail) > half * half) {
            // A streak: the head round at the particle, the body fading back along its path.
            const glm::vec3 mid = p.position - tail * 0.5f;
            // Reaches half a particle size past both ends: a 0.15 tail with half 0.1 gives a
            // streak 0.35 long.
            const glm::vec3 along = tail * 0.5f + glm::normalize(tail) * half;
            // Perpendicular to both the path and the line of sight, so the ribbon faces the eye.
            // Seen end-on the product vanishes, and the billboard's own axis stands in.
            glm::vec3 side = glm::cross(tail, mid - eye);
            side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) * half : ax;
            for (const auto& k : kCorners) {
                // k[1] = -1 is the head end.
                const glm::vec3 v = mid + side * k[0] - along * k[1];
                const float a = k[1] < 0.0f ? p.color.a : p.color.a * 0.15f;
                // A second corner value of 0 keeps the ends from being rounded; 0.7 at the sides
                // leaves about 84% of the alpha there.
                vertices_.insert(vertices_.end(), {v.x, v.y, v.z, k[0] * 0.7f, 0.0f, p.color.r,
                                                   p.color.g, p.color.b, a});
            }
        }
        // Added after the streak, so the round head blends on top of it.
        for (const auto& k : kCorners) {
            const glm::vec3 v = p.position + ax * k[0] + ay * k[1];
            vertices_.insert(vertices_.end(), {v.x, v.y, v.z, k[0], k[1], p.color.r, p.color.g,
                                               p.color.b, p.color.a});
        }
    }
    if (vertices_.empty()) return;

    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    mesh_.DrawSeeThrough(program_, uViewProj_, glm::value_ptr(viewProj), vertices_);
}

}  // namespace engine::desktop
