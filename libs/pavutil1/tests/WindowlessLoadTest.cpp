// A program without windows that uses the library's folders and DIB functions
// loads neither the window layer nor Qt.
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "DibFunctions.h"
#include "ValueFolder.h"
#include "sFOLDER.h"
#include "win32/memory.h"

namespace {

// The callback takes a plain function pointer, so the lambda captures nothing and gets the vector
// through the void pointer. Returning 0 continues the walk.
std::vector<std::string> loadedObjectNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // Objects without a name, such as the main program, are skipped.
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// The library is used before the objects are listed, so that anything it loads on first use shows
// up too.
TEST(WindowlessProgram, UsingFoldersAndDibsLoadsNoWindowLayer) {
    const HGLOBAL dib = CreateDIB(4, 4, 8);
    ASSERT_NE(dib, HGLOBAL(0));
    EXPECT_EQ(DIBWidth(GlobalLock(dib)), 4u);
    GlobalUnlock(dib);
    GlobalFree(dib);
    sFOLDER folder{};
    EXPECT_TRUE(ExpPlaceValueInFolder(&folder, 3, 7, nullptr));
    ExpDeleteFolder(&folder, nullptr);

    bool sawLibrary = false;
    for (const std::string& name : loadedObjectNames()) {
        sawLibrary = sawLibrary || name.find("P32PAVUTIL1.so") != std::string::npos;
        for (const char* windowed : {"libQt6", "libplatform_win32ui", "P32PAVUTIL1Windows"})
            EXPECT_EQ(name.find(windowed), std::string::npos) << name;
    }
    // Without this check the test would also pass if the library had not been listed at all.
    EXPECT_TRUE(sawLibrary);
}

}  // namespace
