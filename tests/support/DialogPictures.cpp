/*
 * Gives the folder "dialogs" beside the running program's own, made if missing: /b/bin/test gives
 * /b/dialogs.
 */
#include "testsupport/DialogPictures.h"

namespace testsupport {

std::filesystem::path dialogPictureFolder() {
    const auto programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    auto folder = programFolder.parent_path() / "dialogs";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testsupport
