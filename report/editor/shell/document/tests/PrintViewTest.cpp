// The layout view printing a report of a codec-written project through the
// print dialog into a PDF file that poppler reads back, its preview drawn
// through the same OnPrint, the print dialog's messages, and how a run
// started from the command line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "PrintedReport.h"
#include "TestProject.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CPreviewView.h"
#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/CRpTable.h"
#include "reportprint/CCommonPrintDlg.h"
#include "reportprinting/CRPPreviewView.h"
#include "reportprinting/UnattendedRun.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "reporteditor/resource.h"
#include "rpproject/CIniFile.h"
#include "rpproject/CProject.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/registry.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

// openProject writes these 18 characters, then the byte 0x1A, then the codec's bytes, so the body
// starts at offset 19. The terminating null of the array is not written.
const char kProjectHead[] = "Mirak Project File";
using namespace printedreport;

// A window that records the messages it gets: the print dialog's side of
// the view's answers, or the main frame.
class RecordingWindow {
public:
    // Registering the class again for a second window fails because the name is taken, and
    // CreateWindowEx then uses the class that is already there. That is why the result of
    // RegisterClass is not looked at.
    RecordingWindow() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.lpszClassName = "PrintViewRecordingWindow";
        RegisterClass(&windowClass);
        window = CreateWindowEx(0, "PrintViewRecordingWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The address is stored after CreateWindowEx returns, so messages sent during creation
        // meet empty user data and go unrecorded. The window keeps this address, so the object
        // must stay where it is while the window lives.
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingWindow() { DestroyWindow(window); }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // Lets a test compare the whole list of messages at once: their number, their order and
        // both parameters.
        bool operator==(const Message&) const = default;
    };
    HWND window = nullptr;
    std::vector<Message> messages;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtr(handle, GWLP_USERDATA));
        // Ids from 9000 to 9999 are kept. Ordinary window messages have lower numbers and would
        // upset the tests that compare the list exactly. A message the tests are to see must have
        // its id in this range.
        if (self != nullptr && message >= 9000 && message < 10000) self->messages.push_back({message, wParam, lParam});
        return ::DefWindowProc(handle, message, wParam, lParam);
    }
};

