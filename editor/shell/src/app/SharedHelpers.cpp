/*
 * Small helpers for the shell: messages, raw element arrays, combo filling, cursors, LCD colours,
 * panel checks and the control font. Those that must remember something between calls share one
 * process-wide HelperState, and several accessors return references into it, so a caller's write
 * is seen by the other helpers. The panel checks read the current display record from
 * PanelWindow().
 */
#include "shell/app/SharedHelpers.h"

#include <malloc.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DialogWindowPlacement.h"
#include "afxui/afxwin.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/resource.h"
#include "sPROJECT.h"
#include "win32/path.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr std::size_t kMessageLength = 127;
constexpr DWORD kArrayGrowth = 16;
constexpr DWORD kMaxArrayElements = 0xFFFF;
constexpr WORD kFifteenPixelCapability = 0x4000;

// Process-wide values of the helpers.
struct HelperState {
    HCURSOR customCursor = nullptr;
    HWND transferOwner = nullptr;
    WORD panelDataChanged = 0;
    HFONT controlFont = nullptr;
    ControlFontCell controlCell;
    std::array<std::array<int, 3>, 2> lcd{};
};

HelperState& state() {
    static HelperState values;
    return values;
}

// Copies the bytes instead of casting the pointer, because offsets such as 766 are not aligned for
// a DWORD.
template <typename T>
T valueAt(const BYTE* base, std::size_t offset) {
    T value;
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}

}  // namespace

HWND& TransferMessageOwner() { return state().transferOwner; }

void ShowResourceMessage(UINT id) {
    CString text;
    text.LoadString(id);
    if (text.GetLength() > static_cast<int>(kMessageLength)) text = text.Left(static_cast<int>(kMessageLength));
    // The transfer owner may be unset or already destroyed; the window with the focus then owns
    // the message.
    const HWND owner = IsWindow(TransferMessageOwner()) ? TransferMessageOwner() : GetFocus();
    MessageBox(owner, text.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}

UINT_PTR CenterDlgHookProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    CenterDialogBox(window);
    return TRUE;
}

// Returns 0 when the element was removed and 1 when there was nothing to remove. The block keeps
// its size and the count belongs to the caller, who must lower it. With count 5 and index 1, the 3
// elements behind the gap move down.
int RemoveArrayElement(void* array, WORD index, WORD size, WORD count) {
    if (array == nullptr || count == 0 || index >= count) return 1;
    auto* bytes = static_cast<BYTE*>(array);
    std::memmove(bytes + static_cast<std::size_t>(index) * size, bytes + static_cast<std::size_t>(index + 1) * size,
                 static_cast<std::size_t>(count - index - 1) * size);
    return 0;
}

// The block's room is what the heap says it holds, so arrays that were made
// elsewhere grow when they must too.
void* InsertArrayElement(void* array, WORD index, WORD size, const void* element, WORD count) {
    // A refused insert returns the array as it came. The limit of 0xFFFF keeps the caller's raised
    // count within a WORD, and index == count is allowed and appends.
    if (count >= kMaxArrayElements || index > count || size == 0 || element == nullptr) return array;
    auto* bytes = static_cast<BYTE*>(array);
    if (bytes == nullptr) {
        bytes = static_cast<BYTE*>(std::calloc(kArrayGrowth, size));
        if (bytes == nullptr) return array;
    } else if (malloc_usable_size(bytes) < (static_cast<std::size_t>(count) + 1) * size) {
        // Room grows by sixteen elements beyond count. With count 16 and size 4 the block becomes
        // 128 bytes, and the 64 bytes behind the old elements are cleared.
        const std::size_t grown = (static_cast<std::size_t>(count) + kArrayGrowth) * size;
        auto* larger = static_cast<BYTE*>(std::realloc(bytes, grown));
        // A failed realloc leaves the old block valid, so it goes back to the caller without the
        // new element.
        if (larger == nullptr) return array;
        std::memset(larger + static_cast<std::size_t>(count) * size, 0, kArrayGrowth * size);
        bytes = larger;
    }
    // Opens the gap before the element is copied in: with count 5 and index 2, 3 elements move up.
    // The caller must keep the returned pointer, since the block may have moved.
    std::memmove(bytes + static_cast<std::size_t>(index + 1) * size, bytes + static_cast<std::size_t>(index) * size,
                 static_cast<std::size_t>(count - index) * size);
    std::memcpy(bytes + static_cast<std::size_t>(index) * size, element, size);
    return bytes;
}

