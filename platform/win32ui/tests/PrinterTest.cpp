// Printers and their papers, the print dialog's settings blocks, and the
// drawing calls that report pages use: geometric pens with end caps,
// character widths and DIB rows copied to a device.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/file.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/print_abort.h"

namespace {

// Only levels 4 and 5 are handled: anything but 4 is read as PRINTER_INFO_5A.
std::vector<std::string> printerNames(DWORD level) {
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only reports the bytes needed. With no printers that is 0,
    // and the second call must still succeed with an empty buffer.
    EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), needed, &needed, &count));
    // The names are copied into strings because pPrinterName points to memory the enumeration
    // supplied, which does not outlast the local buffer.
    std::vector<std::string> names;
    for (DWORD i = 0; i < count; ++i)
        names.emplace_back(level == 4 ? reinterpret_cast<PRINTER_INFO_4A*>(buffer.data())[i].pPrinterName
                                      : reinterpret_cast<PRINTER_INFO_5A*>(buffer.data())[i].pPrinterName);
    return names;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
    void TearDown() override {
        // The printer list and the presenter outlive a test, so both are reset here. nullopt
        // brings the machine's own list back, whereas an empty vector means that no printer is
        // installed.
        win32::setInstalledPrintersForTesting(std::nullopt);
        win32::setPrintDialogPresenter({});
    }
};

TEST_F(PrinterTest, ThePdfPrinterIsAlwaysListedFirstAndTheTestListReplacesTheMachines) {
    for (DWORD level : {4u, 5u}) {
        const auto names = printerNames(level);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "PDF");
    }
    win32::setInstalledPrintersForTesting(std::vector<std::string>{"Office", "Lab"});
    // The test list is taken exactly as given; the PDF printer is not put in front of it.
    EXPECT_EQ(printerNames(5), (std::vector<std::string>{"Office", "Lab"}));
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    EXPECT_TRUE(printerNames(4).empty());
    // With nothing installed even the PDF printer is unknown: no papers, no device context and no
    // default printer. PD_RETURNDEFAULT asks for the default without showing a dialog, so PrintDlg
    // can only fail.
    EXPECT_EQ(DeviceCapabilities("PDF", "FILE:", DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(CreateDC("PDF", "PDF", "FILE:", nullptr), nullptr);
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlg(&dialog));
}

TEST_F(PrinterTest, PapersComeAsCodesSizesAndNamesInOneOrder) {
    // Without an output buffer the call returns just the number of papers, which sizes the three
    // arrays below.
    const int count = DeviceCapabilities("PDF", "FILE:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(count, 2);
    std::vector<WORD> codes(count);
    std::vector<POINT> sizes(count);
    // Each name has a fixed slot of 64 characters, so the name of paper i starts at 64 * i.
    std::vector<char> names(64 * count);
    EXPECT_EQ(DeviceCapabilities("PDF", "FILE:", DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr), count);
    EXPECT_EQ(DeviceCapabilities("PDF", "FILE:", DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr), count);
    EXPECT_EQ(DeviceCapabilities("PDF", "FILE:", DC_PAPERNAMES, names.data(), nullptr), count);
    // The position of a code is used as the index into the sizes and names too, which works only
    // if the three queries list the papers in the same order. Code 9 is A4 and 1 is Letter.
    const auto a4 = std::find(codes.begin(), codes.end(), 9) - codes.begin();
    const auto letter = std::find(codes.begin(), codes.end(), 1) - codes.begin();
    // A code that was not found gives the index count; stopping here keeps the reads below inside
    // the arrays.
    ASSERT_LT(a4, count);
    ASSERT_LT(letter, count);
    // Sizes are in tenths of a millimetre: 2100 is 210 mm, and Letter's 8.5 inches are 215.9 mm,
    // so 2159.
    EXPECT_EQ(sizes[a4].x, 2100);
    EXPECT_EQ(sizes[a4].y, 2970);
    EXPECT_STREQ(&names[64 * a4], "A4");
    EXPECT_EQ(sizes[letter].x, 2159);
    EXPECT_EQ(sizes[letter].y, 2794);
    EXPECT_EQ(DeviceCapabilities("No such printer", "", DC_PAPERS, nullptr, nullptr), -1);
}

// The page box of a PDF page in points.
QSizeF firstPageSize(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) return {};
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString text = QString::fromLatin1(pdf.readAll());
    // Takes the first MediaBox whose origin is 0 0. If the file or the box is missing, the result
    // is an invalid size, which fails the callers' comparisons.
    const auto match = QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+))").match(text);
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

