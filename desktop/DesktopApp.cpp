/*
 * Runs a World in an SDL window with OpenGL: it turns SDL events into the world's input, steps and
 * draws the world once per loop, and keeps the window's settings on disk. Run calls OpenWindow,
 * which calls StartVideo, and both return early when their work is already done, so a caller may
 * do the first steps ahead of Run. They return 3 when no display, window or context can be had and
 * 1 when the renderer fails. The window mode lives in both DesktopSettings and PlayerSettings, and
 * the two are kept equal.
 */
#include "desktop/DesktopApp.h"

#include "desktop/AdOverlayPass.h"
#include "desktop/DesktopServices.h"
#include "desktop/FrameStats.h"
#include "desktop/Gl.h"
#include "desktop/GlContext.h"
#include "desktop/GlDriverPreload.h"
#include "desktop/KeyboardNames.h"
#include "desktop/Png.h"
#include "desktop/PointerMapping.h"
#include "desktop/ProcessAge.h"
#include "desktop/Renderer.h"
#include "desktop/Screenshot.h"
#include "desktop/SdlSubsystems.h"
#include "engine/audio/Audio.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "engine/ui/Toast.h"

#include <SDL.h>
#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>

namespace engine::desktop {
namespace {

constexpr float kMaxFrameSec = 0.25f;       // a stall (window drag, debugger) is not a time jump
constexpr int kDefaultFrameRate = 60;       // when the game sets none and vsync does not hold us
constexpr double kSettingsSettleSec = 0.5;  // a window drag writes once, when it ends

const char* kHeadlessHint = "run `vantrel --headless`, or start the window under xvfb-run";

// A variable set to an empty string counts as not set.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// When the first frame was shown: from the process start (the loading of the program and its
// libraries included) and from main, and the game thread's own CPU time, which a busy machine
// does not inflate.
std::string StartLine(std::chrono::steady_clock::time_point startedAt) {
    const double sinceMain =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt)
            .count();
    timespec cpu{};
    // This clock belongs to the calling thread, so the line has to be made on the thread that runs
    // the game.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpuMs =
        static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6;
    const std::optional<double> age = ProcessAgeSec();
    // The age is optional; when it cannot be had, a question mark stands in its place.
    return fmt::format(
        "first frame {} ms after the process started, {:.0f} ms after main ({:.0f} ms of the game "
        "thread's CPU)",
        age ? fmt::format("{:.0f}", *age * 1e3) : std::string("?"), sinceMain, cpuMs);
}

}  // namespace

// An empty result means a window can be tried. Any text makes StartVideo stop with code 3 before
// it starts SDL.
std::string NoDisplayReason() {
    if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) return {};
    // SDL's offscreen driver draws through EGL with no display at all.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver && std::string(driver) == "offscreen")
        return {};
    return std::string("No display (neither DISPLAY nor WAYLAND_DISPLAY is set): ") +
           kHeadlessHint + ".";
}

// The state that lasts as long as the window. It is made only after SDL has started, but the
// window and the context stay null when opening fails, so the destructor has to check them.
struct DesktopApp::Impl {
    World* owner = nullptr;  // from Run on; the window opens before the world is made
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Freed first on the way out: its GL objects go while their context still exists.
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    DesktopSettings settings;
    std::filesystem::path settingsFile;
    // Set by a resize that is not written yet. settingsChangedAt moves with each further resize,
    // so the wait starts again.
    bool settingsDirty = false;
    double settingsChangedAt = 0.0;
    double sizeEventsFrom = 0.0;  // size changes of a fullscreen switch are not the player's
    AdPressFilter pointer;
    // Means something only while fingerDown is true.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool running = true;
    bool screenshotAsked = false;
    // Either of these, unfocused or minimised, makes the world's input treat the window as hidden.
    bool focused = true, minimised = false;

    // The order is fixed: GL objects need their context, the context needs its window, and SDL
    // stops last. The renderer is reset by hand because members are destroyed after this body,
    // when the context would already be gone.
    ~Impl() {
        if (owner) ReleaseDesktopServices(*owner);  // the mixer's device goes before SDL does
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        StopAllSdl();
    }

