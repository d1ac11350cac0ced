/*
 * Builds the colour tables a picker offers on the current panel and puts a picker control where a
 * dialog template has a placeholder. PanelPickerColours chooses the tables from the panel's colour
 * depth and the object's palette mode; PlacePicker then hands them to the new control.
 */
#include "graphics/ColourPickers.h"

#include <cstdio>

#include "draw/PanelColours.h"

namespace graphics {

namespace {

ColourTableEntry EntryOf(DWORD colour) {
    ColourTableEntry entry{};
    entry.crColour = colour & 0xFFFFFFu;
    std::snprintf(entry.szName, sizeof entry.szName, "R %d G %d B %d", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return entry;
}

std::vector<ColourTableEntry> EntriesOf(const draw::ColourTable& table) {
    std::vector<ColourTableEntry> entries;
    for (DWORD colour : table) entries.push_back(EntryOf(colour));
    return entries;
}

constexpr int k256ColourMode = 2;

}  // namespace

// Extended colours are offered only above 7 bits in 256-colour mode. An 8-bit panel in any other
// mode falls to the last branch and gets the 4-bit table, as does any depth other than 1 and 3.
PickerColours PanelPickerColours(int paletteMode) {
    PickerColours colours;
    const int depth = draw::PanelColourBits();
    if (depth == 1) {
        colours.main = EntriesOf(draw::GetPaletteTable(1, 0));
    } else if (depth > 7 && paletteMode == k256ColourMode) {
        colours.main = EntriesOf(draw::PanelOrder16Colours());
        colours.extended = EntriesOf(draw::Current256Colours());
    } else {
        colours.main = EntriesOf(draw::GetPaletteTable(depth == 3 ? 3 : 4, 0));
    }
    return colours;
}

bool PlacePicker(CWnd* page, CColourPicker& picker, UINT id, const PickerColours& colours) {
    const HWND placeholder = ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id));
    if (!placeholder) return false;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    // A child window is placed in its parent's client coordinates, while GetWindowRect answers in
    // screen ones.
    page->ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    ::SetWindowLongPtr(placeholder, GWLP_ID, 0);
    // The placeholder has given up its id by now, so looking up the id finds the picker and not
    // the hidden control.
    if (!picker.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, page, id)) return false;
    picker.SetFlatMode(TRUE);
    picker.SetExtColorTable(colours.main.data(), static_cast<int>(colours.main.size()),
                            colours.extended.empty() ? nullptr : colours.extended.data(),
                            static_cast<int>(colours.extended.size()));
    return true;
}

}  // namespace graphics
