// Page pictures: the page's cells decoded from its run-length strings and
// drawn with the panel font, pictures, field placeholders, attribute
// inversion, old touch cells, and the frame with its ruler. Expected pictures
// are painted here from the rules with plain pixel writes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DrawingCanvas.h"
#include "ProjectFixture.h"
#include "TouchScene.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "rpproject/KeptTextPictures.h"
#include "glyphs/FonWriter.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;
using glyphs::patternByte;
using rpproject::testing::DrawingCanvas;
using rpproject::testing::samePicture;
using rptest::Painter;
using namespace projectrecord;

constexpr COLORREF kBackground = RGB(200, 210, 220);  // display colour 2 of both models
// These must agree with the colours in the monochrome model that PageScene writes to its ini file,
// as kBackground must with ScreenBgrColor.
constexpr COLORREF kMonoText = RGB(16, 32, 48), kMonoField = RGB(1, 2, 3);
// Cell size in pixels. It is also the CharWidth and CharHeight of both models and the glyph size
// of the panel font, so the three change together.
constexpr int W = 8, H = 16;

// The leading four bytes count the coded bytes, not the characters they unfold to. For {0xFF, 3,
// 0x41, 'B'} the count is 4, while four cells are filled: "AAAB".
std::vector<BYTE> rle(std::initializer_list<int> bytes) {
    std::vector<BYTE> out(4, 0);
    const DWORD count = static_cast<DWORD>(bytes.size());
    std::memcpy(out.data(), &count, 4);
    for (int b : bytes) out.push_back(static_cast<BYTE>(b));
    return out;
}

// A run of `count` copies of `value` (count below 256).
void run(std::vector<int>& out, int count, int value) {
    // The count takes one byte, so a longer stretch needs several runs.
    out.insert(out.end(), {0xFF, count, value});
}

// Like rle, for strings put together at run time. The input is already coded: the function adds
// the length and compresses nothing, so repeated values must have gone through run().
std::vector<BYTE> rleOf(const std::vector<int>& coded) {
    std::vector<BYTE> out(4, 0);
    const DWORD count = static_cast<DWORD>(coded.size());
    std::memcpy(out.data(), &count, 4);
    for (int b : coded) out.push_back(static_cast<BYTE>(b));
    return out;
}

// A project of one page on a panel of `columns` x `rows` cells of 8 x 16,
// with the panel font "PANEL.FON" in the font folder.
class PageScene {
public:
    explicit PageScene(bool coloured, int columns = 16, int rows = 16, bool model = true, bool font = true)
        : saved_(CDisplaysInfo::GetDisplaysIniPath()) {
        win32::ensureGuiApplication();
        const std::string ini = (folder_.path() / "Displays32.ini").string();
        // The stream is a temporary and closes at the end of the statement, so the whole file is
        // on disk before LoadModels reads it below.
        std::ofstream(ini) << "[Panel Model]\nColor 16=DTYPE30\nMono 16=DTYPE31\n"
                           << "[DTYPE30]\nColumns=" << columns << "\nRows=" << rows
                           << "\nCharHeight=16\nCharWidth=8\nFont=PANEL\nScreenBgrColor=200,210,220\n"
                           << "[DTYPE31]\nColumns=" << columns << "\nRows=" << rows
                           << "\nCharHeight=16\nCharWidth=8\n"
                              "ScreenTextColor=16,32,48\nScreenDataColor=1,2,3\nScreenBgrColor=200,210,220\n";
        // The ini path is global to the process. It was saved in the initialiser list, before this
        // call replaces it, and has to be set before the models are loaded.
        CDisplaysInfo::SetDisplaysIniPath(ini.c_str());
        project.GetDisplayInfo()->LoadModels();
        if (font) writeFont(panelFontFrom(32));
        // The folder ends in a slash because file names are appended to it directly, as the test
        // of an unnamed font shows.
        project.displayFontFolder = (folder_.path().string() + "/").c_str();
        // 30 and 31 match the numbers in the DTYPE section names. 99 matches neither, which makes
        // a project whose model cannot be found.
        image.setByte(kOptionByte7, model ? (coloured ? 30 : 31) : 99);
        image.setByte(kTransferOptions, 0x40);  // touch cells: the model's rows count
        std::memcpy(reinterpret_cast<BYTE*>(image.get()) + kPanelFontName, "PANEL", 5);
        page_ = image.block(76);
        image.setWord(kPageCount, 1);
        // The page is still empty at this point and the project has no image. A test fills the
        // page and then calls attach().
        image.setDword(kPages, page_);
    }
    // Scenes may overlap within a test. Each one restores the path it found, so destroying them in
    // reverse order ends at the path from before the first.
    ~PageScene() { CDisplaysInfo::SetDisplaysIniPath(saved_); }

    VADDR blockOf(const std::vector<BYTE>& bytes) {
        const VADDR block = image.block(bytes.size());
        std::memcpy(image.bytes(block), bytes.data(), bytes.size());
        return block;
    }
    // Puts the string in a block of its own and stores the block's address in the page record.
    // Text, glyph sizes and colours are three separate strings that are unfolded cell by cell over
    // the same grid.
    void pageString(std::size_t offset, const std::vector<BYTE>& string) {
        const VADDR block = blockOf(string);
        std::memcpy(image.bytes(page_) + offset, &block, 4);
    }
    void text(const std::vector<BYTE>& s) { pageString(45, s); }
    void glyphs(const std::vector<BYTE>& s) { pageString(56, s); }
    void colours(const std::vector<BYTE>& s) { pageString(62, s); }
    // Data fields of the page: 111-byte records.
    void fields(const std::vector<std::vector<BYTE>>& records) {
        std::vector<BYTE> all;
        for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
        const VADDR block = blockOf(all);
        const WORD count = static_cast<WORD>(records.size());
        std::memcpy(image.bytes(page_) + 50, &count, 2);
        std::memcpy(image.bytes(page_) + 52, &block, 4);
    }
    void attach() { project.setProjectHandle(image.get()); }
    // The panel font of 8 x 16 glyphs from `first` to 127.
    static FonFontSpec panelFontFrom(int first) {
        FonFontSpec font;
        font.width = W;
        font.height = H;
        font.first = first;
        font.last = 127;
        return font;
    }
    // Writes the panel font file anew, or removes it.
    void writeFont(const FonFontSpec& font) { folder_.write("PANEL.FON", glyphs::writeFon(FonFileSpec{{font}}).bytes); }
    void removeFont() { std::filesystem::remove(folder_.path() / "PANEL.FON"); }

