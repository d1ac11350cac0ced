// The processor time a benchmark judges a user's wait by: what the process
// (all its threads) and the children it has waited for spent, not the wall
// clock, which a busy machine stretches. Benchmark programs only.
#pragma once

#include <sys/resource.h>
#include <time.h>

namespace testsupport {

// Seconds of processor time this process has used so far.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds of processor time (user and system) of the children this process
// has waited for so far.
inline double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace testsupport
