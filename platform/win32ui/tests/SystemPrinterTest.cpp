// The system's printers through a print server of the test's own: the print
// dialog lists them beside "PDF", hands back the printer, the page range and
// the copies chosen in it, and a document printed on such a printer arrives
// at the printer as the pages drawn.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "testsupport/PrintedText.h"
#include "testsupport/PrivateCups.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/print.h"
#include "win32ui/fontdialog.h"

namespace {

std::vector<std::string> printerNames() {
    DWORD needed = 0, count = 0;
    EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count));
    std::vector<std::string> names;
    for (DWORD i = 0; i < count; ++i) names.emplace_back(reinterpret_cast<PRINTER_INFO_4A*>(buffer.data())[i].pPrinterName);
    return names;
}

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

int pdfPages(const std::string& file) {
    const std::string info = output("pdfinfo '" + file + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A printer-names block: driver and device the printer, then the port.
HGLOBAL namesBlock(const std::string& printer, const std::string& port) {
    std::string texts = printer + '\0' + printer + '\0' + port + '\0';
    std::vector<BYTE> bytes(sizeof(DEVNAMES));
    const DEVNAMES header{sizeof(DEVNAMES), static_cast<WORD>(sizeof(DEVNAMES) + printer.size() + 1),
                          static_cast<WORD>(sizeof(DEVNAMES) + 2 * (printer.size() + 1)), 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return win32::globalCopy(bytes);
}

// The device and port names of a printer-names block.
std::pair<std::string, std::string> namesOf(HGLOBAL block) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    std::pair<std::string, std::string> names{bytes + header.wDeviceOffset, bytes + header.wOutputOffset};
    GlobalUnlock(block);
    return names;
}

// Works on the print dialog once it is up, from inside its modal loop.
void whenTheDialogShows(std::function<void(QDialog&)> work) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        work(*dialog);
    });
    timer->start(20);
}

class SystemPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups.started()) << cups.error();
        win32::ensureGuiApplication();
    }
    void TearDown() override { win32::setPrintDialogPresenter({}); }
    PRINTDLG dialogFor(DWORD flags) {
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = flags;
        dialog.nFromPage = dialog.nMinPage = 1;
        dialog.nToPage = dialog.nMaxPage = 4;
        return dialog;
    }
    static void release(PRINTDLG& dialog) {
        if (dialog.hDC) DeleteDC(dialog.hDC);
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    }
    // Prints pages with a word on each; the document the printer received.
    std::string printPages(HDC dc, std::vector<std::string> words) {
        DOCINFO document{sizeof(DOCINFO), "System printer test", nullptr, nullptr, 0};
        EXPECT_GT(StartDoc(dc, &document), 0);
        for (const std::string& word : words) {
            EXPECT_GT(StartPage(dc), 0);
            TextOut(dc, 100, 100, word.c_str(), static_cast<int>(word.size()));
            EXPECT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        const auto documents = cups.documents(1, std::chrono::seconds(60));
        return documents.empty() ? std::string() : documents.front().string();
    }

    testsupport::PrivateCups cups;
};

