// A test program that replaces files of the program folder runs from a
// program folder of its own: every file of the build's program folder is
// hard-linked into a private folder, the program is started again from
// there, and the folder goes when it ends. Replacing or removing a file of it
// (the platform writes beside and renames) leaves the build's file as it is,
// so such tests need no lock against the tests that read the shipped files.
// pav_test(... OWN_PROGRAM_FOLDER) asks for it through the environment.
#pragma once

#include <optional>

namespace testsupport {

// The environment variable that asks for it.
inline constexpr const char* kOwnProgramFolderVariable = "PAV_TEST_OWN_PROGRAM_FOLDER";

// When asked for and not already there: runs the program again from its own
// folder and gives its exit status; otherwise nothing.
std::optional<int> runInOwnProgramFolder(char** argv);

}  // namespace testsupport
