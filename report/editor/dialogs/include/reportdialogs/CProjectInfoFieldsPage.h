// The fields page of the project information table: which predefined fields
// the table lists, one check box per field.
#pragma once

#include "reportdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportdialogs/CCheckListBox.h"
#include "reportdialogs/CFieldDesc.h"

class REPORTDIALOGS_EXPORT CProjectInfoFieldsPage : public CPropertyPage {
    DECLARE_DYNAMIC(CProjectInfoFieldsPage)

public:
    CProjectInfoFieldsPage();

    // The field container's fields; not owned.
    void SetFields(CFieldDescArray* fields) { m_pFields = fields; }
    CCheckListBox& GetCheckList() { return m_checkList; }

    BOOL OnInitDialog() override;
    // The included flags follow the checks.
    void OnOK() override;

protected:
    void OnSelectAll() { m_checkList.SetAllChecks(TRUE); }
    void OnDeselectAll() { m_checkList.SetAllChecks(FALSE); }

    CFieldDescArray* m_pFields = nullptr;
    CCheckListBox m_checkList;

    DECLARE_MESSAGE_MAP()
};
