/*
 * Defines the GL function pointers and looks them up by name, both from the list in Gl.h.
 */
#include "desktop/Gl.h"

#include <SDL.h>

namespace engine::desktop::gl {

#define VANTREL_GL_DEFINE(type, name) type name = nullptr;
VANTREL_GL_FUNCTIONS(VANTREL_GL_DEFINE)
#undef VANTREL_GL_DEFINE

std::string Load() {
// Stops at the first null, leaving later entries not looked up.
#define VANTREL_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) return "gl" #name;
    VANTREL_GL_FUNCTIONS(VANTREL_GL_LOAD)
#undef VANTREL_GL_LOAD
    return {};
}

}  // namespace engine::desktop::gl
