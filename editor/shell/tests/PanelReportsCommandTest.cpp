// The panel printer commands of the started editor: Printer Setup, Reports
// and Triggers edit the project's report image, a cancelled dialog leaves it
// alone, and what they set survives a save and a reopen.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "panelreports/ReportImage.h"
#include "panelreportdialogs/ReportTreeDlg.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"

namespace {

// Sends menu commands to the main window and answers their dialogs with queued scripts, then
// checks the project's raw words and the linked records of its report image. It is one long
// scenario in which each step builds on the one before: printer, two reports, a trigger on the
// second, a page inserted and moved. The values are read again after saving and reopening, so the
// order of the steps decides the numbers expected at the end.
constexpr UINT kPrinterSetup = 32854;
constexpr UINT kTriggers = 32856;
constexpr UINT kReports = 32775;
constexpr UINT kInsertPage = 32839;

// Copies four bytes from a byte offset into the project. The offsets used here, 822, 826 and 830,
// are not multiples of four, so reading through a DWORD pointer would be misaligned. The caller
// must keep offset + 4 inside the record.
DWORD Word32(const sPROJECT* project, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(project) + offset, sizeof value);
    return value;
}

// Reads up to the first zero byte, so the text at the address must be terminated; the result is a
// copy.
std::string Text(VADDR address) { return reinterpret_cast<const char*>(win32::resolve(address).data()); }

class PanelReportsCommandTest : public shelltest::EditorFixture {
protected:
    CPavimoDoc* openProject() {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard("Printing");
        return app->GetCurrentDoc();
    }
    // SendMessage returns only after the handler has finished, so scripts must be queued before
    // the call and the results can be checked right after it.
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
};

TEST_F(PanelReportsCommandTest, ReportsAndTriggersAfterThePrinterSurviveASave) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(shelltest::enabledInMenu(app->m_pMainWnd->m_hWnd, kReports));
    EXPECT_TRUE(shelltest::enabledInMenu(app->m_pMainWnd->m_hWnd, kPrinterSetup));
    ASSERT_NE(GetReportImage(*doc->GetProject()), nullptr) << "a new project has an empty report image";
    EXPECT_EQ(Word32(doc->GetProject(), 822), 0u);

    // Reports on a project whose printer is not set up asks for it first.
    win32::scriptNextDialog([](win32::DialogPilot& setup) {
        EXPECT_EQ(setup.caption(), "Printer Setup");
        setup.spin(IDC_PRINTER_BAUD_SPIN, true);
        setup.setText(IDC_PRINTER_WIDTH, "132");
        setup.press(IDOK);
    });
    // Both scripts are queued before the single Reports command, in the order in which the dialogs
    // appear.
    win32::scriptNextDialog([](win32::DialogPilot& reports) {
        EXPECT_EQ(reports.caption(), "Reports");
        reports.press(IDC_REPORT_NEW);
        reports.press(IDC_REPORT_NEW);
        auto* dialog = dynamic_cast<CReportTreeDlg*>(CWnd::FromHandle(reports.dialog()));
        ASSERT_NE(dialog, nullptr);
        win32::DialogPilot general(dialog->GetSheet()->GetPage(0)->GetSafeHwnd());
        // The page goes to the report created last, which is why the second report holds the print
        // record later on.
        general.choose(IDC_GENERAL_PROJECT_PAGES, 0);
        general.press(IDC_GENERAL_ADD);
        EXPECT_EQ(general.items(IDC_GENERAL_REPORT_PAGES).size(), 1u);
        reports.press(IDOK);
    });
    command(kReports);
    const sPROJECT* project = doc->GetProject();
    EXPECT_EQ(Word32(project, 822), 1u);
    EXPECT_EQ(Word32(project, 826), 1u);
    ASSERT_EQ(GetReportCount(*project), 2);

    win32::scriptNextDialog([](win32::DialogPilot& triggers) {
        triggers.press(IDC_TRIGGER_ADD);
        // List positions count from 0: choice 1 is the second report, stored as report 1 in the
        // trigger.
        triggers.choose(IDC_TRIGGER_REPORT, 1);
        triggers.choose(IDC_TRIGGER_TYPE, 1);
        triggers.press(IDOK);
    });
    command(kTriggers);
    EXPECT_EQ(Word32(doc->GetProject(), 830), 1u);

    // Cancel keeps the image as it is.
    const VADDR before = doc->GetProject()->reportDefinitions;
    win32::scriptNextDialog([](win32::DialogPilot& triggers) {
        triggers.press(IDC_TRIGGER_ADD);
        triggers.press(IDCANCEL);
    });
    command(kTriggers);
    EXPECT_EQ(VADDR{doc->GetProject()->reportDefinitions}, before);

    // A page inserted before page 1 moves the printed page to index 1; a
    // move takes the record with the page.
    command(kInsertPage);
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
    // Follows the chain from the project again on each call, so no record pointer is held across a
    // page change. The document is captured by value, so the lambda must not be called after the
    // reopen below.
    const auto printedPage = [doc] {
        const sREPORTIMAGE* image = GetReportImage(*doc->GetProject());
        const sREPORT* second = win32::resolveAs<sREPORT>(win32::resolveAs<sREPORT>(image->firstReport)->next);
        return int{win32::resolveAs<sPRINTRECORD>(second->firstRecord)->page};
    };
    EXPECT_EQ(printedPage(), 1);
    // MovePage counts pages from 1 while the record counts from 0: page 2 moved to place 1 takes
    // the record from 1 to 0.
    doc->GetPageVector()->MovePage(2, 1);
    EXPECT_EQ(printedPage(), 0);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    // The pointer fetched before the save belongs to the closed document, so it is taken anew.
    project = doc->GetProject();
    const sREPORTIMAGE* image = GetReportImage(*project);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Word32(project, 822), 1u);
    EXPECT_EQ(Word32(project, 830), 1u);
    EXPECT_EQ(image->paperWidth, 132);
    EXPECT_EQ(image->baudRateIndex, 7);
    EXPECT_EQ(Text(image->printer.name), "Generic / Text Only");
    ASSERT_EQ(image->reportCount, 2);
    const sREPORT* first = win32::resolveAs<sREPORT>(image->firstReport);
    const sREPORT* second = win32::resolveAs<sREPORT>(first->next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(first->name), "Report 1");
    EXPECT_EQ(Text(second->name), "Report 2");
    ASSERT_EQ(second->printRecordCount, 1);
    EXPECT_EQ(win32::resolveAs<sPRINTRECORD>(second->firstRecord)->page, 0) << "inserted before, then moved back";
    EXPECT_EQ(second->header.fieldCount, 2);
    // Column 123 lies 9 before the width of 132 typed in Printer Setup, so the reports took that
    // width.
    EXPECT_EQ(win32::resolveAs<sHFRECORD>(second->header.last)->column, 123) << "Date - US right on 132 columns";
    ASSERT_EQ(image->triggerCount, 1);
    const sTRIGGER* trigger = win32::resolveAs<sTRIGGER>(image->firstTrigger);
    EXPECT_EQ(trigger->report, 1);
    EXPECT_EQ(trigger->type, 1);
    EXPECT_EQ(CheckReportImage(*project, nullptr), 1);
}

}  // namespace
