// The font header, size and width dialogs and the about box.
#include "GlyphBenchApp.h"
#include "PavAbout.h"
#include "glyphs/resource.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace glyphs::app {

namespace {

INT_PTR CALLBACK headerProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    PanelFontFile& font = app().font;
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        SetDlgItemText(dialog, IDC_HEAD_FILE, font.title().c_str());
        SetDlgItemText(dialog, IDC_HEAD_FACE, font.faceName().c_str());
        SetDlgItemText(dialog, IDC_HEAD_COPYRIGHT, font.copyright().c_str());
        // Leaves room for the terminating null in the buffer of kCopyrightSize that IDOK reads the
        // text into.
        SendDlgItemMessage(dialog, IDC_HEAD_COPYRIGHT, EM_LIMITTEXT, kCopyrightSize - 1, 0);
        SetDlgItemInt(dialog, IDC_HEAD_EXTERNAL, font.externalLeading(), FALSE);
        SetDlgItemInt(dialog, IDC_HEAD_INTERNAL, font.internalLeading(), FALSE);
        // A character set other than 0 or 255 leaves both buttons unchecked.
        if (font.characterSet() == 0) CheckDlgButton(dialog, IDC_HEAD_ANSI, BST_CHECKED);
        if (font.characterSet() == 255) CheckDlgButton(dialog, IDC_HEAD_OEM, BST_CHECKED);
        CheckDlgButton(dialog, font.version() >= 0x0300 ? IDC_HEAD_VERSION_30 : IDC_HEAD_VERSION_25, BST_CHECKED);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        char text[kCopyrightSize] = {};
        GetDlgItemText(dialog, IDC_HEAD_COPYRIGHT, text, sizeof text);
        // OK on an untouched text must not mark the font as modified.
        if (font.copyright() != text) {
            font.setCopyright(text);
            app().modified = true;
        }
        EndDialog(dialog, IDOK);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
    return TRUE;
}

INT_PTR CALLBACK sizeProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        SetDlgItemInt(dialog, IDC_SIZE_WIDTH, app().width(), FALSE);
        SetDlgItemInt(dialog, IDC_SIZE_HEIGHT, app().height(), FALSE);
        SetDlgItemInt(dialog, IDC_SIZE_FIRST, app().font.firstCode(), FALSE);
        SetDlgItemInt(dialog, IDC_SIZE_LAST, app().font.lastCode(), FALSE);
        CheckDlgButton(dialog, IDC_SIZE_FIXED, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Serves the width and the local about templates alike, since it names no control but the two
// closing commands.
INT_PTR CALLBACK closingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreOverMainWindow(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void centreOverMainWindow(HWND dialog) {
    RECT client{};
    GetClientRect(app().main, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    // SetWindowPos takes screen coordinates for a dialog. With an 800 x 600 client area at screen
    // (100, 50), the centre becomes (500, 350), and a 300 x 200 dialog goes to (350, 250).
    ClientToScreen(app().main, &centre);
    RECT box{};
    GetWindowRect(dialog, &box);
    SetWindowPos(dialog, nullptr, centre.x - (box.right - box.left) / 2, centre.y - (box.bottom - box.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showHeaderDialog() {
    if (app().font.isOpen()) DialogBox(app().instance, "HEADDLG", app().main, headerProcedure);
}

void showSizeDialog() {
    if (app().font.isOpen()) DialogBox(app().instance, "SIZEDLG", app().main, sizeProcedure);
}

void showWidthDialog() { DialogBox(app().instance, "WIDTHDLG", app().main, closingProcedure); }

void showAbout() {
    HMODULE about = LoadLibrary("PavAbout.dll");
    bool shared = false;
    if (about) {
        auto flag = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag"));
        // A library without the flag function counts as not sharing its box, so the local one
        // appears.
        shared = flag && (flag() & PAV_FEATURE_SHARED_ABOUT_BOX);
        if (shared) {
            // The suite's about box; nothing is shown when the library lacks it.
            if (auto show = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(about, "ShowAboutBox"))) {
                char pattern[64] = "GlyphBench: v %s";
                LoadString(app().instance, IDS_ABOUT_VERSION, pattern, sizeof pattern);
                show(format(pattern, kVersion).c_str(), app().main);
            }
        }
    }
    if (!shared) DialogBox(app().instance, "ABOUTDLG", app().main, closingProcedure);
    // Released last, because show and flag point into the library's code.
    if (about) FreeLibrary(about);
}

}  // namespace glyphs::app
