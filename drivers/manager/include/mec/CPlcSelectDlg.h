// The controller selection dialog: pick an installed plug-in, run its setup
// dialog, remove plug-ins from the list or the disk, rescan the plug-in
// folder, and choose between external and internal controllers.
#pragma once

#include "mec_export.h"
#include "mec/CDialogEx.h"
#include "mec/CPlcListCtl.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"

class CPlcInfoList;

// Which controllers a project talks to.
enum IPLCMODE : int {
    IPLCMODE_EXTERNAL = 0,  // an external controller only
    IPLCMODE_INTERNAL = 1,  // the panel's internal controller only
    IPLCMODE_BOTH = 2       // internal and external controllers
};

class MEC_EXPORT CPlcSelectDlg : public CDialogEx {
public:
    // The size of the copy of the project's panel setup the dialog works on.
    static constexpr int kTargetCopySize = 427;

    CPlcSelectDlg(CPlcInfoList* list, sPROJECT* project, HINSTANCE currentModule, IPLCMODE mode,
                  int internalAllowed, tagFIELDREC* fieldDefaults, CWnd* parent = nullptr);
    ~CPlcSelectDlg() override;

    CString GetSelectedDriverDll() const { return m_strSelectedDll; }
    IPLCMODE GetControllerMode() const { return m_eMode; }
    void SetSelectedDriver(CPlcInfo* info);
    // The panel setup with the defaults and setup of the driver picked.
    const BYTE* GetTargetCopy() const { return m_targetCopy; }
    BOOL IsSetupDone() const { return m_bSetupDone; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRemovePlc();
    void OnSearchDisk();
    void OnPlcSetup();
    void OnModeExternal();
    void OnModeInternal();
    void OnModeBoth();
    void OnPlcSelected(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void UpdateCtls();

    BOOL m_bInitialised = FALSE;
    CPlcListCtl m_list;
    sPROJECT* m_pProject;
    CPlcInfoList* m_pDriverList;
    CPlcInfo* m_pCurrentDriver = nullptr;
    CString m_strSelectedDll;
    IPLCMODE m_eMode;
    IPLCMODE m_eInitialMode;
    int m_nInternalAllowed;
    BYTE m_targetCopy[kTargetCopySize] = {};
    tagFIELDREC* m_pFieldDefaults;
    BOOL m_bSetupDone = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    void takeDriverDefaults(CPlcInfo* info);
    void showCurrentDriverName();
    bool needsSwitchConfirmation() const;
};
