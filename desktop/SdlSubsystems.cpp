/*
 * Runs each SDL start and stop below under one shared mutex.
 */
#include "desktop/SdlSubsystems.h"

#include <SDL.h>

#include <mutex>

namespace engine::desktop {
namespace {

// Built on first use, which C++ makes thread-safe, so any thread may come first.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

bool StartSdl(uint32_t flags) {
    const std::lock_guard hold(Lock());
    return SDL_InitSubSystem(flags) == 0;
}

void StopSdl(uint32_t flags) {
    const std::lock_guard hold(Lock());
    SDL_QuitSubSystem(flags);
}

void StopAllSdl() {
    const std::lock_guard hold(Lock());
    SDL_Quit();
}

}  // namespace engine::desktop
