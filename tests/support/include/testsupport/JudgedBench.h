// The main of a benchmark program that ends with its verdict: the benchmarks
// the command line names run, then `judge` sets the figures beside their
// targets and the outcome line follows. Benchmark programs only.
#pragma once

#include <benchmark/benchmark.h>

#include "testsupport/BenchVerdict.h"

namespace testsupport {

template <typename Judge>
int RunJudgedBench(int argc, char** argv, Judge&& judge) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchVerdict verdict;
    judge(verdict);
    verdict.printOutcome();
    return 0;
}

}  // namespace testsupport
