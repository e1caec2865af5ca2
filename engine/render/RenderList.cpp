/*
 * Walks the object tree into a flat list of mesh draws, orders it for drawing and groups it into
 * instanced batches. CollectMeshDraws fills the list through Visit, which asks DetailOf for each
 * mesh's segment level, and puts opaque items before see-through ones. BatchMeshDraws relies on
 * that split, so it must be given a list that CollectMeshDraws has ordered.
 */
#include "engine/render/RenderList.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

struct View {
    glm::vec3 eye, forward;
    glm::mat4 viewProj;
    float pixelsPerUnit;  // at clip w = 1
};

int DetailOf(const View& view, MeshShape shape, const glm::mat4& model) {
    if (!IsRound(shape)) return 0;
    // For a perspective view w is the depth of the shape's origin. With a 60 degree field of view
    // and a screen 1280 high, pixelsPerUnit is about 1108, so a unit sphere 100 away has a radius
    // of about 5.5 pixels and gets level 1.
    const float w = (view.viewProj * model[3]).w;
    if (w <= 1e-3f) return 0;  // at or behind the eye
    // The unit shapes are 1 across; the largest scale axis bounds the roundest outline.
    const float radius =
        0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                         glm::length(glm::vec3(model[2]))});
    return MeshDetailFor(radius * view.pixelsPerUnit / w);
}

void Visit(const GameObject& obj, const View& view, std::vector<MeshDrawItem>& out) {
    // An inactive object hides its whole subtree, since its children are not visited either.
    if (!obj.activeSelf()) return;
    for (MeshRenderer* mesh : obj.GetComponents<MeshRenderer>()) {
        if (!mesh->enabled() || mesh->color().a <= 0.0f) continue;
        const glm::mat4 model = mesh->ModelMatrix();
        const float depth = glm::dot(glm::vec3(model[3]) - view.eye, view.forward);
        out.push_back({mesh->shape(), model, mesh->color(), mesh->lit(), depth,
                       DetailOf(view, mesh->shape(), model)});
    }
    for (const GameObject* child : obj.transform().children()) Visit(*child, view, out);
}

bool CullsBackFaces(const MeshDrawItem& item) {
    // A mirroring scale has a negative determinant and flips the winding, so culling would remove
    // the faces turned to the viewer.
    return IsClosed(item.shape) && glm::determinant(glm::mat3(item.model)) > 0.0f;
}

}  // namespace

void CollectMeshDraws(const World& world, const Camera& camera, std::vector<MeshDrawItem>& out) {
    out.clear();
    const glm::mat4 projection = camera.ProjectionMatrix();
    const View view{camera.transform().position(), camera.transform().forward(),
                    projection * camera.ViewMatrix(),
                    projection[1][1] * 0.5f * static_cast<float>(world.screenSize().y)};
    for (const GameObject* root : world.RootObjects()) Visit(*root, view, out);
    const auto firstClear = std::stable_partition(
        out.begin(), out.end(), [](const MeshDrawItem& d) { return d.color.a >= 1.0f; });
    std::stable_sort(out.begin(), firstClear, [](const MeshDrawItem& a, const MeshDrawItem& b) {
        return a.depth < b.depth;
    });
    std::stable_sort(firstClear, out.end(), [](const MeshDrawItem& a, const MeshDrawItem& b) {
        return a.depth > b.depth;
    });
}

void BatchMeshDraws(std::vector<MeshDrawItem>& items, std::vector<MeshBatch>& out) {
    out.clear();
    // This is a binary search, valid only while no see-through item stands before an opaque one.
    const auto firstClear = std::partition_point(
        items.begin(), items.end(), [](const MeshDrawItem& d) { return d.color.a >= 1.0f; });
    // Opaque box, sphere, box become a box batch of 2 and a sphere batch of 1; the same three
    // see-through stay three batches, as reordering them would spoil the blending.
    std::stable_sort(items.begin(), firstClear, [](const MeshDrawItem& a, const MeshDrawItem& b) {
        return std::tuple(a.shape, a.detail, !CullsBackFaces(a)) <
               std::tuple(b.shape, b.detail, !CullsBackFaces(b));
    });
    const auto clearFrom = static_cast<size_t>(firstClear - items.begin());
    for (size_t i = 0; i < items.size(); ++i) {
        const MeshDrawItem& item = items[i];
        const bool seeThrough = i >= clearFrom;
        // A see-through shape shows its far side through its near one.
        const bool cull = !seeThrough && CullsBackFaces(item);
        MeshBatch* last = out.empty() ? nullptr : &out.back();
        if (last && last->shape == item.shape && last->detail == item.detail &&
            last->seeThrough == seeThrough && last->cullBackFaces == cull)
            ++last->count;
        else
            out.push_back({item.shape, item.detail, seeThrough, cull, i, 1});
    }
}

}  // namespace engine
