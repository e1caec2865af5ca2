#pragma once
// SDL's subsystems started and stopped one at a time. The game's sound opens on the start-up
// worker while the main thread starts the video, and SDL's count of what is running (the
// event queue both share) is not safe to change from two threads at once.
#include <cstdint>

namespace engine::desktop {

// SDL_InitSubSystem under the lock: false with SDL's error set.
bool StartSdl(uint32_t flags);
// SDL_QuitSubSystem under the lock.
void StopSdl(uint32_t flags);
// SDL_Quit under the lock: everything SDL started goes.
void StopAllSdl();

}  // namespace engine::desktop
