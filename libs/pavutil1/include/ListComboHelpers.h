// Combo and list boxes filled from string resources, each line carrying a
// 16-bit code, so that dialogs read a selection back as a code (a model, a
// memory area, a data format) rather than as a text; and a helper that empties
// an edit control.
//
// A string table is an array of 32-bit offsets from a base string id, ended by
// -1; the fill functions also stop at -2 after the first entry. The strings
// come from the module that created the box.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

inline constexpr LONG kStringTableEnd = -1;
inline constexpr LONG kStringTableStop = -2;

extern "C" {
// Adds one line per table entry at the end of the box (not emptied first).
// Always 1.
P32PAVUTIL1_EXPORT BOOL SetCBStrings(HWND combo, UINT baseId, const LONG* table);
P32PAVUTIL1_EXPORT BOOL SetLBStrings(HWND list, UINT baseId, const LONG* table);
// 1 when the box holds exactly the table's lines with their codes, else 0.
P32PAVUTIL1_EXPORT BOOL CheckCBStrings(HWND combo, UINT baseId, const LONG* table);
// The selected line's item data, -1 when nothing is selected.
P32PAVUTIL1_EXPORT LONG GetCBSelectionData(HWND combo);
P32PAVUTIL1_EXPORT LONG GetLBSelectionData(HWND list);
// Selects the first line whose code (low 16 bits of its item data) is `code`;
// 0 when there is none.
P32PAVUTIL1_EXPORT BOOL SelectCBItem(HWND combo, UINT code);
P32PAVUTIL1_EXPORT BOOL SelectLBItem(HWND list, UINT code);
// Copies the text of the first line with the code into `text` (at most 59
// characters and the terminator); 0 when there is none.
P32PAVUTIL1_EXPORT BOOL GetCBStringForSelectionData(HWND combo, UINT code, LPSTR text);
P32PAVUTIL1_EXPORT BOOL GetLBStringForSelectionData(HWND list, UINT code, LPSTR text);
// Selects the edit control's whole text and deletes it.
P32PAVUTIL1_EXPORT LRESULT ClearEditBox(HWND dialog, int id);
}
