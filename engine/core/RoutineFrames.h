#pragma once
// Where routine coroutine frames live. A routine starts for nearly every shot and hit, so a
// frame that ends goes back to a free list of its size and the next routine of that size
// takes it: a warm game starts and ends routines without touching the heap. One set of lists
// per thread; blocks are kept for reuse, so the memory held is that of the most routines
// alive at once.
#include <cstddef>

namespace engine::routine_frames {

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;

}  // namespace engine::routine_frames
