// Loading P32MPRJ200 brings no window library along. This program links
// nothing that loads Qt, so it sees what loading the codec itself costs.
#include <gtest/gtest.h>

#include <link.h>

#include <string>

#include "win32/module.h"

namespace {

bool windowLibraryLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libQt6") != std::string::npos || name.find("win32ui") != std::string::npos)
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

TEST(DiskProjectLoad, LoadingTheCodecLoadsNoWindowLibrary) {
    ASSERT_FALSE(windowLibraryLoaded());
    // Without the host's utility library there is no allocator: whether the
    // load is refused or the exports refuse to work, no window library comes.
    // The codec stays loaded: unloading the libraries it brought would leave
    // the sanitizer's records of their globals behind as leaks.
    LoadLibrary("P32MPRJ200.dll");
    EXPECT_FALSE(windowLibraryLoaded());
}

}  // namespace
