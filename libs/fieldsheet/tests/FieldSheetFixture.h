// A field of the 3964R plug-in in a block of the 32-bit address space, its
// field-page context and the plug-in loaded in a driver wrapper.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "mec/MECPlcDriver.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace fieldsheettest {

class FieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        setup = static_cast<uPLCSETUP*>(GlobalLock(setupBlock));
        ASSERT_TRUE(driver.LoadDriver(CString("P32MPLC014.dll")));
        ASSERT_TRUE(driver.IsValid());
        sTARGSETUP target{};
        driver.InitPlcDefaults(&target, nullptr, setup, field, 0);
        driver.InitPlcDefaults(&target, nullptr, setup, field, 4);
        field->fieldClass = 2;
        context = std::make_unique<_tagDEFIELD>();
        std::memset(context.get(), 0, sizeof(_tagDEFIELD));
        context->version = kDeFieldVersion;
        context->field = win32::addressOf(field);
        context->plcSetup = win32::addressOf(setup);
        std::memcpy(&context->nodeSetup, setup, sizeof(uPLCSETUP));
    }
    void TearDown() override {
        win32::clearDialogScripts();
        driver.FreeDrivers();
        GlobalUnlock(fieldBlock);
        GlobalUnlock(setupBlock);
        GlobalFree(fieldBlock);
        GlobalFree(setupBlock);
    }

    // The page of the sheet whose window holds the control.
    static HWND pageWith(HWND sheet, int control) {
        for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, control) != nullptr) return child;
        return nullptr;
    }

    MECPlcDriver driver;
    HGLOBAL fieldBlock = 0;
    HGLOBAL setupBlock = 0;
    tagFIELDREC* field = nullptr;
    uPLCSETUP* setup = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

}  // namespace fieldsheettest
