// Switching a pooled object on and off happens for every shot: it must not allocate.
// Allocations are counted by replacing the global operator new for this test binary.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
long g_allocations = 0;
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

struct Hooked : engine::Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST(Activation, TogglingAnObjectWithComponentsAndChildrenDoesNotAllocate) {
    engine::World world;
    engine::GameObject* obj = world.CreateObject("shell");
    auto* hooked = obj->AddComponent<Hooked>();
    obj->AddComponent<Hooked>();
    world.CreateObject("trail", obj)->AddComponent<Hooked>();
    obj->SetActive(false);
    const long before = g_allocations;
    for (int i = 0; i < 10; ++i) {
        obj->SetActive(true);
        obj->SetActive(false);
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(hooked->enables, 11);
}

}  // namespace
