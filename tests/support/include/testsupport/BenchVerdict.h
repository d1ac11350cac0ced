// The verdict a benchmark program ends its run with: each figure printed
// beside its target, its line ending in "met" or "missed", and then a last
// line that is "met" alone when every figure was, else "missed". The tools
// that collect benchmark runs read those words. Benchmark programs only.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace testsupport {

class BenchVerdict {
public:
    // A figure's line (printf's format, without the ending word) followed by
    // "met" or "missed"; returns `met`.
    [[gnu::format(printf, 3, 4)]] bool figure(bool met, const char* format, ...) {
        std::va_list arguments;
        va_start(arguments, format);
        std::vprintf(format, arguments);
        va_end(arguments);
        std::printf(" %s\n", word(met));
        ++figures_;
        allMet_ = allMet_ && met;
        return met;
    }

    // A figure that could not be measured: the line says which, and the run
    // has missed.
    [[gnu::format(printf, 2, 3)]] void unmeasured(const char* format, ...) {
        std::va_list arguments;
        va_start(arguments, format);
        std::vprintf(format, arguments);
        va_end(arguments);
        std::printf("\n");
        allMet_ = false;
    }

    // A run that judged nothing has met nothing.
    bool met() const { return allMet_ && figures_ > 0; }

    // The run's last line.
    void printOutcome() const { std::printf("%s\n", word(met())); }

private:
    static const char* word(bool met) { return met ? "met" : "missed"; }

    int figures_ = 0;
    bool allMet_ = true;
};

}  // namespace testsupport
