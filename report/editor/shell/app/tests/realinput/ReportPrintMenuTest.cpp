// ReportPavimo prints a project from its menus under real input: a template
// and a project opened through the File menu's dialogs, Print answered in the
// program's print dialog and in the system's print dialog, and the document
// the printer (a print server of the test's own) received read back and
// compared with the same report printed by an unattended run; the template
// saved from the menu and the program closed from the window manager. A
// template built from nothing with the structure tree's menus prints what
// was inserted.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "NewTemplate.h"
#include "PdfPages.h"
#include "PrintedReport.h"
#include "testsupport/PrivateCups.h"
#include "testsupport/RealInput.h"

namespace reportapptest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Pixels of the screen area that are not near white.
int drawn(const QImage& shot, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(shot.pixel(x, y)) < 200;
    return n;
}

// Pixels of the screen area that are white.
int whiteIn(const QImage& shot, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += shot.pixel(x, y) == qRgb(255, 255, 255);
    return n;
}

// Pixels that differ between two grabs of the screen, in the area or all.
int changed(const QImage& a, const QImage& b, QRect area = {}) {
    if (a.size() != b.size()) return a.width() * a.height();
    if (area.isNull()) area = a.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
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
    // The template prints on the printer it keeps: the one given, else the
    // default of the moment.
    std::string writeReport(const std::string& name, const std::string& printer = {}) {
        EXPECT_TRUE(start());
        if (!printer.empty()) choosePrinter(printer);
        printedreport::buildTwoTableSets(*document()->m_pReport);
        EXPECT_TRUE(document()->SaveTemplateAs(path(name).c_str()));
        close();
        return path(name);
    }
    // The same template and project printed by an unattended run into a
    // file, the print dialog and the printer's answered (a run that stays,
    // since one that quits would take the template's printer).
    std::string printUnattended(const std::string& tpl, const std::string& project,
                                const std::string& name = "expected.pdf") {
        const std::string pdf = path(name);
        win32::setPrintDialogPresenter(
            [pdf](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{true, "", pdf}; });
        win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
        sendViewCommands = true;
        EXPECT_TRUE(start({"/t", tpl, "/p", project, "/nosplash"}));
        close();
        return pdf;
    }
    // Opens the template and the project through the File menu's dialogs.
    void openFromMenus(realinput::Window main, const std::string& tpl, const std::string& project,
                       const std::string& projectName) {
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("Down Return");  // Open template, the second item, which has no letter
        answerFileDialog(main, tpl);
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("o");  // Open project...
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

    QImage grab(const std::string& name) {
        const fs::path shot = display.screenshot(name);
        return QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    }

    // The screen once the program has drawn it: two grabs in a row alike (a
    // slower build may still be painting the page).
    QImage settledGrab(const std::string& name) {
        QImage last = grab(name);
        realinput::Display::waitUntil(
            [&] {
                display.sync();
                QImage next = grab(name);
                const bool same = next == last;
                last = std::move(next);
                return same;
            },
            10s);
        return last;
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
    const std::string tpl = writeReport("menu.tpl", cups.queue());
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

    // File > Print... (its Ctrl+P has a test of its own).
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("p");
    const realinput::Window setup = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(setup, 0u);
    display.activate(setup);
    display.screenshot("print-setup");
    // Its frame has no sizing border: the window manager neither sizes nor
    // maximises it (nor draws a sizing handle along its bottom). The main
    // window opened maximised, and can be sized.
    std::string allowed;
    realinput::Display::waitUntil([&] { return !(allowed = display.property(setup, "_NET_WM_ALLOWED_ACTIONS")).empty(); });
    EXPECT_NE(allowed.find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << allowed;
    EXPECT_EQ(allowed.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << allowed;
    EXPECT_NE(display.property(main, "_NET_WM_ALLOWED_ACTIONS").find("_NET_WM_ACTION_RESIZE"), std::string::npos);
    EXPECT_NE(display.property(main, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos);
    display.key("alt+p");  // &Print
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != setup; }, 30s));
    // The system's print dialog, on the template's printer, the server's queue.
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

    // Printing marks the template changed: File > Save template writes it
    // where it was opened from, and the window manager's close then asks
    // nothing.
    fs::remove(tpl);
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("s");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(tpl) && fs::file_size(tpl) > 0; }, 30s))
        << "Save template did not write the template";
    display.key("alt+F4");
    const bool ended = report.waitForExit(30s);
    if (!ended) display.screenshot("still-running");
    ASSERT_TRUE(ended) << "ReportPavimo still runs; the active window: " << display.title(display.activeWindow());
    EXPECT_EQ(report.exitCode(), 0);

    // The saved template prints the same report.
    const std::string resaved = printUnattended(tpl, project, "resaved.pdf");
    EXPECT_EQ(pdfpages::pageTexts(resaved), wanted) << "the saved template lost what it held";
}

