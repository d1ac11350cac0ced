// "Time scheduler triggers": the project's triggers in a list, the selected
// one's timing on the "Time" page and its active period on the "Enable"
// page, and its key macro through "Edit macro". The project's scheduler
// table and touch-key macros change only at OK.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "pavimoprojectdlg_export.h"
#include "afxui/Controls.h"
#include "afxui/afxwin.h"
#include "controls/CPavToolBarCtrl.h"
#include "controls/CXTabCtrl.h"
#include "model/macros/MacroKeyDataVector.h"
#include "projectdlg/TimeSchedulerTrigger.h"

class CPrimitiveDataVector;
class CTSTDlg;

// The "Time" page: the kind, date, time and day of the week.
class CTSTDlgPg1 : public CDialog {
public:
    explicit CTSTDlgPg1(CTSTDlg& owner);
    BOOL OnInitDialog() override;
    // Loads the selected trigger (null: the page is disabled).
    void Refresh(CTSTTrigger* trigger);

    int m_nKind = 0;
    int m_nYear = 2000;
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nHour = 0;
    int m_nMinute = 0;

protected:
    // Enter and Esc inside the page are the dialog's OK and Cancel.
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void applyKindRule();
    void storeNumber(int id);
    void showNumber(int id, int value);
    int readKind() const;

    CTSTDlg& m_owner;
    CTSTTrigger* m_pTrigger = nullptr;
    bool m_bLoading = false;
};

// The "Enable" page: always active, or only after and before given dates
// and times.
class CTSTDlgPg2 : public CDialog {
public:
    explicit CTSTDlgPg2(CTSTDlg& owner);
    BOOL OnInitDialog() override;
    void Refresh(CTSTTrigger* trigger);

    LONG m_times[4] = {};
    int m_bFlags[4] = {};
    int m_nRadio = 0;

protected:
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void applyEnableRule();
    void enableBounds(bool checkBoxes);
    void showTimes();

    CTSTDlg& m_owner;
    CTSTTrigger* m_pTrigger = nullptr;
};

class PAVIMOPROJECTDLG_EXPORT CTSTDlg : public CDialog {
public:
    struct Services {
        // The scheduler table's owner.
        sPROJECT* project = nullptr;
        // The document's touch-key macros; the dialog edits a copy.
        CMacroKeyDataVector* keyMacros = nullptr;
        // Every page view commits an in-place edit before the dialog opens.
        std::function<void()> commitPendingEdits;
        // Whether a data field refers to the trigger at a list position.
        std::function<bool(int position)> isTriggerUsed;
        // The macro editor on a copy of a trigger's macro; true on OK.
        std::function<bool(CPrimitiveDataVector& macro, int keyCode)> editMacro;
        // After the key macros were copied back at OK: the triggers' macros
        // are renumbered against the new table.
        std::function<void()> renumberTriggerKeys;
        std::function<void()> markModified;
        // All views are updated with the scheduler's hint.
        std::function<void()> updateViews;
    };

    explicit CTSTDlg(Services services, CWnd* parent = nullptr);
    ~CTSTDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CTSTTrigger* SelectedTrigger() const;
    void RefreshPages();
    CTSTDlgPg1& TimePage() { return m_page1; }
    CTSTDlgPg2& EnablePage() { return m_page2; }
    const CMacroKeyDataVector& WorkingKeyMacros() const { return m_keyMacros; }

protected:
    void OnAddTrigger();
    void OnDeleteTrigger();
    void OnEditMacro();
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void createToolBar();
    void createPages();
    void loadTriggers();
    int appendRow(CTSTTrigger* trigger);
    void selectRow(int row);
    CTSTTrigger* triggerAt(int row) const;
    bool validate();
    void showFailure(int row, const TriggerCheck& check);
    void applyKeyMacros();
    void freeTriggers();

    Services m_services;
    CPavToolBarCtrl m_toolBar;
    CXTabCtrl m_tabs;
    CListCtrl m_list;
    CMacroKeyDataVector m_keyMacros;
    CTSTDlgPg1 m_page1;
    CTSTDlgPg2 m_page2;
    std::vector<std::unique_ptr<CTSTTrigger>> m_triggers;
    int m_nFocusControl = 0;
    int m_nSelected = -1;
};
