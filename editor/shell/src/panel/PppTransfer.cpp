/*
 * Holds the general and the advanced transfer page, which set how a download runs and what it
 * contains. Both copy the options in their constructors and write them back in OnOK. In between,
 * OnInitPage consults the current document, the panel and the first protocol driver to enable,
 * lock or preset check boxes, so what a page shows can differ from the stored options.
 */
#include <cstring>

#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "pageview/views/MirakWindow.h"
#include "kernel/objects/PanelWindow.h"
#include "sPROJECT.h"
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "model/panel/PanelDisplayData.h"
#include "win32ui/commctrl.h"

IMPLEMENT_DYNAMIC(CPppTransfer, COptionsPage)
IMPLEMENT_DYNAMIC(CPppTransAdvanced, COptionsPage)

namespace {

enum : UINT {
    kStartProgram = 601,
    kRetries = 602,
    kCompressGraphics = 604,
    kUploadOriginal = 622,
    kUpdateFirmware = 1277,
    kRetrySpin = 3438,
    kHiddenList = 6333,

    kProjectOnly = 617,
    kProtocolOnly = 618,
    kBoth = 619,
    kDownloadGraphics = 605,
    // The number equals kUpdateFirmware, but the two controls belong to different pages, and each
    // page looks up ids among its own controls.
    kDownloadFonts = 1277,
    kDoNotDownloadProtocol = 1409,
    kDownloadTags = 1408,
    kDownloadSvg = 6112,
    kDisableUpload = 1410,
};

// The firmware the editor can update with a download: the panel says it
// can take one (byte 404, bit 0x40 of byte 406) and runs firmware type 58
// or later.
constexpr std::size_t kFirmwareUpdateByte = 404;
constexpr std::size_t kFirmwareFlagsByte = 406;
constexpr BYTE kFirmwareDownloadable = 0x40;
constexpr WORD kFirstUpdatableFirmware = 58;
// Either bit makes the project download its tags.
constexpr std::size_t kTagFlagsByte = 405;
constexpr BYTE kTagBits = 0x06;
// Hardware flags of the display record: the panel always takes graphics.
constexpr WORD kGraphicsAlwaysDownloaded = 0x0002;

// Reads the project record as raw bytes, so the offset must lie inside sPROJECT. Without a
// document or project the result is 0, which makes the flag tests on it fail.
BYTE projectByte(std::size_t at) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    const sPROJECT* project = doc != nullptr ? doc->GetProject() : nullptr;
    return project != nullptr ? reinterpret_cast<const BYTE*>(project)[at] : 0;
}

// A missing document, window or display record gives 0, which is below kFirstUpdatableFirmware and
// so rules the update out.
WORD firmwareType() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
    const CPanelDisplayData* data = display != nullptr ? display->GetPanelDisplayData() : nullptr;
    return data != nullptr ? data->firmwareType : 0;
}

// Check box and the option it shows on the advanced page, in m_boxes order.
struct AdvancedBox {
    UINT control;
    int COptionsMgr::*option;
};
// Pointers to members let one loop load, exchange and store every box. The loops take their bound
// from m_boxes, so it must not be longer than this table, and a new row needs a matching slot
// there.
constexpr AdvancedBox kAdvancedBoxes[] = {
    {kDownloadGraphics, &COptionsMgr::bDownloadGraphics},
    {kDownloadFonts, &COptionsMgr::bDownloadFonts},
    {1406, &COptionsMgr::bCompressNiceFont},
    {kDownloadTags, &COptionsMgr::bDownloadNewTags},
    {kDoNotDownloadProtocol, &COptionsMgr::bDonotDownloadProtocol},
    {6109, &COptionsMgr::bDownloadTextObInfo},
    {6111, &COptionsMgr::bDownloadObFormatInfo},
    {kDownloadSvg, &COptionsMgr::bDownloadSVGFiles},
    {kDisableUpload, &COptionsMgr::bDisableUpload},
};

// False also when no module is kept or the driver gives no name; the comparison is exact,
// including case.
bool isFirstDriverNamed(const char* name) {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (kept == nullptr) return false;
    CString driverName;
    return MECPlcDriver(kept).GetDriverName(driverName) && driverName == name;
}

}  // namespace

// ---- Transfer ----

BEGIN_MESSAGE_MAP(CPppTransfer, COptionsPage)
    ON_NOTIFY(UDN_DELTAPOS, kRetrySpin, OnRetrySpin)
END_MESSAGE_MAP()

CPppTransfer::CPppTransfer(COptionsMgr* options)
    : COptionsPage(90, options),
      m_bStartProgram(options->bStartProgramAfterDownload),
      m_bCompressGraphics(options->bCompressGraphics),
      m_nRetries(options->nCommRetries),
      m_nRecipeUpload(options->nRecipeUpload),
      m_bBurnFW(options->bBurnFW) {}

void CPppTransfer::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    DDX_Check(exchange, kStartProgram, m_bStartProgram);
    DDX_Check(exchange, kCompressGraphics, m_bCompressGraphics);
    DDX_Text(exchange, kRetries, m_nRetries);
    DDX_Radio(exchange, kUploadOriginal, m_nRecipeUpload);
}

