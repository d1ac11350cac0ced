/*
 * Shows a popup menu of commands or colours at a given point and reports the choice to the parent
 * window, as WM_COMMAND for a command or as WM_NOTIFY with an NMCOLOURPICKED for a colour. The
 * constructors copy the caller's arrays; Show then builds, tracks and destroys the menu before it
 * returns. Show ends by deleting its own object, so an object must come from new, be shown once
 * and not be touched afterwards.
 */
#include "mdutil/ToolBarPopups.h"

#include <algorithm>
#include <cstdio>

#include "win32ui/menus.h"

namespace {

// The menu items: the default entry, then the colours from this id up.
constexpr UINT kDefaultItem = 1;
constexpr UINT kFirstColourItem = 2;

// The first column break of item i of `count` laid out in `columns` columns.
bool startsColumn(int item, int count, int columns) {
    // Rounds up, so the last column may be shorter: 7 items in 3 columns give (7 + 2) / 3 = 3 per
    // column, with breaks at items 3 and 6. A column count below 1 is taken as 1.
    const int perColumn = std::max(1, (count + std::max(1, columns) - 1) / std::max(1, columns));
    return item > 0 && item % perColumn == 0;
}

CString commandName(UINT command) {
    CString prompt;
    prompt.LoadString(command);
    // The part after the newline is the short name; a string without a newline is used whole. If
    // nothing is left, the command number itself becomes the text, so the item is never blank.
    const int newline = prompt.Find('\n');
    if (newline >= 0) prompt = prompt.Mid(newline + 1);
    if (prompt.IsEmpty()) prompt.Format("%u", command);
    return prompt;
}

HWND windowOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

}  // namespace

CCoolComboPopup::CCoolComboPopup(CPoint at, CWnd* parent, UINT buttonCommand, int count, int initialSelection,
                                 int columns, HIMAGELIST images, const UINT* commands)
    : m_at(at), m_pParent(parent), m_nButton(buttonCommand), m_nSelection(initialSelection), m_nColumns(columns),
      m_hImages(images) {
    // A null array or a count below 1 leaves the list empty, and Show then offers no items.
    if (commands != nullptr && count > 0) m_commands.assign(commands, commands + count);
}

UINT CCoolComboPopup::Show() {
    const HMENU menu = ::CreatePopupMenu();
    const int count = static_cast<int>(m_commands.size());
    for (int i = 0; i < count; ++i) {
        // The selection is an index into the list, not a command id; a value outside it, such as
        // -2, checks nothing.
        UINT flags = MF_STRING | (i == m_nSelection ? MF_CHECKED : 0);
        if (startsColumn(i, count, m_nColumns)) flags |= MF_MENUBARBREAK;
        ::AppendMenu(menu, flags, m_commands[static_cast<std::size_t>(i)], commandName(m_commands[static_cast<std::size_t>(i)]).GetString());
    }
    const HWND parent = windowOf(m_pParent);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
    // TPM_NONOTIFY keeps the menu from notifying the parent itself, so the choice is reported
    // once, by the message below.
    const auto chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, m_at.x, m_at.y, 0, parent, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0 && parent != nullptr) ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    // The parent's handler has already run by now, because SendMessage waits for it. After this
    // line no member may be used; the result is in a local.
    delete this;
    return chosen;
}

CColourPickerPopup::CColourPickerPopup(CPoint at, CWnd* parent, UINT buttonCommand, int count, const COLORREF* colours,
                                       COLORREF current, int columns, LPCSTR defaultText)
    : m_at(at), m_pParent(parent), m_nButton(buttonCommand), m_current(current), m_nColumns(columns),
      m_strDefault(defaultText != nullptr ? defaultText : "") {
    if (colours != nullptr && count > 0) m_colours.assign(colours, colours + count);
}

std::string CColourPickerPopup::ColourName(COLORREF colour) {
    struct Named {
        COLORREF rgb;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {RGB(0, 0, 0), "Black"},          {RGB(0x80, 0, 0), "Maroon"},     {RGB(0, 0x80, 0), "Green"},
        {RGB(0x80, 0x80, 0), "Olive"},    {RGB(0, 0, 0x80), "Navy"},       {RGB(0x80, 0, 0x80), "Purple"},
        {RGB(0, 0x80, 0x80), "Teal"},     {RGB(0x80, 0x80, 0x80), "Grey"}, {RGB(0xC0, 0xC0, 0xC0), "Silver"},
        {RGB(0xFF, 0, 0), "Red"},         {RGB(0, 0xFF, 0), "Lime"},       {RGB(0xFF, 0xFF, 0), "Yellow"},
        {RGB(0, 0, 0xFF), "Blue"},        {RGB(0xFF, 0, 0xFF), "Fuchsia"}, {RGB(0, 0xFF, 0xFF), "Aqua"},
        {RGB(0xFF, 0xFF, 0xFF), "White"},
    };
    // The top byte of the colour is masked off, so flag bits there do not hinder a match.
    for (const Named& named : kNames)
        if ((colour & 0xFFFFFF) == named.rgb) return named.name;
    char text[16];
    // A COLORREF keeps red in its lowest byte, so the parts are taken one by one: RGB(0x12, 0x34,
    // 0x56) is 0x563412 as a number but prints as "#123456".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

BOOL CColourPickerPopup::Show() {
    const HMENU menu = ::CreatePopupMenu();
    if (!m_strDefault.IsEmpty()) {
        ::AppendMenu(menu, MF_STRING, kDefaultItem, m_strDefault.GetString());
        ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
    const int count = static_cast<int>(m_colours.size());
    for (int i = 0; i < count; ++i) {
        const COLORREF colour = m_colours[static_cast<std::size_t>(i)];
        // Compared by value, so a colour listed twice is checked in both places.
        UINT flags = MF_STRING | ((colour & 0xFFFFFF) == (m_current & 0xFFFFFF) ? MF_CHECKED : 0);
        if (startsColumn(i, count, m_nColumns)) flags |= MF_MENUBARBREAK;
        ::AppendMenu(menu, flags, kFirstColourItem + static_cast<UINT>(i), ColourName(colour).c_str());
    }
    const HWND parent = windowOf(m_pParent);
    const auto chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, m_at.x, m_at.y, 0, parent, nullptr));
    ::DestroyMenu(menu);
    NMCOLOURPICKED notice{};
    notice.hdr.hwndFrom = parent;
    notice.hdr.idFrom = m_nButton;
    // With two colours the valid ids are 2 and 3, and id 3 gives m_colours[1]. The upper bound
    // keeps the index inside the list; a dismissed menu returns 0 and fails the test.
    const bool picked = chosen >= kFirstColourItem && chosen < kFirstColourItem + static_cast<UINT>(count);
    if (picked) {
        notice.hdr.code = kColourPicked;
        notice.colour = m_colours[chosen - kFirstColourItem];
    } else if (chosen == kDefaultItem) {
        notice.hdr.code = kColourDefault;
    }
    // The result tells whether a choice was made, even when there is no parent to notify. The
    // notice lives on this stack frame, so a receiver must copy what it wants to keep.
    const BOOL answered = picked || chosen == kDefaultItem;
    if (answered && parent != nullptr)
        ::SendMessage(parent, WM_NOTIFY, m_nButton, reinterpret_cast<LPARAM>(&notice));
    delete this;
    return answered;
}