// The command line of an unattended print that ends the program, on a
// project in two languages, with nobody at the display: the run asks for
// no language, no data sets and no printer, the system's default printer
// gets the whole report, and the program ends by itself with status 0.
TEST_F(ReportPrintMenuTest, ACommandLinePrintThatQuitsWaitsForNobody) {
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const std::string tpl = writeReport("batch.tpl", cups.queue());
    const std::string project = writeProject("batch.mpr", 3, 2);
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/t", tpl, "/p", project, "/quit", "/nosplash"});
    const bool ended = report.waitForExit(120s);
    if (!ended) display.screenshot("batch-waits");
    ASSERT_TRUE(ended) << "the run waits in \"" << display.title(display.activeWindow()) << "\"";
    EXPECT_EQ(report.exitCode(), 0);

    const auto documents = cups.documents(1, std::chrono::seconds(60));
    ASSERT_EQ(documents.size(), 1u) << "the printer received nothing";
    // The job is named after the template, as the document a Windows job prints.
    EXPECT_EQ(pdfpages::info(documents.front().string(), "Title"), "batch.tpl");
    const std::vector<std::string> texts = pdfpages::pageTexts(documents.front().string());
    ASSERT_GT(texts.size(), 2u);
    // The template's first table, filled from the project.
    const std::string first = printedreport::squeezed(texts.front());
    for (const char* text : {"Panel Setup", "DD/MM/YY"})
        EXPECT_NE(first.find(printedreport::squeezed(text)), std::string::npos) << text << "\n" << texts.front();
}

