/*
 * Runs the passes in a fixed order over one cleared frame and can read the result back. Init stops
 * at the first pass that fails, leaving that pass's reason in the error, and has to succeed before
 * Render.
 */
#include "desktop/Renderer.h"

#include "desktop/AdOverlayPass.h"
#include "desktop/Gl.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cstring>

namespace engine::desktop {

bool Renderer::Init(std::string& error) {
    return meshes_.Init(error) && lines_.Init(error) && particles_.Init(error) && ui_.Init(error);
}

void Renderer::Render(World& world, glm::ivec2 drawableSize) {
    gl::Viewport(0, 0, drawableSize.x, drawableSize.y);
    Camera* camera = Camera::Main(world);
    // Without a main camera the frame is dark grey and the world passes are skipped, but the UI
    // and adverts are still drawn.
    const glm::vec4 bg = camera ? camera->backgroundColor() : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        meshes_.Draw(world, *camera);
        lines_.Draw(world, *camera);
        particles_.Draw(world, *camera);
    }
    const AdOverlay ad = CurrentAdOverlay(world);
    ui_.Draw(world, drawableSize, AdBannerItems(ad), AdCoverItems(ad, drawableSize));
}

// GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output row 0
// comes from row 2. The back buffer is read, so call this before the swap.
std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 size) const {
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(size.y));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadBuffer(GL_BACK);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(size.y - 1 - y) * row], row);
    return topDown;
}

}  // namespace engine::desktop
