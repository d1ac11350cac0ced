// A started program's rest, read from its processor time: the wait holds
// while the program works and ends once it waits for input.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Works the processor for that long (forever when negative), then tells the
// pipe and waits for a signal, as a program waits for input.
[[noreturn]] void workThenRest(int told, std::chrono::milliseconds work) {
    const auto end = Clock::now() + work;
    volatile unsigned long sum = 0;
    while (work < 0ms || Clock::now() < end) sum = sum + 1;
    const char done = 'd';
    if (::write(told, &done, 1) != 1) ::_exit(2);
    for (;;) ::pause();
}

struct Child {
    realinput::Program program;
    int told = -1;  // read end of the pipe, non-blocking
    ~Child() {
        if (told >= 0) ::close(told);
    }
    bool hasRested() {
        char done = 0;
        return ::read(told, &done, 1) == 1;
    }
};

// The child runs in a process group of its own, which Program ends.
void start(Child& child, void (*body)(int)) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setpgid(0, 0);
        ::close(ends[0]);
        body(ends[1]);
        ::_exit(0);
    }
    ::setpgid(pid, pid);
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    child.program = realinput::Program(pid);
    child.told = ends[0];
}

TEST(ProgramRest, TheWaitEndsOnlyOnceTheProgramHasDoneItsWork) {
    Child child;
    start(child, [](int told) { workThenRest(told, 1500ms); });
    ASSERT_TRUE(child.program.waitUntilResting(60s)) << "the resting program was not seen at rest";
    EXPECT_TRUE(child.hasRested()) << "the wait ended while the program still worked";
    EXPECT_TRUE(child.program.running());
}

TEST(ProgramRest, AProgramThatKeepsWorkingOrHasEndedIsNotAtRest) {
    struct Case {
        const char* name;
        void (*body)(int);
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {
        {"keeps working", [](int told) { workThenRest(told, -1ms); }, 3s},
        {"has ended", [](int) { ::_exit(0); }, 60s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child child;
        start(child, c.body);
        EXPECT_FALSE(child.program.waitUntilResting(c.limit));
    }
}

}  // namespace