// File > Print preview, answered with the print dialog's Preview: the
// preview shows the report's first printed page over the frame (white paper
// with text on the grey), Page Down the second, which differs from it, and
// the bar's Prev Page and Next Page buttons go back and forth between them;
// Escape gives the frame its tree and view back, and the program still
// prints.
TEST_F(ReportPrintMenuTest, PrintPreviewShowsThePagesOneAfterAnotherAndEscapeLeavesIt) {
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const std::string tpl = writeReport("preview.tpl", cups.queue());
    const std::string project = writeProject("preview.mpr", 3);
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    openFromMenus(main, tpl, project, "preview.mpr");
    display.sync();
    const QImage before = grab("before-preview");

    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View

    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("v");  // Print Pre&view
    const realinput::Window setup = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(setup, 0u);
    display.activate(setup);
    display.screenshot("preview-setup");
    // The dialog's first button, "Preview" here, below the options.
    display.click(setup, 396, 332);
    const bool answered = realinput::Display::waitUntil([&] { return display.findWindows("^Print Setup$").empty(); }, 30s);
    if (!answered) display.screenshot("preview-setup-stays");
    ASSERT_TRUE(answered) << "the print dialog stays";
    display.sync();
    const QImage first = settledGrab("preview-page-1");
    // The page: a large white sheet on the grey with dark text on it, in
    // the middle of the maximised window.
    const QRect inside(first.width() / 3, first.height() / 4, first.width() / 3, first.height() / 2);
    EXPECT_GT(whiteIn(first, inside), inside.width() * inside.height() / 3) << "no white paper";
    EXPECT_GT(drawn(first, inside), 50) << "no text on the page";
    EXPECT_NE(first, before);

    display.key("Next");
    display.sync();
    realinput::Display::waitUntil([&] { return changed(first, grab("preview-page-2")) > 50; }, 20s);
    const QImage second = settledGrab("preview-page-2");
    EXPECT_GT(whiteIn(second, inside), inside.width() * inside.height() / 3) << "page 2: no white paper";
    EXPECT_GT(changed(first, second), 50) << "Page Down showed the same page";
    // The bar's buttons below the menu: Prev Page goes back to the first
    // page's picture, Next Page (its mnemonic, Alt+N) forward to the second's again.
    constexpr int kBarY = 34, kPrevX = 222;
    display.click(main, kPrevX, kBarY);
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return changed(grab("preview-prev"), first, inside) == 0; }, 20s))
        << "Prev Page did not show page 1";
    display.key("alt+n");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return changed(grab("preview-next"), second, inside) == 0; }, 20s))
        << "Next Page did not show page 2";

    // The tree in the frame's left, under its tool bar, as before the preview.
    const QRect tree(0, 70, 200, 120);
    EXPECT_GT(changed(first, before, tree), 500) << "the preview does not cover the frame";
    display.key("Escape");
    display.sync();
    const bool back = realinput::Display::waitUntil([&] { return changed(grab("after-preview"), before, tree) == 0; }, 20s);
    EXPECT_TRUE(back) << "Escape did not give the frame back";

    // The program goes on: it still prints the report.
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("p");
    const realinput::Window again = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(again, 0u);
    display.activate(again);
    display.key("alt+p");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return !display.findWindows("^Print$").empty(); }, 30s));
    display.activate(display.findWindows("^Print$").front());
    display.key("Return");
    EXPECT_EQ(cups.documents(1, std::chrono::seconds(120)).size(), 1u) << "nothing printed after the preview";
    // Printing marks the template changed: saved, the close asks nothing.
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("s");
    display.sync();
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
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
    // view's 100 %, shrunk to about three quarters: the panel's frame with its
    // rulers, the rectangle near its top right with all four edges, the oval
    // beside it, "Pump" in the panel font below the first row's cells, and
    // nothing else in its lower half. A shrunk one-pixel line is grey, not
    // black: "drawn" counts every pixel that is not near white.
    constexpr int kLeft = 416, kRight = 903, kBottom = 610;
    EXPECT_GT(drawn(screen, QRect(kLeft, 300, 1, 300)), 290) << "the picture's left edge";
    EXPECT_GT(drawn(screen, QRect(kRight, 300, 1, 300)), 290) << "the picture's right edge";
    EXPECT_GT(drawn(screen, QRect(420, kBottom, 460, 1)), 450) << "the picture's bottom edge";
    const QRect rectangle(714, 234, 61, 48);
    EXPECT_GE(drawn(screen, QRect(rectangle.left(), rectangle.top(), 1, rectangle.height())), 45) << "left edge";
    EXPECT_GE(drawn(screen, QRect(rectangle.right(), rectangle.top(), 1, rectangle.height())), 45) << "right edge";
    EXPECT_GE(drawn(screen, QRect(rectangle.left(), rectangle.top(), rectangle.width(), 1)), 58) << "top edge";
    EXPECT_GE(drawn(screen, QRect(rectangle.left(), rectangle.bottom(), rectangle.width(), 1)), 58) << "bottom edge";
    EXPECT_EQ(drawn(screen, rectangle.adjusted(3, 3, -3, -3)), 0) << "the rectangle's white inside";
    EXPECT_GT(drawn(screen, QRect(795, 228, 85, 70)), 100) << "no oval";
    EXPECT_GT(drawn(screen, QRect(430, 340, 40, 20)), 40) << "no text";
    EXPECT_EQ(drawn(screen, QRect(420, 362, 480, 240)), 0) << "more than the page holds";
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
}

// On a fresh profile no project folder was ever chosen: Ctrl+O opens the
// project dialog in the folder the program was started in (not the file
// system's root, which the stored default "c:\" would name), so a project
// lying there opens by its bare name.
TEST_F(ReportPrintMenuTest, OpenProjectOnAFreshProfileStartsInTheStartFolder) {
    const fs::path project = folder.path() / "Records.mpr";
    fs::copy_file(fs::path(PAV_REPORT_TEST_DATA) / "drawn-mc640.mpr", project);
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"}, {}, folder.path());
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("ctrl+o");
    answerFileDialog(main, "Records.mpr");
    const bool opened = realinput::Display::waitUntil(
        [&] { return display.title(main).find("Records.mpr") != std::string::npos; }, 60s);
    if (!opened) display.screenshot("not-opened");
    EXPECT_TRUE(opened) << "the project did not open by its name; title: " << display.title(main);
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
}

