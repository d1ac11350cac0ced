// SaveProject and GetProject of the image codec for the synthetic project of
// 100 and 1,000 pages with 20 fields each, in two languages, with the field
// stub plug-in as the controller, through the codec's exports as the editor
// calls them. The project's panel memory is the smallest that holds its image
// with a quarter to spare, so the buffer the encoder fills fits the image.
// Each reports its rate as a share of memcpy of the same bytes in the same run
// ("ratio") and the image bytes and microseconds per page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "SyntheticImages.h"
#include "testsupport/CodecBench.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFieldsPerPage = 20;

// One project of `pages` pages and its image, made once per size.
struct Fixture {
    explicit Fixture(int pages) : pages(pages) {
        project = testsupport::BuildSyntheticProject({.pages = pages, .fieldsPerPage = kFieldsPerPage, .seed = 1});
        if (session.fitPanelMemory(project)) size = session.save(project, image);
    }
    ~Fixture() {
        if (image) GlobalFree(image);
        testsupport::ReleaseProject(project);
    }
    int pages;
    savegettest::ImageSession session;
    HGLOBAL project = 0;
    HGLOBAL image = 0;
    LONG size = 0;
};

Fixture& fixture(int pages) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& slot = made[pages];
    if (!slot) slot = std::make_unique<Fixture>(pages);
    return *slot;
}

void BM_SaveProject(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (!f.image) return state.SkipWithError("the project does not encode");
    double seconds = 0;
    for (auto _ : state) {
        HGLOBAL image = 0;
        const auto start = Clock::now();
        const LONG size = f.session.save(f.project, image);
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(run);
        seconds += run;
        if (image) GlobalFree(image);
        if (size != f.size) return state.SkipWithError("the image changed between saves");
    }
    testsupport::ReportAgainstMemcpy(state, static_cast<std::size_t>(f.size), seconds, f.pages);
}

void BM_GetProject(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (!f.image) return state.SkipWithError("the project does not encode");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const HGLOBAL project = f.session.upload(f.image);
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(run);
        seconds += run;
        if (!project) return state.SkipWithError("the image does not decode");
        testsupport::ReleaseProject(project);
    }
    testsupport::ReportAgainstMemcpy(state, static_cast<std::size_t>(f.size), seconds, f.pages);
}

}  // namespace

BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_GetProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK_MAIN();
