#pragma once
// Where routine coroutine frames live. A routine starts for nearly every shot and hit, so a
// frame that ends goes back to a free list of its size and the next routine of that size
// takes it: a warm game starts and ends routines without touching the heap. One set of lists
// per thread; frames are made in chunks and kept for reuse, so the memory held is that of
// the most routines alive at once and up to half as much again.
#include <cstddef>

// Under AddressSanitizer every frame goes to the heap, so a frame used after its end is still
// caught.
#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_FRAMES_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_FRAMES_ON_HEAP 1
#endif
#endif

namespace engine::routine_frames {

#ifdef VANTREL_FRAMES_ON_HEAP
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;

}  // namespace engine::routine_frames
