// The open and save file dialogs. What the dialog shows and what the user
// chose are members; DoModal hands them to the process-wide presenter, which
// is a Qt file dialog unless a test installed its own.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "afx/CString.h"
#include "afxui/CDialog.h"
#include "win32ui/commdlg.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CFileDialog {
public:
    // filter: "name|pattern|name|pattern||" as the class library writes it.
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK when a file was chosen (GetPathName), IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    BOOL m_bOpenFileDialog;
    DWORD m_dwFlags;
    CString m_strTitle;
    CString m_strInitialDir;
    CString m_strDefExt;      // without the point
    CString m_strFileName;    // proposed name in, chosen path out
    int m_nFilterIndex = 1;   // 1-based
    // Pairs of display name and pattern ("*.ppr;*.prj"), in order.
    std::vector<std::pair<CString, CString>> m_filters;
    CWnd* m_pParentWnd;

    CString GetPathName() const { return m_strFileName; }
    void SetFilterText(LPCSTR filter);

    // An open dialog with OFN_ALLOWMULTISELECT takes several files: every
    // chosen path, from the selection in its Win32 form (m_strFileName is
    // the first); without the flag the one path of GetPathName.
    std::vector<CString> GetPathNames() const;
    // What a presenter chose: the selection and the first path.
    void SetChosenPaths(const std::vector<std::string>& paths);
    std::string m_selection;  // the chosen files as GetOpenFileName writes them
};

// Shows a file dialog; answers IDOK or IDCANCEL and sets m_strFileName.
using FileDialogPresenter = std::function<INT_PTR(CFileDialog&)>;
// Installs a presenter (tests answer file dialogs this way); the previous
// one is returned. An empty one restores the Qt dialog.
PLATFORM_AFXUI_EXPORT FileDialogPresenter AfxSetFileDialogPresenter(FileDialogPresenter presenter);
