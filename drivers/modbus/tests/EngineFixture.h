// Loads a plug-in of the table engine from the program folder through the
// driver manager and reaches its exports and its reference page.
#pragma once

#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <cstring>
#include <memory>
#include <string>

#include "_tagDEFIELD.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace engine_test {

// An address of the engine's 16-byte member (the CPU word at 16 where a
// member has one).
inline uPLCADR addressOf(DWORD area, WORD offset, DWORD format, DWORD bit = 0, BYTE byteIndex = 0, WORD cpu = 0) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &format, 4);
    std::memcpy(a.bytes + 5, &area, 4);
    std::memcpy(a.bytes + 9, &offset, 2);
    std::memcpy(a.bytes + 11, &bit, 4);
    a.bytes[15] = byteIndex;
    std::memcpy(a.bytes + 16, &cpu, 2);
    return a;
}
inline DWORD formatOf(const uPLCADR& a) { DWORD v; std::memcpy(&v, a.bytes + 1, 4); return v; }
inline DWORD areaOf(const uPLCADR& a) { DWORD v; std::memcpy(&v, a.bytes + 5, 4); return v; }
inline WORD offsetOf(const uPLCADR& a) { WORD v; std::memcpy(&v, a.bytes + 9, 2); return v; }
inline DWORD bitOf(const uPLCADR& a) { DWORD v; std::memcpy(&v, a.bytes + 11, 4); return v; }
inline WORD cpuOf(const uPLCADR& a) { WORD v; std::memcpy(&v, a.bytes + 16, 2); return v; }

class EngineMember : public plctest::MemberFixture {
protected:
    // The panel-side driver: size, interface byte, blocks and its header.
    void expectPanelDriver(DWORD size, BYTE interface, BYTE protocol, BYTE version, const char* header) {
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(driver.GetHandle(), found), size);
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], interface);
        EXPECT_EQ(bytes[16], size / 16384);
        EXPECT_EQ(bytes[256], protocol);
        EXPECT_EQ(bytes[257], version);
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), header);
    }
};

// The plug-in's reference page on a field of the given address, in a host
// window of its own.
class ReferencePage {
public:
    ReferencePage(MECPlcDriver& driver, uPLCADR address, uPLCSETUP setup, DWORD kindFlags = 0, WORD width = 4,
                  BYTE displayType = 0) {
        block_ = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block_));
        field->fieldClass = 2;
        field->width = width;
        field->display.flags = 2 << 3;
        field->display.displayType = displayType;
        field->address = address;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = block_;
        context->kindFlags = kindFlags;
        context->nodeSetup = setup;
        auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(GetProcAddress(driver.GetHandle(), "AttachPLCFieldDialog"));
        attached = attach(context.get(), createPage, nullptr, 0) == 1;
        auto init = reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"));
        if (attached) init(page_, context.get(), 0);
        win32::DialogPilot::settle();
    }
    ~ReferencePage() {
        DestroyWindow(GetParent(page_));
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    HWND page() const { return page_; }
    win32::DialogPilot pilot() const { return win32::DialogPilot(page_); }
    void enter(int id, const std::string& text) {
        pilot().setText(id, text);
        SendMessage(page_, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page_, id)));
    }
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
    bool attached = false;

private:
    static int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
                          LPARAM parameter, DWORD) {
        HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
        page_ = CreateDialogParam(module, name, host, procedure, parameter);
        return page_ ? 1 : 0;
    }
    static inline HWND page_ = nullptr;
    HGLOBAL block_ = 0;
};

}  // namespace engine_test
