// The verdict lines of the benchmark programs, word for word: the tools that
// collect the runs read "met" and "missed" at the end of each line.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "testsupport/BenchVerdict.h"

namespace {

std::string printed(const std::function<void(testsupport::BenchVerdict&)>& run) {
    testing::internal::CaptureStdout();
    testsupport::BenchVerdict verdict;
    run(verdict);
    verdict.printOutcome();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(BenchVerdict, EachFigureEndsInItsWordAndTheLastLineInTheRunsWord) {
    struct Case {
        const char* name;
        std::function<void(testsupport::BenchVerdict&)> run;
        std::string expected;
    };
    const Case cases[] = {
        {"all met",
         [](auto& v) {
             v.figure(true, "import of %d tags: %.3f s (target < %.1f s)", 10000, 0.123, 0.5);
             v.figure(true, "spread %.0f %%", 4.0);
         },
         "import of 10000 tags: 0.123 s (target < 0.5 s) met\nspread 4 % met\nmet\n"},
        {"one missed",
         [](auto& v) {
             v.figure(false, "a");
             v.figure(true, "b");
         },
         "a missed\nb met\nmissed\n"},
        {"not measured", [](auto& v) { v.unmeasured("the import of %d tags was not measured", 10000); },
         "the import of 10000 tags was not measured\nmissed\n"},
        {"nothing judged", [](auto&) {}, "missed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printed(c.run), c.expected);
    }
}

}  // namespace
