#include "objbase/PagePickers.h"

#include <cstdio>

#include "afxui/afxwin.h"

std::vector<ColourTableEntry> ColourEntriesOf(const model::ColourTable& table) {
    std::vector<ColourTableEntry> entries;
    for (DWORD colour : table) {
        ColourTableEntry entry{};
        entry.crColour = colour & 0xFFFFFFu;
        std::snprintf(entry.szName, sizeof entry.szName, "R %d G %d B %d", static_cast<int>(colour & 0xFF),
                      static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
        entries.push_back(entry);
    }
    return entries;
}

bool PlaceColourPicker(CWnd* page, CColourPicker& picker, UINT placeholderId) {
    const HWND placeholder = ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(placeholderId));
    if (!placeholder) return false;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    page->ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    ::SetWindowLongPtr(placeholder, GWLP_ID, 0);
    if (!picker.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, page, placeholderId)) return false;
    picker.SetFlatMode(TRUE);
    return true;
}
