#pragma once
// Draws every live particle as a soft round billboard facing the camera (with a fading streak
// behind it when its system asks for one), with the particle's own colour, size and spin; blended
// far to near over the meshes, never writing depth.
#include "desktop/StreamMesh.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class World;
struct Particle;
}  // namespace engine

namespace engine::desktop {

class ParticlePass {
  public:
    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    bool Init(std::string& error);  // needs a current context
    void Draw(const World& world, const Camera& camera);

  private:
    struct Sorted {
        float depth;
        const Particle* particle;
        float lengthScale;  // of the particle's system
    };
    StreamMesh mesh_;
    unsigned program_ = 0;
    int uViewProj_ = -1;
    std::vector<Sorted> order_;
    std::vector<float> vertices_;
};

}  // namespace engine::desktop
