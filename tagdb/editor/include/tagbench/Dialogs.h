// The tag editor's dialogs: About, New Tag Database, New Tag Dictionary, the
// Colors page of the Options sheet and the Comment dialog.
#pragma once

#include <array>
#include <memory>

#include "tagbench_export.h"
#include "afxui/CPropertySheet.h"
#include "afxui/TDialogEx.h"
#include "grid/CBrowseDirEdit.h"
#include "tagbench/GroupManager.h"

class CColourPicker;
class CPlcInfo;
class CPlcInfoList;
class CPlcListCtl;
class MDCDicItem;

class TAGBENCH_EXPORT CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};

// Makes a new database file from the template in the program folder.
class TAGBENCH_EXPORT CNewDbDlg : public CDialog {
public:
    explicit CNewDbDlg(CWnd* parent = nullptr);
    // The template's path; empty (after message 1137) when it is missing.
    static CString TemplatePath(bool tell = true);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // What the user gave: the file made, or empty.
    CString m_strPath;
    CString m_strTemplate;

protected:
    CBrowseDirEdit m_location;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void updateOk();
};

// The controller driver list and the model list of a dictionary record, as
// the New Dictionary dialog and the tag import wizard show them: choosing a
// driver loads it and lists its models; the record follows the choices.
class CDriverModelChoice {
public:
    CDriverModelChoice(MDCDicItem* record, const CString& presetDriver, int presetModel);
    ~CDriverModelChoice();
    // Takes over the driver list and the model combo box of the dialog.
    void Attach(CWnd* dialog, int driverListId, int modelId);
    void OnDriverChanged();
    void OnModelChanged();
    // Rescans the drivers on disk and keeps the selected one.
    void Refresh();
    // A selection change of the driver list, from the dialog's notifications.
    bool IsDriverSelectionChange(LPARAM lParam, int driverListId) const;

    CPlcInfo* GetSelected() const { return m_pSelected; }
    CPlcMgr& GetPlcMgr() { return m_plcMgr; }
    CComboBox& Models() { return m_models; }

private:
    void fillModels();

    CWnd* m_pDialog = nullptr;
    CComboBox m_models;
    int m_nPresetModel;
    CString m_strPresetDriver;
    CPlcMgr m_plcMgr;
    std::unique_ptr<CPlcInfoList> m_pDrivers;
    std::unique_ptr<CPlcListCtl> m_pDriverList;
    CPlcInfo* m_pSelected = nullptr;
    MDCDicItem* m_pRecord;
};

class TAGBENCH_EXPORT CNewDictionaryDlg : public TDialogEx<CDialog> {
public:
    CNewDictionaryDlg(MDCDicItem* record, const CString& driverFile, int model, const CString& dictionary,
                      CWnd* parent = nullptr);
    ~CNewDictionaryDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnControlHelp(CWnd* control) override;
    void updateOk();

    CDriverModelChoice m_choice;
    CString m_strName;
    CString m_strPresetName;
    MDCDicItem* m_pRecord;
};

// The grid colours; the creator sets and reads the four colours and the flag.
class TAGBENCH_EXPORT CColorPage : public TDialogEx<CPropertyPage> {
public:
    explicit CColorPage(BOOL alternateRows);
    ~CColorPage() override;
    BOOL OnInitDialog() override;
    // The picker of a colour control (1004, 1007, 1020, 1024), or null.
    CColourPicker* GetPicker(int id) const;
    BOOL OnKillActive() override;

    BOOL m_bAlternateRows;
    COLORREF m_crAltText = 0, m_crAltBack = 0xFFFFFF, m_crText = 0, m_crBack = 0xFFFFFF;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlHelp(CWnd* control) override;
    void enableAlternate();
    // In the places of the template's buttons, in the order of the colours.
    std::array<std::unique_ptr<CColourPicker>, 4> m_pickers;
};

class TAGBENCH_EXPORT CCommentDlg : public CDialog {
public:
    explicit CCommentDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    CString m_strComment;
};

// Asks for the names of tags that came without one: a prefix and the number
// the first of them gets.
class CTagNameInp : public CDialog {
public:
    explicit CTagNameInp(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    CString m_strPrefix = "TAG";
    UINT m_nStart = 1;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void updateSample();
    CString m_strSampleTemplate;
};

class TAGBENCH_EXPORT COptionsSheet : public CPropertySheet {
public:
    COptionsSheet(UINT captionId, CWnd* parent, CPropertyPage* first);
};
