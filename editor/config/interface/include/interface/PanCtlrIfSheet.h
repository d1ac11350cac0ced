// "Panel Controller Interface": the sheet in which the user sets up how the
// panel exchanges data with its controller beside the data fields: the
// reserved data areas, the interlock mailbox and, with feature bit 0x08, the
// panel I/O modules. Each page copies its record in at InitPages and writes
// it back at its apply, in tab order.
#pragma once

#include "pavimopanelinterface_export.h"
#include "mec/CPropertySheetExt.h"
#include "sIOMODULE.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"

namespace panelif {

class CRDASetupPpg;
class CIlockMailBoxPpg;
class CPanelIOPpg;

// Feature bit of the panel I/O page.
inline constexpr DWORD kFeaturePanelIo = 0x08;
// The sheet's help topic: the command help base plus its command.
inline constexpr DWORD kPanelInterfaceHelpContext = 0x10000 + 32965;

class PAVIMOPANELINTERFACE_EXPORT CPanCtlrIfSheet : public CPropertySheetExt {
    DECLARE_DYNAMIC(CPanCtlrIfSheet)

public:
    CPanCtlrIfSheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CPanCtlrIfSheet(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CPanCtlrIfSheet() override;

    // Gives every page its copy; TRUE only when every page could read its
    // record. `moduleTable` holds `moduleCount` sIOMODULE entries.
    BOOL InitPages(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults, WORD moduleCount,
                   VADDR moduleTable);
    // Runs the sheet; the panel I/O page's work block goes afterwards,
    // whatever the result.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CRDASetupPpg* RdaPage() const { return rda_; }
    CIlockMailBoxPpg* MailboxPage() const { return mailbox_; }
    // Null without feature bit 0x08.
    CPanelIOPpg* PanelIoPage() const { return panelIo_; }

protected:
    // The help button's command and the command-help message both open the
    // sheet's topic.
    void OnSheetHelp();
    LRESULT OnSheetCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddPages();

    CRDASetupPpg* rda_ = nullptr;
    CIlockMailBoxPpg* mailbox_ = nullptr;
    CPanelIOPpg* panelIo_ = nullptr;
};

// Makes sure an address names a controller that allows reserved areas. The
// address's node setup is taken (a node not found takes the first node's
// code). With `move` and a controller that does not allow them, the address
// moves to the default address of the first controller of the project's
// list that does; FALSE when there is none (the address stays) or when no
// plug-in serves the address.
PAVIMOPANELINTERFACE_EXPORT BOOL CheckReferenceController(uPLCADR& address, BOOL move);

}  // namespace panelif
