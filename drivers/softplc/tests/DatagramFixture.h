// A member plug-in's read datagrams driven as the image codec drives them:
// items offered into message entries of a global image block (the panel
// address and the total-size byte behind it), written, and found again.
#pragma once

#include <gtest/gtest.h>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace softplctest {

class DatagramFixture : public ::testing::Test {
protected:
    void load(unsigned short dll, DWORD panelBytes) {
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid());
        panelBytes_ = panelBytes;
        setup.common.model = 1;
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
        call<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(0);
    }
    void TearDown() override {
        if (driver.IsValid()) call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        if (image) {
            GlobalUnlock(image);
            GlobalFree(image);
        }
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc call(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    // Empties the list and sets the message length for a new encoding.
    void restart(WORD messageLength) {
        call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        call<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(messageLength);
        messages = total = 0;
    }
    BYTE* entry(DWORD n) { return bytes + kListAt + n * (panelBytes_ + 1); }
    DWORD place(const BYTE* address, DWORD valueBytes, DWORD key = 0) {
        BYTE* message = entry(messages);
        return call<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, const_cast<BYTE*>(address), message, message + panelBytes_, &messages, &total, key, 0, &setup);
    }
    DWORD write(DWORD position) {
        return call<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    DWORD locate(DWORD n, const BYTE* address, DWORD* offset) {
        return call<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(n), 0, bytes, &setup,
                                                                                const_cast<BYTE*>(address), offset);
    }

    static constexpr DWORD kImageSize = 1 << 18, kListAt = 100;
    MECPlcDriver driver;
    uPLCSETUP setup{};
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    WORD messages = 0, total = 0;

private:
    DWORD panelBytes_ = 0;
};

}  // namespace softplctest