    // Draws in language 0. The result is converted to RGB32 so that its pixels can be compared
    // with the painted ones whatever format the bitmap has. If no bitmap was made, a null picture
    // comes back.
    QImage draw(int page = 0, bool ruler = true) {
        CBitmap target;
        EXPECT_EQ(project.CreatePage(page, &target, static_cast<HDC>(nullptr), 0, ruler), 1);
        const QImage* picture = win32::imageOfBitmap(static_cast<HBITMAP>(target));
        return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // Declared first, so it is built before the image and the project and destroyed after them.
    win32::MessageBoxSink boxes;
    rptest::BareProject image;
    CProject project;

private:
    testsupport::TempFolder folder_;
    CString saved_;
    VADDR page_ = 0;
};

// A record with the placing, kind and format filled in and the other bytes zero. In the tests kind
// 0 is a date, 1 a time, 2 a value or text whose format decides further, and 3 an attribute area.
// Row and column count from 0.
std::vector<BYTE> fieldRecord(int row, int column, int width, int kind, int format) {
    std::vector<BYTE> f(111, 0);
    f[0] = static_cast<BYTE>(row);
    f[1] = static_cast<BYTE>(column);
    f[2] = static_cast<BYTE>(width);
    f[3] = 1;
    f[4] = static_cast<BYTE>(kind);
    f[6] = static_cast<BYTE>(format);
    return f;
}

// The reference painter of a page picture.
class PagePainter {
public:
    // The cells start at 27 with the ruler, which takes 24 pixels, and at 3 without it. Four more
    // pixels follow the last cell. A 16 x 16 page is thus 128 + 31 = 159 pixels wide and 256 + 31
    // = 287 high. Only the ruler strip stays white; the rest gets the display's background.
    PagePainter(int columns, int rows, bool ruler = true)
        : columns_(columns), rows_(rows), origin_(ruler ? 27 : 3),
          picture_(columns * W + (ruler ? 31 : 7), rows * H + (ruler ? 31 : 7), QImage::Format_RGB32) {
        picture_.fill(qRgb(255, 255, 255));
        Painter(picture_).fill(origin_ - 3, origin_ - 3, picture_.width(), picture_.height(), kBackground);
    }
    // One character: its background cell, then the glyph's set pixels.
    void character(int x, int y, int code, COLORREF fg, COLORREF bg, int scale = 1) {
        // The highest bit of a glyph byte is the leftmost pixel. Codes up to 32 and above 127
        // paint just their background. At scale 2 each glyph pixel becomes a 2 x 2 square, so a
        // character covers four cells.
        Painter p(picture_);
        p.fill(x, y, x + W * scale, y + H * scale, bg);
        for (int row = 0; row < H; ++row)
            for (int col = 0; col < W; ++col)
                if (code > 32 && code <= 127 && (patternByte(code, 0, row, W) & (0x80 >> col)))
                    p.fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, fg);
    }
    void cell(int row, int column, int code, COLORREF fg, COLORREF bg, int scale = 1) {
        character(origin_ + column * W, origin_ + row * H, code, fg, bg, scale);
    }
    // The frame line and, with the ruler, the ticks.
    void frame(bool ticks = true) {
        Painter p(picture_);
        // The frame keeps 3 pixels away from the cells. right and bottom are the last pixels
        // drawn, while fill stops before its end, hence the + 1. With 16 columns right is 24 + 128
        // + 6 = 158, the last column of the picture.
        const int left = origin_ - 3, top = origin_ - 3;
        const int right = left + columns_ * W + 6, bottom = top + rows_ * H + 6;
        p.fill(left, top, right + 1, top + 1, 0);
        p.fill(left, bottom, right + 1, bottom + 1, 0);
        p.fill(left, top, left + 1, bottom + 1, 0);
        p.fill(right, top, right + 1, bottom + 1, 0);
        if (!ticks) return;
        // One tick per cell edge, so there is one more than there are cells. Ticks 0, 5, 10 and so
        // on are 4 pixels long, the others 2.
        for (int i = 0; i <= columns_; ++i) p.fill(origin_ + i * W, top - (i % 5 ? 2 : 4), origin_ + i * W + 1, top, 0);
        for (int i = 0; i <= rows_; ++i) p.fill(left - (i % 5 ? 2 : 4), origin_ + i * H, left, origin_ + i * H + 1, 0);
    }
    // The ruler number boxes, where any black-on-white text may stand.
    std::vector<QRect> numberBoxes() const {
        std::vector<QRect> boxes;
        const int top = origin_ - 3, left = origin_ - 3;
        // Index 4 is the fifth column, so numbers stand at columns 5, 10, 15. The box starts half
        // a character before the cell and is two characters wide: for column 5 it covers x 55 to
        // 70 and y 4 to 17. A page of four columns gets no box.
        for (int i = 4; i < columns_; i += 5) boxes.emplace_back(origin_ + i * W - W / 2, top - 20, 2 * W, 14);
        for (int i = 4; i < rows_; i += 5) boxes.emplace_back(left - 20, origin_ + i * H, 2 * W, 14);
        return boxes;
    }
    QImage& picture() { return picture_; }

private:
    int columns_, rows_, origin_;
    QImage picture_;
};

// The render with the ruler's number boxes taken from the expected picture,
// once they are checked to hold only black and white.
QImage withoutNumbers(QImage actual, PagePainter& expected) {
    // Copies the expected pixels over the number boxes so that the comparison afterwards covers
    // the rest of the picture. The check for black and white runs first, because the copy would
    // hide a coloured pixel there.
    for (const QRect& box : expected.numberBoxes())
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb c = actual.pixel(x, y) & 0xFFFFFF;
                EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << "ruler box pixel " << x << "," << y;
                actual.setPixel(x, y, expected.picture().pixel(x, y));
            }
    return actual;
}

// Black counts as ink. The box's last row and column are included, as QRect counts them.
bool inkIn(const QImage& picture, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0) return true;
    return false;
}

// Encodes into memory, which lets two whole pictures be compared, size included, with one byte
// comparison.
QByteArray pngOf(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

TEST(PagePicture, TextCellsColoursFrameAndTicksMatchTheRules) {
    PageScene scene(true);
    // Row 0: "AB" then spaces; colours: 'A' red on blue (0x9C), the rest white on black.
    std::vector<int> text{'A', 'B'}, colours{0x9C};
    // Two letters and 254 spaces fill the 256 cells of a 16 x 16 page, and so do one colour and a
    // run of 255. In a colour byte the high digit is the ink and the low digit the paper: 0x9C is
    // colour 9 on 12, 0xF0 is 15 on 0.
    run(text, 254, ' ');
    run(colours, 255, 0xF0);
    scene.text(rleOf(text));
    scene.colours(rleOf(colours));
    scene.attach();
    const QImage drawn = scene.draw();
    ASSERT_EQ(drawn.width(), 16 * 8 + 31);
    ASSERT_EQ(drawn.height(), 16 * 16 + 31);
    PagePainter expected(16, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) expected.cell(r, c, ' ', rptest::kPanel[15], rptest::kPanel[0]);
    // These two cells are painted over the blank ones, so the loop above need not leave them out.
    expected.cell(0, 0, 'A', rptest::kPanel[9], rptest::kPanel[12]);
    expected.cell(0, 1, 'B', rptest::kPanel[15], rptest::kPanel[0]);
    expected.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(drawn, expected), expected.picture(), "page-text"));
    // The frame line lies at 24 on both axes.
    EXPECT_EQ(drawn.pixel(24, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(drawn.pixel(100, 24) & 0xFFFFFF, 0u);
    // The same project drawn twice gives the same PNG bytes.
    EXPECT_EQ(pngOf(drawn), pngOf(scene.draw()));
}

TEST(PagePicture, RulerNumbersEveryFifthColumnWithinTheirBoxes) {
    struct Case {
        int columns;
        int numbers;
    };
    // With 20 columns the numbers stand at indexes 4, 9, 14 and 19, four in all. With 4 columns
    // even the first is out of reach.
    for (const Case c : {Case{20, 4}, Case{4, 0}}) {
        PageScene scene(true, c.columns, 6);
        scene.attach();
        const QImage drawn = scene.draw();
        PagePainter expected(c.columns, 6);
        const auto boxes = expected.numberBoxes();
        int columnsWithInk = 0;
        for (const QRect& box : boxes)
            if (box.top() < 20 && inkIn(drawn, box)) ++columnsWithInk;
        EXPECT_EQ(columnsWithInk, c.numbers) << c.columns << " columns";
        // Without numbers nothing is written above the ticks.
        if (c.numbers == 0) {
            // Rows 0 to 18 lie above the long ticks, which start at row 20.
            EXPECT_FALSE(inkIn(drawn, QRect(0, 0, drawn.width(), 19)));
        }
    }
}

// The ruler's numbers are drawn with the window layer's fonts, which no rule
// here paints: a whole picture with numbers on both rulers, text, an attribute
// field and a data field is pinned by its pixels as it was drawn before its
// fonts, translation table and variable list were kept between drawings.
TEST(PagePicture, APageWithRulerNumbersKeepsItsPixels) {
    PageScene scene(true, 20, 11);
    std::vector<int> text{'A', 'B', 'C'};
    scene.text(rleOf(text));
    // The kind 3 field covers the cells of 'B' and 'C' in row 0; the value field stands in row 3,
    // away from the text.
    scene.fields({fieldRecord(0, 1, 2, 3, 0), fieldRecord(3, 4, 6, 2, 0)});
    scene.attach();
    // The second pass draws with what the first one left in the project, and it must give the same
    // pixels.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage drawn = scene.draw();
        // The bytes are taken as they lie in memory, so the fourth byte of each RGB32 pixel counts
        // too, not just the colours.
        const QByteArray bits(reinterpret_cast<const char*>(drawn.constBits()), drawn.sizeInBytes());
        EXPECT_EQ(QCryptographicHash::hash(bits, QCryptographicHash::Sha1).toHex().toStdString(), "852e25eae5967f592a53cfe6afb54362d39fbc20")
            << "drawing " << pass;
    }
}

