// What the codec benchmarks report beside their own timing: the rate of a
// plain memcpy of the same number of bytes, measured in the same run, and
// the codec's rate as a share of it; the bytes and the time per page; and the
// verdict on those figures.
// Benchmark programs only.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "testsupport/BenchVerdict.h"
#include "testsupport/JudgedBench.h"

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

// One direction's figures at one project size, kept for the verdict.
struct CodecFigure {
    double ratio = 0;
    double usPerPage = 0;
};

// The figures of this run by direction ("encode", "decode") and pages.
inline std::map<std::string, std::map<int, CodecFigure>>& CodecFigures() {
    static std::map<std::string, std::map<int, CodecFigure>> measured;
    return measured;
}

// The counters of one codec benchmark: `bytes` per run, `seconds` of codec
// time summed over the state's iterations, `pages` in the project; the
// figures are kept under `direction` for JudgeCodec.
inline void ReportAgainstMemcpy(benchmark::State& state, std::size_t bytes, double seconds, int pages,
                                const char* direction) {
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
    CodecFigures()[direction][pages] = {codecRate / memcpyRate, seconds / runs / pages * 1e6};
}

// A direction's target: its rate as a share of memcpy at the judged size.
struct CodecTarget {
    const char* direction;
    double ratio;
};

// Each direction's ratio at `pages` pages beside its target, and whether its
// share of memcpy at `largest` pages keeps within `flat` of that at `pages`:
// its cost against memcpy's over the same bytes grows by at most `flat`. Time
// per page is printed beside it but not judged: memcpy's own time per byte
// grows once the project outgrows the cache, so the time per page judges the
// cache rather than the codec.
inline void JudgeCodec(BenchVerdict& verdict, std::initializer_list<CodecTarget> targets, int pages = 1000,
                       int largest = 10000, double flat = 0.25) {
    for (const CodecTarget& target : targets) {
        const auto& sizes = CodecFigures()[target.direction];
        const auto judged = sizes.find(pages);
        const auto big = sizes.find(largest);
        if (judged == sizes.end() || big == sizes.end()) {
            verdict.unmeasured("%s: not measured at %d and %d pages", target.direction, pages, largest);
            continue;
        }
        const CodecFigure& at = judged->second;
        const CodecFigure& far = big->second;
        verdict.figure(at.ratio >= target.ratio, "%s at %d pages: %.5f of memcpy (target >= %.5f)",
                       target.direction, pages, at.ratio, target.ratio);
        // A share of 0 or less (or not a number) meets no line.
        const bool shares = at.ratio > 0 && far.ratio > 0;
        const double growth = shares ? at.ratio / far.ratio - 1 : 0;
        verdict.figure(shares && growth <= flat,
                       "%s share of memcpy at %d pages: %.5f, at %d: %.5f, cost against memcpy %+.0f %% "
                       "(target <= %+.0f %%); per page %.2f us and %.2f us",
                       target.direction, pages, at.ratio, largest, far.ratio, growth * 100, flat * 100,
                       at.usPerPage, far.usPerPage);
    }
}

// A codec benchmark program's main: the benchmarks, then the verdict.
inline int RunCodecBench(int argc, char** argv, std::initializer_list<CodecTarget> targets) {
    return RunJudgedBench(argc, argv, [&](BenchVerdict& verdict) { JudgeCodec(verdict, targets); });
}

}  // namespace testsupport
