// Downloads a 1 MB image (the size is an argument) to the simulated panel over UDP loopback and over a
// pseudo-terminal, and reports bytes per second beside the protocol's own
// limit: the payload that one round trip carries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "simpanel/SimPanel.h"

namespace {

constexpr DWORD kWindowSize = 32768;

std::vector<BYTE> image(DWORD size) {
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 31);
    return bytes;
}

void download(benchmark::State& state, bool ethernet) {
    simpanel::SimPanel panel;
    bool wide = state.range(0) != 0;
    const DWORD imageSize = static_cast<DWORD>(state.range(1)) * 1024;
    panel.setModel(0x30, wide);
    BYTE settings = 0x09;
    if (ethernet) {
        panel.startUdp();
        EthSetIPAddress(panel.address().c_str());
        SetEthAccess(1);
    } else {
        panel.startSerial();
        setenv("PAVIMO_COM9", panel.serialDevice().c_str(), 1);
        SetEthAccess(0);
    }
    if (StartComm(8, 3, 1000, nullptr, &settings) != 0) {
        state.SkipWithError("the link did not open");
        return;
    }
    auto bytes = image(imageSize);
    for (auto _ : state) {
        if (BankTransferAll(67, bytes.data(), 2, 1, 0, 0, imageSize, imageSize, kWindowSize, 128, 0) != 0) {
            state.SkipWithError("download failed");
            break;
        }
    }
    EndComm();
    SetEthAccess(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * imageSize);
    // The protocol's own limit: one block of payload per request and reply.
    const double payload = wide ? 512 : 128;
    state.counters["payload_per_round_trip"] = payload;
    state.counters["round_trips_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * imageSize / payload, benchmark::Counter::kIsRate);
}

void BM_DownloadOverUdp(benchmark::State& state) { download(state, true); }
void BM_DownloadOverSerial(benchmark::State& state) { download(state, false); }

}  // namespace

// Arguments: 512-byte blocks (0/1), image size in KB.
BENCHMARK(BM_DownloadOverUdp)->Args({0, 1024})->Args({1, 1024})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DownloadOverSerial)->Args({0, 1024})->Args({1, 1024})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