// A kept text picture is put where DrawText would draw, over a background
// of every colour: the pixels the text sets and no others, also when the box
// reaches past the picture's edges, when only the glyphs are drawn (the
// transparent mode), and when smoothed glyphs are blended with what is under
// them (those are drawn by DrawText each time). Each is drawn twice: the
// second drawing comes from the picture that the first one kept.
TEST(KeptTextPictures, PutTheTextsPixelsAsDrawTextDrawsThem) {
    struct Case {
        const char* name;
        const char* text;
        RECT box;
        UINT format;
        BYTE quality;
        int mode;
        COLORREF ink, paper;
    };
    const UINT ruler = DT_CENTER | DT_VCENTER;
    const Case cases[] = {
        {"a ruler number", "15", {10, 6, 26, 20}, ruler, NONANTIALIASED_QUALITY, OPAQUE, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"glyphs only", "15", {10, 6, 26, 20}, ruler, NONANTIALIASED_QUALITY, TRANSPARENT, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"coloured, right and single line", "Wq7", {3, 2, 37, 24}, DT_RIGHT | DT_SINGLELINE | DT_VCENTER,
         NONANTIALIASED_QUALITY, OPAQUE, RGB(200, 30, 90), RGB(10, 120, 240)},
        {"past the left and top edges", "40", {-7, -5, 9, 9}, ruler, NONANTIALIASED_QUALITY, OPAQUE, RGB(0, 0, 0),
         RGB(255, 255, 255)},
        {"past the right and bottom edges", "45", {30, 22, 46, 36}, ruler, NONANTIALIASED_QUALITY, TRANSPARENT,
         RGB(0, 0, 0), RGB(255, 255, 255)},
        {"smoothed glyphs over a filled box", "8", {12, 4, 30, 26}, ruler, ANTIALIASED_QUALITY, OPAQUE,
         RGB(0, 0, 0), RGB(255, 255, 255)},
        {"smoothed glyphs blended", "8", {12, 4, 30, 26}, ruler, ANTIALIASED_QUALITY, TRANSPARENT, RGB(0, 0, 0),
         RGB(255, 255, 255)},
        {"no text", "", {10, 6, 26, 20}, ruler, NONANTIALIASED_QUALITY, OPAQUE, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    // Columns of every shade, pure black and white among them, crossed by a bar.
    auto paintBackground = [](const DrawingCanvas& canvas) {
        // The pure black and pure white columns matter: a kept picture that treated one of these
        // colours as a mark for "nothing here" would change or lose such pixels. The modulo
        // spreads them over the full width, so they pass under each text box.
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF colour = x % 7 == 0   ? RGB(0, 0, 0)
                                    : x % 7 == 3 ? RGB(255, 255, 255)
                                                 : RGB(x * 37 & 255, x * 91 & 255, x * 53 & 255);
            const HBRUSH brush = CreateSolidBrush(colour);
            const RECT column{x, 0, x + 1, canvas.height()};
            FillRect(canvas.dc(), &column, brush);
            DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        }
        const HBRUSH brush = CreateSolidBrush(RGB(90, 200, 60));
        const RECT bar{0, 12, canvas.width(), 15};
        FillRect(canvas.dc(), &bar, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    };
    for (const Case& c : cases) {
        // A negative height asks for the size of the characters without the internal leading. The
        // font is made once per case and shared by the reference and both kept drawings.
        LOGFONT lf{};
        lf.lfHeight = -13;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfQuality = c.quality;
        lf.lfPitchAndFamily = FF_ROMAN;
        std::strcpy(lf.lfFaceName, "Helvetica");
        const HFONT font = CreateFontIndirect(&lf);
        // Each call starts on a fresh canvas with the same background, so the second kept drawing
        // cannot profit from pixels of the first. The former font is selected back before the
        // canvas goes, as a font still selected into a device context must not be deleted.
        auto draw = [&](bool kept) {
            DrawingCanvas canvas(40, 30);
            paintBackground(canvas);
            const HGDIOBJ old = SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(font));
            SetBkMode(canvas.dc(), c.mode);
            SetTextColor(canvas.dc(), c.ink);
            SetBkColor(canvas.dc(), c.paper);
            // DrawText takes a rectangle it may write to, so it works on a copy and the case's own
            // box stays as given for the later drawings.
            RECT box = c.box;
            const int height = kept ? rpproject::drawKeptText(canvas.dc(), c.text, c.box, c.format)
                                    : DrawText(canvas.dc(), c.text, -1, &box, c.format);
            SelectObject(canvas.dc(), old);
            return std::make_pair(canvas.image(), height);
        };
        const auto [expected, height] = draw(false);
        for (const char* drawing : {"first", "second"}) {
            const auto [drawn, keptHeight] = draw(true);
            EXPECT_TRUE(samePicture(drawn, expected, std::string("kept-text-") + drawing)) << c.name << ", " << drawing;
            // The height is compared as well, so drawKeptText can stand in for DrawText where a
            // caller uses the returned value, also for an empty text and on the second drawing.
            EXPECT_EQ(keptHeight, height) << c.name << ", " << drawing;
        }
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    }
}

TEST(PagePicture, RunLengthStringsFillCellsAndStopAtTheBuffer) {
    struct Case {
        const char* name;
        std::vector<BYTE> string;
        std::vector<BYTE> expected;  // characters of the first cells
    };
    const Case cases[] = {
        {"a run of three", rle({0xFF, 3, 0x41, 'B'}), {'A', 'A', 'A', 'B', ' '}},
        {"a run of none takes three bytes", rle({0xFF, 0, 'X', 'B'}), {'B', ' '}},
        {"plain bytes", rle({'x', 'y'}), {'x', 'y', ' '}},
        {"a run cut by the string's end", rle({'x', 0xFF, 9}), {'x', ' '}},
    };
    // Each string is unfolded into a blanked edit buffer, and one cell beyond the text is checked
    // to be still a space. A count of 0 consumes its value byte: {0xFF, 0, 'X', 'B'} gives just
    // 'B'. In {'x', 0xFF, 9} the string ends before the run's value, so the run is dropped.
    for (const Case& c : cases) {
        PageScene scene(true);
        scene.attach();
        scene.project.ErasePageObjectsArray();
        const VADDR block = scene.blockOf(c.string);
        EXPECT_EQ(scene.project.ExplodeRLEString(rpproject::BlockView::at(block), 1, 0), 1) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(scene.project.editBuffer()[i].character, c.expected[i]) << c.name << " cell " << i;
    }
    PageScene scene(true);
    scene.attach();
    // Without a block there is nothing to unfold and the answer is 0. A string that is present but
    // damaged or placed off the display still answers 1.
    EXPECT_EQ(scene.project.ExplodeRLEString(rpproject::BlockView(), 1, 0), 0);
    // A count far beyond the block reads only the block; a run past the
    // display's last cell stops there.
    std::vector<BYTE> big = rle({0xFF, 255, 'Z'});
    const DWORD huge = 0xFFFFFFFF;
    std::memcpy(big.data(), &huge, 4);
    scene.project.ErasePageObjectsArray();
    // Starts in row 15, cell 240, so 16 of the 255 copies fit. Cell 255 is the last of the display
    // and gets its 'Z'; cell 256 lies behind it in the buffer and must stay blank.
    EXPECT_EQ(scene.project.ExplodeRLEString(rpproject::BlockView::at(scene.blockOf(big)), 1, 15), 1);
    EXPECT_EQ(scene.project.editBuffer()[15 * 16 + 15].character, 'Z');
    EXPECT_EQ(scene.project.editBuffer()[16 * 16].character, ' ');
    scene.project.ErasePageObjectsArray();
    // Row 100000 is far past the display. Nothing may be written, not even at the start of the
    // buffer through a wrapped index.
    EXPECT_EQ(scene.project.ExplodeRLEString(rpproject::BlockView::at(scene.blockOf(big)), 1, 100000), 1);
    EXPECT_EQ(scene.project.editBuffer()[0].character, ' ');
}

TEST(PagePicture, ADoubleCharacterCoversFourCellsAndUncoveredCellsDrawNothing) {
    PageScene scene(true);
    // Only row 0 has text; row 0 cell 1 is a double-size 'D', cell 2 and row 1 are its other parts.
    std::vector<int> text{' ', 'D', 'Q'};
    run(text, 13, ' ');
    // The glyph byte tells which part of a double character a cell shows: 0x10 and 0x20 are the
    // upper left and right, 0x30 and 0x40 the lower ones. The list holds 16 values for row 0 and
    // three for row 1, which puts the lower parts under the upper ones.
    std::vector<int> glyph{0, 0x10, 0x20};
    run(glyph, 13, 0);
    glyph.push_back(0);
    glyph.push_back(0x30);
    glyph.push_back(0x40);
    std::vector<int> colours;
    run(colours, 255, 0xF0);
    scene.text(rleOf(text));
    scene.glyphs(rleOf(glyph));
    scene.colours(rleOf(colours));
    scene.attach();
    PagePainter expected(16, 16);
    for (int c = 0; c < 16; ++c)
        if (c != 1 && c != 2) expected.cell(0, c, ' ', rptest::kPanel[15], rptest::kPanel[0]);
    // A cell the glyph mask alone covers with code 0 is drawn as a normal (blank) character.
    expected.cell(1, 0, ' ', rptest::kPanel[15], rptest::kPanel[0]);
    // The letter in cell 1 is drawn at scale 2 over columns 1 and 2 of rows 0 and 1. The 'Q'
    // beneath the upper right part must not appear. Cells from row 1, column 3 on are in neither
    // the text nor the glyph string and show the bare background.
    expected.cell(0, 1, 'D', rptest::kPanel[15], rptest::kPanel[0], 2);
    expected.frame();
    const QImage drawn = scene.draw();
    EXPECT_TRUE(samePicture(withoutNumbers(drawn, expected), expected.picture(), "page-double"));
}

TEST(PagePicture, FieldPlaceholdersByKindSourceAndFlags) {
    struct Case {
        const char* name;
        int kind, format, width, decimals, storage;
        BYTE flags7, index96;
        const char* shown;
    };
    const Case cases[] = {
        {"numeric", 2, 0, 6, 2, 0, 1, 0, "999.99"},
        {"recipe", 2, 0, 6, 2, 2, 1, 0, "RRR.RR"},
        {"control variable", 2, 0, 4, 0, 1, 0, 0, "CCCC"},
        {"indexed", 2, 0, 6, 2, 0, 1, 1, "IIIIII"},
        {"further addresses", 2, 0, 6, 2, 0, 1, 0x05, "PPPPPP"},
        {"message", 2, 1, 3, 0, 2, 0, 0, "MMM"},
        {"ASCII", 2, 2, 3, 0, 0, 0, 0, "AAA"},
        {"date", 0, 0, 8, 0, 0, 0, 0, "DD/MM/YY"},
        {"short time", 1, 0, 5, 0, 0, 0, 0, "24:00"},
        {"decimals past the field", 2, 0, 2, 5, 0, 1, 0, "99"},
    };
    // Values show 9, or a letter for their source: R for storage 2 and C for storage 1. The width
    // includes the decimal point, so 6 with 2 decimals is "999.99". Index bits beat both source
    // and decimals and fill the whole width, "IIIIII". The text formats ignore the storage: "MMM"
    // stands for a message with storage 2.
    for (const Case& c : cases) {
        PageScene scene(false);
        auto f = fieldRecord(2, 3, c.width, c.kind, c.format);
        f[7] = c.flags7;
        f[8] = static_cast<BYTE>(c.decimals);
        // Byte 95 holds the source and byte 96 the index bits, in the same place where the
        // variable list reads them.
        f[95] = static_cast<BYTE>(c.storage);
        f[96] = c.index96;
        scene.fields({f});
        scene.attach();
        const QImage drawn = scene.draw();
        PagePainter expected(16, 16);
        const std::string shown = c.shown;
        for (std::size_t i = 0; i < shown.size(); ++i)
            expected.cell(2, 3 + static_cast<int>(i), shown[i], kMonoField, kBackground);
        expected.frame();
        EXPECT_TRUE(samePicture(withoutNumbers(drawn, expected), expected.picture(), std::string("field-") + c.name))
            << c.name;
    }
}

TEST(PagePicture, AttributeFieldsInvertTheirCellsOnOrdinaryPagesOnly) {
    PageScene scene(false);
    std::vector<int> text{'A', 'B', 'C'};
    scene.text(rleOf(text));
    scene.fields({fieldRecord(0, 1, 2, 3, 0)});
    scene.attach();
    PagePainter expected(16, 16);
    // Each channel is taken from 255: the text colour (16, 32, 48) becomes (239, 223, 207) and the
    // background (200, 210, 220) becomes (55, 45, 35).
    const auto inv = [](COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
    expected.cell(0, 0, 'A', kMonoText, kBackground);
    // The field starts at column 1 and is 2 wide, so 'A' keeps its colours. An attribute field
    // shows no placeholder of its own; it changes the letters already there.
    expected.cell(0, 1, 'B', inv(kMonoText), inv(kBackground));
    expected.cell(0, 2, 'C', inv(kMonoText), inv(kBackground));
    expected.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(scene.draw(), expected), expected.picture(), "attribute-inversion"));
}

