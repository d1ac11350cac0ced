// Loads the framework's test plug-in through the driver manager, as every
// host does, and finds its exports by name.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "win32/module.h"

// The export `name` of the loaded plug-in, typed by its declaration.
#define PLC_EXPORT(name) exportOf<decltype(&name)>(#name)

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename Proc>
    Proc exportOf(const char* name) {
        auto proc = reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }

    static uPLCSETUP setupOf(WORD model);
    // An address of the common member.
    static uPLCADR addressOf(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE byteIndex = 0);

    MECPlcDriver driver;
};

// Data format ids of the test plug-in.
enum TestFormat : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kSpecial
};
// Its areas: 1 word area "D", 2 bit area "M", 3 single status word "S", 4 "T" (models 2 and 3).
enum TestArea : WORD { kData = 1, kMarkers, kStatus, kTimers };
