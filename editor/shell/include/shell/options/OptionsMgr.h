// The editor's per-user options: one registry value each under the
// application's key "Options" (Software\<company>\Pavimo\Options): how the
// editor reaches the panel, what a download holds, the modem dialogue, the
// editor colours and grid, and the start-up switches. The options manager
// handles no command of its own; the frame creates one, loads it at once
// and saves it after the options sheets and at closing. It pushes the link
// settings into the panel links and serves the transfer code.
#pragma once

#include <array>

#include "pavimoshell_export.h"
#include "afx/CString.h"
#include "shell/app/PavMgr.h"

class CPropertyPage;
class CPropertySheet;

// The link kinds of "iTransferPort".
inline constexpr int kTransferSerial = 0;
inline constexpr int kTransferEthernet = 1;
inline constexpr int kTransferMpi = 2;

inline constexpr int kEditorColourCount = 7;
inline constexpr DWORD kDefaultPanelPort = 6918;

class PAVIMOSHELL_EXPORT COptionsMgr : public CPavMgr {
    DECLARE_DYNAMIC(COptionsMgr)

public:
    explicit COptionsMgr(CWnd* owner);

    // Reads every option the key holds (a missing value keeps its default),
    // applies the link settings and finds a serial port that is present.
    // Returns 1.
    BOOL LoadOptions();
    // Writes every option; returns 1 also when the key cannot be written
    // (nothing is written then).
    BOOL SaveOptions();
    // The transfer options sheet; 1 when the user closed it with OK.
    BOOL EditTransferOptions();
    // A project was opened or created: the run-time download switches
    // return to their start values.
    void ResetSessionOptions();

    int GetBaudRateCode() const;
    // The first byte of a controller setup for the serial link: baud code in
    // bits 0-3, 8 data bits, parity in bits 5-6, stop bits in bit 7. One
    // static byte, filled anew on each call: the caller copies it.
    BYTE* GetCommParamByte() const;
    // "%d.%d.%d.%d" of "IPAddrString", its lowest byte first.
    CString GetIPAddressText() const;

    // toDisplay 0: the display model's colours and grid into the options;
    // 1: the options into the display model. Nothing without a project.
    void SyncDisplay(BOOL toDisplay);
    void ApplyColour(int index);
    BOOL ApplyAllColours();
    void ApplyGrid();
    void UpdateTransferParameters();

    // The open transfer options sheet gains or loses a page (the modem
    // pages follow the ports page's "Use modem...").
    void AddSheetPage(CPropertyPage* page);
    void RemoveSheetPage(CPropertyPage* page);
    // The modem commands and messages pages of the open sheet (null while
    // no sheet is open).
    const std::array<CPropertyPage*, 2>& GetModemPages() const { return m_modemPages; }

    // "^c" becomes the character c - 64 ("^M" a carriage return). A caret
    // before a character below "@", or at the end, stays as written.
    static CString ExpandControlCodes(const CString& text);

    // ---- the link ----
    int nTransferPort = kTransferSerial;
    DWORD nCommPort = 0;  // 0 is COM1; (DWORD)-1 when the sheet found no port
    int nBaudRate = 38400;
    int nParity = 0;    // 0 none, 1 odd, 2 even
    int nStopBits = 0;  // 0 one, 1 two
    int nCommRetries = 5;
    BOOL bUseModem = FALSE;
    DWORD dwIPAddress = 0x0100A8C0;  // 192.168.0.1, first octet lowest
    DWORD nPortNumber = kDefaultPanelPort;
    BOOL bLANPanel = TRUE;
    int nMPIAddress = 0;

    // ---- what a download holds ----
    BOOL bStartProgramAfterDownload = TRUE;
    BOOL bCompressGraphics = TRUE;
    BOOL bCompressNiceFont = TRUE;
    BOOL bDownloadProtocol = TRUE;
    BOOL bDownloadProject = TRUE;
    BOOL bDonotDownloadProtocol = TRUE;
    BOOL bDownloadNewTags = TRUE;
    BOOL bDownloadTextObInfo = TRUE;
    BOOL bDownloadObFormatInfo = TRUE;
    BOOL bDownloadSVGFiles = TRUE;
    BOOL bBurnFW = FALSE;
    int nRecipeUpload = 0;      // 0 original data, 1 modified data
    int nProjectLocation = 0;   // 0 internal, 1 external
    int nProtocolLocation = 0;  // 0 internal, 1 external, 2 firmware
    int nExternalMemTypes = 0;
    CString csExtMemory;  // a key of "ExternalMem" in DISPLAYS32.INI
    BOOL bReusePanelBitmaps = FALSE;
    BOOL bReuseSvgFiles = FALSE;
    BOOL bReuseRecipeDatFiles = FALSE;
    BOOL bReuseAlarmIcons = FALSE;
    BOOL bReuseFontFiles = FALSE;
    BOOL bDontDeleteUnusedFontFiles = FALSE;

    // ---- the modem, texts in caret notation ----
    CString csInitString = "AT^M";
    CString csDialPrefix = "ATDT";
    CString csDialSufix = "^M";
    CString csHangUp = "~~~+++~~~ATH0^M";
    BOOL bDropDTR = TRUE;
    CString csConnection = "CONNECT";
    std::array<CString, 4> csNOConnection{"NO CARRIER", "NO DIAL TONE", "BUSY", "NO ANSWER"};
    BOOL bHangUpOnExit = TRUE;
    int nDialTimeout = 60;
    int nDialRetries = 3;

    // ---- display and start-up ----
    // Screen text, grid, field, page background, screen background,
    // attribute and touch-screen grid; red in the lowest byte.
    std::array<COLORREF, kEditorColourCount> crColours{0x000000, 0x000000, 0x0000FF, 0xE0E0E0,
                                                       0xC8FFFF, 0xFF0000, 0x000000};
    int nGrid = 0;
    BOOL bPanelFontForPage = FALSE;
    BOOL bButShadeInside = FALSE;
    BOOL bInterpolateShapes = TRUE;
    BOOL bEnableAllLangs = TRUE;
    BOOL bLoadLastProject = FALSE;
    BOOL bPredefinedDirectory = FALSE;

    // ---- run-time switches, not kept ----
    BOOL bDownloadGraphics = TRUE;
    BOOL bDownloadFonts = TRUE;
    BOOL bDisableUpload = FALSE;
    int nHiddenIndex = 0;
    // Always on; no page changes them. The image writer packs the negation
    // of the first into the image, the card and ROM code reads the second
    // (TrueType font files are copied).
    BOOL bImageSwitch = TRUE;
    BOOL bCopyTrueTypeFonts = TRUE;

    // ---- derived by UpdateTransferParameters ----
    BOOL bProjectInExternalMemory = FALSE;
    DWORD dwExternalMemorySize = 255;  // 255: no size known
    BOOL bSeparateAreas = TRUE;
    BOOL bProjectDownloadSwitch = TRUE;

private:
    bool StoreColour(int index) const;
    void RebuildColourObjects() const;
    void ApplyLinkSettings() const;
    void FindPresentCommPort();

    CPropertySheet* m_pSheet = nullptr;
    std::array<CPropertyPage*, 2> m_modemPages{};
};

// "%d.%d.%d.%d" of an address that keeps its first octet in the lowest byte.
CString FormatIPAddress(DWORD address);
// The size in bytes of a memory type named like "RAM 128": the number after
// the last blank times 1024, else 512 KB.
PAVIMOSHELL_EXPORT DWORD GetMemorySizeFromName(const CString& name);
// COM<number> (from 1) exists and is free to open.
BOOL IsComPortPresent(int number);
