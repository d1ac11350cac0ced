// The small control queries both tag wizards' pages make.
#pragma once

#include "afx/CString.h"
#include "afxui/afxwin.h"
#include "tagbench/TagBenchApp.h"

namespace tagbench::wizard {

// Text beyond 1023 bytes is cut. The zeroed buffer makes a missing control read as empty.
inline CString windowText(HWND dialog, UINT id) {
    char text[1024] = {};
    ::GetDlgItemText(dialog, static_cast<int>(id), text, sizeof text);
    return CString(text);
}

// The third state of a three-state box counts as not checked.
inline bool isChecked(HWND dialog, UINT id) { return ::IsDlgButtonChecked(dialog, static_cast<int>(id)) == BST_CHECKED; }

// IsWindowVisible also looks at the parents: a control on a hidden page reports false even after
// show(..., true).
inline bool isVisible(HWND dialog, UINT id) {
    return ::IsWindowVisible(::GetDlgItem(dialog, static_cast<int>(id))) != FALSE;
}

inline void show(HWND dialog, UINT id, bool visible) {
    ::ShowWindow(::GetDlgItem(dialog, static_cast<int>(id)), visible ? SW_SHOW : SW_HIDE);
}

inline void enable(HWND dialog, UINT id, bool enabled) { ::EnableWindow(::GetDlgItem(dialog, static_cast<int>(id)), enabled); }

// Without an application object the answer is false.
inline bool excelPresent() {
    const CTagBenchApp* app = TagBenchGetApp();
    return app != nullptr && app->m_bExcelPresent;
}

}  // namespace tagbench::wizard
