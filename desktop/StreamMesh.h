#pragma once
// A vertex array refilled every frame from floats on the CPU (particles, line strips): the
// attributes are consecutive float vectors of the given sizes at locations 0, 1, ...
#include <initializer_list>
#include <vector>

namespace engine::desktop {

class StreamMesh {
  public:
    StreamMesh() = default;
    StreamMesh(const StreamMesh&) = delete;
    StreamMesh& operator=(const StreamMesh&) = delete;
    ~StreamMesh();

    // Needs a current context.
    void Init(std::initializer_list<int> attributeSizes);
    // Uploads the vertices and draws them as triangles.
    void DrawTriangles(const std::vector<float>& vertices);
    // Draws see-through geometry over the scene: depth-tested against the meshes but not
    // writing depth, alpha-blended, with the program's view-projection uniform set.
    void DrawSeeThrough(unsigned program, int viewProjUniform, const float* viewProj,
                        const std::vector<float>& vertices);

  private:
    unsigned vao_ = 0, vbo_ = 0;
    int stride_ = 0;  // floats per vertex
};

}  // namespace engine::desktop
