/*
 * Fills combo and list boxes from tables of string numbers and later finds their lines again by a
 * code kept as item data. A table entry serves twice: added to baseId it names the string
 * resource, and its low word becomes the line's code. The paired exported functions pass the
 * message set of their box kind to one shared routine, so both kinds behave alike. Selecting and
 * reading back depend on the item data written by the fill, so the box must be filled first.
 */
#include "ListComboHelpers.h"

#include <array>
#include <cstring>
#include <string>

#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace {

// Strings of the tables are short labels; the buffer also bounds what the
// read-back functions copy into their caller's buffer.
constexpr int kLineBufferSize = 60;

// The messages that differ between the two box kinds.
struct BoxMessages {
    UINT add;
    UINT setData;
    UINT getData;
    UINT count;
    UINT getCurrent;
    UINT setCurrent;
    UINT findExact;
    UINT textLength;
    UINT getText;
    LRESULT error;
};

constexpr BoxMessages kCombo{CB_ADDSTRING,  CB_SETITEMDATA, CB_GETITEMDATA,     CB_GETCOUNT,     CB_GETCURSEL,
                             CB_SETCURSEL,  CB_FINDSTRINGEXACT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_ERR};
constexpr BoxMessages kList{LB_ADDSTRING,  LB_SETITEMDATA, LB_GETITEMDATA,     LB_GETCOUNT,    LB_GETCURSEL,
                            LB_SETCURSEL,  LB_FINDSTRINGEXACT, LB_GETTEXTLEN, LB_GETTEXT, LB_ERR};

// The table's string for one entry, loaded from the module that owns the box.
std::array<char, kLineBufferSize> tableString(HWND box, UINT baseId, LONG entry) {
    std::array<char, kLineBufferSize> text{};
    const auto owner = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(box, GWLP_HINSTANCE));
    LoadString(owner, baseId + static_cast<UINT>(entry), text.data(), kLineBufferSize);
    return text;
}

// A null table counts as success and adds nothing. The stop value ends the table only after the
// first entry; in first place it is loaded like an ordinary entry. Lines are added to what the box
// already holds.
BOOL fill(const BoxMessages& m, HWND box, UINT baseId, const LONG* table) {
    if (!table) return TRUE;
    for (std::size_t i = 0; table[i] != kStringTableEnd && !(i > 0 && table[i] == kStringTableStop); ++i) {
        const auto text = tableString(box, baseId, table[i]);
        const LRESULT line = SendMessage(box, m.add, 0, reinterpret_cast<LPARAM>(text.data()));
        // The data goes to the line number the box returned, not to i, because a sorted box may
        // insert the text elsewhere. A failed add returns a negative number and gets no data.
        if (line >= 0) SendMessage(box, m.setData, static_cast<WPARAM>(line), LOWORD(table[i]));
    }
    return TRUE;
}

// Returns the whole item data of the current line; -1 stands for no selection.
LONG selectionData(const BoxMessages& m, HWND box) {
    const LRESULT line = SendMessage(box, m.getCurrent, 0, 0);
    if (line < 0) return -1;
    return static_cast<LONG>(SendMessage(box, m.getData, static_cast<WPARAM>(line), 0));
}

// The first line whose item data carries the code, -1 when none does.
LRESULT findCode(const BoxMessages& m, HWND box, UINT code) {
    const LRESULT count = SendMessage(box, m.count, 0, 0);
    // Codes are compared as 16-bit words, so a larger code cannot match and the scan is spared. An
    // empty box and a failed count end here too.
    if (count <= 0 || code > 0xFFFF) return -1;
    for (LRESULT line = 0; line < count; ++line) {
        const LRESULT data = SendMessage(box, m.getData, static_cast<WPARAM>(line), 0);
        if (data == m.error) continue;
        if (LOWORD(data) == code) return line;
    }
    return -1;
}

BOOL selectCode(const BoxMessages& m, HWND box, UINT code) {
    const LRESULT line = findCode(m, box, code);
    if (line < 0) return FALSE;
    SendMessage(box, m.setCurrent, static_cast<WPARAM>(line), 0);
    return TRUE;
}

// The caller's buffer must hold 60 bytes. It is left untouched when the function returns FALSE.
BOOL textOfCode(const BoxMessages& m, HWND box, UINT code, LPSTR text) {
    const LRESULT line = findCode(m, box, code);
    if (line < 0 || !text) return FALSE;
    const LRESULT length = SendMessage(box, m.textLength, static_cast<WPARAM>(line), 0);
    std::string whole(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessage(box, m.getText, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(whole.data()));
    // The caller's buffer has no size; lines of the tables fit 59 characters,
    // so a longer line is cut there instead of running past the buffer.
    const std::size_t kept = std::min(std::strlen(whole.c_str()), std::size_t(kLineBufferSize - 1));
    // An 80-character line keeps its first 59 characters and gets its terminator at index 59, the
    // last byte of a 60-byte buffer.
    std::memcpy(text, whole.data(), kept);
    text[kept] = '\0';
    return TRUE;
}

}  // namespace

extern "C" BOOL SetCBStrings(HWND combo, UINT baseId, const LONG* table) { return fill(kCombo, combo, baseId, table); }
extern "C" BOOL SetLBStrings(HWND list, UINT baseId, const LONG* table) { return fill(kList, list, baseId, table); }

// Succeeds only if each entry's text is in the combo with the right code and the combo has no
// further lines: three entries against four lines give FALSE.
extern "C" BOOL CheckCBStrings(HWND combo, UINT baseId, const LONG* table) {
    if (!table) return FALSE;
    std::size_t entries = 0;
    for (; table[entries] != kStringTableEnd; ++entries) {
        const auto text = tableString(combo, baseId, table[entries]);
        const LRESULT line =
            SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.data()));
        if (line < 0) return FALSE;
        const LRESULT data = SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
        if (data != LOWORD(table[entries])) return FALSE;
    }
    return SendMessage(combo, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(entries);
}

extern "C" LONG GetCBSelectionData(HWND combo) { return selectionData(kCombo, combo); }
extern "C" LONG GetLBSelectionData(HWND list) { return selectionData(kList, list); }
extern "C" BOOL SelectCBItem(HWND combo, UINT code) { return selectCode(kCombo, combo, code); }
extern "C" BOOL SelectLBItem(HWND list, UINT code) { return selectCode(kList, list, code); }

extern "C" BOOL GetCBStringForSelectionData(HWND combo, UINT code, LPSTR text) {
    return textOfCode(kCombo, combo, code, text);
}

extern "C" BOOL GetLBStringForSelectionData(HWND list, UINT code, LPSTR text) {
    return textOfCode(kList, list, code, text);
}

extern "C" LRESULT ClearEditBox(HWND dialog, int id) {
    // The range 0 to -1 selects the whole text, which WM_CLEAR needs because it deletes just the
    // selection.
    SendDlgItemMessage(dialog, id, EM_SETSEL, 0, -1);
    return SendDlgItemMessage(dialog, id, WM_CLEAR, 0, 0);
}
