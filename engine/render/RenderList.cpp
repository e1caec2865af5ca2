#include "engine/render/RenderList.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {
namespace {

void Visit(const GameObject& obj, glm::vec3 eye, glm::vec3 forward,
           std::vector<MeshDrawItem>& out) {
    if (!obj.activeSelf()) return;
    for (MeshRenderer* mesh : obj.GetComponents<MeshRenderer>()) {
        if (!mesh->enabled() || mesh->color().a <= 0.0f) continue;
        const glm::mat4 model = mesh->ModelMatrix();
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        out.push_back({mesh->shape(), model, mesh->color(), mesh->lit(), depth});
    }
    for (const GameObject* child : obj.transform().children()) Visit(*child, eye, forward, out);
}

}  // namespace

void CollectMeshDraws(const World& world, const Camera& camera, std::vector<MeshDrawItem>& out) {
    out.clear();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    for (const GameObject* root : world.RootObjects()) Visit(*root, eye, forward, out);
    const auto firstClear = std::stable_partition(
        out.begin(), out.end(), [](const MeshDrawItem& d) { return d.color.a >= 1.0f; });
    std::stable_sort(out.begin(), firstClear, [](const MeshDrawItem& a, const MeshDrawItem& b) {
        return a.depth < b.depth;
    });
    std::stable_sort(firstClear, out.end(), [](const MeshDrawItem& a, const MeshDrawItem& b) {
        return a.depth > b.depth;
    });
}

}  // namespace engine