// A template built from nothing as a user builds one: File > New template on
// a fresh profile, then the structure tree's menus (right clicks on its
// nodes) insert a section, a text item and a picture on the section's cover
// page and the display preview on its pages, each answered in its dialog;
// the template is saved through the file dialog, a project opened and the
// report printed with the cover pages. The printer gets the text item's
// words and the picture on one page, the preview's page after it, and the
// saved template gives the same report. The new template lays out on the
// system's default printer: no message says the paper is too small.
TEST_F(ReportPrintMenuTest, ATemplateBuiltFromTheTreesMenusPrintsWhatWasInserted) {
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const fs::path project = folder.path() / "Built.mpr";
    fs::copy_file(fs::path(PAV_REPORT_TEST_DATA) / "drawn-mc640.mpr", project);
    // A dark blue picture, found on the printed page by its colour.
    const fs::path picture = folder.path() / "logo.bmp";
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(qRgb(0, 0, 160));
    ASSERT_TRUE(logo.save(QString::fromStdString(picture.string()), "BMP"));
    const fs::path tpl = folder.path() / "built.tpl";
    const std::string words = "Pumping station north";

    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    ASSERT_NO_FATAL_FAILURE(reportinput::makeNewTemplate(display, main, report));

    // Rows of the tree in the maximised window, 18 pixels apart: the report
    // at the top, then the report's cover page, the default table set and
    // the inserted section with its cover page, the text item, the picture
    // and its section pages.
    constexpr int kNodeX = 120, kReportY = 58, kSectionCoverY = 130, kSectionPagesY = 184;
    // The first command of the menu of the node at that row.
    auto firstCommandOf = [&](int x, int y, const char* what) {
        display.click(main, x, y, 3);
        const bool menu = realinput::Display::waitUntil([&] { return display.windowsOf(report).size() == 2; }, 30s);
        if (!menu) display.screenshot(std::string("no-menu-") + what);
        ASSERT_TRUE(menu) << "a right click on " << what << " opened no menu";
        display.key("Down Return");
    };
    auto dialog = [&](const char* title) {
        const realinput::Window shown = display.waitForWindow(title, 30s);
        if (shown == 0) display.screenshot("no-dialog");
        return shown;
    };
    auto backToMain = [&](const char* after) {
        const bool back = realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s);
        if (!back) display.screenshot(std::string("not-back-") + after);
        EXPECT_TRUE(back) << "after " << after << " the active window is \"" << display.title(display.activeWindow()) << "\"";
        return back;
    };

    // Report > Insert section: the template is changed.
    firstCommandOf(kNodeX - 60, kReportY, "the report");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.title(main) == "Report Pavimo* - Untitled"; }, 30s))
        << "Insert section did nothing: " << display.title(main);
    // Cover page > Insert Item > Text (Home picks the list's first kind),
    // its words typed over the default ones.
    firstCommandOf(kNodeX, kSectionCoverY, "the section's cover page");
    ASSERT_NE(dialog("^Insert item$"), 0u);
    display.key("Home Return");
    ASSERT_NE(dialog("^Text Properties$"), 0u);
    constexpr int kTextEditX = 669, kTextEditY = 399;
    display.click(main, kTextEditX, kTextEditY);
    display.key("End shift+Home");
    display.type(words);
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Text Properties$"));
    ASSERT_TRUE(backToMain("the text item"));
    // Cover page > Insert Item > Bitmap, its file chosen with Browse.
    firstCommandOf(kNodeX, kSectionCoverY, "the section's cover page");
    ASSERT_NE(dialog("^Insert item$"), 0u);
    display.key("Home Down Down Down Return");
    ASSERT_NE(dialog("^Bitmap Properties$"), 0u);
    constexpr int kBrowseX = 791, kBrowseY = 452, kSheetOkX = 622, kSheetOkY = 645;
    display.click(main, kBrowseX, kBrowseY);
    ASSERT_NE(dialog("^Open$"), 0u);
    display.key("ctrl+a");
    display.type(picture.string());
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Open$"));
    display.click(main, kSheetOkX, kSheetOkY);
    ASSERT_TRUE(display.waitForNoWindow("^Bitmap Properties$"));
    ASSERT_TRUE(backToMain("the picture"));
    // Section pages > Insert Item > Display Preview, the twelfth table kind.
    firstCommandOf(kNodeX, kSectionPagesY, "the section's pages");
    ASSERT_NE(dialog("^Tables selection$"), 0u);
    display.key("Home");
    for (int row = 1; row < 12; ++row) display.key("Down");
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Tables selection$"));
    ASSERT_TRUE(backToMain("the display preview"));

    // File > Save template as..., through the file dialog.
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("a");
    answerFileDialog(main, tpl);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(tpl) && fs::file_size(tpl) > 0; }, 30s))
        << "Save template as wrote nothing";
    // File > Open project...
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("o");
    answerFileDialog(main, project);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.title(main).find("Built.mpr") != std::string::npos; }, 60s))
        << "the project did not open; title: " << display.title(main);

    // File > Print..., the cover pages printed (the program suppresses
    // them unless told otherwise).
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("p");
    const realinput::Window setup = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(setup, 0u);
    display.activate(setup);
    constexpr int kSuppressCoversX = 644, kSuppressCoversY = 506;
    display.click(main, kSuppressCoversX, kSuppressCoversY);
    display.screenshot("built-print-setup");
    display.key("alt+p");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != setup; }, 30s));
    const bool asked = realinput::Display::waitUntil([&] { return !display.findWindows("^Print$").empty(); }, 30s);
    if (!asked) display.screenshot("built-no-printer-dialog");
    ASSERT_TRUE(asked) << "no printer dialog";
    display.activate(display.findWindows("^Print$").front());
    display.key("Return");
    const auto documents = cups.documents(1, std::chrono::seconds(120));
    ASSERT_EQ(documents.size(), 1u) << "the printer received nothing";
    const std::string printed = documents.front().string();

    // The words on one page with the blue picture, the page's picture
    // with its heading on a later one.
    const std::vector<std::string> texts = pdfpages::pageTexts(printed);
    auto pageWith = [&](const std::string& text) {
        for (std::size_t page = 0; page < texts.size(); ++page)
            if (printedreport::squeezed(texts[page]).find(printedreport::squeezed(text)) != std::string::npos)
                return static_cast<int>(page);
        return -1;
    };
    std::string all;
    for (const std::string& text : texts) all += text + "\f";
    const int wordsPage = pageWith(words), previewPage = pageWith("Page 1: \\\"Page 1\\\"");
    ASSERT_GE(wordsPage, 0) << "the text item is not printed:\n" << all;
    ASSERT_GE(previewPage, 0) << "the display preview is not printed:\n" << all;
    EXPECT_LT(wordsPage, previewPage) << "the section's cover page comes after its pages";
    // Dark blue pixels of a printed page at 50 dpi; the 64 by 32 pixel
    // picture at 96 dpi is about 33 by 17 of them.
    auto blueOn = [&](const std::string& pdf, int page) {
        testsupport::TempFolder pictures;
        const std::vector<pdfpages::Raster> rasters = pdfpages::rasters(pdf, 50, pictures.path());
        if (page >= static_cast<int>(rasters.size())) return 0;
        int blue = 0;
        for (const unsigned pixel : rasters[static_cast<std::size_t>(page)].pixels)
            blue += (pixel >> 16) < 60 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) > 110;
        return blue;
    };
    EXPECT_GT(blueOn(printed, wordsPage), 300) << "the picture is not on the text item's page";

    // Printing marks the template changed: saved, the close asks nothing.
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("s");
    display.sync();
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
    // The saved template holds what was inserted: the project printed with
    // it unattended gives the same pages.
    const std::string again = printUnattended(tpl.string(), project.string(), "again.pdf");
    EXPECT_EQ(pdfpages::pageTexts(again), texts) << "the saved template lost what it held";
    EXPECT_GT(blueOn(again, wordsPage), 300) << "the saved template lost its picture";
}