TEST(PagePicture, ASpecialPageDrawsNoFieldsNorInversionAfterAnOrdinaryPage) {
    PageScene scene(false);
    // The attribute field covers the first three cells of row 0, exactly where the special page
    // puts its "AB". If its area outlived the first drawing, the letters would come out inverted.
    scene.fields({fieldRecord(0, 0, 3, 3, 0), fieldRecord(1, 0, 3, 2, 0)});
    // Special page 1 with text "AB" from row 0.
    std::vector<BYTE> overlay(38, 0);
    const VADDR text = scene.blockOf(rle({'A', 'B'}));
    std::memcpy(overlay.data() + 26, &text, 4);
    const VADDR overlayBlock = scene.blockOf(overlay);
    // The special page table holds the record's address at 10, and the record holds its text's
    // address at 26. Page number 0x8001 leads here: the high bit marks a special page and the rest
    // is its number.
    std::vector<BYTE> table(52, 0);
    std::memcpy(table.data() + 10, &overlayBlock, 4);
    scene.image.setDword(kSpecialPagesPresent, 1);
    scene.image.setDword(kSpecialPages, scene.blockOf(table));
    scene.attach();
    // This drawing fills the project's attribute areas, which the next line confirms. Without it
    // the test would pass even if the areas were not reset.
    scene.draw(0);
    EXPECT_FALSE(scene.project.attributeAreas().empty());
    const QImage special = scene.draw(0x8001);
    EXPECT_TRUE(scene.project.attributeAreas().empty());
    PagePainter expected(16, 16);
    expected.cell(0, 0, 'A', kMonoText, kBackground);
    expected.cell(0, 1, 'B', kMonoText, kBackground);
    expected.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(special, expected), expected.picture(), "special-page"));
}