WORD& PanelDataChangedWord() { return state().panelDataChanged; }

// The word is set even with no project open; an open document is told as well.
void MarkProjectDataChanged(WORD changed) {
    PanelDataChangedWord() = changed;
    if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->SetDataChanged(changed);
}

// The steps for codes 1 and 2 follow the panel's character cell, the others are fixed. For code 2
// a height of 14 stays 14, while 15 and 16 both give 8, as cells from 15 up are halved with
// rounding up.
void GetTextSizeStep(int sizeCode, int& x, int& y) {
    const sDISPLAYREC& display = PanelWindow().display;
    switch (sizeCode) {
        case 1:
            x = display.charWidth / 2;
            y = 4;
            break;
        case 2:
            x = display.charWidth;
            y = display.charHeight < 15 ? display.charHeight : (display.charHeight + 1) / 2;
            break;
        case 3:
            x = y = 2;
            break;
        default:
            x = y = 1;
    }
}

// An empty or missing section adds nothing, whatever the prefix.
void FillComboFromIniSection(CComboBox& combo, int index, LPCSTR prefix, LPCSTR iniFile, LPCSTR section) {
    char keys[256] = {};
    // A null key asks for the section's key names, each ended by a NUL and the list by one more.
    // The loop steps by name length plus one: after "AB" at 0 the next name starts at 3.
    const DWORD length = GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, iniFile);
    const std::size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
    for (DWORD at = 0; at < length && keys[at] != '\0';) {
        const char* key = keys + at;
        if (prefix == nullptr || strncasecmp(key, prefix, prefixLength) == 0) combo.AddString(key);
        at += static_cast<DWORD>(std::strlen(key)) + 1;
    }
    const int count = combo.GetCount();
    // A negative index selects the last entry, so 3 entries give 2. Entries the combo held before
    // the call count too.
    combo.SetCurSel(index < 0 ? std::max(count - 1, 0) : index);
}

// The caller owns the returned block. A null block or a failed lock or allocation gives 0, and the
// source is unlocked again on the failure path too.
HGLOBAL DuplicateGlobalBlock(HGLOBAL block) {
    if (block == 0) return 0;
    const SIZE_T size = GlobalSize(block);
    const void* source = GlobalLock(block);
    if (source == nullptr) return 0;
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* target = copy != 0 ? GlobalLock(copy) : nullptr;
    if (target != nullptr) {
        std::memcpy(target, source, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(block);
    if (target == nullptr && copy != 0) GlobalFree(copy);
    return target != nullptr ? copy : 0;
}

BOOL IsPanelCode12(WORD panelType) { return panelType == 12; }

void SetCustomCursor(UINT cursorId) {
    const HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursorId));
    state().customCursor = cursor;
    SetCursor(cursor);
}

void RestoreStandardCursor(BOOL destroy) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // The pair leaves the cursor's display count as it was.
    ShowCursor(FALSE);
    ShowCursor(TRUE);
    if (destroy && state().customCursor != nullptr) DestroyCursor(state().customCursor);
    state().customCursor = nullptr;
}

HCURSOR GetCustomCursor() { return state().customCursor; }

std::array<std::array<int, 3>, 2>& LcdColours() { return state().lcd; }

