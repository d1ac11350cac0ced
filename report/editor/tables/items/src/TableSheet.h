// The sheet of a table item: the general page first, then the styles page
// and the pages of the kind.
#pragma once

#include "afxui/CPropertySheet.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportitemdialogs/TablePages.h"

class TableSheet : public CPropertySheet {
public:
    explicit TableSheet(const CString& title) : CPropertySheet(title.GetString()) { m_psh.dwFlags |= PSH_NOAPPLYNOW; }

    CTablePropertiesDialog general;
    CChechMarksPage marks;
    CCrossRefPropDlg crossReference;
    CPageViewMirakPages panelPages;
};