TEST_F(PrinterTest, TheDialogTakesPaperAndOrientationAndAnswersThePdfDeviceWithItsFile) {
    QTemporaryDir folder;
    const std::string file = (folder.path() + "/out.pdf").toStdString();
    // The presenter answers in place of a dialog on the screen. It holds a reference to the local
    // file name, and TearDown removes it.
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        return win32::PrintDialogAnswer{true, "", file};
    });
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = 11;  // A5
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    // The settings travel in a global memory block. PrintDlg may put another handle in its place,
    // so the test later reads and frees whatever dialog.hDevMode then holds.
    dialog.hDevMode = win32::globalCopy(std::span(reinterpret_cast<const BYTE*>(&mode), sizeof mode));
    dialog.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&dialog));
    ASSERT_NE(dialog.hDevNames, 0u);
    ASSERT_GE(GlobalSize(dialog.hDevNames), sizeof(DEVNAMES));
    const auto* names = static_cast<const BYTE*>(GlobalLock(dialog.hDevNames));
    DEVNAMES offsets;
    // Copied into a local so that reading the offsets does not depend on the block's alignment.
    // The offsets count from the start of the block, so the strings are found from names.
    std::memcpy(&offsets, names, sizeof offsets);
    EXPECT_STREQ(reinterpret_cast<const char*>(names + offsets.wDeviceOffset), "PDF");
    EXPECT_EQ(reinterpret_cast<const char*>(names + offsets.wOutputOffset), file);
    GlobalUnlock(dialog.hDevNames);
    ASSERT_EQ(GlobalSize(dialog.hDevMode), sizeof(DEVMODEA));
    DEVMODEA answered;
    std::memcpy(&answered, GlobalLock(dialog.hDevMode), sizeof answered);
    GlobalUnlock(dialog.hDevMode);
    EXPECT_STREQ(reinterpret_cast<const char*>(answered.dmDeviceName), "PDF");
    EXPECT_EQ(answered.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(answered.dmPaperSize, 11);

    DOCINFO document{sizeof(DOCINFO), "pages", nullptr, nullptr, 0};
    // A positive result is the job's number. The order StartDoc, StartPage, EndPage, EndDoc is
    // required, and the file is read only after the job has ended and the DC is gone.
    ASSERT_GT(StartDoc(dialog.hDC, &document), 0);
    StartPage(dialog.hDC);
    Rectangle(dialog.hDC, 10, 10, 50, 50);
    EndPage(dialog.hDC);
    EndDoc(dialog.hDC);
    DeleteDC(dialog.hDC);
    GlobalFree(dialog.hDevMode);
    GlobalFree(dialog.hDevNames);
    const QSizeF page = firstPageSize(QString::fromStdString(file));
    // A5 is 148 x 210 mm, so landscape is 210 wide: 210 / 25.4 * 72 is about 595.3 points, and 148
    // mm gives about 419.5. One point of tolerance covers rounding.
    EXPECT_NEAR(page.width(), 210 / 25.4 * 72, 1.0);
    EXPECT_NEAR(page.height(), 148 / 25.4 * 72, 1.0);
}