TEST(PagePicture, AMultiLanguagePageTakesItsTextFromTheLanguageAndItsColoursFromThePage) {
    PageScene scene(true);
    std::vector<int> colours{0x9C, 0x9C};
    scene.colours(rleOf(colours));
    scene.text(rle({'P', 'P'}));  // the page record's own text is not used
    // Two languages; language 1's page text entry 0 holds "LX", language 0 has none.
    std::vector<BYTE> pageTexts(20, 0);
    const VADDR text = scene.blockOf(rle({'L', 'X'}));
    std::memcpy(pageTexts.data() + 12, &text, 4);
    const VADDR textsBlock = scene.blockOf(pageTexts);
    // Language records are 11 bytes long, so language 1 starts at 11 and its page texts' address
    // lies 3 bytes further on. Language 0 is left with a zero address. In the page texts the
    // string of entry 0 is named at 12.
    std::vector<BYTE> languages(22, 0);
    std::memcpy(languages.data() + 11 + 3, &textsBlock, 4);
    scene.image.setByte(kLanguageCount, 2);
    scene.image.setDword(kLanguages, scene.blockOf(languages));
    scene.attach();
    PagePainter expected(16, 16);
    expected.cell(0, 0, 'L', rptest::kPanel[9], rptest::kPanel[12]);
    expected.cell(0, 1, 'X', rptest::kPanel[9], rptest::kPanel[12]);
    expected.frame();
    CBitmap target;
    ASSERT_EQ(scene.project.CreatePage(0, &target, static_cast<HDC>(nullptr), 1, true), 1);
    const QImage drawn = win32::imageOfBitmap(static_cast<HBITMAP>(target))->convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(samePicture(withoutNumbers(drawn, expected), expected.picture(), "page-language-1"));
    // Language 0 has no page text: only the frame.
    PagePainter empty(16, 16);
    // The page still has its colour string, but colours alone bring no cell to the picture, and
    // the page record's "PP" must not step in for the absent text.
    empty.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(scene.draw(0), empty), empty.picture(), "page-language-0"));
}

TEST(PagePicture, TheTouchPictureIsARaisedButtonWithDiagonalCorners) {
    PageScene scene(true);
    scene.attach();
    // The origin is added to the point given to DrawTouch: 3 + (2, 1) puts the button's corner at
    // (5, 4).
    scene.project.SetPictureOrigin(3);
    rpproject::testing::DrawingCanvas canvas(80, 80);
    scene.project.DrawTouch(canvas.dc(), CSize(64, 64), CPoint(2, 1));
    QImage expected = canvas.blank();
    Painter p(expected);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The edges are 4 pixels wide, light at the left and top and dark at the right and
            // bottom. Both meet in the upper right and lower left corners, where the diagonal
            // decides: (60, 2) has the sum 62 and is white, (61, 2) has 63 and is grey.
            const bool light = x < 4 || y < 4, dark = x >= 60 || y >= 60;
            COLORREF c = RGB(192, 192, 192);
            if (light && dark) c = x + y < 63 ? RGB(255, 255, 255) : RGB(128, 128, 128);
            else if (light) c = RGB(255, 255, 255);
            else if (dark) c = RGB(128, 128, 128);
            p.pixel(5 + x, 4 + y, c);
        }
    EXPECT_TRUE(samePicture(canvas.image(), expected, "touch-picture"));
}

// A packed 1 x 1 DIB of one colour.
std::vector<BYTE> solidDib(COLORREF colour) {
    // One pixel of 24 bits takes 3 bytes, and DIB rows are padded to a multiple of 4, hence the 4
    // bytes after the header. The colour is stored as blue, green, red.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 1;
    h.biHeight = 1;
    h.biPlanes = 1;
    h.biBitCount = 24;
    std::memcpy(dib.data(), &h, sizeof h);
    dib[sizeof h] = GetBValue(colour);
    dib[sizeof h + 1] = GetGValue(colour);
    dib[sizeof h + 2] = GetRValue(colour);
    return dib;
}

// Position and size are in character cells; the expected pictures multiply them by W and H. The
// single pixel of the DIB is stretched over that area.
struct PlacedPicture {
    COLORREF colour;
    int column, row, width, height;
};

