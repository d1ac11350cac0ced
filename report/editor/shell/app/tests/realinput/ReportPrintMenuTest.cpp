// ReportPavimo prints a project from its menus under real input: a template
// and a project opened through the File menu's dialogs, Print answered in the
// program's print dialog and in the system's print dialog, and the document
// the printer (a print server of the test's own) received read back and
// compared with the same report printed by an unattended run.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "PdfPages.h"
#include "PrintedReport.h"
#include "testsupport/PrivateCups.h"
#include "testsupport/RealInput.h"

namespace reportapptest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Dark pixels of the rectangle (left, top, right, bottom, screen pixels).
int ink(const QImage& shot, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(shot.pixel(x, y)) < 100;
    return n;
}

// The template and the expected report are made in this process, off the
// screen; the program under test runs on the test's display.
class ReportPrintMenuTest : public AppFixture {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        AppFixture::SetUp();
    }
    void TearDown() override {
        win32::clearDialogScripts();
        win32::setPrintDialogPresenter({});
        AppFixture::TearDown();
    }
    std::string writeReport(const std::string& name) {
        EXPECT_TRUE(start());
        printedreport::buildTwoTableSets(*document()->m_pReport);
        EXPECT_TRUE(document()->SaveTemplateAs(path(name).c_str()));
        close();
        return path(name);
    }
    // The same template and project printed by an unattended run into a file.
    std::string printUnattended(const std::string& tpl, const std::string& project) {
        const std::string pdf = path("expected.pdf");
        win32::setPrintDialogPresenter(
            [pdf](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{true, "", pdf}; });
        win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
        sendViewCommands = true;
        EXPECT_TRUE(start({"/t", tpl, "/p", project, "/quit", "/nosplash"}));
        app->Run();
        app->m_pMainWnd = nullptr;
        app.reset();
        return pdf;
    }
    // Opens the template and the project through the File menu's dialogs.
    void openFromMenus(realinput::Window main, const std::string& tpl, const std::string& project,
                       const std::string& projectName) {
        display.key("alt+f");
        display.key("o");  // Open template...
        answerFileDialog(main, tpl);
        display.key("alt+f");
        display.key("p");  // Open project..., the first of two items with that letter
        display.key("Return");
        answerFileDialog(main, project);
        ASSERT_TRUE(realinput::Display::waitUntil(
            [&] { return display.title(main).find(projectName) != std::string::npos; }, 60s))
            << "the project did not open; title: " << display.title(main);
    }
    // Types a path into the file dialog that comes up over the main window.
    void answerFileDialog(realinput::Window main, const fs::path& file) {
        const bool shown = realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s);
        if (!shown) display.screenshot("no-file-dialog");
        ASSERT_TRUE(shown) << "no file dialog";
        display.key("ctrl+a");
        display.type(file.string());
        display.key("Return");
        // A project's note about a controller driver the build lacks is answered.
        const bool back = realinput::Display::waitUntil(
            [&] {
                if (display.title(display.activeWindow()) == "Error") display.key("Return");
                return display.activeWindow() == main;
            },
            30s);
        if (!back) display.screenshot("dialog-stays");
        ASSERT_TRUE(back) << "the file dialog stays: " << display.title(display.activeWindow());
    }

    // The tree's "Displays" section in the maximised main window.
    static constexpr int kTreeX = 90;
    static constexpr int kDisplaysY = 110;
    // Before anything asks for a printer: the program finds this server.
    testsupport::PrivateCups cups;
    realinput::Display display;
};