    // Window units, in which SDL reports the mouse. On a high-density display the drawable has
    // more pixels, for example 1440 across for a window 720 wide, so mouse positions must be
    // converted with this size and not with DrawableSize.
    glm::ivec2 WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {w, h};
    }
    glm::ivec2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    void SaveSettingsNow() {
        // Cleared before the write, so a write that fails is not repeated on every frame.
        settingsDirty = false;
        SaveSettings(settingsFile, settings);
    }

    void SetFullscreen(bool on) {
        // Changed even when SDL then refuses the switch. FollowPlayerSettings sees equal values
        // afterwards and does not try again every frame.
        settings.fullscreen = on;
        if (SDL_SetWindowFullscreen(window,
                                    settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            log::Error().error("fullscreen: {}", SDL_GetError());
        if (!settings.fullscreen) {
            // Back to the saved window: without this a window manager (or none) may leave the
            // window at the monitor's size, and the size events that follow would save it.
            SDL_SetWindowSize(window, settings.windowWidth, settings.windowHeight);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        // Uses the same clock as the time passed to HandleEvent, which ignores size changes until
        // this moment.
        sizeEventsFrom = static_cast<double>(SDL_GetPerformanceCounter()) /
                             static_cast<double>(SDL_GetPerformanceFrequency()) +
                         kSettingsSettleSec;
        SaveSettingsNow();
    }

    // The player's settings panel and F11 both change the window mode.
    void ToggleFullscreen() {
        PlayerSettings& player = PlayerSettings::Of(*owner);
        // Works on a copy of the player's choices, so the others stay as they are. Both records
        // are changed here, so FollowPlayerSettings finds no difference later in the frame and
        // does not switch a second time.
        PlayerChoices c = player.choices();
        c.fullscreen = !settings.fullscreen;
        player.Set(c);
        SetFullscreen(c.fullscreen);
    }

    // Polled once per frame from Run, which is how a change made in the settings panel reaches the
    // window.
    void FollowPlayerSettings() {
        const bool wanted = PlayerSettings::Of(*owner).choices().fullscreen;
        if (wanted != settings.fullscreen) SetFullscreen(wanted);
    }

    void TakeScreenshot(World& world, glm::ivec2 drawable) {
        screenshotAsked = false;
        std::error_code ec;
        const std::filesystem::path dir = PicturesDir();
        // The error code is not looked at: if the folder cannot be made, the write below fails and
        // reports it.
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = ScreenshotPath(dir, std::time(nullptr));
        std::string error;
        if (WritePng(file, drawable.x, drawable.y, renderer->ReadPixels(drawable), error)) {
            log::Dev().info("screenshot: {}", file.string());
            // Shown after the pixels were read, so the message is not in its own picture.
            ui::ShowToast(world, "Screenshot saved to " + file.string(), 3.0f);
        } else {
            log::Error().error("screenshot {}: {}", file.string(), error);
            ui::ShowToast(world, "No screenshot: " + error, 3.0f);
        }
    }

    void HandleEvent(const SDL_Event& e, World& world, double now) {
        // Events are handled before the loop passes on a new size, so a press is mapped to the
        // screen the player was last shown.
        const glm::ivec2 screen = world.screenSize();
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised = false;
                        break;
                    default:
                        break;
                }
                world.input().SetWindowHidden(minimised || !focused);
                // Stores only a size the player chose for the normal window. Changes in
                // fullscreen, in the half second after a switch, or equal to the saved size are
                // skipped, and so are those made while the window system itself holds the window
                // in fullscreen.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !settings.fullscreen &&
                    now >= sizeEventsFrom &&
                    (e.window.data1 != settings.windowWidth ||
                     e.window.data2 != settings.windowHeight) &&
                    !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
                    settings.windowWidth = e.window.data1;
                    settings.windowHeight = e.window.data2;
                    settingsDirty = true;
                    settingsChangedAt = now;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A mouse event that SDL derives from touch is dropped, because the finger cases
                // already handle that touch.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                {
                    const glm::vec2 p = WindowToScreen(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                        WindowSize(), screen);
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        pointer.Press(world, p);
                    else
                        pointer.Release(world, p);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
                {
                    // The position is read from the mouse state, so the scroll goes to whatever
                    // lies under the pointer.
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    // SDL reports a reversed wheel with the opposite sign; a value of 2 marked as
                    // flipped becomes -2.
                    const float notches = static_cast<float>(
                        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                    world.input().QueueScroll(
                        WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, WindowSize(),
                                       screen),
                        notches);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer.Move(world, WindowToScreen({static_cast<float>(e.motion.x),
                                                    static_cast<float>(e.motion.y)},
                                                   WindowSize(), screen));
                break;
            // The first finger down is the pointer until it lifts; others are ignored, as the
            // game is played with one finger.
            case SDL_FINGERDOWN:
                if (fingerDown) break;
                fingerDown = true;
                finger = e.tfinger.fingerId;
                // SDL gives touch positions as fractions of the window, so the window's size is
                // not needed here.
                pointer.Press(world, TouchToScreen({e.tfinger.x, e.tfinger.y}, screen));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger)
                    pointer.Move(world, TouchToScreen({e.tfinger.x, e.tfinger.y}, screen));
                break;
            case SDL_FINGERUP:
                if (fingerDown && e.tfinger.fingerId == finger) {
                    // Lets the next finger that goes down become the pointer.
                    fingerDown = false;
                    pointer.Release(world, TouchToScreen({e.tfinger.x, e.tfinger.y}, screen));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Without this, holding F11 would switch the mode again and again.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                // Only noted here; the picture is taken after the frame is drawn. Both function
                // keys are still queued for the game as well.
                if (down && e.key.keysym.sym == SDLK_F12) screenshotAsked = true;
                world.input().Queue({down ? Input::EventKind::KeyDown : Input::EventKind::KeyUp,
                                     {},
                                     KeyNameOf(e.key.keysym.sym)});
                break;
            }
            default:
                break;
        }
    }
};

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {}
// Defined here, where Impl is a complete type, because the owning pointer to it cannot be
// destroyed without that.
DesktopApp::~DesktopApp() = default;

