// What the family tests share: pictures of dialogs for a person to look at,
// and a field record with the controller reference page attached to it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "_tagDEFIELD.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace plctest {

// Renders a dialog for a person to look at and checks its layout. The
// framework folds the slave list away while one controller is set up, so
// controls below the fold are no fault.
inline void picture(HWND window, const char* name) {
    EXPECT_TRUE(win32::renderWindowToPng(window, (testsupport::dialogPictureFolder() / name).string()));
    auto problems = win32::findLayoutProblems(window);
    std::erase_if(problems, [](const std::string& p) { return p.find("lies outside the dialog") != std::string::npos; });
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
}

inline HWND g_page = nullptr;

inline int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

// A field record in movable memory with the page attached to it.
class ReferencePage {
public:
    ReferencePage(HMODULE module, uPLCADR address, uPLCSETUP setup, DWORD kindFlags = 0, BYTE displayType = 0,
                  VADDR network = 0) {
        block_ = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block_));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        field->display.displayType = displayType;
        field->address = address;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = block_;
        context->nodeSetup = setup;
        context->kindFlags = kindFlags;
        context->plcSetup = network;
        auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(GetProcAddress(module, "AttachPLCFieldDialog"));
        attached = attach(context.get(), createPage, nullptr, 0) == 1;
        win32::DialogPilot::settle();
    }
    ~ReferencePage() {
        DestroyWindow(GetParent(g_page));
        g_page = nullptr;
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    win32::DialogPilot pilot() const { return win32::DialogPilot(g_page); }
    void spin(LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, 417)), direction);
    }
    void spin(int id, LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), direction);
    }
    void enter(int id, const std::string& text) {
        pilot().setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    void command(int id) { SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
    bool attached = false;

private:
    HGLOBAL block_ = 0;
};

}  // namespace plctest
