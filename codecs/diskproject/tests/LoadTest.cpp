// Loading P32MPRJ200 brings no window library along. This program links
// nothing that loads Qt, so it sees what loading the codec itself costs.
#include <gtest/gtest.h>

#include "testsupport/LoadedLibraries.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

bool windowLibraryLoaded() { return testsupport::libraryLoaded({"libQt6", "win32ui"}); }

TEST(DiskProjectLoad, LoadingTheCodecLoadsNoWindowLibrary) {
    ASSERT_FALSE(windowLibraryLoaded());
    // The codec loads only where the host has handed the utility library its
    // allocator, as the editor does at start-up; the codec then stays loaded,
    // since unloading the libraries it brought would leave the sanitizer's
    // records of their globals behind as leaks.
    EXPECT_NE(testsupport::loadWithApplicationAllocator("P32MPRJ200.dll"), nullptr);
    EXPECT_FALSE(windowLibraryLoaded());
}

}  // namespace
