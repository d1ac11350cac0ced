#include <gtest/gtest.h>

#include "StringFolder.h"
#include "win32/module.h"

namespace {

TEST(Pavutil2MFCExports, EveryOrdinalResolves) {
    HMODULE module = LoadLibrary("Pavutil2MFC.dll");
    ASSERT_NE(module, nullptr);
    for (int ordinal = 2; ordinal <= 52; ++ordinal) {
        EXPECT_NE(GetProcAddress(module, MAKEINTRESOURCE(ordinal)), nullptr) << "ordinal " << ordinal;
    }
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(53)), nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(2))),
              reinterpret_cast<void*>(&CheckStringIn));
    FreeLibrary(module);
}

}  // namespace