void CPppTransfer::OnInitPage() {
    // The result is kept for OnOK. All conditions must hold: firmware type 57 fails even with both
    // project bytes set, while 58 passes.
    m_bFirmwareAllowed = PavGetCurrentDoc() != nullptr && projectByte(kFirmwareUpdateByte) != 0 &&
                         (projectByte(kFirmwareFlagsByte) & kFirmwareDownloadable) != 0 &&
                         firmwareType() >= kFirstUpdatableFirmware;
    EnableDlgItem(kUpdateFirmware, m_bFirmwareAllowed);
    CheckDlgButton(kUpdateFirmware, m_bFirmwareAllowed && m_bBurnFW ? BST_CHECKED : BST_UNCHECKED);
    ShowDlgItem(kHiddenList, SW_HIDE);
}

void CPppTransfer::OnRetrySpin(NMHDR* header, LRESULT* result) {
    const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
    // The step is subtracted, so a delta of 1 turns 3 retries into 2 and a delta of -1 turns 3
    // into 4. The count never falls below 1. Member and edit are updated together, so that the
    // next step starts from the new count.
    m_nRetries = std::max(1, m_nRetries - step->iDelta);
    SetDlgItemInt(kRetries, static_cast<UINT>(m_nRetries));
    *result = 0;
}

void CPppTransfer::OnOK() {
    COptionsMgr& o = *m_pOptions;
    o.bStartProgramAfterDownload = m_bStartProgram;
    o.bCompressGraphics = m_bCompressGraphics;
    o.nRecipeUpload = m_nRecipeUpload;
    o.nCommRetries = m_nRetries;
    const LRESULT hidden = SendDlgItemMessage(kHiddenList, CB_GETCURSEL);
    // CB_GETCURSEL is negative when nothing is selected; the option then gets index 0.
    o.nHiddenIndex = hidden < 0 ? 0 : static_cast<int>(hidden);
    // A disabled box was shown unchecked whatever the option said, so reading it would wipe the
    // stored choice.
    if (m_bFirmwareAllowed) o.bBurnFW = IsDlgButtonChecked(kUpdateFirmware) == BST_CHECKED;
    COptionsPage::OnOK();
}

// ---- Transfer advanced ----

BEGIN_MESSAGE_MAP(CPppTransAdvanced, COptionsPage)
    ON_BN_CLICKED(kProjectOnly, OnDownloadChoice)
    ON_BN_CLICKED(kProtocolOnly, OnDownloadChoice)
    ON_BN_CLICKED(kBoth, OnDownloadChoice)
END_MESSAGE_MAP()

CPppTransAdvanced::CPppTransAdvanced(COptionsMgr* options) : COptionsPage(92, options) {
    const BOOL project = options->bDownloadProject, protocol = options->bDownloadProtocol;
    // The values are radio positions: project only is 0, protocol only 1, both 2. With neither
    // option set, -1 leaves all three buttons clear, and OnOK turns it back into two false
    // options.
    m_nDownload = project && protocol ? 2 : project ? 0 : protocol ? 1 : -1;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i] = options->*kAdvancedBoxes[i].option;
}

void CPppTransAdvanced::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    DDX_Radio(exchange, kProjectOnly, m_nDownload);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) DDX_Check(exchange, kAdvancedBoxes[i].control, m_boxes[i]);
}

void CPppTransAdvanced::OnInitPage() {
    EnableDlgItem(kDownloadTags, TRUE);
    // This reads the button, not m_nDownload, so the data exchange must have filled the page
    // before.
    const bool both = IsDlgButtonChecked(kBoth) == BST_CHECKED;
    EnableDlgItem(kDoNotDownloadProtocol, both);
    CheckDlgButton(kDoNotDownloadProtocol, both && m_pOptions->bDonotDownloadProtocol ? BST_CHECKED : BST_UNCHECKED);
    const sPANELWINDOW& panel = PanelWindow();
    // Such a panel takes graphics in any case, so the box is ticked and locked against the user.
    if (PavGetCurrentDoc() != nullptr && (panel.display.hardwareFlags & kGraphicsAlwaysDownloaded) != 0) {
        EnableDlgItem(kDownloadGraphics, FALSE);
        CheckDlgButton(kDownloadGraphics, BST_CHECKED);
    }
    // The tick is set regardless of the stored option, but the box stays enabled, so the user can
    // still clear it.
    if (isFirstDriverNamed("Opto 22 Mistic") || (projectByte(kTagFlagsByte) & kTagBits) != 0) {
        EnableDlgItem(kDownloadTags, TRUE);
        CheckDlgButton(kDownloadTags, BST_CHECKED);
    }
    EnableDlgItem(kDownloadSvg, (panel.display.capabilities & SETUP_GRAPHIC_PANEL) != 0);
    ShowDlgItem(kDisableUpload, SW_SHOW);
}

// Leaving the protocol out has a meaning only when both parts are chosen. Choosing both ticks the
// box as a preset, whereas OnInitPage restores the stored option; any other choice clears and
// disables it.
void CPppTransAdvanced::OnDownloadChoice() {
    const bool both = IsDlgButtonChecked(kBoth) == BST_CHECKED;
    EnableDlgItem(kDoNotDownloadProtocol, both);
    CheckDlgButton(kDoNotDownloadProtocol, both ? BST_CHECKED : BST_UNCHECKED);
}

void CPppTransAdvanced::OnOK() {
    COptionsMgr& o = *m_pOptions;
    // Reverses the constructor's mapping: 2 sets both options, 0 or 1 sets just one.
    o.bDownloadProject = m_nDownload == 0 || m_nDownload == 2;
    o.bDownloadProtocol = m_nDownload == 1 || m_nDownload == 2;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) o.*kAdvancedBoxes[i].option = m_boxes[i];
    COptionsPage::OnOK();
}