// Compares the plain sums of the three components, row 0 against row 1; equal sums give FALSE.
BOOL IsForeColorDarker() {
    const auto sum = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };
    return sum(LcdColours()[0]) < sum(LcdColours()[1]) ? TRUE : FALSE;
}

// Works in place. Without remove, "A&B" becomes "A&&B"; with it, single ampersands go and doubled
// ones become one, so "&Cut && Paste" becomes "Cut & Paste".
char* EscapeAmpersands(BOOL remove, char* text, std::size_t capacity) {
    if (text == nullptr) return text;
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '&') {
            out.push_back(*c);
        } else if (!remove) {
            out += "&&";
        } else if (c[1] == '&') {
            out.push_back('&');
            ++c;
        }
    }
    // The terminating NUL needs room too, so the length must be below capacity; a result that does
    // not fit leaves the text unchanged.
    if (out.size() < capacity) std::memcpy(text, out.c_str(), out.size() + 1);
    return text;
}

// TRUE means the font was refused and the user has been told the required height. Loading refuses
// height 16 on a panel without the capability bit and names 15; otherwise height 15 is refused on
// a panel with the bit, naming 16.
BOOL CheckFontHeightForPanel(HINSTANCE, HWND owner, BOOL loading) {
    const sDISPLAYREC& display = PanelWindow().display;
    const bool fifteen = (display.capabilities & kFifteenPixelCapability) != 0;
    int required = 0;
    if (loading && display.charHeight == 16 && !fifteen) required = 15;
    if (!loading && display.charHeight == 15 && fifteen) required = 16;
    if (required == 0) return FALSE;
    CString format, text;
    format.LoadString(IDS_FONT_HEIGHT_REFUSED);
    text.Format(format.GetString(), required);
    MessageBox(owner, text.GetString(), PavGetCaption(), MB_OK | MB_ICONERROR);
    return TRUE;
}

BOOL HasOptionalProjectElements(const sPROJECT* project) {
    if (project == nullptr) return FALSE;
    const auto* root = reinterpret_cast<const BYTE*>(project);
    if (valueAt<WORD>(root, 714) != 0 || root[734] != 0 || valueAt<DWORD>(root, 766) != 0) return TRUE;
    const auto block = win32::resolve(valueAt<VADDR>(root, 472), 60);
    // The empty test has to come first: the address may not resolve to a block, and then there is
    // nothing to read at 56.
    return !block.empty() && valueAt<DWORD>(block.data(), 56) != 0 ? TRUE : FALSE;
}

// Multiples of 16 stay as they are: 16 gives 16, 17 gives 32.
DWORD RoundUpTo16(DWORD value) { return (value + 15u) & ~15u; }

ControlFontCell& ControlFontCellSize() { return state().controlCell; }

HFONT GetControlFont() { return state().controlFont; }

void DeleteControlFont() {
    if (state().controlFont != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(state().controlFont));
    state().controlFont = nullptr;
}

// The panel font's own size is only borrowed: the record keeps it.
BOOL GetCreateControlFont() {
    // The font is cached, so a changed cell size or panel font takes effect only after
    // DeleteControlFont.
    if (state().controlFont != nullptr) return TRUE;
    const sPANELWINDOW& panel = PanelWindow();
    const int index = std::clamp(panel.currentFont, 0, kPanelFontSlots - 1);
    LOGFONT font = ToLogFont(panel.fonts[static_cast<std::size_t>(index)]);
    const ControlFontCell cell = ControlFontCellSize();
    // Cells up to 8 high are doubled in both directions: 6 by 8 asks for a font of 12 by 16, while
    // a height of 9 is used as it is.
    const bool small = cell.height <= 8;
    font.lfHeight = small ? cell.height * 2 : cell.height;
    font.lfWidth = small ? cell.width * 2 : cell.width;
    state().controlFont = CreateFontIndirect(&font);
    return state().controlFont != nullptr ? TRUE : FALSE;
}