// The paper chosen in the printer's own setup: File > Print Setup, the
// system dialog's Properties, A5 and Landscape, OK. The report then prints
// on A5 landscape into the template's PDF file (pdfinfo judges the page),
// and the template saved and reopened in a new process keeps both and its
// PDF printer, with a print queue as the system's default beside it.
TEST_F(ReportPrintMenuTest, PaperAndOrientationChosenInThePrintersPropertiesArePrintedAndKept) {
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const std::string pdf = path("paper.pdf");
    ASSERT_TRUE(start());
    choosePrinter("", pdf);
    printedreport::buildTwoTableSets(*document()->m_pReport);
    ASSERT_TRUE(document()->SaveTemplateAs(path("paper.tpl").c_str()));
    close();
    const std::string tpl = path("paper.tpl");
    const std::string project = writeProject("paper.mpr", 2);

    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    realinput::Program report = display.start("ReportPavimo", {"/t", tpl, "/nosplash"});
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("o");  // Open project...
    answerFileDialog(main, project);

    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View

    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("r");  // P&rint Setup...
    const realinput::Window setup = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(setup, 0u);
    display.activate(setup);
    display.screenshot("paper-setup");
    display.key("alt+r");  // P&roperties
    const realinput::Window properties = display.waitForWindow("^Printer Properties$", 30s);
    ASSERT_NE(properties, 0u);
    display.activate(properties);
    // Its Page tab: the paper's list (A5 found by typing its name in the
    // list it opens) and the Landscape button.
    constexpr int kPaperX = 228, kPaperY = 115, kLandscapeX = 40, kLandscapeY = 238;
    display.click(properties, kPaperX, kPaperY);
    display.type("A5");
    display.key("Return");
    display.click(properties, kLandscapeX, kLandscapeY);
    display.screenshot("paper-chosen");
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Printer Properties$"));
    display.activate(setup);
    display.key("Return");
    ASSERT_TRUE(display.waitForNoWindow("^Print Setup$"));
    display.sync();
    display.screenshot("paper-set");

    // File > Print..., the program's dialog, then the printer's, on the file.
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("p");
    const realinput::Window options = display.waitForWindow("^Print Setup$", 30s);
    ASSERT_NE(options, 0u);
    display.activate(options);
    display.key("alt+p");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return !display.findWindows("^Print$").empty(); }, 30s))
        << "no printer dialog";
    display.activate(display.findWindows("^Print$").front());
    display.screenshot("paper-print");
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(pdf) && pdfpages::pageCount(pdf) > 0; }, 120s))
        << "nothing printed into " << pdf;
    // A5 is 420 by 595 points; turned, the page is the wider way.
    const std::string size = pdfpages::info(pdf, "Page size");
    EXPECT_EQ(size, "595 x 420 pts (A5)");
    EXPECT_TRUE(cups.documents(0, std::chrono::seconds(0)).empty()) << "the queue got the report";

    // Save template, and the close asks nothing.
    display.activate(main);
    display.key("alt+s");
    display.sync();
    display.key("alt+F4");
    ASSERT_TRUE(report.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report.exitCode(), 0);
    // Reopened, the template lays out on A5 landscape and prints to its file.
    ASSERT_TRUE(start({"/t", tpl, "/nosplash"}));
    EXPECT_EQ(std::string(GetDeviceInfo().GetDeviceName()), "PDF");
    EXPECT_EQ(std::string(GetDeviceInfo().GetPortName()), pdf);
    EXPECT_EQ(GetDeviceInfo().GetPaperSizeCode(), 11);  // A5
    EXPECT_EQ(GetDeviceInfo().GetOrientation(), DMORIENT_LANDSCAPE);
    EXPECT_FLOAT_EQ(GetDeviceInfo().GetPageWidth(), 210.0f);
    EXPECT_FLOAT_EQ(GetDeviceInfo().GetPageHeight(), 148.0f);
}

}  // namespace
}  // namespace reportapptest