// Writes two parallel tables of 31-byte records: the picture with its DIB address, and the variant
// with size and uses. Record i has the same one-letter name in both. The words at 2 and 4 of a use
// stay zero, which makes it a use by page 0. The order given here is the order in the tables.
void placePictures(PageScene& scene, const std::vector<PlacedPicture>& placed) {
    std::vector<BYTE> pictures(31 * placed.size(), 0), variants(31 * placed.size(), 0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedPicture& p = placed[i];
        const VADDR dib = scene.blockOf(solidDib(p.colour));
        BYTE* picture = pictures.data() + 31 * i;
        picture[0] = static_cast<BYTE>('a' + i);
        std::memcpy(picture + 9, &dib, 4);
        const WORD one = 1;
        std::memcpy(picture + 21, &one, 2);
        std::vector<BYTE> use(14, 0);
        const WORD kind = 100;
        std::memcpy(use.data(), &kind, 2);
        const DWORD x = static_cast<DWORD>(p.column), y = static_cast<DWORD>(p.row);
        std::memcpy(use.data() + 6, &x, 4);
        std::memcpy(use.data() + 10, &y, 4);
        const VADDR useBlock = scene.blockOf(use);
        BYTE* variant = variants.data() + 31 * i;
        variant[0] = static_cast<BYTE>('a' + i);
        const WORD w = static_cast<WORD>(p.width), h = static_cast<WORD>(p.height);
        std::memcpy(variant + 17, &w, 2);
        std::memcpy(variant + 19, &h, 2);
        std::memcpy(variant + 21, &one, 2);
        std::memcpy(variant + 23, &useBlock, 4);
    }
    scene.image.setWord(kPictureCount, static_cast<WORD>(placed.size()));
    scene.image.setDword(kPictures, scene.blockOf(pictures));
    scene.image.setDword(kPictureUses, scene.blockOf(variants));
}

TEST(PagePicture, ASmallPictureInsideALaterLargerOneIsDrawnAgain) {
    PageScene scene(true);
    const COLORREF red = RGB(250, 0, 0), green = RGB(0, 250, 0), blue = RGB(0, 0, 250);
    // Red lies wholly inside blue, green only partly; blue comes last.
    placePictures(scene, {{red, 2, 2, 2, 1}, {green, 0, 0, 3, 2}, {blue, 1, 1, 6, 4}});
    scene.attach();
    const QImage drawn = scene.draw();
    PagePainter expected(16, 16);
    Painter p(expected.picture());
    // Painted in table order except for red, which comes last. Blue covers columns 1 to 6 and rows
    // 1 to 4 and so would hide red completely, while green still shows at its left and top and is
    // not repeated.
    p.fill(27 + 0 * W, 27 + 0 * H, 27 + 3 * W, 27 + 2 * H, green);
    p.fill(27 + 1 * W, 27 + 1 * H, 27 + 7 * W, 27 + 5 * H, blue);
    p.fill(27 + 2 * W, 27 + 2 * H, 27 + 4 * W, 27 + 3 * H, red);
    expected.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(drawn, expected), expected.picture(), "page-pictures"));
}

TEST(PagePicture, ABrokenPictureIsSkipped) {
    PageScene scene(true);
    placePictures(scene, {{RGB(250, 0, 0), 0, 0, 2, 2}});
    // The DIB claims a huge width: its bits are not in its block.
    scene.attach();
    // Changes the DIB inside the attached image. Offset 4 of the header is the width; at 24 bits a
    // row of 100000 pixels needs 300000 bytes, but the block has 44. The page is still drawn, with
    // its frame and without the picture.
    const BYTE* pictures = scene.image.bytes(projectrecord::readField<DWORD>(scene.image.get(), kPictures));
    DWORD handle = 0;
    std::memcpy(&handle, pictures + 9, 4);
    const LONG width = 100000;
    std::memcpy(scene.image.bytes(handle) + 4, &width, 4);
    PagePainter expected(16, 16);
    expected.frame();
    EXPECT_TRUE(samePicture(withoutNumbers(scene.draw(), expected), expected.picture(), "broken-picture"));
}

TEST(PagePicture, NoticesAndFailures) {
    {
        PageScene scene(true);
        CBitmap target;
        // No image is attached to this project, so CreatePage answers 0 and leaves the target
        // without a bitmap.
        EXPECT_EQ(scene.project.CreatePage(0, &target, static_cast<HDC>(nullptr), 0, true), 0);
        EXPECT_FALSE(target.GetSafeHandle());
    }
    struct Case {
        const char* name;
        bool model, font;
    };
    for (const Case c : {Case{"no panel model", false, true}, Case{"no font file", true, false},
                         Case{"neither", false, false}}) {
        PageScene scene(true, 16, 16, c.model, c.font);
        scene.attach();
        const QImage drawn = scene.draw();
        // The plain geometry without a model; the frame line either way.
        const int origin = c.model ? 27 : 3;
        // Without a model the page is drawn with 80 columns and no ruler, although draw() asks for
        // one: 7 + 640 = 647 pixels. With the model it is 31 + 128 = 159. A missing font does not
        // change the size.
        EXPECT_EQ(drawn.width(), (c.model ? 31 : 7) + (c.model ? 16 : 80) * 8) << c.name;
        EXPECT_EQ(drawn.pixel(origin - 3, origin + 10) & 0xFFFFFF, 0u) << c.name;
    }
    PageScene scene(true, 16, 16, false);
    scene.attach();
    const std::string model = static_cast<const char*>(scene.project.noticeText(true));
    // Finding the text at position 0 makes this a check of the beginning only; the rest of the
    // notice holds the ini path, which differs from run to run.
    EXPECT_EQ(model.rfind("Definition of the display with code 99 can not be found in ", 0), 0u) << model;
    EXPECT_NE(model.find("Displays"), std::string::npos) << model;
    EXPECT_STREQ(scene.project.noticeText(false), "Font file PANEL.FON can not be found in the application directory.");
    // A project that names no font looks for its model's, and says which.
    PageScene unnamed(true, 16, 16, true, false);
    // With the project's own name blanked, the font comes from the model's Font entry. That is
    // PANEL too, so the notice reads the same as for a named font.
    std::memset(reinterpret_cast<BYTE*>(unnamed.image.get()) + kPanelFontName, 0, 8);
    unnamed.attach();
    EXPECT_STREQ(unnamed.project.getDisplayFontName(), (unnamed.project.displayFontFolder + "PANEL.FON").GetString());
    EXPECT_STREQ(unnamed.project.noticeText(false), "Font file PANEL.FON can not be found in the application directory.");
}

// A project object keeps the font between pictures; one that changed on disk
// is read again, so each picture looks as one drawn from scratch.
TEST(PagePicture, APictureAfterTheFontFileChangedShowsTheFileAsItIsNow) {
    const auto withText = [](PageScene& scene) {
        std::vector<int> text{'A', 'B'}, colours;
        run(text, 254, ' ');
        run(colours, 255, 0xF0);  // white on black
        scene.text(rleOf(text));
        scene.colours(rleOf(colours));
        scene.attach();
    };
    PageScene scene(true);
    withText(scene);
    const QByteArray first = pngOf(scene.draw());
    // The reference is a scene that has had the changed font from its first drawing, so nothing
    // kept from an older file can be in its picture.
    PageScene withoutA(true, 16, 16, true, false);
    withoutA.writeFont(PageScene::panelFontFrom('B'));  // draws no 'A'
    withText(withoutA);
    const QByteArray expected = pngOf(withoutA.draw());
    // If both fonts gave the same picture, the comparison after the change would prove nothing.
    ASSERT_NE(first, expected);
    scene.writeFont(PageScene::panelFontFrom('B'));
    EXPECT_EQ(pngOf(scene.draw()), expected);

    PageScene noFont(true, 16, 16, true, false);
    withText(noFont);
    // Removing the file has to count as a change too: the picture must equal that of a scene which
    // had no font to begin with. Writing the full font back must then return the very first
    // picture.
    scene.removeFont();
    EXPECT_EQ(pngOf(scene.draw()), pngOf(noFont.draw()));
    scene.writeFont(PageScene::panelFontFrom(32));
    EXPECT_EQ(pngOf(scene.draw()), first);
}