TEST_F(SystemPrinterTest, TheMachinesPrintersAreListedAfterPdf) {
    EXPECT_EQ(printerNames(), (std::vector<std::string>{"PDF", cups.queue()}));
    char name[64] = {};
    EXPECT_EQ(DeviceCapabilities(cups.queue().c_str(), "", DC_PAPERS, nullptr, nullptr) >= 0, true);
    std::strncpy(name, cups.queue().c_str(), sizeof name - 1);
    const HDC dc = CreateDC(name, name, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DeleteDC(dc);
}

// A printer's DC measures what it can print: the queue's description leaves
// 18 pt at the sides and 36 pt at the top and bottom of its papers, which
// turn with the paper. At 72
// dots per inch a dot is a point.
TEST_F(SystemPrinterTest, TheDeviceCapsGiveThePrintableAreaAndItsOffsetOnThePaper) {
    struct Case {
        short paper, orientation;
        int width, height, left, top, across, down;
    };
    const Case cases[] = {
        {9, DMORIENT_PORTRAIT, 595, 842, 18, 36, 559, 770},    // A4
        {1, DMORIENT_PORTRAIT, 612, 792, 18, 36, 576, 720},    // Letter
        // Turned, the paper's top margin is the page's left one.
        {9, DMORIENT_LANDSCAPE, 842, 595, 36, 18, 770, 559},   // A4
        {1, DMORIENT_LANDSCAPE, 792, 612, 36, 18, 720, 576},   // Letter
    };
    char name[64] = {};
    std::strncpy(name, cups.queue().c_str(), sizeof name - 1);
    for (const Case& expected : cases) {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
        mode.dmPaperSize = expected.paper;
        mode.dmOrientation = expected.orientation;
        mode.dmPrintQuality = 72;
        const HDC dc = CreateDC(name, name, nullptr, &mode);
        ASSERT_NE(dc, nullptr);
        const std::string which = "paper " + std::to_string(expected.paper) + " turned " + std::to_string(expected.orientation);
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH), expected.width, 1) << which;
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALHEIGHT), expected.height, 1) << which;
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETX), expected.left, 1) << which;
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETY), expected.top, 1) << which;
        EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), expected.across, 1) << which;
        EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), expected.down, 1) << which;
        DeleteDC(dc);
    }
}

// Drawing at the DC's origin lands at the printable area's corner on the
// paper, not at the paper's edge where the printer cannot print. A turned
// page comes on an upright sheet, its top edge along the sheet's left one:
// the text then lies the page's top margin (18 pt, not the 36 pt of the
// upright paper's top) from the sheet's left edge; where it ends along the
// sheet depends on the font, so only that distance is compared.
TEST_F(SystemPrinterTest, TextAtTheOriginIsPrintedInsideThePrintableArea) {
    struct Case {
        short orientation;
        double left;
        std::optional<double> top;
    };
    const Case cases[] = {{DMORIENT_PORTRAIT, 18, 36}, {DMORIENT_LANDSCAPE, 18, std::nullopt}};
    char name[64] = {};
    std::strncpy(name, cups.queue().c_str(), sizeof name - 1);
    for (const Case& expected : cases) {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        mode.dmPaperSize = 9;  // A4
        mode.dmOrientation = expected.orientation;
        const HDC dc = CreateDC(name, name, nullptr, &mode);
        ASSERT_NE(dc, nullptr);
        DOCINFO document{sizeof(DOCINFO), "Corner test", nullptr, nullptr, 0};
        ASSERT_GT(StartDoc(dc, &document), 0);
        StartPage(dc);
        TextOut(dc, 0, 0, "CORNER", 6);
        EndPage(dc);
        EndDoc(dc);
        DeleteDC(dc);
    }
    const auto documents = cups.documents(2, std::chrono::seconds(60));
    ASSERT_EQ(documents.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto corners = testsupport::printedTextCorners(documents[i]);
        ASSERT_TRUE(corners && corners->size() == 1u && corners->front().words == 1) << "turned " << cases[i].orientation;
        EXPECT_NEAR(corners->front().left, cases[i].left, 1.5) << "turned " << cases[i].orientation;
        if (cases[i].top) EXPECT_NEAR(corners->front().top, *cases[i].top, 3) << "turned " << cases[i].orientation;
    }
}

