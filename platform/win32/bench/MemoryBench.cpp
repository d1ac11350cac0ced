// The memory layer under churn with 10^3 to 10^6 live blocks of mixed sizes:
// each step frees a block, makes one of another size in its place, reads a
// byte of some other live block through its address and, every fourth step,
// resizes a global block. The same steps run on malloc, realloc and free of the
// same sizes in the same run; "ratio" is the layer's time over theirs, so it
// says how many times malloc the layer costs, and it should stay flat as the
// number of live blocks grows.
//
// The run ends with the targets beside the figures and a line "met" or
// "missed": the layer within 1.1 x of malloc at 10^3 live blocks, 1.4 x at
// 10^5 and 1.8 x at 10^6, where each lookup of the layer's records misses the
// caches as malloc's blocks alone do not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "testsupport/BenchVerdict.h"
#include "testsupport/JudgedBench.h"
#include "win32/memory.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kStepsPerRun = 20000;

// Mostly small texts and records, some tables, a few larger blocks.
std::size_t pickSize(std::mt19937& random) {
    const unsigned kind = random() % 100;
    if (kind < 70) return 8 + random() % 57;
    if (kind < 95) return 64 + random() % 449;
    return 512 + random() % 3585;
}

// One in eight blocks is a global block (the kind that is resized), the rest
// heap blocks.
bool isGlobal(std::size_t slot) { return slot % 8 == 0; }

struct Step {
    std::size_t slot;     // the block freed and made again
    std::size_t size;     // its new size
    std::size_t other;    // the block read
    std::size_t resized;  // a global block resized to `size`, every fourth step
};

struct Fixture {
    explicit Fixture(std::size_t live) : layerSizes(live), addresses(live), pointers(live) {
        std::mt19937 random(static_cast<unsigned>(live));
        for (std::size_t i = 0; i < live; ++i) layerSizes[i] = pickSize(random);
        mallocSizes = layerSizes;
        steps.resize(kStepsPerRun);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Step& s = steps[i];
            s.slot = random() % live;
            s.size = pickSize(random);
            s.other = random() % live;
            s.resized = i % 4 == 0 ? (random() % live) / 8 * 8 : live;
        }
        for (std::size_t i = 0; i < live; ++i) {
            addresses[i] = isGlobal(i) ? GlobalAlloc(GMEM_MOVEABLE, layerSizes[i]) : win32::heapAlloc(layerSizes[i]);
            pointers[i] = std::malloc(mallocSizes[i]);
            if (!addresses[i] || !pointers[i]) ok = false;
        }
    }
    ~Fixture() {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (isGlobal(i))
                GlobalFree(addresses[i]);
            else
                win32::heapFree(addresses[i]);
            std::free(pointers[i]);
        }
    }

    // Each run keeps its blocks' sizes, to read the middle of the other block.
    double runLayer() {
        const auto start = Clock::now();
        unsigned sum = 0;
        for (const Step& s : steps) {
            if (isGlobal(s.slot)) {
                GlobalFree(addresses[s.slot]);
                addresses[s.slot] = GlobalAlloc(GMEM_MOVEABLE, s.size);
            } else {
                win32::heapFree(addresses[s.slot]);
                addresses[s.slot] = win32::heapAlloc(s.size);
            }
            layerSizes[s.slot] = s.size;
            win32::resolve(addresses[s.slot], 1)[0] = 1;
            sum += win32::resolve(addresses[s.other] + static_cast<VADDR>(layerSizes[s.other] / 2), 1)[0];
            if (s.resized < addresses.size()) {
                const HGLOBAL resized = GlobalReAlloc(addresses[s.resized], s.size, GMEM_MOVEABLE);
                if (resized) addresses[s.resized] = resized;
                layerSizes[s.resized] = s.size;
            }
        }
        benchmark::DoNotOptimize(sum);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    double runMalloc() {
        const auto start = Clock::now();
        unsigned sum = 0;
        for (const Step& s : steps) {
            std::free(pointers[s.slot]);
            pointers[s.slot] = std::malloc(s.size);
            mallocSizes[s.slot] = s.size;
            static_cast<volatile unsigned char*>(pointers[s.slot])[0] = 1;
            sum += static_cast<volatile unsigned char*>(pointers[s.other])[mallocSizes[s.other] / 2];
            if (s.resized < pointers.size()) {
                if (void* resized = std::realloc(pointers[s.resized], s.size)) pointers[s.resized] = resized;
                mallocSizes[s.resized] = s.size;
            }
        }
        benchmark::DoNotOptimize(sum);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::vector<std::size_t> layerSizes;
    std::vector<std::size_t> mallocSizes;
    std::vector<Step> steps;
    std::vector<VADDR> addresses;
    std::vector<void*> pointers;
    bool ok = true;
};

Fixture& fixture(std::size_t live) {
    static std::map<std::size_t, std::unique_ptr<Fixture>> made;
    auto& slot = made[live];
    if (!slot) {
        made.clear();  // one live set at a time: 10^6 blocks twice is enough memory
        made[live] = std::make_unique<Fixture>(live);
    }
    return *made[live];
}

struct Figure {
    double ratio, layerNs, mallocNs;
};

// The figures of this run by the number of live blocks.
std::map<std::size_t, Figure>& ratios() {
    static std::map<std::size_t, Figure> measured;
    return measured;
}

void BM_LayerAgainstMalloc(benchmark::State& state) {
    const auto live = static_cast<std::size_t>(state.range(0));
    Fixture& f = fixture(live);
    if (!f.ok) return state.SkipWithError("the live blocks could not be made");
    double layer = 0, plain = 0;
    for (auto _ : state) {
        const double run = f.runLayer();
        plain += f.runMalloc();
        layer += run;
        state.SetIterationTime(run);
    }
    const double steps = static_cast<double>(state.iterations()) * kStepsPerRun;
    state.counters["live_blocks"] = static_cast<double>(live);
    state.counters["layer_ns_per_step"] = layer / steps * 1e9;
    state.counters["malloc_ns_per_step"] = plain / steps * 1e9;
    state.counters["ratio"] = layer / plain;
    ratios()[live] = {layer / plain, layer / steps * 1e9, plain / steps * 1e9};
}

}  // namespace

BENCHMARK(BM_LayerAgainstMalloc)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {

// The ratio each number of live blocks may reach.
double ratioTarget(std::size_t live) { return live <= 1000 ? 1.1 : live <= 100000 ? 1.4 : 1.8; }

// Every figure beside its target.
void report(testsupport::BenchVerdict& verdict) {
    const auto& measured = ratios();
    if (measured.size() < 3) return verdict.unmeasured("not every number of live blocks was measured");
    for (const auto& [live, f] : measured) {
        verdict.figure(f.ratio <= ratioTarget(live),
                       "%8zu live blocks: layer %8.1f ns, malloc %8.1f ns per step, ratio %.2f x (target <= %.1f x)",
                       live, f.layerNs, f.mallocNs, f.ratio, ratioTarget(live));
    }
}

}  // namespace

int main(int argc, char** argv) { return testsupport::RunJudgedBench(argc, argv, report); }