int DesktopApp::StartVideo(std::string& problem) {
    if (impl_) return 0;
    if (const std::string why = NoDisplayReason(); !why.empty()) {
        problem = why;
        return 3;
    }
    // Touch is read as touch; SDL's synthetic mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Kept until OpenWindow has tried to create the context, and released there whether or not
    // that worked.
    driverPreload_ = std::make_unique<GlDriverPreload>();
    if (!StartSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        // SDL's error text is read before SDL is stopped. Impl does not exist yet, so its
        // destructor cannot do the shutdown and it has to happen here.
        problem = std::string("No display (") + SDL_GetError() + "): " + kHeadlessHint + ".";
        StopAllSdl();
        return 3;
    }
    impl_ = std::make_unique<Impl>();
    return 0;
}

int DesktopApp::OpenWindow(std::string& problem) {
    if (const int code = StartVideo(problem); code != 0) return code;
    Impl& app = *impl_;
    // Run comes through here again when the caller has opened the window ahead of time.
    if (app.window) return 0;
    app.settingsFile = options_.settingsFile;
    app.settings = LoadSettings(app.settingsFile);

    // SDL takes the context's attributes into account when the window is created, so they must be
    // set first.
    RequestGlContext();
    // Hidden until the game is there to draw: a start that fails after this shows nothing.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (app.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    app.window = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  app.settings.windowWidth, app.settings.windowHeight, flags);
    if (!app.window) {
        problem =
            std::string("Cannot open the window (") + SDL_GetError() + "): " + kHeadlessHint + ".";
        return 3;
    }
    std::string error;
    app.context = CreateGlContext(app.window, error);
    driverPreload_->Release();
    if (!app.context) {
        problem = error + ": " + kHeadlessHint + ".";
        return 3;
    }
    const bool bench = options_.benchFrames > 0;
    // A bench run turns vsync off, or the display's rate would be measured instead of the game's.
    // The result is used only for the log; the loop limits the frame rate either way.
    const bool vsync = !bench && SDL_GL_SetSwapInterval(1) == 0;
    if (bench) SDL_GL_SetSwapInterval(0);
    // Needs the context that was just made. The renderer object itself has existed since
    // StartVideo.
    if (!app.renderer->Init(error)) {
        log::Error().error("renderer: {}", error);
        problem = "The renderer did not start: " + error;
        return 1;
    }
    log::Dev().info("window {}x{}, OpenGL {}, vsync {}", app.settings.windowWidth,
                    app.settings.windowHeight,
                    reinterpret_cast<const char*>(gl::GetString(GL_VERSION)), vsync ? "on" : "off");
    return 0;
}

