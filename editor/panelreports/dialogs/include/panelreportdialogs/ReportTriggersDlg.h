// The "Triggers" dialog: when the panel prints a report on its own, every
// given hours and minutes or every day at a time. It edits the trigger list
// of a report set in place; its caller turns the set into the project's new
// report image after OK.
#pragma once

#include "pavimopanelreportdialogs_export.h"
#include "afxui/CDialog.h"
#include "panelreports/PanelReports.h"
#include "panelreports/TriggerTime.h"

class PAVIMOPANELREPORTDIALOGS_EXPORT CReportTriggersDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CReportTriggersDlg(CWnd* parent = nullptr);
    void SetReportSet(CPanelReports* set) { m_pSet = set; }
    // The report names shown in the report combo, in the working language.
    void SetWorkingLanguage(int language) { m_nLanguage = language; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnAdd();
    void OnDelete();
    void OnTriggerChosen();
    void OnReportChosen();
    void OnTypeChosen();
    void OnTimeUpdate();
    void OnHelp();

    CTrigg* selected();
    void select(int index);
    void showSelected();
    void showTime(int caretStart, int caretEnd);
    void setListEntry(int index, const std::string& text);

    CPanelReports* m_pSet = nullptr;
    int m_nSelected = -1;
    int m_nLanguage = 0;
    bool m_bFormatting = false;
};