// Puts a real document, frame and view around a temporary folder. Much of what it sets is shared
// by the process (printer settings, stored settings, run state, dialog hooks), so TearDown has to
// undo what SetUp did. Two tests call the pair again inside a loop, so both must work repeatedly
// on one fixture object.
class PrintViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::utilityLibraryAllocatorSetter()(&AppFmallocExport); }
    void SetUp() override {
        // The printer list is replaced before UseDefaultPrinter, so the default is chosen from
        // this list and does not depend on the printers of the machine.
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        CDeviceInfo& device = GetDeviceInfo();
        ASSERT_TRUE(device.UseDefaultPrinter());
        device.SetPaperSizeCode(9);  // A4
        device.SetOrientation(DMORIENT_PORTRAIT);
        // Comes after the paper code and the orientation because the page size is computed from
        // them.
        device.ComputePageSize();
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setManualTimers(true);
        g_pStoredSetting = &settings;
        settings.SetHideEmptyTables(false);
        settings.SetTemplateDirectory((folder.path().string() + "/").c_str());
        pdf = path("out.pdf");
        // The lambda reads printerOk and pdf when the printer is asked for, so a test can still
        // change printerOk after SetUp. The recorded flags also count how often the printer dialog
        // was requested. TearDown replaces the lambda because it holds this.
        win32::setPrintDialogPresenter([this](const win32::PrintDialogRequest& request) {
            printerDialogFlags.push_back(request.flags);
            return win32::PrintDialogAnswer{printerOk, "", pdf};
        });
        // The run state, the preview flag and the command line are put back to their defaults
        // because a looping test comes here again after a round that changed them.
        CurrentUnattendedRun() = UnattendedRun{};
        g_bPrintFromPreview = false;
        commandLine = ReportCommandLine{};
        printerOk = true;
        printerDialogFlags.clear();
        // Tests take the existence of this file as proof that something was printed, so a file
        // from an earlier round must be gone.
        std::filesystem::remove(pdf);
        SetReportMainWindow(main.window);
        owner = std::make_unique<CReportPavimoDoc>();
        // The document gets the address, so that unattended() can still change the command line
        // after SetUp and have the next command see it.
        owner->SetCommandLine(&commandLine);
        ASSERT_TRUE(doc().OnNewDocument());
        ASSERT_TRUE(frame.Create(nullptr, "Report", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        frame.ShowWindow(SW_SHOW);
        owned = std::make_unique<CReportPavimoView>();
        view = owned.get();
        // The view joins the document before its window is made, and OnInitialUpdate is called by
        // hand because the test builds the view itself and not through a document template.
        doc().AddView(view);
        ASSERT_TRUE(view->Create(&frame));
        view->OnInitialUpdate();
    }
    void TearDown() override {
        // Takes out a quit that the test left in the queue. Otherwise the next call of takeQuit
        // would report it for the wrong run.
        takeQuit();
        win32::clearDialogScripts();
        // The order matters: the document lets go of the view first, then the windows go, then the
        // view object, and the document last.
        doc().RemoveView(view);
        frame.DestroyWindow();
        owned.reset();
        owner.reset();
        SetReportMainWindow(nullptr);
        g_pStoredSetting = nullptr;
        win32::setManualTimers(false);
        win32::setPrintDialogPresenter({});
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setInstalledPrintersForTesting(std::nullopt);
        ::SetCurrentDirectory(startFolder.c_str());
    }

    CReportPavimoDoc& doc() { return *owner; }
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    // Sections count from zero, so in the default report this is the table set that follows the
    // cover. The pointers are not checked, so a report must exist, as it does after OnNewDocument.
    CElement& body() { return *doc().m_pReport->GetSection(1)->GetPage(1)->GetElement(0); }
    // The item is handed to the page element, and the returned pointer is for looking at it. No
    // test deletes it.
    CTableItem* addTable(int kind) {
        CTableItem* item = tableitems::CreateTableItem(kind);
        body().AddItem(item);
        return item;
    }
    // A project of `pages` panel pages in two languages, opened with every language.
    void openProject(int pages = 3) {
        mprjtest::Codec codec;
        const HGLOBAL project = mprjtest::BuildProject({.pages = pages, .languages = 2, .full = true});
        const std::vector<BYTE> bytes = mprjtest::Save(codec, project);
        // A failed ASSERT leaves openProject but not the test that called it, so the test goes on
        // without a project.
        ASSERT_FALSE(bytes.empty());
        {
            // The inner block closes the stream, so the bytes are on disk before OpenProject reads
            // them. Binary mode keeps the codec's bytes as they are.
            std::ofstream out(path("plant.mpr"), std::ios::binary);
            out << kProjectHead << '\x1A';
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // Queued before OpenProject because the language dialog runs inside that call. It comes up
        // because the project has two languages.
        win32::scriptNextDialog([](win32::DialogPilot& languages) {
            languages.press(724);
            languages.press(723);
        });
        ASSERT_TRUE(doc().OpenProject(path("plant.mpr").c_str()));
        // Fills the tables from the opened project. The tests therefore add their table items
        // before they call openProject.
        doc().RefreshReport(true);
    }
    void reportWithTables() {
        addTable(kAlarmKind);
        addTable(kContentsKind);
        openProject();
    }
    // The next print dialog: OK, or Cancel.
    void answerPrintDialog(bool ok) {
        // Must be called before the command, since the dialog opens while the command runs. The
        // answer is captured by value because the script runs after this function has returned.
        win32::scriptNextDialog([ok](win32::DialogPilot& dialog) { dialog.press(ok ? IDOK : IDCANCEL); });
    }
    // Call it after SetUp, which clears these values, and before the command whose ending is to be
    // tested.
    void unattended(bool quit, bool hide = false) {
        commandLine.templateAndProject = true;
        CurrentUnattendedRun().quit = quit;
        CurrentUnattendedRun().hide = hide;
    }
    // The code of a quit the run asked for, -1 when none.
    static int takeQuit() {
        MSG message{};
        // The filter picks out WM_QUIT and leaves other messages in the queue. The exit code is in
        // wParam. The message is removed, so a second call gives -1.
        return ::PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    // SendMessage returns when the handler is done, with its dialogs, printing and message boxes,
    // so a test can check the results on the next line.
    void command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    // The page count the view's page list gives on a printer DC.
    int printedPages() {
        const HDC printer = GetDeviceInfo().CreatePrinterDC();
        const int pages = view->BuildPageList(printer);
        ::DeleteDC(printer);
        return pages;
    }

    // Taken when the fixture is built, because opening a document makes the template folder
    // current. TearDown goes back here before the temporary folder is removed.
    std::string startFolder = std::filesystem::current_path().string();
    testsupport::TempFolder folder;
    std::string pdf;
    bool printerOk = true;
    std::vector<DWORD> printerDialogFlags;
    win32::MessageBoxSink boxes;
    CStoredSetting settings;
    RecordingWindow main;
    ReportCommandLine commandLine;
    std::unique_ptr<CReportPavimoDoc> owner;

    CFrameWnd frame;
    std::unique_ptr<CReportPavimoView> owned;
    // A plain pointer to what owned holds, good from SetUp until TearDown.
    CReportPavimoView* view = nullptr;
};

TEST_F(PrintViewTest, PrintingWritesEveryPrintedPageOfTheReportIntoTheChosenFile) {
    CTableItem* alarms = addTable(kAlarmKind);
    addTable(kContentsKind);
    openProject();
    // Counted before the print command, so the expected number does not come from the job under
    // test.
    const int expected = printedPages();
    ASSERT_GT(expected, 0);
    answerPrintDialog(true);
    command(ID_PRINT_REPORT);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the print dialog was shown";
    ASSERT_EQ(printerDialogFlags.size(), 1u) << "the printer was asked for";
    // Just the bits of kPrintDialogFlags are compared, so further flags in the request do not
    // matter.
    EXPECT_EQ(printerDialogFlags[0] & kPrintDialogFlags, kPrintDialogFlags);
    EXPECT_FALSE(view->IsPrinting());
    ASSERT_EQ(pdfpages::pageCount(pdf), expected);
    // A result of 0 from rfind with start 0 means the text begins this way, and anything may
    // follow. A4 is 210 by 297 mm, which at 72 points to the inch is about 595 by 842.
    EXPECT_EQ(pdfpages::info(pdf, "Page size").rfind("595 x 842 pts", 0), 0u) << pdfpages::info(pdf, "Page size");
    std::string all;
    for (const std::string& text : pdfpages::pageTexts(pdf)) all += text;
    ASSERT_NE(alarms->GetTable(), nullptr);
    EXPECT_NE(all.find(alarms->GetTable()->m_strTitle.GetString()), std::string::npos) << all;
    const std::vector<pdfpages::Raster> pages = pdfpages::rasters(pdf, 96, folder.path());
    ASSERT_EQ(static_cast<int>(pages.size()), expected);
    for (const auto& page : pages) {
        EXPECT_FALSE(hasRed(page)) << "no guides on paper";
        EXPECT_FALSE(blank(page));
    }
    EXPECT_TRUE(doc().IsModified());
}

// Two table sets (alarms, panel setup and the contents; the display preview
// with its pictures and data fields): each table title prints on the page
// the contents gives for it, on A4 sheets with no guides.
TEST_F(PrintViewTest, TheContentsGivesThePagesTheTablesPrintOn) {
    buildTwoTableSets(*doc().m_pReport);
    openProject();
    answerPrintDialog(true);
    command(ID_PRINT_REPORT);
    ASSERT_NE(view->GetPageList(), nullptr);
    // The page list stays with the view after the job, so its total can be compared with the PDF.
    const int total = view->GetPageList()->m_nTotal;
    ASSERT_GT(total, 2);
    EXPECT_EQ(pdfpages::pageCount(pdf), total);
    EXPECT_EQ(pdfpages::info(pdf, "Page size").rfind("595 x 842 pts", 0), 0u);
    const std::vector<std::string> texts = pdfpages::pageTexts(pdf);
    ASSERT_EQ(static_cast<int>(texts.size()), total);
    const cont_desc& contents = doc().m_contents;
    ASSERT_GE(contents.m_entries.size(), 3u) << "alarms, panel setup and the display preview's tables";
    for (const auto& entry : contents.m_entries) {
        // This is an index from zero into texts. An entry on page 2 with an offset of 1 gives
        // index 3, which the failure message calls page 4. The two range checks have to come
        // before texts is indexed.
        const int page = entry->m_nPage + contents.m_nPageOffset;
        ASSERT_GE(page, 0);
        ASSERT_LT(page, total) << entry->m_strTitle.GetString();
        EXPECT_NE(squeezed(texts[page]).find(squeezed(printedHeading(entry->m_strTitle.GetString()))), std::string::npos)
            << entry->m_strTitle.GetString() << " on page " << page + 1 << "\n" << texts[page];
    }
    for (const auto& sheet : pdfpages::rasters(pdf, 96, folder.path())) {
        EXPECT_FALSE(hasRed(sheet));
        EXPECT_FALSE(blank(sheet));
    }
}

// A project that names no panel (the codec tests' project) is described
// with the model the panel model file lists first, the display the project
// editor shows such a project on, instead of "Unknown".
TEST_F(PrintViewTest, AProjectThatNamesNoPanelPrintsTheFirstListedModel) {
    char models[256] = {};
    // With a null key the call returns the key names of the section, separated by null characters.
    // Reading the buffer as one C string therefore gives the first name.
    GetPrivateProfileString("Panel Model", nullptr, "", models, sizeof models, CIniFile::getDisplaysIni().GetString());
    const std::string first = models;
    ASSERT_FALSE(first.empty());
    addTable(kPanelSetupKind);
    openProject();
    answerPrintDialog(true);
    command(ID_PRINT_REPORT);
    std::string all;
    for (const std::string& text : pdfpages::pageTexts(pdf)) all += text;
    for (const char* label : {"Model:", "Panel type:"}) {
        const std::size_t at = all.find(label);
        ASSERT_NE(at, std::string::npos) << label << "\n" << all;
        // Cuts from the label to the end of its line. If no line end follows, the length is larger
        // than what is left and substr takes the rest.
        const std::string line = all.substr(at, all.find('\n', at) - at);
        EXPECT_NE(line.find(first), std::string::npos) << line;
        EXPECT_EQ(line.find("Unknown"), std::string::npos) << line;
    }
}

// The preview draws the pages the job prints: as many, and the same pixels
// within the difference of two rasterisers.
TEST_F(PrintViewTest, ThePreviewShowsThePagesThatPrint) {
    reportWithTables();
    answerPrintDialog(true);
    command(ID_PRINT_REPORT);
    const std::vector<pdfpages::Raster> printed = pdfpages::rasters(pdf, 96, folder.path());
    ASSERT_FALSE(printed.empty());
    // The preview asks through the print dialog as well, so it needs its own answer, although it
    // does not go on to the printer dialog.
    answerPrintDialog(true);
    command(ID_PREVIEW_REPORT);
    // The preview is looked up by its child id in the frame. FromHandlePermanent makes no
    // temporary wrapper, so a missing preview gives null here and the ASSERT stops the test.
    auto* preview = dynamic_cast<CRPPreviewView*>(
        CWnd::FromHandlePermanent(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20)));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(printerDialogFlags.size(), 1u) << "a preview asks for no printer";
    printedreport::ExpectPreviewMatchesPrint(*preview, printed);
    EXPECT_TRUE(preview->PressButton(AFX_ID_PREVIEW_CLOSE));
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_EQ(takeQuit(), -1) << "an interactive preview ends nothing";
}

// What the print dialog sends the view while it is open.
TEST_F(PrintViewTest, TheViewAnswersThePrintDialog) {
    reportWithTables();
    RecordingWindow dialog;
    // The view sends its answer to the window given in wParam, so the recording window can take
    // the place of the dialog.
    const WPARAM from = reinterpret_cast<WPARAM>(dialog.window);
    view->SendMessage(WM_PRINT_PRINTER_CHANGED, from, 0);
    EXPECT_EQ(dialog.messages, (std::vector<RecordingWindow::Message>{{WM_PRINT_REFRESH, 1, 0}}));

    // A template with data sets, one that is missing, one without data sets.
    const std::string good = path("good.tpl"), empty = path("empty.tpl");
    ASSERT_TRUE(doc().SaveTemplateAs(good.c_str()));
    CReportPavimoDoc plain;
    ASSERT_TRUE(plain.OnNewDocument());
    ASSERT_TRUE(plain.SaveTemplateAs(empty.c_str()));
    struct Case {
        std::string file;
        LPARAM answer;
    };
    for (const Case& c : {Case{good, kTemplateLoaded}, Case{path("absent.tpl"), kTemplateNotLoaded},
                          Case{empty, kTemplateWithoutDataSets}}) {
        dialog.messages.clear();
        boxes.clear();
        // The path travels as a plain pointer, which is valid because SendMessage returns before
        // c.file goes away.
        view->SendMessage(WM_PRINT_LOAD_TEMPLATE, from, reinterpret_cast<LPARAM>(c.file.c_str()));
        EXPECT_EQ(dialog.messages, (std::vector<RecordingWindow::Message>{{WM_PRINT_TEMPLATE_LOADED, 1, c.answer}}))
            << c.file;
    }
    EXPECT_TRUE(doc().m_pReport != nullptr);
}

TEST_F(PrintViewTest, SavingFromTheDialogWritesTheTemplate) {
    reportWithTables();
    ASSERT_TRUE(doc().SaveTemplateAs(path("kept.tpl").c_str()));
    // The first save gives the document its template path. With the file removed, its return shows
    // that the message wrote it.
    std::filesystem::remove(path("kept.tpl"));
    view->SendMessage(WM_PRINT_SAVE_TEMPLATE, 0, 0);
    EXPECT_TRUE(std::filesystem::exists(path("kept.tpl")));
}

TEST_F(PrintViewTest, PrintSetupAsksForThePrinterAndLaysTheReportOutAgain) {
    reportWithTables();
    // Any drawing still due is done before the count is read, so a later rise comes from the
    // set-up command.
    view->Invalidate();
    ::UpdateWindow(view->m_hWnd);
    const int layouts = view->GetLayoutCount();
    command(ID_PRINT_SETUP_REPORT);
    ASSERT_EQ(printerDialogFlags.size(), 1u);
    EXPECT_EQ(printerDialogFlags[0] & kPrintSetupDialogFlags, kPrintSetupDialogFlags);
    EXPECT_NE(printerDialogFlags[0] & PD_PRINTSETUP, 0u);
    ::UpdateWindow(view->m_hWnd);
    win32::DialogPilot::settle();
    CDC dc;
    const HDC screen = ::GetDC(view->m_hWnd);
    dc.Attach(screen);
    view->OnDraw(&dc);
    // A CDC deletes the DC it still holds when it goes, but this one came from GetDC and has to be
    // released.
    dc.Detach();
    ::ReleaseDC(view->m_hWnd, screen);
    EXPECT_GT(view->GetLayoutCount(), layouts) << "9728 with lParam 1 forces a new layout";
}

// How each run ends: what was said, whether a dialog came, the quit the run
// asked for and how the main window was left.
TEST_F(PrintViewTest, RunsEndAsTheCommandLineAsked) {
    struct Case {
        const char* name;
        bool withTables, withProject, unattended, quit, preview;
        int dialog;  // -1 none, 0 Cancel, 1 OK
        // When false, the print dialog may still be answered with OK, but the printer dialog that
        // follows reports Cancel.
        bool printerChosen;
        std::vector<std::string> said;
        int quitCode;
        // The last show command given to the main window, -1 when it was left alone.
        int show;
        bool printed;
    };
    const std::string noProject = "Project file is not available. There is no data to print.";
    const std::string noSets = "There is no data sets specified in the template file to print.";
    // A cancelled run with /quit ends with the same code as a printed one. Failure is kept for a
    // missing project and for a preview without data sets. The unattended print without data sets
    // still brings up the print dialog, while the interactive one stops with a message.
    const Case cases[] = {
        {"cancel with /quit", true, true, true, true, false, 0, true, {}, kRunPrinted, -1, false},
        {"cancel without /quit", true, true, true, false, false, 0, true, {}, -1, SW_SHOWMAXIMIZED, false},
        {"interactive print without data sets", false, true, false, false, false, -1, true, {noSets}, -1, -1, false},
        {"unattended print without data sets", false, true, true, true, false, 0, true, {}, kRunPrinted, -1, false},
        {"unattended preview without data sets", false, true, true, true, true, -1, true, {noSets}, kRunFailed, -1, false},
        {"no project", true, false, false, false, false, -1, true, {noProject}, -1, -1, false},
        {"unattended, no project", true, false, true, true, false, -1, true, {noProject}, kRunFailed, -1, false},
        {"printer dialog cancelled, /quit", true, true, true, true, false, 1, false, {}, kRunPrinted, -1, false},
        {"printed with /quit", true, true, true, true, false, 1, true, {}, kRunPrinted, -1, true},
        {"printed without /quit", true, true, true, false, false, 1, true, {}, -1, SW_SHOWMAXIMIZED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the first round, so each round first takes down
        // what is standing. The last round is taken down by the framework.
        TearDown();
        SetUp();
        if (c.withTables) addTable(kAlarmKind);
        if (c.withProject) openProject();
        if (c.unattended) unattended(c.quit);
        printerOk = c.printerChosen;
        if (c.dialog >= 0) answerPrintDialog(c.dialog == 1);
        // A spare script that should be left over. With a dialog expected, two are queued and one
        // is used; with none expected, one is queued and none is used. Both leave 1. A missing
        // dialog leaves 2 and an extra one leaves 0.
        win32::scriptNextDialog([](win32::DialogPilot& unexpected) { unexpected.press(IDCANCEL); });
        boxes.clear();
        command(c.preview ? ID_PREVIEW_REPORT : ID_PRINT_REPORT);
        EXPECT_EQ(win32::pendingDialogScripts(), 1u) << "the print dialog came, or none did";
        win32::clearDialogScripts();
        EXPECT_EQ(shown(), c.said);
        EXPECT_EQ(takeQuit(), c.quitCode);
        EXPECT_EQ(CurrentUnattendedRun().lastShow, c.show);
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
        EXPECT_FALSE(view->IsPrinting());
    }
}

// Paper smaller than the margins: the pages cannot be made, nothing prints,
// the screen draws again and an unattended run ends with status 1.
TEST_F(PrintViewTest, AReportThatCannotBePaginatedPrintsNothing) {
    reportWithTables();
    unattended(true);
    CDeviceInfo& device = GetDeviceInfo();
    device.SetPaperSizeCode(0);
    device.SetCustomWidth(20.0f);
    device.SetCustomLength(20.0f);
    // The size set above takes effect here, so this call must come after the setters and before
    // the print command.
    device.ComputePageSize();
    answerPrintDialog(true);
    boxes.clear();
    command(ID_PRINT_REPORT);
    const std::vector<std::string> said = shown();
    // Looks for this message among those shown, so others may appear with it.
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "Can not create pages because project contents can not be placed at required paper sheet. "
                        "Select larger paper sheet."),
              said.end());
    EXPECT_FALSE(view->IsPrinting()) << "the screen is drawn again";
    EXPECT_EQ(takeQuit(), kRunFailed);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The device settings are shared by the process, so the paper goes back to A4.
    device.SetPaperSizeCode(9);
    device.ComputePageSize();
}

// Printing from the preview window of an unattended run leaves the window
// as /hide asks instead of quitting; Close with /quit ends the run.
TEST_F(PrintViewTest, ThePreviewWindowEndsAnUnattendedRun) {
    struct Case {
        const char* name;
        UINT button;
        bool hide;
        int quitCode;
        int show;
        bool printed;
    };
    // Both rounds ask for quit, yet just Close produces it. Print writes the file and hides the
    // window without ending the run.
    const Case cases[] = {
        {"Close", AFX_ID_PREVIEW_CLOSE, false, kRunPrinted, SW_HIDE, false},
        {"Print with /hide", AFX_ID_PREVIEW_PRINT, true, -1, SW_HIDE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        reportWithTables();
        unattended(true, c.hide);
        CurrentUnattendedRun().preview = true;
        answerPrintDialog(true);
        command(ID_PREVIEW_REPORT);
        EXPECT_EQ(CurrentUnattendedRun().lastShow, SW_SHOWMAXIMIZED) << "the preview shows maximised";
        auto* preview = dynamic_cast<CRPPreviewView*>(
            CWnd::FromHandlePermanent(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST + 0x20)));
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->PressButton(c.button));
        EXPECT_EQ(takeQuit(), c.quitCode);
        // The window was maximised before the button was pressed, so SW_HIDE here can only come
        // from the button.
        EXPECT_EQ(CurrentUnattendedRun().lastShow, c.show);
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
        // The flag is global. Left set, it would make a later print look as if it came from the
        // preview.
        EXPECT_FALSE(g_bPrintFromPreview);
    }
}

}  // namespace
