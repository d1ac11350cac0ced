// The program started as the project editor starts it, with a template of
// two table sets and a project of three pages in two languages: the print
// dialog and the printer's dialog answered as a user would, the report
// written into a PDF file that poppler reads back, the preview, and how
// each run ends with its exit status.
#include <filesystem>

#include "AppFixture.h"
#include "PdfPages.h"
#include "PrintedReport.h"
#include "afxui/CPreviewView.h"
#include "afxui/CommandIds.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportprinting/CRPPreviewView.h"
#include "reportprinting/ProgramThreadSync.h"
#include "reportprinting/UnattendedRun.h"
#include "rpproject/CProject.h"
#include "testsupport/PrivateCups.h"

namespace reportapptest {
namespace {

using namespace printedreport;

class PrintRunTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        sendViewCommands = true;
        pdf = path("out.pdf");
        win32::setPrintDialogPresenter([this](const win32::PrintDialogRequest&) {
            ++printerDialogs;
            return win32::PrintDialogAnswer{true, "", pdf};
        });
    }
    void TearDown() override {
        win32::clearDialogScripts();
        win32::setPrintDialogPresenter({});
        AppFixture::TearDown();
    }
    // The template the tests print, saved by the editor itself; it keeps
    // the printer given, else the test's PDF file, for runs that ask none.
    std::string writeReport(const std::string& name, bool withTables = true, const std::string& printer = {}) {
        EXPECT_TRUE(start());
        choosePrinter(printer, printer.empty() ? pdf : std::string());
        if (withTables) buildTwoTableSets(*document()->m_pReport);
        EXPECT_TRUE(document()->SaveTemplateAs(path(name).c_str()));
        close();
        return path(name);
    }
    std::string writeProjectInTwoLanguages(const std::string& name) {
        mprjtest::Codec codec;
        const HGLOBAL project = mprjtest::BuildProject({.pages = 3, .languages = 2, .full = true});
        const std::vector<BYTE> body = mprjtest::Save(codec, project);
        EXPECT_FALSE(body.empty());
        std::ofstream out(path(name), std::ios::binary);
        out << kProjectHead << '\x1A';
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        return path(name);
    }
    // The dialogs of a run as they come: the project's languages (all of
    // them), then the print dialog, answered with OK or Cancel.
    void answerDialogs(bool printOk) {
        for (int i = 0; i < 2; ++i)
            win32::scriptNextDialog([printOk](win32::DialogPilot& dialog) {
                if (dialog.control(724) != nullptr) {
                    dialog.press(724);
                    dialog.press(723);
                } else {
                    dialog.press(printOk ? IDOK : IDCANCEL);
                }
            });
    }
    CReportPavimoView* view() const {
        auto* main = dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
        return main != nullptr ? dynamic_cast<CReportPavimoView*>(main->GetActiveView()) : nullptr;
    }
    CRPPreviewView* preview() const {
        return dynamic_cast<CRPPreviewView*>(
            CWnd::FromHandlePermanent(::GetDlgItem(app->m_pMainWnd->m_hWnd, AFX_IDW_PANE_FIRST + 0x20)));
    }
    // Runs the message loop to the end; the exit status.
    int finish() {
        const int status = app->Run();
        app->m_pMainWnd = nullptr;
        app.reset();
        return status;
    }

    std::string pdf;
    int printerDialogs = 0;
};

// A print that quits asks nothing: the project's default language, the
// print dialog's own choice and the template's printer (no script answers).
TEST_F(PrintRunTest, AnUnattendedPrintWritesTheReportAndEndsWithStatusZero) {
    const std::string tpl = writeReport("f.tpl");
    const std::string project = writeProjectInTwoLanguages("f.mpr");
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/quit", "/nosplash"}));
    EXPECT_EQ(printerDialogs, 0);
    ASSERT_NE(view(), nullptr);
    ASSERT_NE(view()->GetPageList(), nullptr);
    const int total = view()->GetPageList()->m_nTotal;
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& entry : document()->m_contents.m_entries)
        entries.emplace_back(entry->m_strTitle.GetString(), entry->m_nPage + document()->m_contents.m_nPageOffset);
    EXPECT_EQ(finish(), 0);

    ASSERT_GT(total, 2);
    EXPECT_EQ(pdfpages::pageCount(pdf), total);
    EXPECT_EQ(pdfpages::info(pdf, "Page size").rfind("595 x 842 pts", 0), 0u) << pdfpages::info(pdf, "Page size");
    const std::vector<std::string> texts = pdfpages::pageTexts(pdf);
    ASSERT_EQ(static_cast<int>(texts.size()), total);
    ASSERT_GE(entries.size(), 3u);
    for (const auto& [title, page] : entries) {
        ASSERT_GE(page, 0);
        ASSERT_LT(page, total) << title;
        EXPECT_NE(squeezed(texts[page]).find(squeezed(printedHeading(title))), std::string::npos)
            << title << " on page " << page + 1 << "\n" << texts[page];
    }
    for (const auto& sheet : pdfpages::rasters(pdf, 96, folder.path())) {
        EXPECT_FALSE(hasRed(sheet));
        EXPECT_FALSE(blank(sheet));
    }
}

