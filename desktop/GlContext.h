#pragma once
// The renderer's OpenGL context, made the same way for the game window and for hidden windows
// that draw without showing anything (the window-frame benchmark).
#include <string>

struct SDL_Window;

namespace engine::desktop {

// Asks for an OpenGL 3.3 core, double-buffered context with a 24-bit depth buffer; must come
// before the window is created.
void RequestGlContext();
// The window's context, current and with the GL functions loaded; null with the reason
// (without a trailing full stop) in `error`.
void* CreateGlContext(SDL_Window* window, std::string& error);

}  // namespace engine::desktop
