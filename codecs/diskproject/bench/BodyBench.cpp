// Encoding and decoding rates of the disk project codec for the synthetic
// project of 100, 1,000 and 10,000 pages with 20 fields each, in two languages,
// through the codec's exports as the editor calls them. Each reports its rate
// as a share of memcpy of the same bytes in the same run ("ratio") and the
// body bytes and microseconds per page; the run ends with the verdict: at
// least 0.06 (encode) and 0.012 (decode) of memcpy at 1,000 pages, and the
// cost against memcpy at 10,000 pages within a quarter of that at 1,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "TestProject.h"
#include "testsupport/CodecBench.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFieldsPerPage = 20;

// One project of `pages` pages and its body, made once per size.
struct Fixture {
    explicit Fixture(int pages) : pages(pages) {
        project = testsupport::BuildSyntheticProject({.pages = pages, .fieldsPerPage = kFieldsPerPage, .seed = 1});
        body = mprjtest::Save(codec, project);
    }
    ~Fixture() { testsupport::ReleaseProject(project); }
    int pages;
    mprjtest::Codec codec;
    HGLOBAL project = 0;
    std::vector<BYTE> body;
};

Fixture& fixture(int pages) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& slot = made[pages];
    if (!slot) slot = std::make_unique<Fixture>(pages);
    return *slot;
}

void BM_EncodeBody(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (f.body.empty()) return state.SkipWithError("the project does not save");
    double seconds = 0;
    for (auto _ : state) {
        HGLOBAL body = 0;
        const auto start = Clock::now();
        const DWORD length = f.codec.saveProject(mprjtest::Handle(f.project), &body);
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(run);
        seconds += run;
        GlobalFree(body);
        if (length != f.body.size()) return state.SkipWithError("the body changed between saves");
    }
    testsupport::ReportAgainstMemcpy(state, f.body.size(), seconds, f.pages, "encode");
}

void BM_DecodeBody(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (f.body.empty()) return state.SkipWithError("the project does not save");
    const HGLOBAL body = GlobalAlloc(GHND, f.body.size());
    std::copy(f.body.begin(), f.body.end(), win32::resolve(body).begin());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const HGLOBAL project = f.codec.getProject(mprjtest::Handle(body));
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(run);
        seconds += run;
        if (!project) {
            GlobalFree(body);
            return state.SkipWithError("the body does not load");
        }
        testsupport::ReleaseProject(project);
    }
    GlobalFree(body);
    testsupport::ReportAgainstMemcpy(state, f.body.size(), seconds, f.pages, "decode");
}

}  // namespace

BENCHMARK(BM_EncodeBody)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_DecodeBody)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

int main(int argc, char** argv) {
    return testsupport::RunCodecBench(argc, argv, {{"encode", 0.06}, {"decode", 0.012}});
}
