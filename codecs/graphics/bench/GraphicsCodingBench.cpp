// Coding and decoding rates of the graphics coder: a kind 2 file of 500
// pictures of 320 x 240 (2, 16 and 256 colours) written with compression on
// and read back, in bytes of raw picture rows per second; and the cost of a
// yield with an empty message queue.
#include <benchmark/benchmark.h>

#include "GraphicsTestProject.h"
#include "YieldHook.h"

namespace {

using namespace xsgtest;

constexpr int kPictures = 500;
constexpr DWORD kWidth = 320;
constexpr DWORD kHeight = 240;

// Panel-like pictures: flat areas, frames and a little detail.
HGLOBAL panelPicture(int index) {
    const WORD bits = index % 3 == 0 ? 1 : index % 3 == 1 ? 4 : 8;
    const unsigned colours = 1U << bits;
    return makePicture(kWidth, kHeight, bits, 0, [=](DWORD x, DWORD y) {
        const bool frame = x % 80 < 2 || y % 60 < 2;
        const bool detail = (x * 13 + y * 7 + index) % 97 == 0;
        return (frame ? 1U : detail ? (x + y) : (x / 40 + y / 30 + index)) % colours;
    });
}

std::size_t rawBytes(int index) {
    const std::size_t row = index % 3 == 0 ? kWidth / 8 : index % 3 == 1 ? kWidth / 2 : kWidth;
    return row * kHeight;
}

struct Fixture {
    TestProject project;
    Coder coder;
    std::size_t raw = 0;
    Fixture() {
        project.setFont(8, 8, 1);
        project.setColour(true);
        std::vector<Slot> slots;
        for (int i = 0; i < kPictures; ++i) {
            slots.push_back({panelPicture(i), kWidth / 8, kHeight / 8});
            raw += rawBytes(i);
        }
        project.setSecondTable(slots);
    }
};

Fixture& fixture() {
    static Fixture* shared = new Fixture;
    return *shared;
}

void BM_CodeKind2(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto p = f.coder.params(f.project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, true);
        const DWORD size = f.coder.saveProject(p);
        if (size == 0) state.SkipWithError("SaveProject failed");
        state.counters["file_MB"] = size / 1e6;
        GlobalFree(f.coder.dataHandle());
        f.coder.setDataHandle(0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.raw));
}
BENCHMARK(BM_CodeKind2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeKind2(benchmark::State& state) {
    Fixture& f = fixture();
    auto p = f.coder.params(f.project, GFX_FLAG_PIXEL_FORMAT | GFX_FLAG_KEEP_7_AND_8, true);
    if (f.coder.saveProject(p) == 0) state.SkipWithError("SaveProject failed");
    for (auto _ : state) {
        f.project.setFirstTable(kPictures);
        if (f.coder.getProject(p) != 1) state.SkipWithError("GetProject failed");
        state.PauseTiming();
        for (int i = 0; i < kPictures; ++i) GlobalFree(f.project.firstRecord(i).picture);
        state.ResumeTiming();
    }
    f.project.setFirstTable(0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.raw));
}
BENCHMARK(BM_DecodeKind2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A yield as the coder's inner loops make it, with nothing waiting.
void BM_YieldEmptyQueue(benchmark::State& state) {
    xsg::setHostWindow(nullptr);
    for (auto _ : state) xsg::yieldToHost();
}
BENCHMARK(BM_YieldEmptyQueue);

}  // namespace

BENCHMARK_MAIN();
