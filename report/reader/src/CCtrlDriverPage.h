// The property page that lists the installed controller plug-ins and lets
// the user scan another folder for them.
#pragma once

#include "afx/CString.h"
#include "afxui/CPropertySheet.h"
#include "afxui/Controls.h"

class CPLCData;

class CCtrlDriverPage : public CPropertyPage {
    DECLARE_DYNAMIC(CCtrlDriverPage)
public:
    CCtrlDriverPage();

    CListBox m_list;
    CString m_folder = ".";
    CPLCData* m_data = nullptr;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFindAll();

    DECLARE_MESSAGE_MAP()
};
