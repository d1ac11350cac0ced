// Entry point of every test program. Before any test runs, the registry and
// the user's home are pointed into a private temporary folder, so no test
// reads or writes the real user's settings; a program that asks for it runs
// from a program folder of its own (testsupport/OwnProgramFolder.h).
#include <gtest/gtest.h>

#include "testsupport/AllowedSkips.h"
#include "testsupport/OwnProgramFolder.h"
#include "testsupport/OwnUserEnvironment.h"
#include "testsupport/TempFolder.h"

// The sanitizers' settings for every test program (read before main runs).
// A program that loads and unloads the whole folder of controller plug-ins
// leaves the thread's table of dynamic thread-local blocks with entries of
// unloaded modules; the leak check that follows __tls_get_addr reads those
// and crashes at exit, so it is not followed (no plug-in keeps
// thread-local data of its own).
extern "C" const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#include "SanitizerDefaults.inc"

int main(int argc, char** argv) {
    if (const auto status = testsupport::runInOwnProgramFolder(argv)) return *status;
    testsupport::UseOwnUserEnvironment(testsupport::processTempRoot());
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    return testsupport::StatusWithSkipsChecked(status, *::testing::UnitTest::GetInstance(), PAV_ALLOWED_SKIPS);
}
