// One polling pass over 10,000 word tags in 100 areas of the simulated panel,
// packed into blocks (optimized) or read tag by tag. Reported:
//   requests_per_pass  MirNET requests the pass sends
//   passes_per_second  whole passes a second over loopback, the pause a block
//                      pass makes before it returns included
// Not a test: run it by hand from the program folder.
#include <benchmark/benchmark.h>

#include <opccore/DevicePolling.h>
#include <opccore/ServerState.h>
#include <simpanel/MirNETPanel.h>

namespace {

constexpr int kAreas = 100;
constexpr int kTagsPerArea = 100;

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
    OTagList tags;
    for (int area = 0; area < kAreas; ++area)
        for (int k = 0; k < kTagsPerArea; ++k) {
            auto* tag = new OMirNETDemoTag;
            tag->m_Reference.m_Format[0] = CMirakTag::Word;
            tag->m_Reference.m_PlcAddress[0] = static_cast<BYTE>(area);
            tag->m_Reference.m_PlcAddress[2] = static_cast<BYTE>(2 * k);
            tag->m_pDevice = &device;
            device.m_Tags.emplace_back(tag);
            tags.push_back(tag);
        }
    CServerState::Get().m_bOptimizedMode = state.range(0) != 0;
    auto area = std::make_unique<CPollWorkArea>();
    std::size_t requests = 0;
    for (auto _ : state) {
        const std::size_t before = panel.requestCount();
        device.PollTags(tags, area.get(), 1, nullptr, false);
        requests = panel.requestCount() - before;
    }
    state.counters["requests_per_pass"] = static_cast<double>(requests);
    state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PollPass)->ArgName("optimized")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
