// CPU side of the mesh pass: gathering and ordering what to draw, without any GL.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CollectMeshDraws(benchmark::State& state) {
    engine::World world;
    auto* cam = world.CreateObject("cam")->AddComponent<engine::Camera>();
    cam->gameObject().SetTag("MainCamera");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Parents with a child each, as the game's composites are.
        engine::GameObject* o = world.CreateObject("m");
        o->transform().SetPosition({static_cast<float>(i % 7), 0.0f, static_cast<float>(i)});
        o->AddComponent<engine::MeshRenderer>(engine::MeshShape::Capsule,
                                              glm::vec4(1, 1, 1, i % 10 == 0 ? 0.5f : 1.0f));
        world.CreateObject("part", o)->AddComponent<engine::MeshRenderer>();
    }
    std::vector<engine::MeshDrawItem> items;
    for (auto _ : state) {
        engine::Camera* main = engine::Camera::Main(world);
        engine::CollectMeshDraws(world, *main, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}
BENCHMARK(BM_CollectMeshDraws)->Arg(50)->Arg(250);

}  // namespace
