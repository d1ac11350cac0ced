// Printing through the print dialog: a PDF file chosen in the dialog gets
// exactly the pages drawn; Cancel gives no DC; an aborted document leaves
// no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "afxui/afxwin.h"
#include "win32ui/application.h"

namespace {

// Answers the print dialog for as long as it lives.
struct AnsweredPrintDialog {
    // The presenter in force before, put back by the destructor so that the answer doesn't leak
    // into later tests.
    win32::PrintDialogPresenter previous;
    int asked = 0;
    explicit AnsweredPrintDialog(win32::PrintDialogAnswer answer) {
        // The answer is captured by value, but the count goes through this, so the object must
        // stay where it is while its presenter is installed.
        previous = win32::setPrintDialogPresenter([this, answer](const win32::PrintDialogRequest&) {
            ++asked;
            return answer;
        });
    }
    ~AnsweredPrintDialog() { win32::setPrintDialogPresenter(std::move(previous)); }
};

// Counts page objects by searching the raw file text. The [^s] keeps the page tree's "/Type
// /Pages" node out of the count, and -1 tells a file that can't be opened from one with no pages.
int pdfPageCount(const std::string& file) {
    QFile pdf(QString::fromStdString(file));
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(pdf.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// The process ID in the name keeps test processes running side by side from sharing a file.
std::string pdfPath(const char* name) { return ::testing::TempDir() + "afxui_print_" + std::to_string(::getpid()) + name; }

TEST(PrintDialog, DrawsThePagesOfADocumentIntoTheChosenPdf) {
    win32::ensureGuiApplication();
    for (const int pages : {1, 2}) {
        const std::string file = pdfPath(pages == 1 ? "_one.pdf" : "_two.pdf");
        AnsweredPrintDialog answer({true, "", file});
        CPrintDialog dialog(FALSE);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(answer.asked, 1);
        CDC printer;
        // The CDC owns the printer DC from here until Detach hands it back. Without that Detach,
        // DeleteDC would free the handle and the CDC's destructor would try to free it again.
        ASSERT_TRUE(printer.Attach(dialog.GetPrinterDC()));
        EXPECT_GT(printer.GetDeviceCaps(HORZRES), 500);
        EXPECT_GT(printer.GetDeviceCaps(VERTRES), 500);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 96);
        DOCINFO document{sizeof(DOCINFO), "Paint", nullptr, nullptr, 0};
        ASSERT_GT(printer.StartDoc(&document), 0);
        for (int page = 0; page < pages; ++page) {
            ASSERT_GT(printer.StartPage(), 0);
            const RECT box{10, 10, 100, 60};
            FillRect(printer, &box, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            ASSERT_GT(printer.EndPage(), 0);
        }
        ASSERT_GT(printer.EndDoc(), 0);
        DeleteDC(printer.Detach());
        // Pages are counted only after EndDoc and DeleteDC, when the document is complete; with
        // pages at 2, a missing or extra blank page would give 1 or 3.
        EXPECT_EQ(pdfPageCount(file), pages);
        std::filesystem::remove(file);
    }
}

TEST(PrintDialog, CancelGivesNoPrinterAndAbortLeavesNoFile) {
    win32::ensureGuiApplication();
    {
        // The inner scope ends this answer, and restores the previous presenter, before the second
        // one is installed.
        AnsweredPrintDialog answer({false, "", ""});
        CPrintDialog dialog(FALSE);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
    }
    const std::string file = pdfPath("_aborted.pdf");
    AnsweredPrintDialog answer({true, "", file});
    CPrintDialog dialog(FALSE);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const HDC printer = dialog.GetPrinterDC();
    // A page needs an open document, so StartPage before StartDoc reports an error and the same DC
    // can still start a document afterwards.
    EXPECT_EQ(StartPage(printer), SP_ERROR) << "no document started";
    DOCINFO document{sizeof(DOCINFO), "Paint", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(printer, &document), 0);
    ASSERT_GT(StartPage(printer), 0);
    ASSERT_GT(AbortDoc(printer), 0);
    DeleteDC(printer);
    // Looked up after the DC is deleted, so a file written as late as that would be caught too.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Where the toolkit's own dialogs open: Print Setup and a picture Open dialog,
// opened with no parent, belong to the main window and lie centred over it
// (kept on the screen), as the template dialogs do. The main window stands
// off the screen's middle, so a dialog centred on the screen is told apart.
struct PlacementCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Opens the dialog modally and returns once it has closed.
    std::function<void()> open;
};

class CommonDialogPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CommonDialogPlacementTest, OpensCentredOverTheMainWindow) {
    win32::ensureGuiApplication();
    CWinApp app("PlacementTest");
    CWnd mainWindow;
    // The rectangle runs from 20 to 420 across and from 30 to 330 down, so its centre is (220,
    // 180), the point used in the expected position below.
    ASSERT_TRUE(mainWindow.CreateEx(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, CRect(20, 30, 420, 330), nullptr, 0));
    app.m_pMainWnd = &mainWindow;
    QRect shown;
    QTimer watcher;
    // The call that opens the dialog doesn't return until the dialog closes, so a timer firing
    // inside the modal loop has to measure and close it. A tick that finds no visible modal dialog
    // does nothing and leaves the work to the next, 20 ms later.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) return;
        // Taken before reject, while the dialog is still in its place. The frame geometry includes
        // the title bar, since the whole window is what gets centred.
        shown = dialog->frameGeometry();
        static_cast<QDialog*>(dialog)->reject();
    });
    watcher.start(20);
    GetParam().open();
    watcher.stop();
    // Cleared before the window goes, so that the application object doesn't keep pointing to a
    // destroyed window.
    app.m_pMainWnd = nullptr;
    mainWindow.DestroyWindow();
    ASSERT_FALSE(shown.isEmpty()) << "no dialog was shown";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A dialog 300 wide should start at 220 - 150 = 70; one 600 wide would start at -80 and is
    // moved to the screen's left edge. QRect::right() is one less than left plus width, hence the
    // + 1. The inner max keeps the upper bound from falling below the lower one when the dialog is
    // wider than the screen, which std::clamp doesn't allow.
    const int x = std::clamp(220 - shown.width() / 2, screen.left(), std::max(screen.left(), screen.right() + 1 - shown.width()));
    const int y = std::clamp(180 - shown.height() / 2, screen.top(), std::max(screen.top(), screen.bottom() + 1 - shown.height()));
    EXPECT_NEAR(shown.x(), x, 2) << "at " << shown.x() << "," << shown.y() << " size " << shown.width() << "x" << shown.height();
    EXPECT_NEAR(shown.y(), y, 2) << "at " << shown.x() << "," << shown.y() << " size " << shown.width() << "x" << shown.height();
}

// Neither case passes a parent window, so the link to the main window has to come from the
// application's m_pMainWnd.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, CommonDialogPlacementTest,
    ::testing::Values(PlacementCase{"PrintSetup", [] { CPrintDialog(TRUE).DoModal(); }},
                      PlacementCase{"PictureOpen",
                                    [] {
                                        CFileDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Pictures (*.bmp)|*.bmp||")
                                            .DoModal();
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
