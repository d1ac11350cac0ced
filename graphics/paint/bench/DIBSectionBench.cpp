// Pixel-by-pixel painting should cost each pixel, not each image: SetPixel,
// GetPixel and a whole-image flood fill on a 1024 x 1024 8-bit image, with
// the time per pixel as a counter (a cost per image shows as growth with the
// image's size).
#include <benchmark/benchmark.h>

#include "paint/CDIBSection.h"
#include "win32ui/application.h"

namespace {

void prepare(CDIBSection& image, int side) {
    win32::ensureGuiApplication();
    image.CreateBitmap(side, side, 1, 8);
}

void BM_SetPixel(benchmark::State& state) {
    CDIBSection image;
    const int side = static_cast<int>(state.range(0));
    prepare(image, side);
    int i = 0;
    for (auto _ : state) {
        image.SetPixel(i % side, (i / side) % side, RGB(255, 0, 0));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPixel)->Arg(256)->Arg(1024);

void BM_GetPixel(benchmark::State& state) {
    CDIBSection image;
    const int side = static_cast<int>(state.range(0));
    prepare(image, side);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.GetPixel(i % side, (i / side) % side));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPixel)->Arg(256)->Arg(1024);

void BM_FloodFill(benchmark::State& state) {
    CDIBSection image;
    const int side = static_cast<int>(state.range(0));
    prepare(image, side);
    bool blue = false;
    for (auto _ : state) {
        image.FloodFill(POINT{side / 2, side / 2}, blue ? RGB(0, 0, 255) : RGB(255, 0, 0));
        blue = !blue;
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FloodFill)->Arg(256)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
