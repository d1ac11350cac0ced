// "Select Controller": the installed controller plug-ins in a list; the user
// picks one and runs its setup dialog. In view-only mode it only lists them.
#pragma once

#include <functional>
#include <memory>

#include "pavimoprojectdlg_export.h"
#include "afxui/afxwin.h"
#include "sTARGSETUP.h"
#include "uPLCSETUP.h"

class CPlcInfo;
class CPlcInfoList;
class CPlcListCtl;

class PAVIMOPROJECTDLG_EXPORT CSelectControllerDlg : public CDialog {
public:
    // What the dialog asks of the chosen plug-in.
    struct Services {
        // The driver of the project code fills a zeroed setup with its
        // defaults and takes the panel's MPI feature set; false when it
        // does not load.
        std::function<bool(WORD code, sTARGSETUP& target, uPLCSETUP& setup)> initDefaults;
        // The driver's own setup dialog; true when the user confirmed it.
        std::function<bool(HWND owner, WORD code, sTARGSETUP& target, uPLCSETUP& setup, BOOL secondProtocol)> runSetup;
        // The list rebuilt by a scan of the plug-in folder (by default its
        // own disk scan).
        std::function<void(CPlcInfoList&)> rescan;
        // The DLL file name of the driver in use, which "&Remove" refuses.
        CString currentDll;
    };

    // `target` and `setup` may be null (nothing to set up: view-only use).
    CSelectControllerDlg(CPlcInfoList* drivers, WORD preselectedCode, const sTARGSETUP* target, const uPLCSETUP* setup,
                         BOOL secondProtocol, Services services, CWnd* parent = nullptr);
    ~CSelectControllerDlg() override;

    // Filters of the list; set before DoModal.
    void SetViewOnly(bool viewOnly) { m_bViewOnly = viewOnly; }
    void HideInternalControllers(bool hide) { m_bHideInternal = hide; }
    void HideNetworkClient(bool hide) { m_bHideClient = hide; }

    WORD GetChosenCode() const { return m_nChosenCode; }
    const sTARGSETUP& GetTargetSetup() const { return m_target; }
    const uPLCSETUP& GetWorkingSetup() const { return m_setup; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnDriverChanged(NMHDR* header, LRESULT* result);
    void OnControllerSetup();
    void OnRemove();
    void OnRefresh();
    DECLARE_MESSAGE_MAP()

private:
    void fillList();
    void selectCode(WORD code);
    void enableButtons();
    CPlcInfo* selected();

    CPlcInfoList* m_pDrivers;
    std::unique_ptr<CPlcListCtl> m_pList;
    Services m_services;
    WORD m_nChosenCode;
    WORD m_nPreselectedCode;
    sTARGSETUP m_target{};
    uPLCSETUP m_setup{};
    uPLCSETUP m_backup{};
    BOOL m_bSecondProtocol;
    bool m_bViewOnly = false;
    bool m_bHideInternal = false;
    bool m_bHideClient = false;
    bool m_bSetupDone = false;
    bool m_bFilling = false;
};
