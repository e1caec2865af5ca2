#pragma once
// The GL driver loaded on a thread of its own while SDL's video starts on the main thread.
// Most of a window's creation is the driver's loading (with Mesa's software rasteriser, its
// compiler library), and the window cannot be made before SDL's video is up; begun at once,
// the two run side by side and the window finds the driver loaded. X11 only: elsewhere, or
// when the player names a GL library of their own, it does nothing.
#include <memory>
#include <thread>

namespace engine::desktop {

class GlDriverPreload {
  public:
    GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;
    ~GlDriverPreload();  // releases and waits

    // Lets go of the display connection the loading used, once the loading is done; call
    // once the window's context exists, which holds the driver from then on. Does not wait.
    void Release();

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace engine::desktop
