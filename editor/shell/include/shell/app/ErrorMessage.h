// CErrorMessage: a modal warning with a "Do not show this message again"
// box. The caller gives the text and reads the box's state after OK.
#pragma once

#include "afxui/afxwin.h"

class CErrorMessage : public CDialog {
public:
    explicit CErrorMessage(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

    CString m_strMessage;
    int m_bDontShow = 0;
};
