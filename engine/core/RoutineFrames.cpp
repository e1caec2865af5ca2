#include "engine/core/RoutineFrames.h"

#include <algorithm>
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

// Frames of a class are made a chunk at a time; a chunk's first grain links the chunks.
struct Chunk {
    Chunk* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::array<std::size_t, kClasses> made{};  // frames of each class made so far
    std::size_t out = 0;                       // frames handed out and not yet back
    Chunk* chunks = nullptr;
    bool gone = false;
    ~Lists() {
        gone = true;
        // Frames still out (a static world's) keep their chunks till the process ends.
        if (out > 0) return;
        while (chunks) ::operator delete(std::exchange(chunks, chunks->next));
    }
};

thread_local Lists t_lists;

[[maybe_unused]] std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

// As many again as the class has (four at first): a new busiest moment, even one well past
// the last, finds its frames ready instead of going to the heap mid-game.
[[maybe_unused]] void Refill(Lists& l, std::size_t c) {
    const std::size_t n = std::max<std::size_t>(4, l.made[c]);
    const std::size_t block = (c + 1) * kGrain;
    char* mem = static_cast<char*>(::operator new(kGrain + n * block));
    auto* chunk = reinterpret_cast<Chunk*>(mem);
    chunk->next = l.chunks;
    l.chunks = chunk;
    for (std::size_t i = n; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(mem + kGrain + i * block);
        b->next = l.head[c];
        l.head[c] = b;
    }
    l.made[c] += n;
}

}  // namespace

void* Allocate(std::size_t size) {
#ifndef VANTREL_FRAMES_ON_HEAP
    const std::size_t c = ClassOf(size);
    if (c < kClasses && !t_lists.gone) {
        if (!t_lists.head[c]) Refill(t_lists, c);
        FreeBlock* b = t_lists.head[c];
        t_lists.head[c] = b->next;
        ++t_lists.out;
        return b;
    }
#endif
    return ::operator new(size);
}

void Free(void* frame, [[maybe_unused]] std::size_t size) noexcept {
#ifndef VANTREL_FRAMES_ON_HEAP
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        // After the thread's lists are gone a frame of a chunk is left to the process's end.
        if (t_lists.gone) return;
        auto* b = static_cast<FreeBlock*>(frame);
        b->next = t_lists.head[c];
        t_lists.head[c] = b;
        --t_lists.out;
        return;
    }
#endif
    ::operator delete(frame);
}

}  // namespace engine::routine_frames
