// One polling pass over 1, 1,000 and 10,000 word tags, 100 to an area of the
// simulated panel, packed into blocks (optimized) or read tag by tag. Reported:
//   requests_per_pass  MirNET requests the pass sends
//   passes_per_second  whole passes a second over loopback, the pause a block
//                      pass makes before it returns included
// The run ends with the verdict on the optimized pass of 1,000 tags: it may
// take at most a quarter longer than the wire time it is bounded by, its
// requests' round trips (from the one-tag pass read tag by tag) and the pause
// (the one-tag block pass, less its one round trip).
// Not a test: run it by hand from the program folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <utility>

#include <opccore/DevicePolling.h>
#include <opccore/ServerState.h>
#include <simpanel/MirNETPanel.h>

#include "testsupport/BenchVerdict.h"
#include "testsupport/JudgedBench.h"

namespace {

constexpr int kTagsPerArea = 100;

struct Pass {
    double seconds = 0;
    std::size_t requests = 0;
};

// Seconds and requests of one pass by tags and mode (optimized or not).
std::map<std::pair<int, bool>, Pass>& passes()
{
    static std::map<std::pair<int, bool>, Pass> measured;
    return measured;
}

void PollPass(benchmark::State& state)
{
    simpanel::MirNETPanel panel;
    if (!panel.start()) {
        state.SkipWithError("no loopback address for the panel");
        return;
    }
    ODevice device;
    device.m_Params.m_strIPAddress = CString(panel.address().c_str());
    device.m_Params.m_nPort = panel.port();
    device.m_Params.m_nNode = 3;
    device.m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("none"));
    device.m_Params.m_pDriver->m_PlcType = 22;
    if (!device.Open()) {
        state.SkipWithError("socket not opened");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    OTagList tags;
    for (int i = 0; i < count; ++i) {
        auto* tag = new OMirNETDemoTag;
        tag->m_Reference.m_Format[0] = CMirakTag::Word;
        tag->m_Reference.m_PlcAddress[0] = static_cast<BYTE>(i / kTagsPerArea);
        tag->m_Reference.m_PlcAddress[2] = static_cast<BYTE>(2 * (i % kTagsPerArea));
        tag->m_pDevice = &device;
        device.m_Tags.emplace_back(tag);
        tags.push_back(tag);
    }
    const bool optimized = state.range(1) != 0;
    CServerState::Get().m_bOptimizedMode = optimized;
    auto area = std::make_unique<CPollWorkArea>();
    std::size_t requests = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::size_t before = panel.requestCount();
        const auto start = std::chrono::steady_clock::now();
        device.PollTags(tags, area.get(), 1, nullptr, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        requests = panel.requestCount() - before;
    }
    passes()[{count, optimized}] = {seconds / static_cast<double>(state.iterations()), requests};
    state.counters["requests_per_pass"] = static_cast<double>(requests);
    state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PollPass)
    ->ArgNames({"tags", "optimized"})
    ->ArgsProduct({{1, 1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

constexpr int kJudgedTags = 1000;
constexpr double kOverWireTarget = 0.25;

void report(testsupport::BenchVerdict& verdict)
{
    const auto& measured = passes();
    const auto judged = measured.find({kJudgedTags, true});
    const auto single = measured.find({1, false});
    const auto singleBlock = measured.find({1, true});
    if (judged == measured.end() || single == measured.end() || singleBlock == measured.end() ||
        single->second.requests != 1 || singleBlock->second.requests != 1)
        return verdict.unmeasured("the passes of 1 and %d tags were not all measured", kJudgedTags);
    const double roundTrip = single->second.seconds;
    const double pause = std::max(0.0, singleBlock->second.seconds - roundTrip);
    const Pass& pass = judged->second;
    const double wire = static_cast<double>(pass.requests) * roundTrip + pause;
    verdict.figure(pass.seconds <= wire * (1 + kOverWireTarget),
                   "%d tags: pass %.2f ms, wire %.2f ms (%zu requests of %.1f us, pause %.2f ms), %+.0f %% (target <= "
                   "%+.0f %%)",
                   kJudgedTags, pass.seconds * 1e3, wire * 1e3, pass.requests, roundTrip * 1e6, pause * 1e3,
                   (pass.seconds / wire - 1) * 100, kOverWireTarget * 100);
}

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunJudgedBench(argc, argv, report);
}
