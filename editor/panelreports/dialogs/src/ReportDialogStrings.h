// Small helpers the report dialogs share: their strings, list and combo
// entries, and the help topic of the command that opened a dialog.
#pragma once

#include <string>

#include "afxui/CWnd.h"

namespace reportdlg {

std::string DialogString(UINT id);
// The module that holds the dialogs' resources.
HINSTANCE DialogModule();
int AddComboText(CWnd& dialog, int id, const std::string& text);
int AddListText(CWnd& dialog, int id, const std::string& text);
// Replaces one list entry's text, keeping its item data and the selection.
void ReplaceListText(CWnd& dialog, int id, int index, const std::string& text);
void ReplaceComboText(CWnd& dialog, int id, int index, const std::string& text);
// The help topic of a menu command (context 0x10000 + command).
void ShowCommandHelp(UINT command);

}  // namespace reportdlg
