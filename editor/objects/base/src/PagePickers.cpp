#include "objbase/PagePickers.h"

#include <cstdio>

#include "afxui/afxwin.h"
#include "drawcore/PanelColours.h"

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

namespace {

constexpr int k256ColourMode = 2;

}  // namespace

PickerColours PanelPickerColours(int paletteMode) {
    PickerColours colours;
    const int depth = draw::PanelColourBits();
    if (depth == 1) {
        colours.main = ColourEntriesOf(draw::GetPaletteTable(1, 0));
    } else if (depth > 7 && paletteMode == k256ColourMode) {
        colours.main = ColourEntriesOf(draw::PanelOrder16Colours());
        colours.extended = ColourEntriesOf(draw::Current256Colours());
    } else {
        colours.main = ColourEntriesOf(draw::GetPaletteTable(depth == 3 ? 3 : 4, 0));
    }
    return colours;
}

bool PlaceColourPicker(CWnd* page, CColourPicker& picker, UINT placeholderId, const PickerColours& colours) {
    if (!PlaceColourPicker(page, picker, placeholderId)) return false;
    picker.SetExtColorTable(colours.main.data(), static_cast<int>(colours.main.size()),
                            colours.extended.empty() ? nullptr : colours.extended.data(),
                            static_cast<int>(colours.extended.size()));
    return true;
}
