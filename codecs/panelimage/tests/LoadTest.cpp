// Loading P32SAVEGET as the editor does. This program links no library that
// brings Qt along: the utility library is loaded at run time like the
// library itself, so the test sees what loading the codec costs.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/LoadedLibraries.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

using testsupport::neededLibraries;
using testsupport::qtIsLoaded;
using testsupport::SETAPPFMALLOCPROC;
using testsupport::utilityLibraryAllocatorSetter;

TEST(SaveGetLoad, RefusesToLoadWithoutTheApplicationAllocator) {
    const SETAPPFMALLOCPROC setAllocator = utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    setAllocator(nullptr);
    EXPECT_EQ(LoadLibrary("P32SAVEGET.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandle("P32SAVEGET.dll"), nullptr);

    setAllocator(&AppFmallocExport);
    const HMODULE coder = LoadLibrary("P32SAVEGET.dll");
    ASSERT_NE(coder, nullptr);
    EXPECT_NE(GetProcAddress(coder, "SaveProject"), nullptr);
    FreeLibrary(coder);
}

TEST(SaveGetLoad, NamesNoWindowLibrary) {
    const std::string path = win32::locateModuleFile("P32SAVEGET.dll");
    ASSERT_FALSE(path.empty());
    const auto needed = neededLibraries(path);
    ASSERT_FALSE(needed.empty());
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
        EXPECT_EQ(library.find("win32ui"), std::string::npos) << library;
    }
}

TEST(SaveGetLoad, BringsNoQtIntoTheProcess) {
    if (qtIsLoaded()) GTEST_SKIP() << "an earlier test of this process loaded Qt";
    const SETAPPFMALLOCPROC setAllocator = utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    if (qtIsLoaded()) GTEST_SKIP() << "P32PAVUTIL1 still loads Qt with its window exports";
    setAllocator(&AppFmallocExport);
    ASSERT_NE(LoadLibrary("P32SAVEGET.dll"), nullptr);
    EXPECT_FALSE(qtIsLoaded());
}

}  // namespace
