// The game's generated pictures, rasterised on the CPU the first time the UI shows them: the
// first window frame draws about fifteen of them.
#include "content/ui/GamePictures.h"
#include "engine/ui/PictureBook.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DrawGamePictures(benchmark::State& state) {
    const auto book = vantrel::content::MakeGamePictures();
    const char* shapes[] = {"shape:coin",   "shape:coins", "shape:diamond",    "shape:diamonds",
                            "shape:flame",  "shape:box",   "shape:multiplier", "shape:roundrect",
                            "shape:lock",   "shape:bin",   "shape:gear",       "shape:pause",
                            "shape:circle", "shape:skull", "shape:ring",       "shape:hand",
                            "shape:video",  "shape:done",  "shape:check",      "shape:open",
                            "shape:alert"};
    int pictures = 0;
    for (auto _ : state) {
        for (const char* id : shapes) benchmark::DoNotOptimize(book->Draw(id, 128, 128));
        for (int level = 1; level <= 30; ++level)
            benchmark::DoNotOptimize(book->Draw("weapon" + std::to_string(level), 128, 64));
        pictures = 21 + 30;
    }
    state.counters["pictures/iter"] = pictures;
}
BENCHMARK(BM_DrawGamePictures)->Unit(benchmark::kMillisecond);

}  // namespace
