/*
 * Sets the attributes for a coming window and context, then makes the context and loads its
 * functions; the caller creates the window between the two calls.
 */
#include "desktop/GlContext.h"

#include "desktop/Gl.h"
#include "desktop/LeakCheckPins.h"

#include <SDL.h>

namespace engine::desktop {

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void* CreateGlContext(SDL_Window* window, std::string& error) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("No OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    PinDriverLibrariesForLeakCheck();
    // SDL made the new context current when it created it, as Load needs.
    if (const std::string missing = gl::Load(); !missing.empty()) {
        error = "The OpenGL driver lacks " + missing;
        // The caller gets only null here, so the context must be deleted before returning.
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return context;
}

}  // namespace engine::desktop
