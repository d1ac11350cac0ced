// Message cells on a text panel: the text broken into the lines that fit the
// cell, the distance between lines, and an inactive cell drawn line by line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QInputMethodEvent>
#include <QWidget>
#include <QImage>
#include <string>
#include <vector>

#include "alarmgrids/CellControls.h"
#include "win32ui/application.h"
#include "win32ui/imm.h"
#include "win32ui/windows.h"

namespace {

// Text is measured and drawn in a 300 by 200 bitmap in memory, so the tests can read single pixels
// without showing a window. A font is selected in SetUp because all widths and line heights below
// come from the font in this device context.
class CellLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        bitmap = ::CreateCompatibleBitmap(screen, 300, 200);
        // The bitmap that was selected before is kept, since GDI does not delete a bitmap that is
        // still selected: TearDown puts the old one back first.
        oldBitmap = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        selectFont(16);
    }
    void TearDown() override {
        ::SelectObject(dc, oldBitmap);
        if (font) ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }
    void selectFont(int height) {
        LOGFONT description{};
        description.lfHeight = height;
        std::strcpy(description.lfFaceName, "Courier New");
        // The new font is selected before the previous one is deleted, so the device context never
        // holds the font being deleted here. On the first call there is no previous one.
        const HFONT made = ::CreateFontIndirect(&description);
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(made));
        if (font) ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        font = made;
    }
    // The width is that of the font selected at the time, so it has to be asked again after
    // selectFont.
    int width(const char* text) const {
        SIZE size{};
        ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }
    std::vector<std::string> lines(const CString& text, int pixels) const {
        std::vector<std::string> out;
        for (const CString& line : BreakCellLines(dc, text, pixels)) out.push_back(line.GetString());
        return out;
    }

    HDC screen = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HFONT font = nullptr;
};

TEST_F(CellLinesTest, TextBreaksAtLineBreaksAndBetweenWordsThatNoLongerFit) {
    // The cell is exactly as wide as "alpha beta", which shows that a text of the same width as
    // the cell still fits. The case at 1000 pixels leaves room to spare, so it breaks at the line
    // ends alone, and a carriage return with a line feed counts as one break. An empty text still
    // gives one empty line.
    const int twoWords = width("alpha beta");
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> expected;
    } cases[] = {
        {"alpha beta gamma", twoWords, {"alpha beta", "gamma"}},
        {"alpha beta", twoWords, {"alpha beta"}},
        {"alpha\r\nbeta\rgamma\ndelta", 1000, {"alpha", "beta", "gamma", "delta"}},
        // A word wider than the cell keeps its own line (drawn clipped).
        {"a extraordinarily b", width("a b"), {"a", "extraordinarily", "b"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(c.text, c.width), c.expected);
    }
    // No more lines than a cell shows.
    CString many;
    // Forty lines are offered and the result is cut at the editor's maximum.
    for (int n = 0; n < 40; ++n) many += "line\r\n";
    EXPECT_EQ(BreakCellLines(dc, many, 1000).size(), static_cast<std::size_t>(CIMEEdit::kMaxCellLines));
}

TEST_F(CellLinesTest, LinesStandTheFontsHeightAndLeadingApartOnePixelLessFromTwenty) {
    // The heights are picked to fall on both sides of 20, and the expected value comes from the
    // metrics of the font really chosen. A full height of 16 stays 16, while 24 becomes 23.
    for (int height : {12, 16, 24, 30}) {
        SCOPED_TRACE(height);
        selectFont(height);
        TEXTMETRIC metrics{};
        ASSERT_TRUE(::GetTextMetrics(dc, &metrics));
        const int full = metrics.tmHeight + metrics.tmExternalLeading;
        EXPECT_EQ(CellLineHeight(dc), full >= 20 ? full - 1 : full);
    }
}

