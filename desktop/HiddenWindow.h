#pragma once
// A window that is never shown, with the game's renderer on its own OpenGL context: draws a
// world's frames as the game window would, for measuring and comparing them. Needs an X
// display (Xvfb will do) or SDL's offscreen video driver.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {
class World;
}

namespace engine::desktop {

class Renderer;

class HiddenWindow {
  public:
    HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    ~HiddenWindow();

    // False with the reason in `error`; the window is then unusable.
    bool Open(glm::ivec2 size, std::string& error);
    // Draws the world's current frame and waits until the driver has finished it.
    void Draw(World& world);
    // The last frame drawn, RGBA, top row first.
    std::vector<uint8_t> ReadPixels() const;
    glm::ivec2 size() const { return size_; }
    // The UI pass's draw calls since the window opened.
    uint64_t uiDrawCalls() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<Renderer> renderer_;
    glm::ivec2 size_{0};
};

}  // namespace engine::desktop