// The system's own dialog: the printer list holds the server's queue and the
// PDF file; the range, the copies and the printer chosen in it come back.
TEST_F(SystemPrinterTest, TheSystemDialogOffersThePrintersTheRangeAndTheCopies) {
    std::vector<std::string> listed;
    bool rangeOffered = false;
    whenTheDialogShows([&](QDialog& shown) {
        for (QComboBox* box : shown.findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i) {
                listed.push_back(box->itemText(i).toStdString());
                if (box->itemText(i).toStdString() == cups.queue()) box->setCurrentIndex(i);
            }
        auto* range = shown.findChild<QRadioButton*>("printRange");
        auto* from = shown.findChild<QSpinBox*>("from");
        auto* to = shown.findChild<QSpinBox*>("to");
        auto* copies = shown.findChild<QSpinBox*>("copies");
        rangeOffered = range && range->isEnabled();
        if (range && from && to && copies) {
            range->setChecked(true);
            to->setValue(3);
            from->setValue(2);
            copies->setValue(2);
        }
        shown.accept();
    });
    PRINTDLG dialog = dialogFor(PD_RETURNDC | PD_NOSELECTION | PD_USEDEVMODECOPIES);
    ASSERT_TRUE(PrintDlg(&dialog));
    EXPECT_NE(std::find(listed.begin(), listed.end(), cups.queue()), listed.end());
    EXPECT_NE(std::find_if(listed.begin(), listed.end(), [](const std::string& item) { return item.find("PDF") != std::string::npos; }),
              listed.end());
    EXPECT_TRUE(rangeOffered);
    EXPECT_NE(dialog.Flags & PD_PAGENUMS, 0u);
    EXPECT_EQ(dialog.nFromPage, 2);
    EXPECT_EQ(dialog.nToPage, 3);
    EXPECT_EQ(dialog.nCopies, 1);
    DEVMODEA mode{};
    std::memcpy(&mode, GlobalLock(dialog.hDevMode), sizeof mode);
    GlobalUnlock(dialog.hDevMode);
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), cups.queue().c_str());
    EXPECT_EQ(mode.dmCopies, 2);
    ASSERT_NE(dialog.hDC, nullptr);
    const std::string document = printPages(dialog.hDC, {"SECOND", "THIRD"});
    release(dialog);
    ASSERT_FALSE(document.empty());
    // The printer's two copies of both pages.
    EXPECT_EQ(pdfPages(document), 4);
    const std::string text = output("pdftotext '" + document + "' -");
    for (const char* word : {"SECOND", "THIRD"}) {
        const std::size_t first = text.find(word);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(word, first + 1), std::string::npos) << word << " twice";
    }
}

// The dialogs the toolkit draws keep their size as the layer's own dialogs
// do (no resize grip, the frame fixed to the content), and the print
// dialog's printer list shows each entry whole ("Print to File (PDF)" too).
TEST_F(SystemPrinterTest, TheToolkitsDialogsKeepTheirSizeAndShowWholePrinterNames) {
    struct Seen {
        bool fixed = false;
        bool grip = true;
        std::vector<std::string> cut;
    };
    const auto look = [](QDialog& shown, Seen& seen) {
        seen.fixed = shown.minimumSize() == shown.maximumSize() && shown.minimumSize() == shown.size();
        seen.grip = shown.isSizeGripEnabled();
        if (auto* printers = shown.findChild<QComboBox*>("printers")) {
            QStyleOptionComboBox option;
            option.initFrom(printers);
            const int room = printers->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, printers)
                                 .width();
            for (int i = 0; i < printers->count(); ++i)
                if (printers->fontMetrics().horizontalAdvance(printers->itemText(i)) > room)
                    seen.cut.push_back(printers->itemText(i).toStdString());
        }
        shown.reject();
    };
    struct Row {
        const char* name;
        std::function<void()> open;
    };
    const Row rows[] = {
        {"print", [&] {
             PRINTDLG dialog = dialogFor(PD_RETURNDC | PD_NOSELECTION);
             PrintDlg(&dialog);
             release(dialog);
         }},
        {"font", [] {
             LOGFONT font{};
             std::strcpy(font.lfFaceName, "DejaVu Sans");
             font.lfHeight = -12;
             CHOOSEFONT choice{};
             choice.lStructSize = sizeof choice;
             choice.lpLogFont = &font;
             choice.Flags = CF_INITTOLOGFONTSTRUCT;
             ChooseFont(&choice);
         }},
    };
    for (const Row& row : rows) {
        Seen seen;
        whenTheDialogShows([&](QDialog& shown) { look(shown, seen); });
        row.open();
        EXPECT_TRUE(seen.fixed) << row.name;
        EXPECT_FALSE(seen.grip) << row.name;
        EXPECT_EQ(seen.cut, std::vector<std::string>{}) << row.name;
    }
}