TEST_F(CellLinesTest, AnInactiveTextPanelCellIsDrawnLineByLineInsideTheCell) {
    CGXGridWnd grid;  // no window: only its zoom and cell fonts are asked
    CIMEEdit edit;
    CGXStyle style;
    style.value = "one two";
    // The cell is 4 pixels wider than "one", so "two" has to go to a second line. It is three
    // lines high, which leaves the third line to show that nothing more is drawn.
    const CRect cell(10, 10, 10 + width("one") + 4, 10 + 3 * CellLineHeight(dc));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    // The bitmap is painted white first, so any pixel of another colour counts as ink.
    auto blank = [&] {
        const RECT all{0, 0, 300, 200};
        ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    };
    blank();
    // False tells the grid that the editor has drawn nothing and that the grid has to draw the
    // cell itself. The test set below is asked at drawing time and switches the editor to its own
    // drawing.
    EXPECT_FALSE(edit.Draw(&grid, dc, cell, 1, 1, style)) << "not a text panel: the grid draws it";
    edit.SetTextPanelTest([] { return true; });
    ASSERT_TRUE(edit.Draw(&grid, dc, cell, 1, 1, style));
    // Ink on the first and on the second line, none below the cell or right of it.
    const int line = CellLineHeight(dc);
    // The right and bottom edges are left out, so neighbouring areas share no pixels and ink on
    // one line is not counted for the next.
    auto inkIn = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (::GetPixel(dc, x, y) != RGB(255, 255, 255)) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(cell.left, cell.top, cell.right, cell.top + line));
    EXPECT_TRUE(inkIn(cell.left, cell.top + line, cell.right, cell.top + 2 * line));
    EXPECT_FALSE(inkIn(cell.left, cell.top + 2 * line, cell.right, cell.bottom));
    // The area right of the cell, up to the bitmap's edge, must stay white: the text may not run
    // out of its cell.
    EXPECT_FALSE(inkIn(cell.right, cell.top, 300, cell.bottom));
}

}  // namespace

namespace {

// The message cell's editor and a composing input method.
TEST(MessageCellInputMethodTest, ComposedTextGoesIntoTheCellInTheViewsCodePage) {
    win32::ensureGuiApplication();
    GXInit();
    CGXGridWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    grid.SetRowCount(2);
    grid.SetColCount(1);
    constexpr UINT kEditId = 52512;
    auto* edit = new CIMEEdit(1251);
    // The editor is registered under an id, and the cell's style names the same id; that is how
    // this cell gets the composing editor.
    grid.RegisterControl(kEditId, edit);
    CGXStyle message;
    message.control = kEditId;
    message.value = "old";
    grid.SetStyleRange(1, 1, message);
    grid.SetCurrentCell(1, 1);

    // The input method's commit as Qt hands it to the grid's window.
    QWidget* window = win32::widgetOfWindow(grid.m_hWnd);
    ASSERT_NE(window, nullptr);
    // Qt delivers input method events to widgets that have this attribute, so it must be set once
    // the message cell is current.
    EXPECT_TRUE(window->testAttribute(Qt::WA_InputMethodEnabled));
    const std::u16string privet = u"\u041f\u0440\u0438\u0432\u0435\u0442";
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf16(privet.data(), static_cast<qsizetype>(privet.size())));
    QApplication::sendEvent(window, &composed);
    // The first commit starts the edit and replaces the cell's old text, as typing over a cell
    // does. A later commit finds the edit open and is added at its end.
    EXPECT_EQ(std::string(grid.GetCurrentCellText().GetString()), "\xcf\xf0\xe8\xe2\xe5\xf2") << "in place of \"old\"";
    EXPECT_FALSE(grid.IsComposing()) << "the composition ended";
    const std::u16string more = u"!";
    EXPECT_TRUE(win32::ui::commitInputMethodText(grid.m_hWnd, more.data(), more.size()));
    EXPECT_EQ(std::string(grid.GetCurrentCellText().GetString()), "\xcf\xf0\xe8\xe2\xe5\xf2!") << "added to the edit";
    // Undo takes back the whole edit, both commits together, and not just the last one.
    EXPECT_TRUE(grid.UndoCurrentCellEdit());
    EXPECT_EQ(grid.GetCurrentCellText(), CString("old"));

    // At most 1024 bytes of the composition.
    grid.CancelCurrentCell();
    // 600 letters take 1200 bytes in UTF-16. The limit of 1024 bytes lets 512 of them through, and
    // each becomes one byte in code page 1251, so the cell holds 512 characters.
    const std::u16string longer(600, u'\u0430');
    win32::ui::commitInputMethodText(grid.m_hWnd, longer.data(), longer.size());
    EXPECT_EQ(grid.GetCurrentCellText().GetLength(), 512);

    // On a text panel the characters are typed as keys are there.
    grid.CancelCurrentCell();
    // From here the editor takes its text panel path, where the commit goes in character by
    // character. The result must be the same six bytes, and the composition must be over
    // afterwards.
    edit->SetTextPanelTest([] { return true; });
    EXPECT_TRUE(win32::ui::commitInputMethodText(grid.m_hWnd, privet.data(), privet.size()));
    EXPECT_EQ(std::string(grid.GetCurrentCellText().GetString()), "\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_FALSE(grid.IsComposing());
    grid.DestroyWindow();
}

}  // namespace