TEST(PagePicture, AnOldTouchCellIsDrawnAsAGenericCommandButton) {
    PageScene scene(true);
    // Touch block of old 28-byte cells: one cell on page 0.
    std::vector<BYTE> cell(28, 0);
    // Rows and columns are stored from 1 with both ends included, and the key word joins a key
    // type in its high byte with a code in its low byte.
    const WORD top = 2, bottom = 3, left = 4, right = 7, key = 0x0105;
    std::memcpy(cell.data() + 12, &top, 2);
    std::memcpy(cell.data() + 14, &bottom, 2);
    std::memcpy(cell.data() + 16, &left, 2);
    std::memcpy(cell.data() + 18, &right, 2);
    std::memcpy(cell.data() + 8, &key, 2);
    const VADDR cells = scene.blockOf(cell);
    std::vector<BYTE> entry(10, 0);
    const WORD one = 1;
    std::memcpy(entry.data() + 4, &one, 2);
    // In a version 1 block the entry leads directly to the cells. The page word at 2 stays zero,
    // for page 0.
    std::memcpy(entry.data() + 6, &cells, 4);
    const VADDR entryBlock = scene.blockOf(entry);
    std::vector<BYTE> block(66, 0);
    const WORD version = 1;
    std::memcpy(block.data() + 6, &version, 2);
    std::memcpy(block.data() + 56, &one, 2);
    std::memcpy(block.data() + 58, &entryBlock, 4);
    scene.image.setDword(kObjectFlags, 1);
    scene.image.setDword(kTouchDescriptor, scene.blockOf(block));
    scene.attach();
    // The picture leaves its touch list prepared, with the converted entry.
    scene.draw();
    // The drawing may have moved the cursor through the list, so it is set back before the first
    // entry is read.
    scene.project.touchCursor = 0;
    CTouchDesc* desc = scene.project.GetNextTouchDescriptor();
    ASSERT_NE(desc, nullptr);
    // Preparing the list alone leaves an old cell without a record. The drawing converts it, and
    // the result stays in the list with 358 bytes as kind 6.
    ASSERT_EQ(desc->Record().size(), 358u);
    const rpproject::BlockView r(desc->Record());
    EXPECT_EQ(r.byte(0), 6);
    EXPECT_EQ(r.byte(51), 7);
    EXPECT_EQ(r.word(146), 2);
    EXPECT_EQ(r.word(148), 2);
    EXPECT_EQ(r.word(150), 3);
    EXPECT_EQ(r.word(175), 1);  // high byte 1: an ASCII key
    // The key word 0x0105 has been split: its high byte 1 went to 175 and its low byte 5 to 177.
    EXPECT_EQ(r.word(177), 5);
    EXPECT_EQ(r.word(72), 7);
    EXPECT_EQ(desc->touchKind, 6);
}

// ---- page objects

namespace objects {

using rptest::TouchRecord;

// A page object of 167 bytes at (left, top), width x height pixels.
TouchRecord pageObject(int kind, int left, int top, int width, int height) {
    // Position and size are stored as pixels in four double words from offset 10. Class-specific
    // bytes such as colours and links are left to the caller.
    TouchRecord r(kind, 0);
    r.set16(152, 0);
    r.set32(10, static_cast<DWORD>(left)).set32(14, static_cast<DWORD>(top));
    r.set32(18, static_cast<DWORD>(width)).set32(22, static_cast<DWORD>(height));
    return r;
}

class ObjectScene : public ::testing::Test {
protected:
    // The font here is handed straight to the objects, so these tests do not depend on how a page
    // finds its font file. Without a readable font the texts could not be compared, hence the
    // assertion.
    void SetUp() override {
        FonFontSpec spec;
        spec.width = W;
        spec.height = H;
        const auto path = folder.write("objects.fon", glyphs::writeFon(FonFileSpec{{spec}}).bytes);
        font = std::make_unique<CRPFont>(path.string().c_str());
        ASSERT_TRUE(font->IsFound());
    }
    // Draws a page object of the given class at (0, 0) on a white canvas.
    template <typename Object>
    QImage drawObject(PageScene& scene, TouchRecord& record, int width = 120, int height = 80) {
        // The record, the project and the font have to be set before Draw, since the object takes
        // its bytes, its linked field and its glyphs from them. The class is a template argument
        // because the test, not the object's kind, chooses it here.
        Object object;
        object.SetRecord(record.bytes().data(), record.bytes().size());
        object.project = &scene.project;
        object.panelFont = font.get();
        rpproject::testing::DrawingCanvas canvas(width, height);
        object.Draw(CDC::FromHandle(canvas.dc()), 0, 0);
        return canvas.image();
    }
    // Paints the set glyph pixels and no cell background, as these objects draw their text
    // transparently. Characters advance by W * scale, so at scale 2 the second letter starts 16
    // pixels to the right.
    void paintText(QImage& picture, const std::string& text, int left, int top, COLORREF colour, int scale = 1) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (patternByte(static_cast<unsigned char>(text[i]), 0, y, W) & (0x80 >> x))
                        Painter(picture).fill(left + (static_cast<int>(i) * W + x) * scale, top + y * scale,
                                              left + (static_cast<int>(i) * W + x + 1) * scale,
                                              top + (y + 1) * scale, colour);
        }
    }
    // Declared before the font, so the font object is destroyed while its file's folder still
    // exists.
    testsupport::TempFolder folder;
    std::unique_ptr<CRPFont> font;
};

QImage white(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    return picture;
}

TEST_F(ObjectScene, TextObjectsShowTheirPlaceholdersInTheForegroundColour) {
    struct Case {
        const char* name;
        int kind;
        int sizeCode;
        std::string shown;
        int scale;
    };
    const Case cases[] = {
        {"recipe numeric field of 40 pixels", 29, 0, "RR.RR", 1},
        {"time box with AM/PM", 11, 0, "hh:mm AM", 1},
        {"date field", 23, 0, "DD/MM/YY", 1},
        {"time field", 24, 0, "24:00:00", 1},
        {"text at size code 4", 10, 4, "AB", 2},
    };
    for (const Case& c : cases) {
        PageScene scene(true);
        // One value field from a recipe, 5 wide with 2 decimals. The numeric object of 40 pixels
        // has room for 5 characters of 8 and shows "RR.RR". The other kinds show their own
        // patterns and take nothing from this field's format.
        auto field = fieldRecord(0, 0, 5, 2, 0);
        field[7] = 1;  // decimal point
        field[8] = 2;
        field[95] = 2;  // from a recipe
        scene.fields({field});
        scene.attach();
        TouchRecord r = pageObject(c.kind, 0, 0, c.kind == 29 ? 40 : 100, 64);
        // Byte 38 is the foreground colour, compared below with panel colour 9, and byte 30 is the
        // size code, where 4 doubles the characters. Link word 44 ties the object to field 0.
        r.set8(32, 1).set8(38, 9).set8(30, static_cast<BYTE>(c.sizeCode)).set16(44, 0);
        if (c.kind == 11) r.set32(177, 0).set16(181, 0x46);  // hours, minutes, AM/PM on one line
        if (c.kind == 10) r.set32(177, scene.blockOf(std::vector<BYTE>{'A', 'B', 0}));
        const QImage drawn = drawObject<CTextBasedFieldObject>(scene, r);
        QImage expected = white(120, 80);
        paintText(expected, c.shown, 0, 0, rptest::kPanel[9], c.scale);
        EXPECT_TRUE(samePicture(drawn, expected, std::string("object-") + c.name)) << c.name;
    }
}