int DesktopApp::Run(World& world) {
    // The default path is asked of the world, so it is filled in here and has to be set before
    // OpenWindow copies it.
    if (options_.settingsFile.empty()) options_.settingsFile = DefaultSettingsPath(world);
    std::string problem;
    if (const int code = OpenWindow(problem); code != 0) {
        std::cerr << problem << "\n";
        return code;
    }
    Impl& app = *impl_;
    // From here on, the destructor of Impl also releases the world's desktop services.
    app.owner = &world;
    {
        // The window's own file decides how it opens; the settings panel follows it from there.
        PlayerSettings& player = PlayerSettings::Of(world);
        PlayerChoices c = player.choices();
        c.fullscreen = app.settings.fullscreen;
        // Without this, the first FollowPlayerSettings could see two different modes and switch
        // the window right after it opened.
        player.Set(c);
    }
    // A world whose start-up has not set up sound yet gets the mixer here.
    if (!world.GetSystem<AudioSystem>()) InstallDesktopServices(world, app.settingsFile);
    SDL_ShowWindow(app.window);
    const bool bench = options_.benchFrames > 0;
    std::string error;

    std::vector<ScreenshotRequest> pending = options_.screenshots;
    // Sorted by time, so the loop needs to look only at the first request.
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.atSec < b.atSec; });
    int failedShots = 0;
    FrameStats stats;

    const double ticksPerSec = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSec; };
    double last = now();
    bool firstFrame = true;
    std::string startLine;
    while (app.running) {
        const double frameStart = now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) app.HandleEvent(e, world, frameStart);
        if (!app.running) break;

        const glm::ivec2 drawable = app.DrawableSize();
        // A size with a zero in it is not passed on; the world keeps the last usable one.
        if (drawable != world.screenSize() && drawable.x > 0 && drawable.y > 0)
            world.SetScreenSize(drawable.x, drawable.y);
        // After a stall of 3 s the world moves on by 0.25 s only. The factor 1.0 turns the limit
        // into a double, as clamp needs all three arguments to have one type.
        const float dt = static_cast<float>(std::clamp(frameStart - last, 0.0, 1.0 * kMaxFrameSec));
        last = frameStart;
        const double stepStart = now();
        world.Step(dt);
        // Runs between the step and the drawing, so what the callback changes is visible in this
        // same frame.
        if (options_.afterFrame) options_.afterFrame(world);
        const double renderStart = now();
        app.renderer->Render(world, drawable);
        if (bench) {
            // Waits until the graphics card is done; otherwise the time would cover little more
            // than handing over the commands.
            gl::Finish();
            stats.Add(renderStart - stepStart, now() - renderStart);
        }

        // Has to happen before the swap, after which the back buffer's content is undefined.
        if (app.screenshotAsked) app.TakeScreenshot(world, drawable);
        // Several requests can fall due in one frame: shots for 1.00 s and 1.01 s are both taken
        // from a frame at 1.02 s and show the same picture.
        while (!pending.empty() && world.time().unscaledTime >= pending.front().atSec) {
            const ScreenshotRequest shot = pending.front();
            pending.erase(pending.begin());
            if (WritePng(shot.file, drawable.x, drawable.y, app.renderer->ReadPixels(drawable),
                         error)) {
                log::Dev().info("screenshot at {:.2f} s: {}", world.time().unscaledTime,
                                shot.file.string());
            } else {
                ++failedShots;
                log::Error().error("screenshot {}: {}", shot.file.string(), error);
            }
        }
        SDL_GL_SwapWindow(app.window);
        // Measured after the first swap, when the picture has been handed to the display.
        if (firstFrame) {
            firstFrame = false;
            startLine = StartLine(options_.startedAt);
            log::Dev().info("{}", startLine);
        }

        app.FollowPlayerSettings();
        // The wait is counted from the last resize, so a long drag leads to one write, about half
        // a second after it ends.
        if (app.settingsDirty && frameStart - app.settingsChangedAt > kSettingsSettleSec)
            app.SaveSettingsNow();
        // A negative quitAfterSec means no time limit.
        if (options_.quitAfterSec >= 0 && world.time().unscaledTime >= options_.quitAfterSec) break;
        if (bench) {
            if (static_cast<int>(stats.frames()) >= options_.benchFrames) break;
            // Skips the waiting below, so a bench run goes as fast as it can.
            continue;
        }

        const int rate =
            world.time().targetFrameRate > 0 ? world.time().targetFrameRate : kDefaultFrameRate;
        // The time left of this frame's share. At 60 frames a second with 10 ms used, about 6.7 ms
        // remain and the delay is cut to 6 ms, so rounding never adds to the wait. When vsync has
        // already held the loop, little or nothing is left.
        const double waitSec = frameStart + 1.0 / rate - now();
        if (waitSec > 0.001) SDL_Delay(static_cast<Uint32>(waitSec * 1000.0));
    }
    // A resize less than half a second before the end would otherwise be lost.
    if (app.settingsDirty) app.SaveSettingsNow();
    if (bench) {
        const glm::ivec2 size = app.DrawableSize();
        std::cout << "bench at " << size.x << "x" << size.y << ": " << stats.Summary() << "\n";
        std::cout << "start: " << startLine << "\n";
    }
    // Requests the run did not reach count as failures, so the exit code shows that a picture is
    // missing.
    for (const ScreenshotRequest& shot : pending) {
        ++failedShots;
        log::Error().error("screenshot {} at {} s not taken: the game ended at {:.2f} s",
                           shot.file.string(), shot.atSec, world.time().unscaledTime);
    }
    // Released here and not left to the destructor of DesktopApp, because Impl still uses the
    // world on its way out and the world belongs to the caller.
    impl_.reset();
    return failedShots ? 1 : 0;
}

}  // namespace engine::desktop
