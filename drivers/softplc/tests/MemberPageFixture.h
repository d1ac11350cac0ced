// A member plug-in's reference page, created through AttachPLCFieldDialog
// with a host callback and driven headlessly: typed edits lose the focus and
// spin arrows step as on screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace softplctest {

inline HWND g_host = nullptr;
inline HWND g_page = nullptr;
inline std::string g_templateName;

inline int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM),
                      LPARAM parameter, DWORD) {
    EXPECT_EQ(name, g_templateName);
    g_host = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 200, nullptr, nullptr, nullptr,
                            nullptr);
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

class MemberPage : public ::testing::Test {
protected:
    void load(unsigned short dll, const char* templateName) {
        g_templateName = templateName;
        driver.LoadDriverByDllCode(dll);
        ASSERT_TRUE(driver.IsValid());
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->nodeSetup.common.model = 1;
    }
    void TearDown() override {
        if (g_host) DestroyWindow(g_host);
        g_page = g_host = nullptr;
        if (fieldBlock) GlobalFree(fieldBlock);
        driver.FreeDrivers();
    }
    win32::DialogPilot open() {
        if (g_host) DestroyWindow(g_host);
        auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(
            GetProcAddress(driver.GetHandle(), "AttachPLCFieldDialog"));
        EXPECT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }
    void enter(win32::DialogPilot& page, int id, const char* text) {
        page.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void spin(int id, bool up) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), up ? 0 : 1);
    }
    bool picture(const char* name) {
        return win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / name).string());
    }

    MECPlcDriver driver;
    HGLOBAL fieldBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

}  // namespace softplctest
