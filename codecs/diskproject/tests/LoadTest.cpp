// Loading P32MPRJ200 brings no window library along. This program links
// nothing that loads Qt, so it sees what loading the codec itself costs.
#include <gtest/gtest.h>

#include <link.h>

#include <string>

#include "win32/memory.h"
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
    // The codec loads only where the host has handed the utility library its
    // allocator, as the editor does at start-up; the codec then stays loaded,
    // since unloading the libraries it brought would leave the sanitizer's
    // records of their globals behind as leaks.
    using SetAllocatorProc = APPFMALLOCPROC (*)(APPFMALLOCPROC);
    const HMODULE utility = LoadLibrary("P32PAVUTIL1.dll");
    ASSERT_NE(utility, nullptr);
    const auto setAllocator = reinterpret_cast<SetAllocatorProc>(GetProcAddress(utility, "SetAppFmalloc"));
    ASSERT_NE(setAllocator, nullptr);
    setAllocator(&AppFmallocExport);
    EXPECT_NE(LoadLibrary("P32MPRJ200.dll"), nullptr);
    EXPECT_FALSE(windowLibraryLoaded());
}

}  // namespace
