// Where tests put the pictures of the dialogs they render, so a person can
// check the layouts: build/<preset>/dialogs, beside the program folder.
#pragma once

#include <filesystem>

namespace testsupport {

// The folder, created when missing.
std::filesystem::path dialogPictureFolder();

}  // namespace testsupport
