#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>
#include <utility>

namespace engine::routine_frames {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB; larger ones are rare

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    bool gone = false;
    ~Lists() {
        gone = true;
        for (FreeBlock*& h : head)
            while (h) ::operator delete(std::exchange(h, h->next));
    }
};

thread_local Lists t_lists;

[[maybe_unused]] std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
#ifndef VANTREL_FRAMES_ON_HEAP
    const std::size_t c = ClassOf(size);
    if (c < kClasses && !t_lists.gone) {
        if (FreeBlock* b = t_lists.head[c]) {
            t_lists.head[c] = b->next;
            return b;
        }
        return ::operator new((c + 1) * kGrain);
    }
#endif
    return ::operator new(size);
}

void Free(void* frame, [[maybe_unused]] std::size_t size) noexcept {
#ifndef VANTREL_FRAMES_ON_HEAP
    const std::size_t c = ClassOf(size);
    if (c < kClasses && !t_lists.gone) {
        auto* b = static_cast<FreeBlock*>(frame);
        b->next = t_lists.head[c];
        t_lists.head[c] = b;
        return;
    }
#endif
    ::operator delete(frame);
}

}  // namespace engine::routine_frames
