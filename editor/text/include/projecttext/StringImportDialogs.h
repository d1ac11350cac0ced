// The dialogs of the project string export and import: the choice of the
// file's language column and the project language, the progress of the
// import, the list of records it could not apply, and the file dialog that
// also asks the encoding of an exported file.
#pragma once

#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "afxui/CFileDialog.h"
#include "afxui/afxwin.h"
#include "projecttext/StringExpImp.h"

class CMLImp;
class COleDataSource;

class PAVIMOTEXT_EXPORT CStringImportDlg : public CDialog {
public:
    explicit CStringImportDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before DoModal: "Details", "Size" and the file's language names;
    // the project's language table (none: one language).
    const CStringArray* m_pHeader = nullptr;
    CMLImp* m_pLanguages = nullptr;
    // The results: the header index of the column and the project language,
    // both -1 for all languages.
    int m_nColumn = 0;
    int m_nLanguage = 0;

protected:
    void OnAllLanguages();

private:
    DECLARE_MESSAGE_MAP()
};

// Modeless: shown while the import reads the file.
class PAVIMOTEXT_EXPORT CStringImportProgressDlg : public CDialog {
public:
    explicit CStringImportProgressDlg(CWnd* parent = nullptr);
    ~CStringImportProgressDlg() override;
    void SetText(const CString& text);
    void SetRange(int maximum);
    void SetPos(int position);
};

// The failed records, one row each, selectable and copied as tab-separated
// text.
class PAVIMOTEXT_EXPORT CImportErrorList : public CListCtrl {
public:
    void SetErrors(const std::vector<CImportError>& errors);
    // The column titles, each followed by a tab, CR LF LF, then each selected
    // row's texts, each followed by a tab, and CR LF.
    std::string RowsText() const;
    // The text as plain text of the data source.
    void CopyRows(COleDataSource& source) const;

private:
    std::vector<CImportError> m_errors;
};

class PAVIMOTEXT_EXPORT CCSVImportErrDlg : public CDialog {
public:
    CCSVImportErrDlg(const std::vector<CImportError>& errors, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    CImportErrorList& GetList() { return m_list; }

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnCopyToClipboard();

private:
    std::vector<CImportError> m_errors;
    CImportErrorList m_list;
    DECLARE_MESSAGE_MAP()
};

// The window layer's file dialog hosts no child template: the save dialog
// asks the encoding in a dialog of its own right after the file was chosen
// (the choice starts from the stored "sEncodingType").
class PAVIMOTEXT_EXPORT CFileDialogUC : public CFileDialog {
public:
    CFileDialogUC(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                  CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    BOOL IsUnicode() const { return m_bUnicode; }

    BOOL m_bUnicode = TRUE;
};
