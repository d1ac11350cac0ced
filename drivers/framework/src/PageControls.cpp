/*
 * Small helpers that the property pages use to read, write, show and enable their controls by id.
 * Showing and enabling skip an id that the page does not have, so one routine can serve dialog
 * templates with different controls.
 */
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
    // An equal text is not written again, which spares the control a needless change notification.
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
    // Without a choice the list goes back to the stored code, but the caller still gets -1 and so
    // leaves the field as it is.
    if (data == -1) SelectCBItem(GetDlgItem(page, id), static_cast<UINT>(stored));
    return data;
}

std::vector<LONG> CodesWhere(WORD last, const std::function<bool(WORD)>& accepts) {
    std::vector<LONG> codes;
    for (WORD code = 1; code <= last; ++code)
        if (accepts(code)) codes.push_back(code);
    return codes;
}

}  // namespace plc
