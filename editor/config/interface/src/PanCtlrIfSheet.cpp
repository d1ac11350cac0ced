/*
 * Builds the panel interface property sheet and decides which controllers its reference addresses
 * may use. Both constructors add the pages, InitPages must then give them the project before
 * DoModal shows them, and the destructor deletes them. CheckReferenceController is a free function
 * that CRDASetupPpg and CPanelIOPpg call to test an address's driver and, on request, to move the
 * address to a controller that allows reserved areas.
 */
#include "interface/PanCtlrIfSheet.h"

#include <cstring>

#include "AddressDriver.h"
#include "interface/IlockMailBoxPpg.h"
#include "interface/InterfaceHost.h"
#include "interface/PanelIOPpg.h"
#include "interface/RDASetupPpg.h"

namespace panelif {

IMPLEMENT_DYNAMIC(CPanCtlrIfSheet, CPropertySheetExt)

// The title bar's context-help button.
#ifndef WS_EX_CONTEXTHELP
#define WS_EX_CONTEXTHELP 0x00000400L
#endif
// The standard help command of the sheet's Help button.
#define ID_HELP_COMMAND 57670

BEGIN_MESSAGE_MAP(CPanCtlrIfSheet, CPropertySheetExt)
    ON_COMMAND(ID_HELP_COMMAND, OnSheetHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnSheetCommandHelp)
END_MESSAGE_MAP()

CPanCtlrIfSheet::CPanCtlrIfSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheetExt(captionId, parent, firstPage) {
    AddPages();
}

CPanCtlrIfSheet::CPanCtlrIfSheet(const char* caption, CWnd* parent, UINT firstPage)
    : CPropertySheetExt(caption, parent, firstPage) {
    AddPages();
}

CPanCtlrIfSheet::~CPanCtlrIfSheet() {
    delete rda_;
    delete mailbox_;
    delete panelIo_;
}

void CPanCtlrIfSheet::AddPages() {
    rda_ = new CRDASetupPpg;
    mailbox_ = new CIlockMailBoxPpg;
    AddPage(rda_);
    AddPage(mailbox_);
    // The panel I/O page is created only with this feature flag, so InitPages and DoModal test
    // panelIo_ for null before they call it.
    if ((CurrentInterfaceHost().FeatureFlags() & kFeaturePanelIo) != 0) {
        panelIo_ = new CPanelIOPpg;
        AddPage(panelIo_);
    }
}

BOOL CPanCtlrIfSheet::InitPages(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults, WORD moduleCount,
                                VADDR moduleTable) {
    BOOL ok = rda_->Init(project, keptModule, defaults);
    // Init stands to the left of && so that this page is set up even when the one before it has
    // failed.
    ok = mailbox_->Init(project, keptModule, defaults) && ok;
    if (panelIo_ != nullptr) ok = panelIo_->Init(project, keptModule, defaults, moduleCount, moduleTable) && ok;
    return ok;
}

INT_PTR CPanCtlrIfSheet::DoModal() {
    const INT_PTR result = CPropertySheetExt::DoModal();
    // The page's working copy has to last until the dialog has closed, because its handlers and
    // OnApply read it.
    if (panelIo_ != nullptr) panelIo_->ReleaseWork();
    return result;
}

BOOL CPanCtlrIfSheet::OnInitDialog() {
    // The title bar gets the system menu in place of the context-help button.
    ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
    ModifyStyle(0, WS_SYSMENU);
    return CPropertySheetExt::OnInitDialog();
}

void CPanCtlrIfSheet::OnSheetHelp() { CurrentInterfaceHost().ShowHelp(kPanelInterfaceHelpContext); }

LRESULT CPanCtlrIfSheet::OnSheetCommandHelp(WPARAM, LPARAM) {
    CurrentInterfaceHost().ShowHelp(kPanelInterfaceHelpContext);
    return TRUE;
}

namespace {

// Step 3: the first controller of the list that allows reserved areas
// gives the address its default address; false when none does or its
// plug-in cannot be asked.
bool MoveToReservedAreaController(uPLCADR& address) {
    for (const NetworkController& controller : CurrentInterfaceHost().NetworkControllers()) {
        if (!controller.allowsReservedAreas) continue;
        ScopedDriver driver;
        // The search ends at this controller: if its plug-in does not load, the later ones are not
        // tried.
        if (!LoadDriverForNode(controller.protocolCode, controller.nodeCode, driver)) return false;
        tagFIELDREC field{};
        driver->InitPlcDefaults(nullptr, nullptr, driver->GetPlcSetupPtr(), &field, 4);
        address = field.address;
        address.record.protocolCode = controller.protocolCode;
        address.record.nodeKey = controller.nodeCode;
        return true;
    }
    return false;
}

}  // namespace

// Returns FALSE when the address's driver cannot be loaded, whatever move says. With move FALSE a
// valid driver is enough. With move TRUE an address whose driver does not permit reserved areas is
// replaced, or left as it was when no replacement is found.
BOOL CheckReferenceController(uPLCADR& address, BOOL move) {
    ScopedDriver driver;
    if (!CurrentInterfaceHost().LoadDriverForProtocol(address.record.protocolCode, driver.Get()) ||
        !driver->IsValid())
        return FALSE;
    uPLCSETUP setup{};
    if (CurrentInterfaceHost().GetAddressNodeSetup(address, setup)) driver->SetPlcSetup(&setup);
    if (!move || driver->IsRDAPermitted()) return TRUE;
    return MoveToReservedAreaController(address) ? TRUE : FALSE;
}

}  // namespace panelif
