// A 1024 x 768 true-colour picture reduced for an 8-bit panel with each
// dither method, and for a 4-bit panel with the 16-colour palette: the work
// that reruns on every step of the image page's sliders.
#include <benchmark/benchmark.h>

#include "imaging/ColorReduction.h"
#include "imaging/Filters.h"

namespace {

imaging::Picture photo() {
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            image.setPixel(x, y, qRgb((x * 255 / 1023) ^ (y & 15), y * 255 / 767, ((x + y) * 7) & 255));
    return {image, 24};
}

const imaging::Dither kMethods[] = {imaging::Dither::None,          imaging::Dither::Ordered,
                                    imaging::Dither::FloydSteinberg, imaging::Dither::Stucki,
                                    imaging::Dither::Burkes,         imaging::Dither::Sierra,
                                    imaging::Dither::StevensonArce,  imaging::Dither::Jarvis};

void EightBitPanel(benchmark::State& state) {
    const imaging::Picture source = photo();
    const std::vector<QRgb> palette = imaging::fixedPalette(8);
    const imaging::Dither dither = kMethods[state.range(0)];
    for (auto _ : state) {
        imaging::Picture reduced = imaging::reduceColors(source, 8, imaging::kUserPalette, dither, 256, palette);
        benchmark::DoNotOptimize(reduced.image.constBits());
    }
}
BENCHMARK(EightBitPanel)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void FourBitPanel(benchmark::State& state) {
    const imaging::Picture source = photo();
    const std::vector<QRgb> palette = imaging::fixedPalette(4);
    for (auto _ : state) {
        imaging::Picture reduced =
            imaging::reduceColors(source, 4, imaging::kUserPalette, imaging::Dither::FloydSteinberg, 16, palette);
        benchmark::DoNotOptimize(reduced.image.constBits());
    }
}
BENCHMARK(FourBitPanel)->Unit(benchmark::kMillisecond);

// The whole slider step: filters as the image page sets them, then reduction.
void SliderStep(benchmark::State& state) {
    const imaging::Picture source = photo();
    const std::vector<QRgb> palette = imaging::fixedPalette(8);
    for (auto _ : state) {
        imaging::Picture picture = source;
        imaging::changeIntensity(picture, 100);
        imaging::changeContrast(picture, 200);
        imaging::Picture reduced = imaging::reduceColors(picture, 8, imaging::kUserPalette,
                                                         imaging::Dither::FloydSteinberg, 256, palette);
        benchmark::DoNotOptimize(reduced.image.constBits());
    }
}
BENCHMARK(SliderStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
