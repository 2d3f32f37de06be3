// The Vossel star field behind the editor's 640 x 352 screen, redrawn as its 60 Hz timer
// asks: generating the field (65,215 steps of the four shift registers) alone, and
// generating and painting it into the screen's bitmap. One frame at 60 Hz is 16.7 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "VosselStarGenerator.h"
#include "graphics/Context.h"
#include "graphics/Image.h"

namespace {

void BM_StarFieldGenerate(benchmark::State& state) {
    auto stars = std::make_shared<VosselStarGenerator>(cg::Rect(7, 20, 640, 352));
    for (auto _ : state) {
        stars->redraw();
        stars->layer()->displayIfNeeded();
        benchmark::DoNotOptimize(stars->dots().data());
    }
    state.counters["stars"] = static_cast<double>(stars->dots().size());
}
BENCHMARK(BM_StarFieldGenerate)->Unit(benchmark::kMicrosecond);

void BM_StarFieldRedrawAndPaint(benchmark::State& state) {
    auto stars = std::make_shared<VosselStarGenerator>(cg::Rect(7, 20, 640, 352));
    auto bitmap = cg::Image::create(640, 352);
    cg::Context context(bitmap, 1.0);
    for (auto _ : state) {
        stars->redraw();
        stars->layer()->renderInContext(context);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StarFieldRedrawAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace
