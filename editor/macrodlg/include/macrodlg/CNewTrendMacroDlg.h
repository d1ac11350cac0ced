#pragma once

#include <vector>

#include "controls/CTextToolBarCtrl.h"
#include "controls/CTimeOfDayEdit.h"
#include "macrodlg/CMacroParamDlgBase.h"
#include "modelservices/TrendCommandHost.h"

// Dialog template 412 "Trend Window Macro": the action, the trend window of
// the context's page (by its position) and the action's value: a zoom
// percentage, or a step, shown as a time of day on a window with a time
// axis.
class CNewTrendMacroDlg : public CMacroParamDlgBase {
public:
    explicit CNewTrendMacroDlg(CWnd* parent);

    CComboBox m_windowList;
    CComboBox m_actionList;
    int m_nAction = 0;
    int m_nNumber = 1;
    DWORD m_nValue = 0;
    int m_nContext = 0;
    CTimeOfDayEdit m_time;
    CTextToolBarCtrl m_toolbar;
    int m_nLanguage = 0;
    DWORD m_nStep = 0;
    DWORD m_nZoom = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnActionChanged();
    void OnWindowChanged();
    void OnValueKillFocus();
    void OnTimeChanged(NMHDR*, LRESULT* result);
    void OnSelectLanguage();
    LRESULT OnWorkingLanguageChanged(WPARAM language, LPARAM);

private:
    void FillWindowList();
    void ShowValueControls();
    bool SelectedWindowHasTimeAxis() const;

    std::vector<model::TrendWindowEntry> m_windows;

    DECLARE_MESSAGE_MAP()
};
