// "Input String": a one-line prompt for a text (the file name of a new
// panel printer definition, for one) under a caption the caller chooses.
#pragma once

#include "pavimocontrols_export.h"
#include "afx/CString.h"
#include "afxui/CDialog.h"

#define IDD_INPUT_STRING 210
#define IDC_INPUT_STRING_TEXT 2064

class PAVIMOCONTROLS_EXPORT CInputString : public CDialog {
public:
    explicit CInputString(CWnd* parent = nullptr);
    explicit CInputString(const char* caption);

    // The window title, now when the window exists and at its start.
    void SetCaption(const CString& caption);
    // The text typed (read back from the window while it exists).
    CString GetText();

    CString m_strText;
    CString m_strCaption;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
