// The transfer options sheet that the Transfers menu's "Options..." shows.
#include <memory>
#include <vector>

#include "pageview/views/MirakWindow.h"
#include "model/panel/PanelDisplayData.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

// Both classes take part in MFC's run-time type information, so IsKindOf and DYNAMIC_DOWNCAST can
// tell them from their bases.
IMPLEMENT_DYNAMIC(COptionsSheet, CPropertySheetExt)
IMPLEMENT_DYNAMIC(COptionsPage, CPropertyPageExt)

namespace {

// Feature bit of the product: the version-1 compatibility page is offered.
constexpr DWORD kCompatibilityFeature = 0x10;

// A missing document, display window or data block gives false, so the ports page can be built
// with no project open.
bool panelTakesMpiDownloads(CPavimoDoc* doc) {
    CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
    const CPanelDisplayData* data = display != nullptr ? display->GetPanelDisplayData() : nullptr;
    return data != nullptr && data->mpiDownload != 0;
}

void redrawPageViews(CPavimoDoc* doc) {
    if (doc != nullptr) doc->UpdateAllViews(nullptr);
}

}  // namespace

BOOL COptionsPage::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    OnInitPage();
    return TRUE;
}

BOOL COptionsMgr::EditTransferOptions() {
    CPavimoApp* app = PavGetApp();
    CPavimoDoc* doc = PavGetCurrentDoc();
    const bool compatibility = app != nullptr && (app->GetFeatureFlags() & kCompatibilityFeature) != 0;

    CPppTransfer transfer(this);
    CPppTransAdvanced advanced(this);
    std::unique_ptr<CPppCompatibility> compatibilityPage;
    if (compatibility) compatibilityPage = std::make_unique<CPppCompatibility>(this);
    CPppComPort ports(this, panelTakesMpiDownloads(doc));
    CPppModemCmd modemCommands(this);
    CPppModemStr modemMessages(this);

    // The sheet is given its pages by address. Being declared after them, it is destroyed before
    // them.
    COptionsSheet sheet;
    // Paired with the SyncDisplay(TRUE) on both ways out below; a new early return after this line
    // has to make that call too.
    SyncDisplay(FALSE);
    sheet.AddPage(&ports);
    sheet.AddPage(&transfer);
    sheet.AddPage(&advanced);
    if (compatibilityPage) sheet.AddPage(compatibilityPage.get());
    if (bUseModem) {
        sheet.AddPage(&modemCommands);
        sheet.AddPage(&modemMessages);
    }
    // The sheet and the modem pages live on this stack frame, so the members are cleared as soon
    // as DoModal returns; otherwise they would dangle. The modem pages are listed here even when
    // bUseModem kept them off the sheet.
    m_pSheet = &sheet;
    m_modemPages = {&modemCommands, &modemMessages};
    const INT_PTR result = sheet.DoModal();
    m_pSheet = nullptr;
    m_modemPages = {};

    // Any result but IDOK skips the parameter update and the link settings, yet the views are
    // still redrawn.
    if (result != IDOK) {
        SyncDisplay(TRUE);
        redrawPageViews(doc);
        return FALSE;
    }
    UpdateTransferParameters();
    SyncDisplay(TRUE);
    ApplyLinkSettings();
    redrawPageViews(doc);
    return TRUE;
}
