/*
 * Turns the world's line and trail renderers into camera-facing triangles, rebuilt for each Draw.
 * Draw collects the active renderers, lays one at a time out in strip_ as points with width and
 * colour, and AddStrip widens that into triangles appended to vertices_. strip_ is cleared before
 * each line, while vertices_ gathers the whole frame and goes out in a single call at the end.
 * Init has to succeed first, as Draw uses its program and mesh.
 */
#include "desktop/LinePass.h"

#include "desktop/Gl.h"
#include "desktop/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Borrowed pointers into the world's components, good for the one Draw that collected them.
struct Found {
    std::vector<const LineRenderer*> lines;
    std::vector<const TrailRenderer*> trails;
};

void Collect(const GameObject& obj, Found& out) {
    // An inactive object hides its whole subtree, while a disabled component below drops out
    // alone.
    if (!obj.activeSelf()) return;
    for (const auto& comp : obj.components()) {
        if (!comp->enabled()) continue;
        if (auto* line = dynamic_cast<const LineRenderer*>(comp.get()))
            out.lines.push_back(line);
        else if (auto* trail = dynamic_cast<const TrailRenderer*>(comp.get()))
            out.trails.push_back(trail);
    }
    for (const GameObject* child : obj.transform().children()) Collect(*child, out);
}

// Fractions 0..1 of the way along the points, by length (by index when all coincide).
std::vector<float> Fractions(const std::vector<glm::vec3>& points) {
    std::vector<float> t(points.size(), 0.0f);
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        total += glm::distance(points[i - 1], points[i]);
        t[i] = total;
    }
    // Points at x = 0, 1 and 4 have running lengths 0, 1 and 4, giving 0, 0.25 and 1. Three points
    // in one place have no length and are spread by index: 0, 0.5, 1. A single point would divide
    // zero by zero, so callers turn away lists shorter than two.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] =
            total > 0.0f ? t[i] / total : static_cast<float>(i) / static_cast<float>(t.size() - 1);
    return t;
}

}  // namespace

LinePass::~LinePass() {
    if (program_) gl::DeleteProgram(program_);
}

bool LinePass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    // Three position floats, then four of colour: the order in which AddStrip writes a vertex.
    mesh_.Init({3, 4});
    return true;
}

void LinePass::AddStrip(const Camera& camera) {
    const size_t n = strip_.size();
    if (n < 2) return;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    std::vector<glm::vec3> left(n), rightSide(n);
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, so two segments
        // meeting there share the same edge points and leave no gap. The two ends use their only
        // segment.
        const glm::vec3 a = strip_[i == 0 ? 0 : i - 1].position;
        const glm::vec3 b = strip_[i + 1 == n ? i : i + 1].position;
        const glm::vec3 p = strip_[i].position;
        // Orthographic view rays are parallel, so one direction serves all points; in perspective
        // it differs from point to point.
        const glm::vec3 toEye = camera.orthographic() ? -forward : eye - p;
        glm::vec3 side = glm::cross(b - a, toEye);
        const float len = glm::length(side);
        // Along the view direction the strip has no side to face: it is seen end-on.
        side = len > 1e-6f ? side / len : camera.transform().up();
        const glm::vec3 offset = side * (strip_[i].width * 0.5f);
        left[i] = p + offset;
        rightSide[i] = p - offset;
    }
    auto put = [this](glm::vec3 v, glm::vec4 c) {
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a});
    };
    // Two triangles per segment, their vertices written out without indices: three points make two
    // segments, 12 vertices and 84 floats.
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec4 c0 = strip_[i].color, c1 = strip_[i + 1].color;
        put(left[i], c0);
        put(rightSide[i], c0);
        put(rightSide[i + 1], c1);
        put(left[i], c0);
        put(rightSide[i + 1], c1);
        put(left[i + 1], c1);
    }
}

void LinePass::Draw(const World& world, const Camera& camera) {
    Found found;
    for (const GameObject* root : world.RootObjects()) Collect(*root, found);
    if (found.lines.empty() && found.trails.empty()) return;
    vertices_.clear();

    std::vector<glm::vec3> points;
    for (const LineRenderer* line : found.lines) {
        // A copy, since local points are moved into world space in place below.
        points = line->positions();
        if (points.size() < 2) continue;
        if (!line->useWorldSpace)
            for (glm::vec3& p : points) p = line->transform().TransformPoint(p);
        const std::vector<float> t = Fractions(points);
        strip_.clear();
        for (size_t i = 0; i < points.size(); ++i)
            strip_.push_back({points[i], line->WidthAt(t[i]),
                              line->startColor + (line->endColor - line->startColor) * t[i]});
        AddStrip(camera);
    }
    for (const TrailRenderer* trail : found.trails) {
        // Oldest first, ending at the object itself (it may not have moved far enough yet
        // for its newest point).
        points.clear();
        for (const TrailPoint& p : trail->points()) points.push_back(p.position);
        const glm::vec3 head = trail->transform().position();
        // The exact comparison keeps a resting trail from ending in two equal points. Once
        // emitting stops, the trail ends at its last stored point and no longer follows the
        // object.
        if (trail->emitting && (points.empty() || points.back() != head)) points.push_back(head);
        if (points.size() < 2) continue;
        const std::vector<float> t = Fractions(points);  // 0 at the oldest, 1 at the head
        strip_.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            // Since t grows from the tail to the head, the blend starts at the end values: widths
            // of 0 at the end and 1 at the start with a multiplier of 2 give 0.5 at t = 0.25.
            const float w = (trail->endWidth + (trail->startWidth - trail->endWidth) * t[i]) *
                            trail->widthMultiplier;
            strip_.push_back(
                {points[i], w, trail->endColor + (trail->startColor - trail->endColor) * t[i]});
        }
        AddStrip(camera);
    }
    // Still empty when each renderer found had fewer than two points.
    if (vertices_.empty()) return;

    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    mesh_.DrawSeeThrough(program_, uViewProj_, glm::value_ptr(viewProj), vertices_);
}

}  // namespace engine::desktop
