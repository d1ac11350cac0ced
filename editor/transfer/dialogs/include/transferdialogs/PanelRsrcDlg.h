// "Panel Resources": a worker reads what the attached panel offers (model,
// firmware, protocol, display, memory, keyboard, graphics, touch screen,
// double protocol) and the dialog shows it, asking "Copy resources to
// current project ?". Yes makes the panel's protocol the project's and
// copies the memory size; the transfer manager then lets the user confirm
// the panel model and hands the panel model record to the document.
#pragma once

#include <memory>
#include <string>

#include "pavimotransferdialogs_export.h"
#include "transfer/PanelResources.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

// What the dialog and its worker ask of the editor. The worker calls
// `matchModel`, `driverName` and `display` on its own thread; the rest runs
// on the user-interface thread.
class PanelResourcesHost {
public:
    virtual ~PanelResourcesHost() = default;
    // The project's first protocol is the old-panel driver.
    virtual bool legacyPanelDriver() = 0;
    // The current first-protocol driver and the bytes a download would send
    // for it (the combined driver with an active second protocol).
    virtual transfer::DriverIdentity currentDriver() = 0;
    virtual BYTE projectMemoryCode() = 0;
    virtual transfer::ModelMatch matchModel(const transfer::SystemIdentification& identification) = 0;
    // The installed driver's name of a protocol; empty when none is installed.
    virtual std::string driverName(BYTE protocol) = 0;
    // The display description list's name and rows of a display type.
    virtual bool display(BYTE type, std::string& name, int& rows) = 0;
    virtual bool externalMemoryOption() = 0;
    virtual bool projectOpen() = 0;
    // Yes: the panel's protocol for the project (1 when the project now uses
    // it), then the memory settings.
    virtual int applyPanelProtocol(HWND dialog, WORD protocolAndVersion) = 0;
    virtual void applyMemory(const transfer::ResourceSummary& summary,
                             const transfer::SystemIdentification& identification) = 0;
};

PAVIMOTRANSFERDIALOGS_EXPORT void SetPanelResourcesHost(std::shared_ptr<PanelResourcesHost> host);

class PAVIMOTRANSFERDIALOGS_EXPORT CPanelRsrcDlg {
public:
    explicit CPanelRsrcDlg(HWND parent);
    ~CPanelRsrcDlg();
    CPanelRsrcDlg(const CPanelRsrcDlg&) = delete;
    CPanelRsrcDlg& operator=(const CPanelRsrcDlg&) = delete;

    // IDOK when the user chose Yes.
    INT_PTR DoModal();

    const transfer::PanelModelRecord& ModelRecord() const { return record_; }
    const transfer::SystemIdentification& Identification() const { return identification_; }
    const transfer::ResourceSummary& Summary() const { return summary_; }
    bool ModelMatched() const { return match_.matched; }

    // The worker's procedure: reads the panel into the record.
    static DWORD PanelResourcesThreadProc(LPVOID dialog);

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnResources(LPARAM reading);
    void OnOK();
    void OnCancel();
    void End(INT_PTR result);

    HWND parent_;
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
    std::shared_ptr<PanelResourcesHost> host_;
    transfer::PanelModelRecord record_{};
    transfer::SystemIdentification identification_;
    transfer::ResourceSummary summary_;
    transfer::ModelMatch match_;
};

// The open resources dialog, null when none is open.
HWND ResourcesWindow();

// The command id the worker sends with the panel's records.
constexpr UINT kCmdPanelResources = 1520;
// Help context of the Get Panel Resources command.
constexpr DWORD kResourcesHelpContext = 0x1801C;

}  // namespace transferdialogs
