#pragma once
// Draws line and trail renderers as flat strips turned towards the camera, width and colour
// running along the line; blended over the meshes without writing depth.
#include "desktop/StreamMesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::desktop {

class LinePass {
  public:
    LinePass() = default;
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;
    ~LinePass();

    bool Init(std::string& error);  // needs a current context
    void Draw(const World& world, const Camera& camera);

  private:
    struct StripPoint {
        glm::vec3 position;
        float width;
        glm::vec4 color;
    };
    void AddStrip(const Camera& camera);

    StreamMesh mesh_;
    unsigned program_ = 0;
    int uViewProj_ = -1;
    std::vector<StripPoint> strip_;
    std::vector<float> vertices_;
};

}  // namespace engine::desktop