// The dialog starts on the settings' paper and orientation, and what its
// page setup chose replaces them in the settings and on the printed page;
// what it left alone stays.
TEST_F(PrinterTest, ThePaperAndOrientationTheDialogChoseReplaceTheGivenOnes) {
    struct Case {
        const char* name;
        // A 0 here means that the dialog left the setting alone; the given A4 or portrait is then
        // expected in the next row of members.
        short answeredPaper, answeredOrientation;
        short paper, orientation;
        double widthMm, heightMm;  // of the printed page
    };
    // Width and height are those after turning: "landscape only" keeps A4 but expects 297 x 210,
    // while "A5 only" keeps portrait and expects 148 x 210.
    const Case cases[] = {
        {"nothing chosen", 0, 0, 9, DMORIENT_PORTRAIT, 210, 297},
        {"A5 landscape", 11, DMORIENT_LANDSCAPE, 11, DMORIENT_LANDSCAPE, 210, 148},
        {"landscape only", 0, DMORIENT_LANDSCAPE, 9, DMORIENT_LANDSCAPE, 297, 210},
        {"A5 only", 11, 0, 11, DMORIENT_PORTRAIT, 148, 210},
    };
    QTemporaryDir folder;
    const std::string file = (folder.path() + "/out.pdf").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win32::PrintDialogRequest asked;
        // The lambda refers to locals of this pass. Each pass installs a new presenter before it
        // calls PrintDlg, so an old one is not called with references that have ended.
        win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
            asked = request;
            win32::PrintDialogAnswer answer{true, "", file};
            answer.paperSize = c.answeredPaper;
            answer.orientation = c.answeredOrientation;
            return answer;
        });
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        mode.dmOrientation = DMORIENT_PORTRAIT;
        mode.dmPaperSize = 9;  // A4
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hDevMode = win32::globalCopy(std::span(reinterpret_cast<const BYTE*>(&mode), sizeof mode));
        dialog.Flags = PD_RETURNDC;
        ASSERT_TRUE(PrintDlg(&dialog));
        // The request must carry the paper and orientation from the settings block, so that the
        // dialog can start on them.
        EXPECT_EQ(asked.paperSize, 9);
        EXPECT_EQ(asked.orientation, DMORIENT_PORTRAIT);
        DEVMODEA answered;
        std::memcpy(&answered, GlobalLock(dialog.hDevMode), sizeof answered);
        GlobalUnlock(dialog.hDevMode);
        // The chosen values must be written back to the settings as well as used for the page,
        // which is measured further down.
        EXPECT_EQ(answered.dmPaperSize, c.paper);
        EXPECT_EQ(answered.dmOrientation, c.orientation);
        DOCINFO document{sizeof(DOCINFO), "pages", nullptr, nullptr, 0};
        ASSERT_GT(StartDoc(dialog.hDC, &document), 0);
        StartPage(dialog.hDC);
        EndPage(dialog.hDC);
        EndDoc(dialog.hDC);
        DeleteDC(dialog.hDC);
        GlobalFree(dialog.hDevMode);
        GlobalFree(dialog.hDevNames);
        const QSizeF page = firstPageSize(QString::fromStdString(file));
        // The cases share one file name, so each job has to replace the previous PDF for its own
        // page size to be found.
        EXPECT_NEAR(page.width(), c.widthMm / 25.4 * 72, 1.0);
        EXPECT_NEAR(page.height(), c.heightMm / 25.4 * 72, 1.0);
    }
}

// A file printer that names no file (the port "FILE:" of a new printer
// choice) refuses the job at its start, and says why.
TEST_F(PrinterTest, AFilePrinterWithoutAFileRefusesTheJob) {
    for (const char* port : {"FILE:", ""}) {
        SCOPED_TRACE(port);
        // Creating the context succeeds even without a usable file name; the refusal comes only
        // from StartDoc.
        const HDC dc = CreateDC("PDF", "PDF", port, nullptr);
        ASSERT_NE(dc, nullptr);
        // Cleared so that an error code left by an earlier call cannot pass for the one expected
        // below.
        SetLastError(0);
        DOCINFO document{sizeof(DOCINFO), "pages", nullptr, nullptr, 0};
        EXPECT_EQ(StartDoc(dc, &document), SP_ERROR);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        // As no job was started, a page cannot be started either.
        EXPECT_EQ(StartPage(dc), SP_ERROR);
        DeleteDC(dc);
    }
}

TEST_F(PrinterTest, APrinterContextFromSettingsHasTheirPageAndResolution) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // dmFields says which members of the settings are meant; the print quality is included here
    // and so sets the resolution.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = 0;  // custom 100 x 50 mm
    // Lengths are in tenths of a millimetre. At 254 dots per inch there are 10 dots to the
    // millimetre, so 100 mm gives 1000 dots across and 50 mm gives 500 down.
    mode.dmPaperWidth = 1000;
    mode.dmPaperLength = 500;
    mode.dmPrintQuality = 254;
    const HDC dc = CreateDC("PDF", "PDF", "FILE:", &mode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 254);
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), 1000, 2);
    EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), 500, 2);
    DeleteDC(dc);
    // Good settings do not help when the printer's name is unknown.
    EXPECT_EQ(CreateDC("x", "Not installed", "", &mode), nullptr);
}

