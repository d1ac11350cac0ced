// "Panel Controller &Interface..." in the started editor: the command is
// offered while a controller of the project allows reserved areas and opens
// the interface sheet on the project, whose pages change it.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "EditorFixture.h"
#include "sMAILBOX.h"
#include "sPANELIO.h"
#include "model/network/NetNodeImp.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Drives the running editor through its own menu. Each test makes a wizard project, queues a
// dialog script and then chooses the menu item; the script runs while the sheet is open, so it has
// to be queued first. What the script reads goes into locals of the test, to be compared once the
// sheet has closed. The first test follows OK into the project's records, the second only reads
// and cancels.
constexpr UINT kPanelControllerInterface = 32965;
constexpr int kMailboxEnable = 1201, kReadIfPcw = 1203;
constexpr int kEnableRda = 1023, kKeysReference = 1001, kPlcReference = 1003;

class PanelInterfaceCommandTest : public shelltest::EditorFixture {
protected:
    // A new project on the 3964R plug-in, with the module types of the INI file.
    CPavimoDoc* openProject() {
        std::string ini = shelltest::noModelMainIni();
        // The pattern stops at the line end, so the INI lines after TargetLib stay as they are.
        ini = std::regex_replace(ini, std::regex("TargetLib=[^\r\n]*"), "TargetLib=P32MPLC014.DLL");
        ini += "\n[IOModules]\nNumModules=2\n0=0012,DIO16,2,2\n1=0013,AI4,8,0\n";
        writeIni("Pavimo32.ini", ini);
        shipIniFiles();
        // A fatal gtest assertion cannot stand in a function that returns a value, so a failed
        // start comes back as null for the test to assert on.
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
};

TEST_F(PanelInterfaceCommandTest, TheCommandOpensTheSheetOnTheProject) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    const HWND frame = app->m_pMainWnd->m_hWnd;
    EXPECT_TRUE(shelltest::enabledInMenu(frame, kPanelControllerInterface));
    // Cleared so that IsModified() further down reflects what the sheet did, not the making of the
    // project.
    doc->SetModifiedFlag(FALSE);

    std::string caption;
    int pages = 0;
    std::vector<std::string> modules;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(pilot.dialog()));
        ASSERT_NE(sheet, nullptr);
        pages = sheet->GetPageCount();
        // MFC creates a page's window when the page is first activated, so m_hWnd of pages 2 and 1
        // is usable only after SetActivePage. Page 0 is active from the start.
        sheet->SetActivePage(2);
        win32::DialogPilot::settle();
        modules = win32::DialogPilot(sheet->GetPage(2)->m_hWnd).items(1322);
        sheet->SetActivePage(1);
        win32::DialogPilot::settle();
        win32::DialogPilot mailbox(sheet->GetPage(1)->m_hWnd);
        mailbox.check(kMailboxEnable, true);
        mailbox.check(kReadIfPcw, true);
        pilot.press(IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(win32::chooseMenuBarItem(frame, kPanelControllerInterface));
    // No script left means that a dialog did open and took it.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_EQ(caption, "Panel Controller Interface");
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(modules, (std::vector<std::string>{"DIO16", "AI4"}));

    const sPROJECT* project = doc->GetProject();
    ASSERT_EQ(+project->mailboxPresent, 1);
    const sMAILBOX* mailbox = win32::resolveAs<sMAILBOX>(project->mailbox);
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(std::memcmp(mailbox->mark, "MBOX", 4), 0);
    EXPECT_EQ(WORD{mailbox->readMode}, 2);
    // The script only shows the I/O page and edits nothing there; the count matches NumModules=2
    // of the INI file.
    const sPANELIO* panelIo = win32::resolveAs<sPANELIO>(project->panelIo);
    ASSERT_NE(panelIo, nullptr) << "the I/O page made the record";
    EXPECT_EQ(WORD{panelIo->moduleTableCount}, 2);
    EXPECT_TRUE(doc->IsModified());

    // Without a controller that allows reserved areas the command is not offered.
    const CNetNodeImp* nodes = doc->GetChunks()->netNodes.get();
    ASSERT_NE(nodes, nullptr);
    ASSERT_FALSE(nodes->GetEntries().empty());
    // Cleared on every entry, since a single permitting controller would keep the command enabled.
    for (MDCNetNodeItem* entry : nodes->GetEntries()) entry->m_bRDAPermitted = 0;
    EXPECT_FALSE(shelltest::enabledInMenu(frame, kPanelControllerInterface));
}

// The reference edits show the areas' addresses as their plug-in writes them.
TEST_F(PanelInterfaceCommandTest, TheReservedAreasShowTheirReferences) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    std::string keys, plc;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(pilot.dialog()));
        ASSERT_NE(sheet, nullptr);
        win32::DialogPilot rda(sheet->GetPage(0)->m_hWnd);
        rda.check(kEnableRda, true);
        // Copied out before Cancel, which destroys the edits.
        keys = rda.text(kKeysReference);
        plc = rda.text(kPlcReference);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, kPanelControllerInterface));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(keys.empty()) << "the key area's reference";
    EXPECT_FALSE(plc.empty()) << "the controller area's reference";
}

}  // namespace
