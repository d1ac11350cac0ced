// SaveProject and GetProject of the image codec for the synthetic project of
// 100, 1,000 and 10,000 pages of the round-trip test (20 fields each, two
// languages), with the field stub plug-in as the controller, through the
// codec's exports as the editor calls them. Before a figure is reported the
// uploaded project must encode to the image it came from, so both directions
// time complete work. The project's panel memory is the smallest that holds its image
// with a quarter to spare, so the buffer the encoder fills fits the image.
// Each reports its rate as a share of memcpy of the same bytes in the same run
// ("ratio") and the image bytes and microseconds per page; the run ends with
// the verdict: at least 0.003 of memcpy both ways at 1,000 pages, and the cost
// against memcpy at 10,000 pages within a quarter of that at 1,000.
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

// One project of `pages` pages and its image, made once per size.
struct Fixture {
    explicit Fixture(int pages) : pages(pages) {
        project = testsupport::BuildSyntheticProject(savegettest::RoundTripSpec(pages, 1));
        if (!session.fitPanelMemory(project)) {
            problem = "the project does not encode";
            return;
        }
        size = session.save(project, image);
        if (!image) {
            problem = "the project does not encode";
            return;
        }
        const HGLOBAL uploaded = session.upload(image);
        if (!uploaded) {
            problem = "the image does not decode";
            return;
        }
        HGLOBAL again = 0;
        session.save(uploaded, again);
        testsupport::ReleaseProject(uploaded);
        const bool same = again && savegettest::WithoutEncodingTime(savegettest::blockBytes(again)) ==
                                       savegettest::WithoutEncodingTime(savegettest::blockBytes(image));
        if (again) GlobalFree(again);
        if (!same) problem = "the uploaded project does not encode to the image it came from";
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
    const char* problem = nullptr;  // why no figure can be given
};

Fixture& fixture(int pages) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& slot = made[pages];
    if (!slot) slot = std::make_unique<Fixture>(pages);
    return *slot;
}

void BM_SaveProject(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (f.problem) return state.SkipWithError(f.problem);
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
    testsupport::ReportAgainstMemcpy(state, static_cast<std::size_t>(f.size), seconds, f.pages, "SaveProject");
}

void BM_GetProject(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (f.problem) return state.SkipWithError(f.problem);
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
    testsupport::ReportAgainstMemcpy(state, static_cast<std::size_t>(f.size), seconds, f.pages, "GetProject");
}

}  // namespace

BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_GetProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

int main(int argc, char** argv) {
    return testsupport::RunCodecBench(argc, argv, {{"SaveProject", 0.003}, {"GetProject", 0.003}});
}
