// "Choose internal controller type": which runtime of the panel's internal
// controller the project uses (ISaGRAF, or CoDeSys through the plug-in's
// proxy) and that runtime's setup. The choice and the setup stay in the
// project's internal controller record.
#pragma once

#include <functional>
#include <string>

#include "pavimoprojectdlg_export.h"
#include "afxui/afxwin.h"
#include "sINTERNALPLCREC.h"
#include "sTARGSETUP.h"

class PAVIMOPROJECTDLG_EXPORT CiPLCSetupDlg : public CDialog {
public:
    // Feature bit: the internal controller through its one CoDeSys runtime.
    static constexpr DWORD kSingleRuntimeFeature = 0x100;

    // What the dialog asks of the internal controller's plug-in and of the
    // project.
    struct Services {
        DWORD featureMask = 31;
        std::string caption;
        // The plug-in's proxy switch: a runtime number selects it (non-zero
        // when it is available), -1 answers the recorded one.
        std::function<int(int)> proxyToDll;
        // The selected runtime's defaults into a zeroed setup.
        std::function<void(uPLCSETUP&)> initDefaults;
        // The selected runtime's setup dialog on the record's setup.
        std::function<void(HWND, uPLCSETUP&)> runSetup;
        // The project's record; `createRecord` makes it (null when memory runs out).
        std::function<sINTERNALPLCREC*()> findRecord;
        std::function<sINTERNALPLCREC*()> createRecord;
        sTARGSETUP* target = nullptr;
    };

    explicit CiPLCSetupDlg(Services services, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void OnSelectionChange();
    void OnSetup();
    DECLARE_MESSAGE_MAP()

private:
    bool singleRuntime() const { return (m_services.featureMask & kSingleRuntimeFeature) != 0; }
    void resetSetup(WORD choice);
    void fillList();
    void selectChoice(int choice);
    int selectedChoice() const;
    void enableSetup();

    Services m_services;
    sINTERNALPLCREC* m_pRecord = nullptr;
    int m_nCurrent = kInternalRuntimeIsagraf;
};
