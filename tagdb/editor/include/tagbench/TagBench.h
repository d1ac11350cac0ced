// What the whole tag editor shares: the program-wide managers that the main
// frame creates, the registered clipboard format of the dictionary tree, and
// the editor's texts and message boxes.
#pragma once

#include <initializer_list>

#include "tagbench_export.h"
#include "afx/CString.h"
#include "win32ui/geometry.h"
#include "win32/messagebox.h"
#include "win32/types.h"

class CDicMgr;
class MDCDbMgr;
class CWkspMgr;

extern TAGBENCH_EXPORT CDicMgr* g_pDicMgr;
extern TAGBENCH_EXPORT MDCDbMgr* g_pDbMgr;
extern CWkspMgr* g_pWkspMgr;
// "Quen Tag Dictionary Worksapce": the drag-and-drop format of the tree.
extern UINT g_cfDictionaryWorkspace;
// The full path of the help file.
extern CString g_strHelpFile;

namespace tagbench {

// The version the About box and the about-box library show.
inline constexpr const char* kVersionText = "1.04 (03)";

// A string of the editor's string table.
TAGBENCH_EXPORT CString loadText(UINT id);
// A string of the table formatted with text arguments.
CString formatText(UINT id, const char* first, const char* second = "", const char* third = "");
// A text of the table with numbered inserts ("%1!s!"), any other "%x"
// giving x, as the wizards' texts are written.
CString formatInserts(UINT id, std::initializer_list<const char*> inserts);
// A message box owned by the main window with the program's caption.
int showMessage(const CString& text, UINT type = MB_OK);
// A help text pop-up of the table's string at a screen point, in the
// editor's pop-up font; TRUE when it was shown.
BOOL showTextPopup(HWND owner, UINT textId, POINT screenPoint);
// The program folder with a trailing separator.
TAGBENCH_EXPORT CString programFolder();
bool fileExists(const CString& path);

}  // namespace tagbench