// A printer of the system (a print server of the test's own) chosen in the
// printer's dialog gets the whole report, every page with its heading.
// The print server comes up before the program makes its first printer.
class SystemPrinterRunTest : public PrintRunTest {
protected:
    testsupport::PrivateCups cups;
};

TEST_F(SystemPrinterRunTest, AWholeReportArrivesAtASystemPrinter) {
    ASSERT_TRUE(cups.started()) << cups.error();
    win32::setInstalledPrintersForTesting(std::nullopt);
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        ++printerDialogs;
        win32::PrintDialogAnswer answer;
        answer.ok = true;
        answer.printer = cups.queue();
        return answer;
    });
    const std::string tpl = writeReport("f.tpl", true, cups.queue());
    const std::string project = writeProjectInTwoLanguages("f.mpr");
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/quit", "/nosplash"}));
    EXPECT_EQ(printerDialogs, 0);
    ASSERT_NE(view(), nullptr);
    ASSERT_NE(view()->GetPageList(), nullptr);
    const int total = view()->GetPageList()->m_nTotal;
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& entry : document()->m_contents.m_entries)
        entries.emplace_back(entry->m_strTitle.GetString(), entry->m_nPage + document()->m_contents.m_nPageOffset);
    EXPECT_EQ(finish(), 0);

    const auto documents = cups.documents(1, std::chrono::seconds(60));
    ASSERT_EQ(documents.size(), 1u);
    const std::string printed = documents.front().string();
    ASSERT_GT(total, 2);
    EXPECT_EQ(pdfpages::pageCount(printed), total);
    const std::vector<std::string> texts = pdfpages::pageTexts(printed);
    ASSERT_EQ(static_cast<int>(texts.size()), total);
    ASSERT_GE(entries.size(), 3u);
    for (const auto& [title, page] : entries) {
        ASSERT_GE(page, 0);
        ASSERT_LT(page, total) << title;
        EXPECT_NE(squeezed(texts[page]).find(squeezed(printedHeading(title))), std::string::npos)
            << title << " on page " << page + 1 << "\n" << texts[page];
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The preview's pages are the printed ones; its Close ends the run.
TEST_F(PrintRunTest, TheUnattendedPreviewShowsThePrintedPagesAndCloseEndsTheRun) {
    const std::string tpl = writeReport("f.tpl");
    const std::string project = writeProjectInTwoLanguages("f.mpr");
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/quit", "/nosplash"}));
    EXPECT_EQ(finish(), 0);
    const std::vector<pdfpages::Raster> printed = pdfpages::rasters(pdf, 96, folder.path());
    ASSERT_FALSE(printed.empty());
    std::filesystem::remove(pdf);

    // The preview asks: the languages as offered (as the print took them), Preview.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(723); });
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
    ASSERT_TRUE(start({"/t", tpl, "/p", project, "/PREVIEW", "/quit", "/nosplash"}));
    CRPPreviewView* shown = preview();
    ASSERT_NE(shown, nullptr);
    printedreport::ExpectPreviewMatchesPrint(*shown, printed);
    EXPECT_TRUE(shown->PressButton(AFX_ID_PREVIEW_CLOSE));
    EXPECT_EQ(finish(), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintRunTest, RunsEndWithTheirStatus) {
    struct Case {
        const char* name;
        bool withTables;
        std::vector<std::string> switches;
        bool printOk;
        std::vector<std::string> said;
        int status;
    };
    const std::string noSets = "There is no data sets specified in the template file to print.";
    const Case cases[] = {
        // A print with /quit asks nothing; a preview still asks.
        {"Cancel with /quit", true, {"/PREVIEW", "/quit"}, false, {}, 0},
        {"a preview without data sets", false, {"/PREVIEW", "/quit"}, true, {noSets}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tpl = writeReport(c.withTables ? "f.tpl" : "empty.tpl", c.withTables);
        const std::string project = writeProjectInTwoLanguages("f.mpr");
        answerDialogs(c.printOk);
        std::vector<std::string> arguments{"/t", tpl, "/p", project, "/nosplash"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        boxes.clear();
        ASSERT_TRUE(start(arguments));
        // The project's own notices (display information, drivers) come too.
        const std::vector<std::string> said = shown();
        for (const std::string& text : {noSets})
            EXPECT_EQ(std::count(said.begin(), said.end(), text), std::count(c.said.begin(), c.said.end(), text)) << text;
        EXPECT_EQ(finish(), c.status);
        EXPECT_FALSE(std::filesystem::exists(pdf));
        win32::clearDialogScripts();
    }
}

// Each way an unattended print ends: its exit status, whether the report
// reached its file, and what the run said (its boxes go to the error stream
// when nobody answers them, as the program's own reasons do).
TEST_F(PrintRunTest, UnattendedPrintsEndWithTheirStatusOutputAndMessage) {
    enum class Template { kPrinterWithFile, kFilePrinterWithoutFile, kMissing, kDamaged };
    struct Case {
        const char* name;
        Template tpl;
        bool printerInstalled;
        bool projectThere;
        int status;
        bool written;
        const char* said;  // a part of what the run said; null: no failure said
    };
    const Case cases[] = {
        {"a printer with its file", Template::kPrinterWithFile, true, true, 0, true, nullptr},
        {"a file printer without a file name", Template::kFilePrinterWithoutFile, true, true, 1, false,
         "no output file is named"},
        {"no printer installed", Template::kPrinterWithFile, false, true, 1, false, "no printer is installed"},
        {"a missing template", Template::kMissing, true, true, 1, false, "nowhere.tpl could not be opened."},
        {"a damaged template", Template::kDamaged, true, true, 1, false,
         "f.tpl: an attempt was made to read beyond the end of the file."},
        {"a missing project", Template::kPrinterWithFile, true, false, 1, false, "nowhere.mpr was not found"},
    };
    const std::string project = writeProjectInTwoLanguages("f.mpr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tpl = path("nowhere.tpl");
        if (c.tpl == Template::kPrinterWithFile || c.tpl == Template::kDamaged) {
            tpl = writeReport("f.tpl");
        } else if (c.tpl == Template::kFilePrinterWithoutFile) {
            // A new template's printer: the PDF printer on the port that names no file.
            EXPECT_TRUE(start());
            choosePrinter("", "FILE:");
            buildTwoTableSets(*document()->m_pReport);
            EXPECT_TRUE(document()->SaveTemplateAs(path("file.tpl").c_str()));
            close();
            tpl = path("file.tpl");
        }
        if (c.tpl == Template::kDamaged) std::filesystem::resize_file(tpl, std::filesystem::file_size(tpl) / 2);
        if (!c.printerInstalled) win32::setInstalledPrintersForTesting(std::vector<std::string>{});
        std::filesystem::remove(pdf);
        boxes.clear();
        testing::internal::CaptureStderr();
        const BOOL started = start({"/t", tpl, "/p", c.projectThere ? project : path("nowhere.mpr"), "/quit", "/nosplash"});
        const int status = started ? finish() : 1;
        std::string said = testing::internal::GetCapturedStderr();
        for (const std::string& text : shown()) said += text + "\n";
        if (!started) close();
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(std::filesystem::exists(pdf), c.written);
        if (c.said != nullptr) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said.find("Nothing was printed"), std::string::npos) << said;
        // Nothing printed lands beside the template either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path() != pdf) {
                EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
            }
    }
}

TEST_F(PrintRunTest, TheProgramKeepsOneLockedThreadSync) {
    ASSERT_TRUE(start());
    ASSERT_NE(GetProgramThreadSync(), nullptr);
    EXPECT_FALSE(GetProgramThreadSync()->State());
    close();
    EXPECT_EQ(GetProgramThreadSync(), nullptr);
}

}  // namespace
}  // namespace reportapptest
