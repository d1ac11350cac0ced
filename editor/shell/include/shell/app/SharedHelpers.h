// Plain helpers that many parts of the editor call: messages from the string
// table, the packed tables' flat arrays, combo boxes filled from INI
// sections, cursors, text steps on the panel grid, panel-font checks, and
// the program's exports that plug-ins and libraries look up by name.
#pragma once

#include <array>

#include "pavimoshell_export.h"
#include "win32/exports.h"
#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

struct sPROJECT;
class CComboBox;

// Loads the text (at most 127 characters) and shows it with the caption and
// the warning icon, owned by the transfer window when there is one.
void ShowResourceMessage(UINT id);
// The window that owns warning boxes while a transfer runs (null otherwise).
HWND& TransferMessageOwner();

// Flat arrays of count elements of `size` bytes on the C heap. 1 when the
// index is outside; otherwise the elements after it move down by one.
PAVIMOSHELL_EXPORT int RemoveArrayElement(void* array, WORD index, WORD size, WORD count);
// Inserts a copy of the element at index; a null array starts with room for
// 16, a full one grows by 16. Returns the (possibly moved) array, or the
// array unchanged when it already holds 65,535 elements, the index lies
// beyond the count or memory runs out.
PAVIMOSHELL_EXPORT void* InsertArrayElement(void* array, WORD index, WORD size, const void* element, WORD count);

// The panel data's changed word, also passed to the open project document.
void MarkProjectDataChanged(WORD changed);
WORD& PanelDataChangedWord();

PAVIMOSHELL_EXPORT void GetTextSizeStep(int sizeCode, int& x, int& y);
// Adds the section's key names that start with the prefix (any case; all
// when null), then selects `index` (the last one when negative).
PAVIMOSHELL_EXPORT void FillComboFromIniSection(CComboBox& combo, int index, LPCSTR prefix, LPCSTR iniFile,
                                                LPCSTR section);
PAVIMOSHELL_EXPORT HGLOBAL DuplicateGlobalBlock(HGLOBAL block);
PAVIMOSHELL_EXPORT BOOL IsPanelCode12(WORD panelType);

void SetCustomCursor(UINT cursorId);
void RestoreStandardCursor(BOOL destroy);
// The kept custom cursor, null when none (the main frame then sets its own).
HCURSOR GetCustomCursor();

// The panel's two LCD colours: foreground and background.
PAVIMOSHELL_EXPORT std::array<std::array<int, 3>, 2>& LcdColours();
PAVIMOSHELL_EXPORT BOOL IsForeColorDarker();

// In place: with `remove`, single '&' go and "&&" become "&"; without, every
// '&' is doubled. The buffer must hold the doubled text.
PAVIMOSHELL_EXPORT char* EscapeAmpersands(BOOL remove, char* text, std::size_t capacity);

// TRUE (after message 9844) when the panel font's character height does not
// suit the panel.
PAVIMOSHELL_EXPORT BOOL CheckFontHeightForPanel(HINSTANCE instance, HWND owner, BOOL loading);
PAVIMOSHELL_EXPORT BOOL HasOptionalProjectElements(const sPROJECT* project);
PAVIMOSHELL_EXPORT DWORD RoundUpTo16(DWORD value);

// The control font, made from the current panel font at the control cell size.
PAVIMOSHELL_EXPORT HFONT GetControlFont();
struct ControlFontCell {
    int height = 0;
    int width = 0;
};
PAVIMOSHELL_EXPORT ControlFontCell& ControlFontCellSize();
PAVIMOSHELL_EXPORT void DeleteControlFont();

WIN32_EXPORT UINT_PTR CenterDlgHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN32_EXPORT BOOL GetCreateControlFont();
