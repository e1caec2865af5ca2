#pragma once
// Draws one frame of a world: clear to the main camera's background, the mesh pass, lines and
// trails, particles, an advert banner, the UI, then a full-screen advert. Each pass owns its GL
// objects, so new passes slot in without touching the others.
#include "desktop/LinePass.h"
#include "desktop/MeshPass.h"
#include "desktop/ParticlePass.h"
#include "desktop/UiPass.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::desktop {

class Renderer {
  public:
    // Needs a current context; false with the reason in `error`.
    bool Init(std::string& error);
    void Render(World& world, glm::ivec2 drawableSize);
    // The finished frame's pixels, RGBA, top row first.
    std::vector<uint8_t> ReadPixels(glm::ivec2 size) const;
    const UiPass& ui() const { return ui_; }

  private:
    MeshPass meshes_;
    LinePass lines_;
    ParticlePass particles_;
    UiPass ui_;
};

}  // namespace engine::desktop
