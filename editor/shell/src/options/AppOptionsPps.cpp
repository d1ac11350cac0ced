/*
 * Runs the application options dialog. RunAppOptions builds a sheet from pages that share one
 * COptionsMgr and shows it modally. After OK it marks the open document as changed, saves the
 * options and redraws the active view.
 */
#include "shell/options/AppOptionsPps.h"

#include "shell/resource.h"
#include "shell/options/AppGeneralPpg.h"
#include "shell/options/AppLayoutPpg.h"
#include "shell/options/OptionsPages.h"
#include "drawcore/PanelColours.h"
#include "shell/options/OptionsMgr.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "afxui/CMDIFrameWnd.h"

IMPLEMENT_DYNAMIC(CAppOptionsPps, CPropertySheetExt)

BEGIN_MESSAGE_MAP(CAppOptionsPps, CPropertySheetExt)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

namespace {
// The help topics of menu commands are numbered from here by command id.
constexpr DWORD kCommandHelpBase = 0x10000;
constexpr UINT kHelpContextCommand = 0x000F;
}  // namespace

CAppOptionsPps::CAppOptionsPps(CWnd* parent) : CPropertySheetExt(IDS_APP_OPTIONS, parent) {}

LRESULT CAppOptionsPps::OnCommandHelp(WPARAM, LPARAM) {
    // The topic is the base plus the command id: an id of 0x8001 would give topic 0x18001.
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kCommandHelpBase + ID_TOOLS_OPTIONS, kHelpContextCommand);
    return TRUE;
}

INT_PTR RunAppOptions(CWnd* frame, COptionsMgr* options) {
    CAppOptionsPps sheet(frame);
    // The sheet keeps pointers to its pages, so these locals have to live until DoModal has
    // returned.
    CAppGeneralPpg general(options);
    CAppLayoutPpg layout(options);
    CPppDisplay colours(options);
    sheet.AddPage(&general);
    sheet.AddPage(&layout);
    // A 16-colour panel takes its editor colours from the panel's colours.
    if (PavGetCurrentDoc() != nullptr && draw::PanelColourBits() != draw::kSixteenColourBits)
        sheet.AddPage(&colours);
    const INT_PTR result = sheet.DoModal();
    // With any result but IDOK this function neither saves the options nor marks the document.
    if (result != IDOK) return result;
    if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->SetModifiedFlag(TRUE);
    options->SaveOptions();
    // A null frame, or one of another class, makes the cast null. The redraw is then skipped and
    // the result stays the same.
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame))
        if (CMDIChildWnd* child = mdi->MDIGetActive())
            if (CView* view = child->GetActiveView()) view->Invalidate();
    return result;
}
