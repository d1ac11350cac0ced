// Entry point of every test program. Before any test runs, the registry and
// the user's home are pointed into a private temporary folder, so no test
// reads or writes the real user's settings; a program that asks for it runs
// from a program folder of its own (testsupport/OwnProgramFolder.h).
#include <gtest/gtest.h>

#include "testsupport/AllowedSkips.h"
#include "testsupport/OwnProgramFolder.h"
#include "testsupport/OwnUserEnvironment.h"
#include "testsupport/TempFolder.h"

// The sanitizers' settings for every test program (read before main runs);
// the leak check's are shared with the programs (SanitizerDefaults.inc).
#include "SanitizerDefaults.inc"
PAV_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
    if (const auto status = testsupport::runInOwnProgramFolder(argv)) return *status;
    testsupport::UseOwnUserEnvironment(testsupport::processTempRoot());
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    return testsupport::StatusWithSkipsChecked(status, *::testing::UnitTest::GetInstance(), PAV_ALLOWED_SKIPS);
}
