// Property pages with the dialog helpers, and property sheets whose standard
// buttons read their texts from the driver manager's string table.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CDlgCtrlUtils.h"

class MEC_EXPORT CPropertyPageExt : public CPropertyPage, public CDlgCtrlUtils {
    DECLARE_DYNAMIC(CPropertyPageExt)

public:
    CPropertyPageExt();
    CPropertyPageExt(UINT templateId, UINT captionId);

    // Added after the page's own virtual operations, in this order.
    virtual unsigned long GetPageType();  // all bits set
    virtual BOOL IsValid();               // TRUE

    // Passes WM_COMMANDHELP on to the sheet; pages that want it map it.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
};

class MEC_EXPORT CPropertySheetExt : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetExt)

public:
    CPropertySheetExt(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CPropertySheetExt(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0);

    BOOL OnInitDialog() override;
};
