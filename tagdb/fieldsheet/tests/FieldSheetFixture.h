// A field of the 3964R plug-in in a block of the 32-bit address space, its
// field-page context and the plug-in loaded in a driver wrapper.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "fieldsheet/FieldSheetServices.h"
#include "mec/MECPlcDriver.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace fieldsheettest {

// The program around the sheet: every protocol is served by the 3964R
// plug-in; the node list and the network switch are the test's.
class TestServices : public fieldsheet::FieldSheetServices {
public:
    BOOL LoadDriverForProtocol(MECPlcDriver& driver, WORD protocolCode) override {
        loadedFor.push_back(protocolCode);
        if (refusedProtocol == protocolCode) return FALSE;
        return driver.LoadDriver(CString("P32MPLC014.dll")) && driver.IsValid();
    }
    void GetFieldPageNodeSetup(_tagDEFIELD& context, WORD nodeCode) override {
        nodeSetups.push_back(nodeCode);
        std::memset(&context.nodeSetup, static_cast<int>(nodeCode), sizeof context.nodeSetup);
    }
    bool HasNetworkNodes() override { return network; }
    const MDCNetNodeVector* GetNetworkNodes() override { return &nodes; }
    bool UsesTagDictionaries() override { return groups != nullptr; }
    bool EditTags(tagFIELDREC& field, MDCGroupMgr& dictionary, MECPlcDriver*, LONG groupId, const CString& tag) override {
        return editTags ? editTags(field, dictionary, groupId, tag) : false;
    }
    std::function<bool(tagFIELDREC&, MDCGroupMgr&, LONG, const CString&)> editTags;
    MDCGroupMgr* GetTagGroupManager(WORD, WORD) override { return groups; }
    CString GetTagListName(WORD number) override {
        return number >= 1 && number <= tagList.size() ? CString(tagList[number - 1].c_str()) : CString();
    }

    bool network = false;
    int refusedProtocol = -1;
    MDCNetNodeVector nodes;
    MDCGroupMgr* groups = nullptr;
    std::vector<std::string> tagList;
    std::vector<WORD> loadedFor;
    std::vector<WORD> nodeSetups;
};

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
