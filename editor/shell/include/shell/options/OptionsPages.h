// The transfer options sheet of the Transfers menu and its pages. Every page
// works on a copy of the options it edits: it takes them from the options
// manager when it is made and writes them back only in its OK handler.
#pragma once

#include <array>
#include <memory>

#include "pavimoshell_export.h"
#include "mec/CPropertySheetExt.h"
#include "draw/ColourWell.h"
#include "mec/MECBaudRateMgr.h"

class COptionsMgr;
struct NMHDR;

class COptionsSheet : public CPropertySheetExt {
    DECLARE_DYNAMIC(COptionsSheet)

public:
    // No caption of its own: the title bar reads "Properties".
    COptionsSheet() : CPropertySheetExt("", nullptr) { m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_PROPTITLE; }
};

class COptionsPage : public CPropertyPageExt {
    DECLARE_DYNAMIC(COptionsPage)

public:
    COptionsPage(UINT templateId, COptionsMgr* options) : CPropertyPageExt(templateId, 0), m_pOptions(options) {}

    BOOL OnInitDialog() override;
    // Runs at the end of the dialog's initialisation.
    virtual void OnInitPage() {}
    // The colour page hears of a colour picked in its colour well.
    virtual void OnColourChanged(UINT control, COLORREF colour) {}

protected:
    COptionsMgr* m_pOptions;
};

// "Ports": the link kind with the serial, Ethernet and MPI settings.
class PAVIMOSHELL_EXPORT CPppComPort : public COptionsPage {
    DECLARE_DYNAMIC(CPppComPort)
    DECLARE_MESSAGE_MAP()

public:
    CPppComPort(COptionsMgr* options, BOOL mpiTemplate);

    void DoDataExchange(CDataExchange* exchange) override;
    void OnInitPage() override;
    void OnOK() override;

    void OnSerialPort();
    void OnEthernetPort();
    void OnMpiPort();
    void OnUseModem();
    void OnPanelInLan();
    void OnPickPanel();
    void OnLeaveMpiAddress();

private:
    void EnableSerial(BOOL enable);
    void EnableEthernet(BOOL enable);
    void FollowPanelInLan();
    void DropModem();
    void ShowAddress(DWORD address);
    DWORD ShownAddress() const;
    void FillPortList();

    int m_nLinkKind;
    int m_nParity;
    int m_nStopBits;
    UINT m_nPortNumber;
    int m_bLANPanel;
    int m_nMPIAddress;
    MECBaudRateMgr m_baudRate;
};

// "Transfer ": what happens around a download and the retry count.
class PAVIMOSHELL_EXPORT CPppTransfer : public COptionsPage {
    DECLARE_DYNAMIC(CPppTransfer)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPppTransfer(COptionsMgr* options);

    void DoDataExchange(CDataExchange* exchange) override;
    void OnInitPage() override;
    void OnOK() override;
    // The spin's up arrow reports a negative step: the count takes the step
    // off, never going below 1.
    void OnRetrySpin(NMHDR* header, LRESULT* result);

private:
    int m_bStartProgram;
    int m_bCompressGraphics;
    int m_nRetries;
    int m_nRecipeUpload;
    int m_bBurnFW;
    BOOL m_bFirmwareAllowed = FALSE;
};

// "Transfer advanced": what a download holds.
class PAVIMOSHELL_EXPORT CPppTransAdvanced : public COptionsPage {
    DECLARE_DYNAMIC(CPppTransAdvanced)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPppTransAdvanced(COptionsMgr* options);

    void DoDataExchange(CDataExchange* exchange) override;
    void OnInitPage() override;
    void OnOK() override;
    void OnDownloadChoice();

private:
    int m_nDownload;  // radio index: project only, protocol only, both; -1 none
    std::array<int, 9> m_boxes{};
};

// "Compatibility with version 1": where the project and the protocol go.
class PAVIMOSHELL_EXPORT CPppCompatibility : public COptionsPage {
    DECLARE_DYNAMIC(CPppCompatibility)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPppCompatibility(COptionsMgr* options);

    void DoDataExchange(CDataExchange* exchange) override;
    void OnInitPage() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnProjectLocation();

private:
    void EnableMemoryTypes(BOOL enable);

    int m_nProjectLocation;
    int m_nProtocolLocation;
};

// "Modem commands" and "Modem messages".
class PAVIMOSHELL_EXPORT CPppModemCmd : public COptionsPage {
    DECLARE_DYNAMIC(CPppModemCmd)

public:
    explicit CPppModemCmd(COptionsMgr* options);
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

private:
    std::array<CString, 4> m_texts;
    int m_bDropDTR;
};

class PAVIMOSHELL_EXPORT CPppModemStr : public COptionsPage {
    DECLARE_DYNAMIC(CPppModemStr)

public:
    explicit CPppModemStr(COptionsMgr* options);
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

private:
    std::array<CString, 5> m_texts;
    int m_bHangUpOnExit;
    int m_nDialRetries;
    int m_nDialTimeout;
};

// "Display ": the seven editor colours, one chosen in the list and shown and
// changed in the colour well; the page shows a change at once and gives the
// colours of its start back on Cancel.
class PAVIMOSHELL_EXPORT CPppDisplay : public COptionsPage {
    DECLARE_DYNAMIC(CPppDisplay)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPppDisplay(COptionsMgr* options);

    void OnInitPage() override;
    void OnOK() override;
    void OnCancel() override;
    void OnColourChanged(UINT control, COLORREF colour) override;
    void OnObjectChosen();
    LRESULT OnColourWellChosen(WPARAM control, LPARAM colour);

    SECColorWellButton& ColourWell() { return m_well; }

private:
    int SelectedEntry() const;
    void ShowEverywhere();

    std::array<COLORREF, 7> m_working{};
    std::array<COLORREF, 7> m_atStart{};
    SECColorWellButton m_well;
};