TEST_F(ReportPrintMenuTest, AProjectOpenedFromTheMenusPrintsTheReportTheTemplateGives) {
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const std::string tpl = writeReport("menu.tpl");
    const std::string project = writeProject("menu.mpr", 3);
    const std::string expected = printUnattended(tpl, project);
    ASSERT_GT(pdfpages::pageCount(expected), 2);

    // The program starts on a fresh profile, on the system's default printer.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    openFromMenus(main, tpl, project, "menu.mpr");
    display.screenshot("opened");

    // The menu names Ctrl+P, but the program has no shortcuts: the menu's
    // second item with that letter.
    display.key("alt+f");
    display.key("p");
    display.key("p");
    display.key("Return");
    const realinput::Window setup = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(setup, 0u);
    display.activate(setup);
    display.screenshot("print-setup");
    display.key("alt+p");  // &Print
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != setup; }, 30s));
    // The system's print dialog, on the print server's only printer.
    const bool asked = realinput::Display::waitUntil([&] { return !display.findWindows("^Print$").empty(); }, 30s);
    display.screenshot("printer-dialog");
    ASSERT_TRUE(asked) << "no printer dialog";
    display.activate(display.findWindows("^Print$").front());
    display.key("Return");

    const auto documents = cups.documents(1, std::chrono::seconds(120));
    ASSERT_EQ(documents.size(), 1u) << "the printer received nothing";
    const std::string printed = documents.front().string();
    EXPECT_EQ(pdfpages::pageCount(printed), pdfpages::pageCount(expected));
    const std::vector<std::string> texts = pdfpages::pageTexts(printed), wanted = pdfpages::pageTexts(expected);
    ASSERT_EQ(texts.size(), wanted.size());
    for (std::size_t page = 0; page < texts.size(); ++page)
        EXPECT_EQ(printedreport::squeezed(texts[page]), printedreport::squeezed(wanted[page])) << "page " << page + 1;

    // Printing marks the template changed: closing asks to save it; No.
    display.activate(main);
    display.key("alt+F4");
    const realinput::Window question = display.waitForWindow("^Report$", 30s);
    ASSERT_NE(question, 0u);
    display.activate(question);
    display.key("n");
    const bool ended = report.waitForExit(30s);
    if (!ended) display.screenshot("still-running");
    ASSERT_TRUE(ended) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
}

// A project saved by the project editor (a colour touch panel, MC640, with a
// rectangle, an oval and the static text "Pump" on its page, written by the
// editor's save path) opened from the menus: the report's Displays section
// draws the page's picture in the draft page view with the shipped panel
// model and fonts.
TEST_F(ReportPrintMenuTest, AProjectSavedByTheEditorDrawsItsPageInThePageView) {
    const std::string tpl = writeReport("view.tpl");
    const fs::path project = folder.path() / "Records.mpr";
    fs::copy_file(fs::path(PAV_REPORT_TEST_DATA) / "drawn-mc640.mpr", project);

    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    openFromMenus(main, tpl, project.string(), "Records.mpr");
    display.click(main, kTreeX, kDisplaysY);
    display.sync();
    const fs::path shot = display.screenshot("displays");
    ASSERT_FALSE(shot.empty());
    const QImage screen(QString::fromStdString(shot.string()));
    ASSERT_FALSE(screen.isNull());
    // Where the first page's picture lies on the 1280 by 1024 screen at the
    // view's 100 %: the panel's frame with its rulers, the rectangle and the
    // oval near its top right, nothing else in its lower two thirds.
    constexpr int kLeft = 416, kRight = 903, kBottom = 610;
    EXPECT_GT(ink(screen, QRect(kLeft, 300, 1, 300)), 250) << "the picture's left edge";
    EXPECT_GT(ink(screen, QRect(kRight, 300, 1, 300)), 250) << "the picture's right edge";
    EXPECT_GT(ink(screen, QRect(420, kBottom, 460, 1)), 400) << "the picture's bottom edge";
    EXPECT_GT(ink(screen, QRect(710, 228, 70, 60)), 100) << "no rectangle";
    EXPECT_GT(ink(screen, QRect(795, 228, 85, 70)), 60) << "no oval";
    EXPECT_EQ(ink(screen, QRect(420, 330, 480, 270)), 0) << "more than the page holds";
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
}

}  // namespace
}  // namespace reportapptest
