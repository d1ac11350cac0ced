// What the codec benchmarks report beside their own timing: the rate of a
// plain memcpy of the same number of bytes, measured in the same run, and
// the codec's rate as a share of it; the bytes and the time per page, so that
// growth with the project's size shows. Benchmark programs only.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <vector>

namespace testsupport {

// Bytes a second that memcpy moves for blocks of `bytes` bytes (source and
// destination apart and warm), over at least `minimumSeconds`.
inline double MemcpyBytesPerSecond(std::size_t bytes, double minimumSeconds = 0.05) {
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes, 0);
    std::memcpy(to.data(), from.data(), bytes);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double seconds = 0;
    std::size_t copies = 0;
    do {
        for (int i = 0; i < 16; ++i) {
            from[copies % bytes] = static_cast<unsigned char>(copies);
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            ++copies;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < minimumSeconds);
    return static_cast<double>(bytes) * static_cast<double>(copies) / seconds;
}

// The counters of one codec benchmark: `bytes` per run, `seconds` of codec
// time summed over the state's iterations, `pages` in the project.
inline void ReportAgainstMemcpy(benchmark::State& state, std::size_t bytes, double seconds, int pages) {
    const double runs = static_cast<double>(state.iterations());
    if (runs == 0 || seconds <= 0 || bytes == 0) return;
    const double codecRate = static_cast<double>(bytes) * runs / seconds;
    const double memcpyRate = MemcpyBytesPerSecond(bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["codec_MBps"] = codecRate / 1e6;
    state.counters["memcpy_MBps"] = memcpyRate / 1e6;
    state.counters["ratio"] = codecRate / memcpyRate;
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / pages;
    state.counters["us_per_page"] = seconds / runs / pages * 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(runs * static_cast<double>(bytes)));
}

}  // namespace testsupport
