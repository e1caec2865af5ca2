#include "desktop/GlDriverPreload.h"

#include "desktop/LeakCheckPins.h"
#include "engine/core/SharedLibrary.h"

#include <GL/glx.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace engine::desktop {
namespace {

#define VANTREL_X11_FUNCTIONS(X) \
    X(XInitThreads, initThreads) \
    X(XOpenDisplay, openDisplay) \
    X(XDefaultScreen, defaultScreen) X(XCloseDisplay, closeDisplay)
VANTREL_LIBRARY_API(X11Api, VANTREL_X11_FUNCTIONS);
#undef VANTREL_X11_FUNCTIONS

#define VANTREL_GLX_FUNCTIONS(X) X(glXQueryExtensionsString, queryExtensions)
VANTREL_LIBRARY_API(GlxApi, VANTREL_GLX_FUNCTIONS);
#undef VANTREL_GLX_FUNCTIONS

// Where SDL will open its window through X11 and its default GL library.
bool SdlWillUseX11Gl() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    if (const char* gl = std::getenv("SDL_VIDEO_GL_DRIVER"); gl && *gl) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || std::string_view(driver) == "x11";
}

}  // namespace

struct GlDriverPreload::State {
    X11Api x11;
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
};

GlDriverPreload::GlDriverPreload() {
    if (!SdlWillUseX11Gl()) return;
    static SharedLibrary x11Library({"libX11.so.6"});
    auto state = std::make_unique<State>();
    if (!x11Library.ok() || !state->x11.Load(x11Library)) return;
    // Two threads talk to X from here on, each on its own connection; Xlib's own data
    // (atoms, locale, resources) needs its locks, taken before either thread opens one.
    if (!state->x11.initThreads()) return;
    state_ = std::move(state);
    thread_ = std::thread([state = state_.get()] {
        // SDL's default GL library; it stays loaded, as SDL opens it next anyway.
        static SharedLibrary glLibrary({"libGL.so.1"});
        GlxApi glx;
        if (!glLibrary.ok() || !glx.Load(glLibrary)) return;
        Display* display = state->x11.openDisplay(nullptr);
        if (!display) return;
        // The first GLX question on a display loads the driver and sets up its screen.
        glx.queryExtensions(display, state->x11.defaultScreen(display));
        // A start that stops before its window has a context never pins the driver there,
        // and closing this display may unload it before a sanitizer build's leak report.
        PinDriverLibrariesForLeakCheck();
        // Closed here, not on the thread that released it: tearing the screen down takes a
        // while, and the window's first frame is being made meanwhile.
        std::unique_lock hold(state->lock);
        state->changed.wait(hold, [state] { return state->released; });
        hold.unlock();
        state->x11.closeDisplay(display);
    });
}

GlDriverPreload::~GlDriverPreload() {
    Release();
    if (thread_.joinable()) thread_.join();
}

void GlDriverPreload::Release() {
    if (!state_) return;
    {
        const std::lock_guard hold(state_->lock);
        state_->released = true;
    }
    state_->changed.notify_one();
}

}  // namespace engine::desktop
