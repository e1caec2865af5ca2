#pragma once
// Draws the world's meshes through one camera: the built-in shapes are uploaded once and each
// visible mesh is one draw with a flat or Lambert-lit colour.
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::desktop {

class MeshPass {
  public:
    MeshPass() = default;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    // Needs a current context; false with the reason in `error`.
    bool Init(std::string& error);
    void Draw(const World& world, const Camera& camera);

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    std::array<GpuMesh, kMeshShapeCount> meshes_{};
    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uLit_ = -1, uLight_ = -1;
    std::vector<MeshDrawItem> items_;  // reused every frame
};

}  // namespace engine::desktop
