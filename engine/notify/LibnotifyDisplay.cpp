/*
 * Shows desktop notifications through libnotify, which is opened with dlopen on first use. Show
 * asks Ready, which makes one attempt per object to find a session bus, load the library, look up
 * its functions and start it. If any step of that fails it is logged, and Show returns false from
 * then on. A non-null lib_ means the library is started and its functions can be called.
 */
#include "engine/core/Log.h"
#include "engine/notify/DesktopNotifier.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

// The few libnotify calls we need, looked up at run time: the engine links no GLib.
struct LibnotifyDisplay::Library {
    using InitFn = int (*)(const char*);
    using UninitFn = void (*)();
    using NewFn = void* (*)(const char*, const char*, const char*);
    using ShowFn = int (*)(void*, void**);
    using UnrefFn = void (*)(void*);

    void* handle = nullptr;
    InitFn init = nullptr;
    UninitFn uninit = nullptr;
    NewFn create = nullptr;
    ShowFn show = nullptr;
    UnrefFn unref = nullptr;
    // Set only after init has succeeded, so uninit is not called for a library that did not start.
    bool initialised = false;

    // uninit is code inside the library, so it must run before dlclose. The early returns in Ready
    // also end here, possibly with some pointers still null.
    ~Library() {
        if (initialised && uninit) uninit();
        if (handle) dlclose(handle);
    }

    template <class Fn>
    bool Find(Fn& fn, const char* name) {
        // dlsym also searches the libraries that libnotify depends on, which is how g_object_unref
        // is found through this handle. Nothing checks Fn against the real signature.
        fn = reinterpret_cast<Fn>(dlsym(handle, name));
        return fn != nullptr;
    }
};

LibnotifyDisplay::LibnotifyDisplay(std::string appName) : appName_(std::move(appName)) {}

// Defined here because destroying lib_ needs the complete Library type.
LibnotifyDisplay::~LibnotifyDisplay() = default;

bool LibnotifyDisplay::Ready() {
    if (tried_) return lib_ != nullptr;
    tried_ = true;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        log::Dev().info("desktop notifications are off: there is no session bus");
        return false;
    }
    auto lib = std::make_unique<Library>();
    lib->handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib->handle) {
        log::Dev().info("desktop notifications are off: libnotify is not installed ({})",
                        dlerror());
        return false;
    }
    if (!lib->Find(lib->init, "notify_init") || !lib->Find(lib->uninit, "notify_uninit") ||
        !lib->Find(lib->create, "notify_notification_new") ||
        !lib->Find(lib->show, "notify_notification_show") ||
        !lib->Find(lib->unref, "g_object_unref")) {
        log::Dev().info("desktop notifications are off: libnotify lacks a function we need");
        return false;
    }
    if (!lib->init(appName_.c_str())) {
        log::Dev().info(
            "desktop notifications are off: the session's notification service did not "
            "start");
        return false;
    }
    lib->initialised = true;
    lib_ = std::move(lib);
    return true;
}

bool LibnotifyDisplay::Show(const Notification& notification) {
    if (!Ready()) return false;
    // Accent colour, vibration and lights have no desktop counterpart; the icon name is passed
    // on and the service falls back to its own when the theme has none by that name.
    void* n = lib_->create(notification.title.c_str(), notification.text.c_str(),
                           notification.smallIcon.c_str());
    if (!n) {
        log::Dev().info("notification {} could not be made", notification.id);
        return false;
    }
    const bool shown = lib_->show(n, nullptr) != 0;
    // The reference from create is ours, so it is dropped whether or not show succeeded.
    lib_->unref(n);
    if (!shown)
        log::Dev().info("notification {} was refused by the notification service", notification.id);
    return shown;
}

}  // namespace engine