TEST_F(ObjectScene, ABarGraphIsAQuarterShorterThanItsObject) {
    struct Case {
        int format, width, height;
        QRect bar;  // the bar's Rectangle, right and bottom inclusive
    };
    for (const Case c : {Case{3, 100, 20, QRect(QPoint(0, 0), QPoint(74, 19))},
                         Case{4, 20, 100, QRect(QPoint(0, 25), QPoint(19, 99))}}) {
        PageScene scene(true);
        // The field's format sets the direction. With 3 the bar runs from the left and covers 75
        // of 100 pixels, 0 to 74; with 4 it stands on the bottom edge and covers 25 to 99.
        scene.fields({fieldRecord(0, 0, 5, 2, c.format)});
        scene.attach();
        TouchRecord r = pageObject(27, 0, 0, c.width, c.height);
        r.set8(37, 12).set8(38, 10).set16(44, 0);
        // The canvas is 80 pixels high unless the object needs more, as the upright bar of 100
        // does.
        QImage expected = white(120, 80 > c.height ? 80 : c.height);
        // Background Rectangle in colour 12 with a dotted grey outline; the
        // outline is checked apart from its dots.
        Painter p(expected);
        p.fill(1, 1, c.width - 1, c.height - 1, rptest::kPanel[12]);
        p.rectangle(c.bar.left(), c.bar.top(), c.bar.right() + 1, c.bar.bottom() + 1, RGB(210, 210, 210),
                    rptest::kPanel[10]);
        const QImage canvas = drawObject<CAreaBasedFieldObject>(scene, r, 120, expected.height());
        // Leaves out the outermost pixel on each side, where the dotted outline lies. The
        // assertion ends the test at the first wrong pixel and so avoids thousands of messages.
        for (int y = 1; y < c.height - 1; ++y)
            for (int x = 1; x < c.width - 1; ++x)
                ASSERT_EQ(canvas.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF)
                    << "format " << c.format << " at " << x << "," << y;
    }
}

TEST_F(ObjectScene, AttributeHatchingAndShapeLines) {
    PageScene scene(true);
    scene.attach();
    TouchRecord hatch = pageObject(26, 0, 0, 12, 10);
    const QImage hatched = drawObject<CAreaBasedFieldObject>(scene, hatch);
    // The hatching is a checkerboard: pixels with an odd sum of x and y are coloured and the
    // others keep the white canvas. The border pixels are not checked.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            EXPECT_EQ(hatched.pixel(x, y) & 0xFFFFFF, ((x + y) % 2) ? 0xB4F694u : 0xFFFFFFu) << x << "," << y;

    // A width-3 line, direction bits 0 and 1, runs (1, 1) to (28, 18) in (0, 0, 30, 20).
    TouchRecord line = pageObject(33, 0, 0, 30, 20);
    // Byte 1 selects the line shape, 30 its width and 31 its direction. The line takes colour 12
    // from byte 36; byte 40 holds a different colour, which must not show.
    line.set8(1, 4).set8(30, 3).set8(31, 3).set8(36, 12).set8(40, 9);
    const QImage drawn = drawObject<CObjectShape>(scene, line);
    const QRgb blue = rpproject::testing::rgbOf(rptest::kPanel[12]) & 0xFFFFFF;
    EXPECT_EQ(drawn.pixel(2, 2) & 0xFFFFFF, blue);
    EXPECT_EQ(drawn.pixel(15, 10) & 0xFFFFFF, blue);
    EXPECT_EQ(drawn.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);   // the flat cap stops at the start
    EXPECT_EQ(drawn.pixel(29, 19) & 0xFFFFFF, 0xFFFFFFu);  // and at the end
    EXPECT_EQ(drawn.pixel(28, 3) & 0xFFFFFF, 0xFFFFFFu);
}

// Page objects of a page-object project are painted by layer from panel software x.40 on.
TEST(PageObjects, ALowerLayerIsPaintedFirst) {
    // The same page is drawn twice, with the minor version on either side of the limit. Only byte
    // 7 of the panel folder differs between the passes.
    for (const BYTE minor : {BYTE(40), BYTE(39)}) {
        PageScene scene(true);
        const VADDR folder = scene.image.block(kPanelFolderSize);
        BYTE* f = scene.image.bytes(folder);
        f[7] = minor;
        const WORD model = 30, options = 0x0008;
        std::memcpy(f + 100, &model, 2);
        std::memcpy(f + 112, &options, 2);
        scene.image.setDword(kPanelInfo, folder);
        // In image order: a blue filled rectangle (layer 5), then a red colour box (layer 1) on the same place.
        TouchRecord shape = pageObject(33, 10, 10, 20, 20);
        shape.set8(1, 2).set8(30, 1).set8(36, 12).set8(40, 12);
        TouchRecord box = pageObject(28, 10, 10, 20, 20);
        box.set8(37, 9);
        std::vector<BYTE> pointers(8, 0);
        // The shape comes first in the pointer array and the box second. They have the same place
        // and size, so the one painted last hides the other.
        const VADDR a = scene.blockOf(shape.bytes()), b = scene.blockOf(box.bytes());
        std::memcpy(pointers.data(), &a, 4);
        std::memcpy(pointers.data() + 4, &b, 4);
        std::vector<BYTE> entry(10, 0);
        const WORD two = 2, one = 1, version = 4;
        const VADDR list = scene.blockOf(pointers);
        std::memcpy(entry.data() + 4, &two, 2);
        std::memcpy(entry.data() + 6, &list, 4);
        const VADDR entryBlock = scene.blockOf(entry);
        std::vector<BYTE> block(66, 0);
        std::memcpy(block.data() + 6, &version, 2);
        std::memcpy(block.data() + 56, &one, 2);
        std::memcpy(block.data() + 58, &entryBlock, 4);
        scene.image.setDword(kObjectFlags, 1);
        scene.image.setDword(kTouchDescriptor, scene.blockOf(block));
        scene.attach();
        const QImage drawn = scene.draw();
        // From 40 on the box (layer 1) is painted before the shape (layer 5), so blue is on top.
        // At 39 image order holds and the red box comes last.
        const COLORREF top = minor == 40 ? rptest::kPanel[12] : rptest::kPanel[9];
        // The cells start at 27 behind the ruler and the objects reach from 10 to 29, so this
        // pixel is in their middle, away from the outlines.
        EXPECT_EQ(drawn.pixel(27 + 20, 27 + 20) & 0xFFFFFF, rpproject::testing::rgbOf(top) & 0xFFFFFF)
            << "software x." << int(minor);
    }
}

}  // namespace objects

}  // namespace
