/*
 * Brings up SDL video, a hidden window, a GL context and the renderer, each step resting on the
 * one before. Open notes its progress in the members, so the destructor can undo a start that
 * stopped halfway, in reverse order. Draw and ReadPixels both work at the size Open read back, and
 * do nothing while there is no renderer.
 */
#include "desktop/HiddenWindow.h"

#include "desktop/Gl.h"
#include "desktop/GlContext.h"
#include "desktop/Renderer.h"
#include "desktop/SdlSubsystems.h"
#include "engine/core/World.h"

#include <SDL.h>

namespace engine::desktop {

HiddenWindow::HiddenWindow() = default;

HiddenWindow::~HiddenWindow() {
    renderer_.reset();  // its GL objects go while the context still exists
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) StopSdl(SDL_INIT_VIDEO);
}

bool HiddenWindow::Open(glm::ivec2 size, std::string& error) {
    if (!StartSdl(SDL_INIT_VIDEO)) {
        error = std::string("no video (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
    RequestGlContext();
    window_ = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x,
                               size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("no window (") + SDL_GetError() + ")";
        return false;
    }
    context_ = CreateGlContext(window_, error);
    if (!context_) return false;
    SDL_GL_SetSwapInterval(0);
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(error)) {
        // Without a renderer the drawing and reading methods fall back to their empty results; the
        // window and context wait for the destructor.
        renderer_.reset();
        return false;
    }
    // The drawable can differ from the size asked for, so frames and read-backs go by what SDL
    // reports.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    size_ = {w, h};
    return true;
}

void HiddenWindow::Draw(World& world) {
    if (!renderer_) return;
    if (world.screenSize() != size_) world.SetScreenSize(size_.x, size_.y);
    renderer_->Render(world, size_);
    gl::Finish();
}

uint64_t HiddenWindow::uiDrawCalls() const {
    return renderer_ ? renderer_->ui().drawCalls() : 0;
}

std::vector<uint8_t> HiddenWindow::ReadPixels() const {
    if (!renderer_) return {};
    return renderer_->ReadPixels(size_);
}

}  // namespace engine::desktop