struct DeviceFont {
    std::string face;
    // How many characters of average width fit across the page, in whole numbers.
    int across = 0;
    DWORD type = 0;
    bool fixed = false;
};
struct DeviceFontList {
    // Must be set before the enumeration starts, because the callback divides it by each font's
    // character width.
    int pageWidth = 0;
    std::vector<DeviceFont> fonts;
};
int collectDeviceFont(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
    // The LPARAM carries the address of the caller's list, which has to stay alive until
    // EnumFontFamilies returns.
    auto& list = *reinterpret_cast<DeviceFontList*>(data);
    // The lower limit of 1 avoids a division by zero. The pitch bit works the other way round from
    // its name in Windows: set means variable pitch, so a clear bit is a fixed one.
    list.fonts.push_back({font->lfFaceName, list.pageWidth / std::max<LONG>(1, metrics->tmAveCharWidth), type,
                          (metrics->tmPitchAndFamily & 1) == 0});
    // A nonzero answer continues the enumeration; 0 would end it after the first font.
    return 1;
}

// A printer offers a fixed-pitch device face at a line printer's two widths,
// and the text drawn in it keeps the width its metrics give.
TEST_F(PrinterTest, APrinterHasFixedPitchDeviceFontsOfEightyAndOneHundredSixtyColumns) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PRINTQUALITY;
    mode.dmPrintQuality = 300;
    const HDC dc = CreateDC("PDF", "PDF", "FILE:", &mode);
    ASSERT_NE(dc, nullptr);
    DeviceFontList faces{GetDeviceCaps(dc, HORZRES)};
    // Without a family name the enumeration gives one entry per face; with the name, as below, it
    // gives one for each size of that face. That is why one entry is expected here and two there.
    EnumFontFamilies(dc, nullptr, collectDeviceFont, reinterpret_cast<LPARAM>(&faces));
    ASSERT_EQ(faces.fonts.size(), 1u);
    EXPECT_EQ(faces.fonts[0].type, static_cast<DWORD>(DEVICE_FONTTYPE));
    DeviceFontList sizes{faces.pageWidth};
    EnumFontFamilies(dc, faces.fonts[0].face.c_str(), collectDeviceFont, reinterpret_cast<LPARAM>(&sizes));
    ASSERT_EQ(sizes.fonts.size(), 2u);
    EXPECT_TRUE(sizes.fonts[0].fixed && sizes.fonts[1].fixed);
    // The count is a whole number from rounded widths, so 78 to 82 passes as eighty columns. The
    // narrow size has a wider range, 126 to 199.
    EXPECT_GT(sizes.fonts[0].across, 77);
    EXPECT_LT(sizes.fonts[0].across, 83);
    EXPECT_GT(sizes.fonts[1].across, 125);
    EXPECT_LT(sizes.fonts[1].across, 200);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT, RC_STRETCHBLT);
    // A screen DC has no device faces to list.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collectDeviceFont, 0), 0);
    DeleteDC(dc);
}

// Kept outside the test because an abort procedure receives no user data. The test sets both
// before the job starts.
int abortCalls = 0;
bool abortAnswer = true;
BOOL countingAbortProc(HDC, int) {
    ++abortCalls;
    return abortAnswer ? TRUE : FALSE;
}

