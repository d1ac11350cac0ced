// The dialogs of the date, time and page number items, and the style lists
// of dates and times that show the current moment in each style. Each
// dialog's "Preferences" opens the text item sheet on its item with the
// text fixed.
#pragma once

#include <ctime>
#include <functional>

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportlayout/ContentItems.h"

// The moment the style samples show; the system clock unless replaced
// (an empty function puts the system clock back).
REPORTITEMDIALOGS_EXPORT void SetStyleSampleClock(std::function<std::time_t()> clock);

// The current local date (or time) in the style with the separator; an
// unknown style gives the empty text.
REPORTITEMDIALOGS_EXPORT CString FormatDateStyle(int style, const CString& separator);
REPORTITEMDIALOGS_EXPORT CString FormatTimeStyle(int style, const CString& separator);
// Empties the list and adds every style of the current moment, dates
// with "/" and times with ":" between their numbers.
REPORTITEMDIALOGS_EXPORT void FillDateStyleCombo(CComboBox* list);
REPORTITEMDIALOGS_EXPORT void FillTimeStyleCombo(CComboBox* list);

// Kind, style and separator of a date item. Each change reaches the item at
// once, so Cancel keeps what was chosen.
class REPORTITEMDIALOGS_EXPORT CDatePropertiesDialog : public CDialog {
    DECLARE_DYNAMIC(CDatePropertiesDialog)

public:
    explicit CDatePropertiesDialog(CWnd* parent = nullptr);
    void SetItem(CDateItem* item) { m_pItem = item; }
    // Given no item: "NULL pointer", and the dialog closes as cancelled.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnStyleChosen();
    void OnKindChosen();
    void OnSeparatorLeft();
    void OnPreferences();

    CDateItem* m_pItem = nullptr;
    CString m_strSeparator = "-";
    int m_nStyle = -1;
    int m_nKind = -1;

    DECLARE_MESSAGE_MAP()
};

// Kind, style and separator of a time item, written at once as for dates.
class REPORTITEMDIALOGS_EXPORT CTimePropertiesDialog : public CDialog {
    DECLARE_DYNAMIC(CTimePropertiesDialog)

public:
    explicit CTimePropertiesDialog(CWnd* parent = nullptr);
    void SetItem(CTimeItem* item) { m_pItem = item; }
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnStyleChosen();
    void OnKindChosen();
    void OnSeparatorLeft();
    void OnPreferences();

    CTimeItem* m_pItem = nullptr;
    CString m_strSeparator = ":";
    int m_nStyle = 0;
    int m_nKind = 0;

    DECLARE_MESSAGE_MAP()
};

// Which pages a page number counts (the report's or the section's) and
// whether it shows the total or the current page. The caller copies the
// item's values in and writes them back after OK.
class REPORTITEMDIALOGS_EXPORT CPagenumPropertiesDialog : public CDialog {
    DECLARE_DYNAMIC(CPagenumPropertiesDialog)

public:
    explicit CPagenumPropertiesDialog(CWnd* parent = nullptr);
    void SetItem(CPagenumItem* item) { m_pItem = item; }
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 0 the report's pages, 1 the section's.
    int m_nType = 0;
    // 0 the total number of pages, 1 the current page.
    int m_nScope = 1;

protected:
    void OnPreferences();

    CPagenumItem* m_pItem = nullptr;

    DECLARE_MESSAGE_MAP()
};
