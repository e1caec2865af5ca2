#pragma once
// The desktop front end: a resizable portrait window with an OpenGL 3.3 core context that runs
// a world's frames with real frame times, feeds it mouse, touch and keys through the same
// engine input the headless scripts use, and draws it after each frame.
#include "desktop/Settings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::desktop {

struct ScreenshotRequest {
    std::filesystem::path file;
    double atSec = 0.0;  // unscaled game seconds since start
};

struct DesktopOptions {
    std::vector<ScreenshotRequest> screenshots;
    double quitAfterSec = -1.0;  // unscaled game seconds; negative: until closed
    // Empty: DefaultSettingsPath() of the world Run is given; OpenWindow needs it set.
    std::filesystem::path settingsFile;
    // Positive: run this many frames as fast as they go (no vsync, no frame-rate wait), print
    // the median and 99th percentile frame times and how long the start took, and quit.
    int benchFrames = 0;
    // Runs after each frame's step, before it is drawn; the frame's input is still readable
    // (a recorder writes it from here).
    std::function<void(World&)> afterFrame;
    // When the program started, for the development log's start-up time to the first frame.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Empty when there is an X or Wayland session to open a window on; otherwise the one line to
// tell the player, with how to run without a window.
std::string NoDisplayReason();

class GlDriverPreload;

class DesktopApp {
  public:
    explicit DesktopApp(DesktopOptions options);
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;
    ~DesktopApp();

    // The start in three steps, so the game's own start can run beside the slow part (the GL
    // driver loading in the window's creation). Each returns 0, or the exit code with the
    // line to tell the player in `problem`.
    //
    // SDL's video. SDL switches the process's C locale while it starts: nothing on another
    // thread may read numbers with the global locale meanwhile.
    int StartVideo(std::string& problem);
    // The window, hidden, with its context and renderer; StartVideo first if needed. Needs
    // options.settingsFile, and writes to the logs (nothing else may change their sinks then).
    int OpenWindow(std::string& problem);
    // Opens what is not open yet (saying why it cannot on stderr), shows the window and runs
    // until it is closed or the quit time; returns the process exit code (non-zero when no
    // window could be opened or a requested screenshot was not written).
    int Run(World& world);

  private:
    struct Impl;
    DesktopOptions options_;
    std::unique_ptr<GlDriverPreload> driverPreload_;  // from StartVideo to the GL context
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
