#include "plcframework/PageControls.h"

#include "ListComboHelpers.h"
#include "plcframework/DialogContext.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc {

_tagDEFIELD* PageContext(HWND page) { return static_cast<_tagDEFIELD*>(GetDlgContext(page)); }

std::string PageText(HWND page, int id) {
    char text[256] = {};
    GetDlgItemText(page, id, text, sizeof text);
    return text;
}

void SetPageTextIfDifferent(HWND page, int id, const std::string& text) {
    if (PageText(page, id) != text) SetDlgItemText(page, id, text.c_str());
}

void ShowPageControl(HWND page, int id, bool on) {
    if (HWND control = GetDlgItem(page, id)) ShowWindow(control, on ? SW_SHOW : SW_HIDE);
}

void EnablePageControl(HWND page, int id, bool on) {
    if (HWND control = GetDlgItem(page, id)) EnableWindow(control, on ? TRUE : FALSE);
}

void ShowAndEnablePageControl(HWND page, int id, bool on) {
    ShowPageControl(page, id, on);
    EnablePageControl(page, id, on);
}

LONG ChosenCode(HWND page, int id, LONG stored) {
    const LONG data = GetCBSelectionData(GetDlgItem(page, id));
    if (data == -1) SelectCBItem(GetDlgItem(page, id), static_cast<UINT>(stored));
    return data;
}

std::vector<LONG> CodesWhere(WORD last, const std::function<bool(WORD)>& accepts) {
    std::vector<LONG> codes;
    for (WORD code = 1; code <= last; ++code)
        if (accepts(code)) codes.push_back(code);
    return codes;
}

namespace {

INT_PTR startFamilyPage(const FamilyPage& family, HWND page, _tagDEFIELD* context) {
    if (context == nullptr || SetDlgContext(page, context) != 0) return 1;
    if (context->version != kDeFieldVersion) {
        MessageBox(page, LoadDriverString(kPageVersionMessage).c_str(), "", MB_ICONINFORMATION);
        return 0;
    }
    family.refresh(page, *context, kChangePlain);
    if (family.focusFlag != 0 && (context->kindFlags & family.focusFlag) != 0) {
        SetFocus(GetDlgItem(page, family.focusControl));
        return 0;
    }
    return 1;
}

}  // namespace

INT_PTR RunFamilyPage(const FamilyPage& family, HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return startFamilyPage(family, page, reinterpret_cast<_tagDEFIELD*>(lParam));
    case WM_COMMAND:
        if (_tagDEFIELD* context = PageContext(page)) family.command(page, *context, LOWORD(wParam), HIWORD(wParam));
        return 1;
    case kSpinStepMessage:
        if (_tagDEFIELD* context = PageContext(page))
            family.spin(page, *context, reinterpret_cast<HWND>(wParam), static_cast<int>(LOWORD(lParam)));
        return 1;
    default:
        return 0;
    }
}

BOOL InitFamilyPage(const FamilyPage& family, HWND page, _tagDEFIELD* context, int change) {
    if (page == nullptr || context == nullptr) return FALSE;
    const bool known = change == kChangeArea || change == kChangeFormat;
    return family.refresh(page, *context, known ? change : kChangePlain);
}

}  // namespace plc
