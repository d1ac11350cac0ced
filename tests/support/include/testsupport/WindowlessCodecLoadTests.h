// The checks that a codec library loads as the editor loads it and brings no
// window library along. A test program that links nothing loading Qt (the
// utility library is loaded at run time like the codec) includes this header
// once and instantiates the suite with the codec's file name:
//   INSTANTIATE_TEST_SUITE_P(Xsg, WindowlessCodecLoad, testing::Values("P32XSG.dll"));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testsupport/LoadedLibraries.h"
#include "win32/memory.h"
#include "win32/module.h"

class WindowlessCodecLoad : public testing::TestWithParam<const char*> {};

TEST_P(WindowlessCodecLoad, RefusesToLoadWithoutTheApplicationAllocator) {
    const testsupport::SETAPPFMALLOCPROC setAllocator = testsupport::utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    setAllocator(nullptr);
    EXPECT_EQ(LoadLibrary(GetParam()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandle(GetParam()), nullptr);

    setAllocator(&AppFmallocExport);
    const HMODULE codec = LoadLibrary(GetParam());
    ASSERT_NE(codec, nullptr);
    EXPECT_NE(GetProcAddress(codec, "SaveProject"), nullptr);
    FreeLibrary(codec);
}

TEST_P(WindowlessCodecLoad, NamesNoWindowLibrary) {
    const std::string path = win32::locateModuleFile(GetParam());
    ASSERT_FALSE(path.empty());
    const auto needed = testsupport::neededLibraries(path);
    ASSERT_FALSE(needed.empty());
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
        EXPECT_EQ(library.find("win32ui"), std::string::npos) << library;
    }
}

TEST_P(WindowlessCodecLoad, BringsNoQtIntoTheProcess) {
    if (testsupport::qtIsLoaded()) GTEST_SKIP() << "an earlier test of this process loaded Qt";
    const testsupport::SETAPPFMALLOCPROC setAllocator = testsupport::utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    if (testsupport::qtIsLoaded()) GTEST_SKIP() << "P32PAVUTIL1 still loads Qt with its window exports";
    setAllocator(&AppFmallocExport);
    ASSERT_NE(LoadLibrary(GetParam()), nullptr);
    EXPECT_FALSE(testsupport::qtIsLoaded());
}
