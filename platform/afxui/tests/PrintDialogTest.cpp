// Printing through the print dialog: a PDF file chosen in the dialog gets
// exactly the pages drawn; Cancel gives no DC; an aborted document leaves
// no file.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <filesystem>
#include <string>

#include "afxui/afxwin.h"
#include "win32ui/application.h"

namespace {

// Answers the print dialog for as long as it lives.
struct AnsweredPrintDialog {
    win32::PrintDialogPresenter previous;
    int asked = 0;
    explicit AnsweredPrintDialog(win32::PrintDialogAnswer answer) {
        previous = win32::setPrintDialogPresenter([this, answer](const win32::PrintDialogRequest&) {
            ++asked;
            return answer;
        });
    }
    ~AnsweredPrintDialog() { win32::setPrintDialogPresenter(std::move(previous)); }
};

int pdfPageCount(const std::string& file) {
    QFile pdf(QString::fromStdString(file));
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(pdf.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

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
        EXPECT_EQ(pdfPageCount(file), pages);
        std::filesystem::remove(file);
    }
}

TEST(PrintDialog, CancelGivesNoPrinterAndAbortLeavesNoFile) {
    win32::ensureGuiApplication();
    {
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
    EXPECT_EQ(StartPage(printer), SP_ERROR) << "no document started";
    DOCINFO document{sizeof(DOCINFO), "Paint", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(printer, &document), 0);
    ASSERT_GT(StartPage(printer), 0);
    ASSERT_GT(AbortDoc(printer), 0);
    DeleteDC(printer);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