TEST_F(SystemPrinterTest, WithoutPageNumbersTheDialogOffersNoRangeAndAnswersAllPages) {
    bool rangeOffered = true;
    whenTheDialogShows([&](QDialog& shown) {
        auto* range = shown.findChild<QRadioButton*>("printRange");
        rangeOffered = range && range->isEnabled() && range->isVisible();
        shown.accept();
    });
    PRINTDLG dialog = dialogFor(PD_NOPAGENUMS | PD_PAGENUMS);
    ASSERT_TRUE(PrintDlg(&dialog));
    EXPECT_FALSE(rangeOffered);
    EXPECT_EQ(dialog.Flags & PD_PAGENUMS, 0u);
    release(dialog);

    whenTheDialogShows([](QDialog& shown) { shown.reject(); });
    PRINTDLG cancelled = dialogFor(PD_RETURNDC);
    EXPECT_FALSE(PrintDlg(&cancelled));
    EXPECT_EQ(cancelled.hDC, nullptr);
}

// In setup mode the dialog is the printer's setup: titled so, with OK
// instead of Print; the orientation the printer was turned to there comes
// back in the settings (the paper's way back is the presenter's test).
TEST_F(SystemPrinterTest, TheSetupDialogGivesBackTheOrientationChosen) {
    QString title, button;
    whenTheDialogShows([&](QDialog& shown) {
        title = shown.windowTitle();
        if (auto* buttons = shown.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) button = ok->text();
        if (auto* print = qobject_cast<QPrintDialog*>(&shown))
            print->printer()->setPageOrientation(QPageLayout::Landscape);
        shown.accept();
    });
    PRINTDLG dialog = dialogFor(PD_PRINTSETUP | PD_NOPAGENUMS);
    ASSERT_TRUE(PrintDlg(&dialog));
    EXPECT_EQ(title, "Print Setup");
    EXPECT_EQ(button, "OK");
    DEVMODEA mode;
    std::memcpy(&mode, GlobalLock(dialog.hDevMode), sizeof mode);
    GlobalUnlock(dialog.hDevMode);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    release(dialog);
}


// With a print queue as the system's default, a dialog opened on the PDF
// printer starts on it, with the settings' file or none, and OK untouched
// keeps both: the queue takes nothing over.
TEST_F(SystemPrinterTest, ADialogOnThePdfPrinterStartsOnItAndKeepsItsFile) {
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);
    const std::string file = (std::filesystem::temp_directory_path() / "kept.pdf").string();
    struct Case {
        const char* name;
        std::string port;
        DWORD flags;
    };
    const Case cases[] = {
        {"setup, a file", file, PD_PRINTSETUP | PD_NOPAGENUMS},
        {"setup, no file", "FILE:", PD_PRINTSETUP | PD_NOPAGENUMS},
        {"print, a file", file, PD_RETURNDC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shownPrinter;
        whenTheDialogShows([&](QDialog& shown) {
            if (auto* printers = shown.findChild<QComboBox*>("printers")) shownPrinter = printers->currentText().toStdString();
            shown.accept();
        });
        PRINTDLG dialog = dialogFor(c.flags);
        dialog.hDevNames = namesBlock("PDF", c.port);
        ASSERT_TRUE(PrintDlg(&dialog));
        EXPECT_NE(shownPrinter.find("PDF"), std::string::npos) << shownPrinter;
        const auto [device, port] = namesOf(dialog.hDevNames);
        EXPECT_EQ(device, "PDF");
        if (c.flags & PD_PRINTSETUP) EXPECT_EQ(port, c.port);
        else if (c.port != "FILE:") EXPECT_EQ(port, c.port);
        release(dialog);
    }
}

}  // namespace
