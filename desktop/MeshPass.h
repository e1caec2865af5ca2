#pragma once
// Draws the world's meshes through one camera: the built-in shapes are uploaded once, and the
// visible meshes go as a few instanced draws, one per batch of a mesh, each instance with its
// own transform and flat or Lambert-lit colour. Round shapes small on screen use coarser meshes
// and opaque closed ones skip their back faces: Mesa's software rasterizer pays per triangle.
#include "engine/render/MeshData.h"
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
    GpuMesh& MeshOf(MeshShape shape, int detail);
    // By shape, then detail level; shapes that are not round have only their finest.
    std::array<GpuMesh, kMeshShapeCount * kMeshDetailLevels> meshes_{};
    unsigned program_ = 0, instanceVbo_ = 0;
    int uViewProj_ = -1, uLight_ = -1;
    // Reused every frame.
    std::vector<MeshDrawItem> items_;
    std::vector<MeshBatch> batches_;
    std::vector<float> instances_;
};

}  // namespace engine::desktop