// The abort procedure is asked at every page; its FALSE fails the page, and
// AbortDoc then leaves no file behind.
TEST_F(PrinterTest, TheAbortProcedureIsAskedAtEveryPageAndItsNoStopsTheJob) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("job.pdf").toStdString();
    const HDC dc = CreateDC("PDF", "PDF", file.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    // Without a device context there is no job to attach the procedure to.
    EXPECT_EQ(SetAbortProc(nullptr, countingAbortProc), SP_ERROR);
    ASSERT_EQ(SetAbortProc(dc, countingAbortProc), 1);
    abortCalls = 0;
    abortAnswer = true;
    DOCINFO document{sizeof(DOCINFO), "Terminal - job", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &document), 0);
    EXPECT_EQ(StartPage(dc), 1);
    TextOut(dc, 0, 0, "x", 1);
    EXPECT_EQ(EndPage(dc), 1);
    // One page, started and ended, makes two calls in total.
    EXPECT_EQ(abortCalls, 2);
    abortAnswer = false;
    // The job is still open after the refused page, so AbortDoc has something to end and a file to
    // remove.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    DeleteDC(dc);
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 60, 40);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT all{0, 0, 60, 40};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // The earlier bitmap goes back first, so that the test's own is no longer selected when it
        // is deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    // The first column left of x0 that the line from (x0, 20) reaches.
    int leftmostInk(DWORD cap) {
        const LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
        // End caps belong to geometric pens, so the pen is made with ExtCreatePen, which takes its
        // colour from the brush. It is 9 units wide.
        const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | cap, 9, &brush, 0, nullptr);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        MoveToEx(dc, 20, 20, nullptr);
        LineTo(dc, 40, 20);
        // Puts the earlier pen back, because a selected pen must not be deleted.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        // Scans the line's own row from the left edge until it meets black, whose colour value is
        // 0. A row without ink gives 60, the bitmap's width.
        int x = 0;
        while (x < 60 && GetPixel(dc, x, 20) != 0) ++x;
        return x;
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(PictureTest, GeometricPensEndAsTheirCapSays) {
    // A flat cap adds nothing, so the first black column is the line's starting point.
    EXPECT_EQ(leftmostInk(PS_ENDCAP_FLAT), 20);
}

TEST_F(PictureTest, SquareAndRoundCapsReachHalfTheWidthBeyondTheEnd) {
    // Half of 9 is 4.5, so the cap reaches from 20 back to about 15.5, and column 16 must already
    // be black.
    EXPECT_LE(leftmostInk(PS_ENDCAP_SQUARE), 16);
    const RECT all{0, 0, 60, 40};
    // Wiped between the two measurements, or the square cap's ink would be found again in place of
    // the round one's.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // This call also leaves its line on the bitmap for the corner check. From (20, 20) to (16, 16)
    // is about 5.7 pixels, more than the round cap's 4.5, so the corner stays white; a square cap
    // would cover it.
    EXPECT_LE(leftmostInk(PS_ENDCAP_ROUND), 16);
    // A square cap fills the corner a round one leaves out.
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 255, 255));
}

TEST_F(PictureTest, CharacterWidthsAddUpToTheTextExtent) {
    LOGFONT font{};
    // A negative height asks for the height of the characters themselves, without internal
    // leading.
    font.lfHeight = -20;
    std::strcpy(font.lfFaceName, "Helvetica");
    const HFONT handle = CreateFontIndirect(&font);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(handle));
    // The range includes both ends: 128 - 32 + 1 is 97 widths, and the width of a character is at
    // its code minus 32.
    std::vector<int> widths(97);
    ASSERT_TRUE(GetCharWidth(dc, 32, 128, widths.data()));
    EXPECT_GT(widths['W' - 32], widths['i' - 32]);
    SIZE extent{};
    GetTextExtentPoint32(dc, "WWW", 3, &extent);
    // Three characters may differ by a pixel each, as single widths are rounded.
    EXPECT_NEAR(extent.cx, 3 * widths['W' - 32], 3);
    // Codes above 255 are not single-byte characters, so the range is refused. It would need 291
    // entries, far more than the vector has.
    EXPECT_FALSE(GetCharWidth(dc, 10, 300, widths.data()));
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
}

TEST_F(PictureTest, DibRowsAreCopiedAtTheirOwnSize) {
    // 2 x 2, 24 bits, bottom-up: bottom row red, top row blue.
    struct {
        BITMAPINFOHEADER header;
    } info{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}};
    // Pixels are stored as blue, green, red, so 0, 0, 255 is red. Two pixels take 6 bytes, and
    // each row is filled up to 8 because DIB rows end on a 4-byte boundary.
    const BYTE rows[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    // The result is the number of rows copied.
    EXPECT_EQ(SetDIBitsToDevice(dc, 5, 6, 2, 2, 0, 0, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
    // The second row in memory is the top one on the device, so blue appears at y 6 and red at y
    // 7. Column 7, just right of the two copied, stays white, as nothing is stretched.
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 6, 7), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255));
    // Starting at row 1 and asking for 2 rows goes past the picture's height of 2, so nothing is
    // copied.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 1, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
}

}  // namespace
