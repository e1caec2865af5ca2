// The renderer: its CPU side (gathering and ordering what to draw, without any GL) and, in
// builds with the desktop front end, whole window frames of the game drawn into a hidden
// window. The window frames need a display: run them under
// `xvfb-run -a -s "-screen 0 450x800x24"`, or with SDL_VIDEODRIVER=offscreen; set
// LP_NUM_THREADS=1 to measure Mesa's software renderer on one thread, as a slow phone would be.
// VANTREL_BENCH_PICTURES=DIR writes the first timed frame of each scene there as a PNG, to
// compare a renderer change picture for picture.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

#include <benchmark/benchmark.h>

#ifdef VANTREL_HAS_DESKTOP
#include "desktop/HiddenWindow.h"
#include "desktop/Png.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "harness/HeadlessSession.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#endif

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

#ifdef VANTREL_HAS_DESKTOP

constexpr float kFrame = 1.0f / 45.0f;
constexpr float kWarmUpSec = 14.0f;  // monsters on the road, soldiers firing

std::vector<std::string> Prefs(const std::string& firingLine) {
    // The merge slots of the README picture.
    std::vector<std::string> prefs = {
        "guide=3",           "BoxWeaponLevel1=11", "BoxWeaponLevel2=6", "BoxWeaponLevel3=13",
        "BoxWeaponLevel4=2", "BoxWeaponLevel6=8",  "BoxWeaponLevel7=3"};
    // "slot:level slot:level ..." on the firing positions 11 to 17.
    size_t at = 0;
    while (at < firingLine.size()) {
        const size_t end = std::min(firingLine.find(' ', at), firingLine.size());
        const std::string item = firingLine.substr(at, end - at);
        const size_t colon = item.find(':');
        const std::string slot = item.substr(0, colon);
        prefs.push_back("BoxWeaponLevel" + slot + "=" + item.substr(colon + 1));
        if (slot != "11") prefs.push_back("BoxHaveMan" + slot + "=1");
        at = end + 1;
    }
    return prefs;
}

// The README picture's game (four soldiers, level 3), a busy one: all seven positions armed
// with high weapons of every family (rockets, streaks, many hit texts) on level 12, and the
// first with the arsenal open (a list clipped to its view, over the game).
enum Scene { kTypical, kBusy, kArsenal };
const char* SceneName(int scene) {
    return scene == kTypical ? "typical" : scene == kBusy ? "busy" : "arsenal";
}

std::vector<std::string> ScenePrefs(int scene) {
    if (scene != kBusy) {
        std::vector<std::string> p = Prefs("11:9 12:7 13:4 14:2");
        p.insert(p.end(), {"UserLevel=3", "UserWeaponLevel=14"});
        return p;
    }
    std::vector<std::string> p = Prefs("11:24 12:22 13:20 14:18 15:16 16:26 17:25");
    p.insert(p.end(), {"UserLevel=12", "UserWeaponLevel=26", "BoxWeaponLevel5=21",
                       "BoxWeaponLevel8=17", "BoxWeaponLevel9=23", "BoxWeaponLevel10=19"});
    return p;
}

bool OpenArsenal(engine::World& world) {
    engine::GameObject* button = world.Find("GameSprite/dowm/arsenal");
    return button && engine::ui::EventSystem::Current()->Click(*button);
}

double ProcessCpuSec() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::desktop::HiddenWindow window;
    std::string error;
    if (!window.Open({450, 800}, error)) {
        engine::log::SetConsoleLevel(spdlog::level::info);
        state.SkipWithError(("no window to draw into: " + error).c_str());
        return;
    }
    vantrel::HeadlessArgs args;
    args.prefs = ScenePrefs(scene);
    engine::WorldOptions options;
    options.seed = 1;
    options.store = engine::MakeMemoryStore();
    options.screenWidth = window.size().x;
    options.screenHeight = window.size().y;
    if (!vantrel::ApplyPrefs(args.prefs, options.store.get(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world(std::move(options));
    vantrel::StartTheGame(world, args);
    for (float t = 0.0f; t < kWarmUpSec; t += kFrame) {
        // The arsenal opens a second before the timing: its opening tween is over by then.
        if (scene == kArsenal && t <= kWarmUpSec - 1.0f && t + kFrame > kWarmUpSec - 1.0f &&
            !OpenArsenal(world)) {
            state.SkipWithError("no arsenal button to open the arsenal with");
            return;
        }
        world.Step(kFrame);
    }
    window.Draw(world);  // textures and shaders made before the timing

    if (const char* dir = std::getenv("VANTREL_BENCH_PICTURES"); dir && *dir) {
        const std::filesystem::path file =
            std::filesystem::path(dir) / (std::string(SceneName(scene)) + ".png");
        if (!engine::desktop::WritePng(file, window.size().x, window.size().y, window.ReadPixels(),
                                       error))
            state.SkipWithError(error.c_str());
    }
    double renderSec = 0.0;
    const double cpuStart = ProcessCpuSec();
    const uint64_t uiDrawsStart = window.uiDrawCalls();
    for (auto _ : state) {
        world.Step(kFrame);
        const auto drawStart = std::chrono::steady_clock::now();
        window.Draw(world);
        renderSec +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
    }
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    engine::log::SetConsoleLevel(spdlog::level::info);
    // The driver's own threads included: on a busy machine the wall time also holds waits.
    state.counters["all_threads_cpu_ms"] = 1000.0 * (ProcessCpuSec() - cpuStart) / frames;
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["render_ms"] = 1000.0 * renderSec / frames;
    state.counters["ui_draws"] = static_cast<double>(window.uiDrawCalls() - uiDrawsStart) / frames;
    state.SetLabel(SceneName(scene));
}
BENCHMARK(BM_WindowFrame)
    ->Arg(kTypical)
    ->Arg(kBusy)
    ->Arg(kArsenal)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

#endif

}  // namespace
