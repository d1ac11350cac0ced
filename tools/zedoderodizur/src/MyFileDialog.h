// CMyFileDialog: the file dialog of the commands. In a batch run (-cmd with
// -file) it shows nothing and answers with the -file value as the chosen
// file; otherwise it is the ordinary file dialog.
#pragma once

#include "afxui/CFileDialog.h"

class CMyFileDialog : public CFileDialog {
public:
    CMyFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    ~CMyFileDialog() override = default;

    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    // The text after the last '.' (in a batch run all of the -file value when it has none).
    CString GetFileExt() const;
    // The name without its folder and extension.
    CString GetFileTitle() const;

private:
    bool unattended() const;
    CString chosen() const;
};
