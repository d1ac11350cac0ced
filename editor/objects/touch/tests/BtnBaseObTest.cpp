// The look base and the window-style looks: states, legends, the lamp.
#include <gtest/gtest.h>

#include <cstring>

#include "LookFixture.h"
#include "model/touch/OldTouchCellData.h"
#include "touchobjects/BtnBaseOb.h"
#include "touchobjects/ButtonLooks.h"

namespace {

using touch::kCentreLegend;
using touch::kTopLegend;

TEST_F(LookTest, PressingStepsTheStateAndLightsNeverLookPressed) {
    Cell(model::kTouchIlluminatedButton, touch::kStyleWindows);
    auto button = Attach<CWinBtnOb>();
    button->SetState(2);
    EXPECT_EQ(button->SetPressed(TRUE), 3);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->SetPressed(FALSE), 2);
    EXPECT_FALSE(button->IsPressed());
    button->SetState(3);
    EXPECT_TRUE(button->IsPressed()) << "an odd state looks pressed";

    Cell(model::kTouchIndicatorLight, touch::kStyleWindows);
    auto light = Attach<CWinBtnOb>();
    for (int state : {1, 3}) {
        light->SetState(state);
        EXPECT_FALSE(light->IsPressed()) << state;
    }
}

TEST_F(LookTest, AnIndicatorButtonStepsItsLampOnlyWithFourStates) {
    struct Case {
        LONG light;
        std::vector<int> states;
    };
    for (const Case& c : {Case{1, {2, 0, 2, 0}}, Case{0, {0, 0, 0}}}) {
        Cell(model::kTouchGenericButton, touch::kStyleWindows);
        static_cast<COldTouchCellData&>(*cell).GetButtonRecord().light = c.light;
        auto button = Attach<CWinIndBtnOb>();
        for (int expected : c.states) {
            EXPECT_TRUE(button->OnRButtonDown(0, 0, 0));
            EXPECT_EQ(button->GetState(), expected) << "lamp " << c.light;
        }
    }
}

TEST_F(LookTest, FourStateCellsTakeTheOffColourTwiceAndTheOnColourTwice) {
    Cell(model::kTouchIlluminatedButton, touch::kStyleWindows);
    auto button = Attach<CWinBtnOb>();
    EXPECT_EQ(button->GetColour(1) & 0xFFFFFF, Colour(12));
    EXPECT_EQ(button->GetColour(2) & 0xFFFFFF, Colour(10));
    // A simple light has no outline: its line colour is its background.
    Cell(model::kTouchIndicatorLight, touch::kStyleRound);
    auto light = Attach<CWinBtnOb>();
    EXPECT_EQ(light->GetColour(5), light->GetColour(4));
    // A fixed-font legend is always a top legend.
    cell->GetTouchRecord().verticalAlign = touch::kFixedFontLegend;
    light->AttachData(cell.get());
    EXPECT_EQ(light->GetLegendWord(), touch::kFixedFontLegend | kTopLegend);
}

// The legend's lines over a width, measured with the look's own font.
class LegendTest : public LookTest {
protected:
    LegendTest() {
        Cell(model::kTouchPushButton, touch::kStyleWindows);
        look = Attach<CWinBtnOb>();
        LOGFONT logFont{};
        std::memcpy(&logFont, cell->GetTouchRecord().logFont, sizeof logFont);
        font = CreateFontIndirect(&logFont);
        SelectObject(canvas.memory, reinterpret_cast<HGDIOBJ>(font));
    }
    ~LegendTest() override {
        SelectObject(canvas.memory, GetStockObject(SYSTEM_FONT));
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    }
    SIZE Extent(const char* text) {
        SIZE size{};
        GetTextExtentPoint32(canvas.memory, text, static_cast<int>(std::strlen(text)), &size);
        return size;
    }
    // The first and last rows with text, -1 for none.
    std::pair<int, int> InkRows(RECT r) {
        int first = -1, last = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (canvas.Painted(x, y)) {
                    if (first < 0) first = y;
                    last = y;
                }
        return {first, last};
    }

    DrawCanvas canvas{200, 100};
    std::unique_ptr<CWinBtnOb> look;
    HFONT font = nullptr;
};

TEST_F(LegendTest, WordsThatDoNotFitGoToTheNextLine) {
    const int width = Extent("ab cd").cx + 1;
    ASSERT_GT(Extent("ab cd ef").cx, width);
    const int h = Extent("ab").cy;
    RECT r{10, 0, 10 + width, 100};
    SetBkMode(canvas.memory, TRANSPARENT);
    EXPECT_EQ(look->WrapLegendText(canvas.memory, "ab cd ef", &r, TRUE, FALSE), 2 * h);
    EXPECT_FALSE(canvas.Painted(30, 50)) << "measuring draws nothing";

    EXPECT_EQ(look->WrapLegendText(canvas.memory, "ab cd ef", &r, TRUE, TRUE), 2 * h);
    const int top = (r.top + r.bottom - 2 * h) / 2;
    const auto [first, last] = InkRows(r);
    EXPECT_GE(first, top);
    EXPECT_LT(first, top + h) << "ink in the first line";
    EXPECT_GE(last, top + h) << "ink in the second line";
    EXPECT_LT(last, top + 2 * h);

    // Uncentred, the lines start at the top.
    canvas.Clear();
    EXPECT_EQ(look->WrapLegendText(canvas.memory, "  ab cd ef", &r, FALSE, TRUE), 2 * h);
    EXPECT_LT(InkRows(r).first, h);
}

TEST_F(LegendTest, AWordWiderThanTheRectangleStandsAloneAndIsClipped) {
    const int h = Extent("W").cy;
    const int width = Extent("WWWWWW").cx / 2;
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case& c : {Case{"WWWWWW", 1}, Case{"WWWWWW x", 2}, Case{"WWWWWW  x", 2}, Case{"x WWWWWW", 2}}) {
        canvas.Clear();
        RECT r{50, 0, 50 + width, 100};
        EXPECT_EQ(look->WrapLegendText(canvas.memory, c.text, &r, FALSE, TRUE), c.lines * h) << c.text;
        for (int y = 0; y < 100; ++y) {
            EXPECT_FALSE(canvas.Painted(r.left - 1, y)) << c.text << ": clipped at the left, row " << y;
            EXPECT_FALSE(canvas.Painted(r.right, y)) << c.text << ": clipped at the right, row " << y;
        }
    }
}

TEST_F(LookTest, AFixedFontLegendIsLeftOutOfTheImageOfATextPanel) {
    Cell(model::kTouchPushButton, touch::kStyleWindows, {0, 0, 80, 40}, "GO");
    cell->GetTouchRecord().verticalAlign = touch::kFixedFontLegend;
    auto button = Attach<CWinBtnOb>();
    DrawCanvas canvas(80, 40);
    EXPECT_GT(button->DrawLegend(&canvas.dc, nullptr, 1), 0) << "a graphic panel shows it";
    TextPanel();
    EXPECT_EQ(button->DrawLegend(&canvas.dc, nullptr, 1), 0);
    EXPECT_GT(button->DrawLegend(&canvas.dc, nullptr, 0), 0) << "the screen still shows it";
    // An empty legend takes no height.
    Cell(model::kTouchPushButton, touch::kStyleWindows, {0, 0, 80, 40});
    button->AttachData(cell.get());
    EXPECT_EQ(button->DrawLegend(&canvas.dc, nullptr, 0), 0);
}

TEST_F(LookTest, TheLampStandsTopRightInsideAndTopLeftInANarrowButton) {
    struct Case {
        model::Rect rect;
        int left, top, diameter;
    };
    // m = 24: diameter 24 / 4 = 6 made odd; one cell high: m = 16, at the
    // left by m / 8, diameter 4 made odd.
    // No wider than one cell: a 16-pixel cell and a 16 x 40 rectangle, m =
    // 16, at the left by m / 8, diameter 3. (The 8-wide rectangle of an
    // 8 x 16 cell stands at the left the same way, but its lamp of
    // diameter 1 leaves no pixel to find.)
    struct Sized : Case {
        LONG cellWidth;
    };
    const Sized cases[] = {{{{100, 20, 140, 44}, 140 - 9, 20 + 3, 5}, 8},
                           {{{100, 20, 140, 36}, 100 + 2 + 2, 20 + 2 + 1, 3}, 8},
                           {{{100, 20, 116, 60}, 100 + 2 + 2, 20 + 2 + 1, 3}, 16}};
    for (const Sized& c : cases) {
        PanelWindow().display.charWidth = static_cast<WORD>(c.cellWidth);
        Cell(model::kTouchGenericButton, touch::kStyleWindows, c.rect);
        auto button = Attach<CWinIndBtnOb>();
        DrawCanvas canvas(200, 100);
        button->DrawIndicatorLamp(&canvas.dc, nullptr);
        RECT ink{1000, 1000, -1, -1};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.Painted(x, y)) {
                    ink.left = std::min<LONG>(ink.left, x), ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        EXPECT_EQ(ink.left, c.left);
        EXPECT_EQ(ink.top, c.top);
        EXPECT_EQ(ink.right - ink.left, c.diameter);
        EXPECT_EQ(ink.bottom - ink.top, c.diameter);
    }
}

TEST_F(LookTest, ATransparentButtonWithoutATransparentColourTakesItsBackground) {
    // A top legend leaves the background visible beside its text.
    Cell(model::kTouchPushButton, touch::kStyleWindows, {0, 0, 60, 40}, "i");
    cell->GetTouchRecord().verticalAlign = kTopLegend;
    cell->GetTouchRecord().head.drawMode = 1;
    cell->GetTouchRecord().head.colour5Index = 0;
    cell->GetTouchRecord().head.colour5Value = 0;
    auto button = Attach<CWinBtnOb>();
    for (int flags : {0, 1}) {
        DrawCanvas canvas(60, 40);
        button->Draw(&canvas.dc, nullptr, flags);
        EXPECT_EQ(canvas.At(1, 1), Colour(7)) << "the background beside the legend, flags " << flags;
    }
}

TEST_F(LookTest, NoGraphicsIsADottedFrameOnly) {
    Cell(model::kTouchGenericButton, touch::kStyleNoGraphics, {0, 0, 60, 40}, "TEXT");
    cell->GetTouchRecord().verticalAlign = kTopLegend | kCentreLegend;
    auto button = Attach<CClearBtnOb>();
    for (int state : {0, 1, 3}) {
        button->SetState(state);
        DrawCanvas canvas(60, 40);
        button->Draw(&canvas.dc, nullptr, state);
        const auto colours = ColoursIn(canvas, {0, 0, 60, 40});
        EXPECT_EQ(colours, (std::set<COLORREF>{0xFFFFFF, 0xC80000})) << state;
        int dots = 0;
        for (int x = 0; x < 60; ++x) dots += canvas.At(x, 0) == 0xC80000;
        EXPECT_GT(dots, 10) << "the top edge";
        EXPECT_LT(dots, 50) << "dotted";
    }
}

}  // namespace

namespace {

// With "bButShadeInside" the contents take the whole button and are clipped
// inside the bevel: the lamp moves out to the corner and is cut there.
TEST_F(LookTest, ShadingInsideGivesTheContentsTheWholeButton) {
    Cell(model::kTouchGenericButton, touch::kStyleWindows, {0, 0, 80, 48});
    static_cast<COldTouchCellData&>(*cell).GetButtonRecord().light = 1;
    cell->GetTouchRecord().verticalAlign = 0;
    auto button = Attach<CWinIndBtnOb>();
    const COLORREF lamp = Colour(12);
    const auto lampRight = [&](bool inside) {
        touch::SetButtonShadeInsideSource([inside] { return inside; });
        DrawCanvas canvas(80, 48);
        button->Draw(&canvas.dc, nullptr, 0);
        int right = -1;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 80; ++x)
                if (canvas.At(x, y) == lamp) right = std::max(right, x);
        return right;
    };
    const int outside = lampRight(false), inside = lampRight(true);
    touch::SetButtonShadeInsideSource(nullptr);
    // Released, the content area is the button less its bevel and outline (3).
    EXPECT_LT(outside, 80 - 3 - 2) << "inside the content area";
    EXPECT_GT(inside, outside) << "further out";
    EXPECT_LE(inside, 80 - 3 - 1) << "but clipped inside the bevel";
}

}  // namespace

namespace {

class FontProbe : public CWinBtnOb {
public:
    LOGFONT Font() const {
        LOGFONT font{};
        GetObject(reinterpret_cast<HGDIOBJ>(m_legendFont), sizeof font, &font);
        return font;
    }
};

// A cell on the project's font table shows each language in the face and
// character set of that language's entry; other cells keep their own font.
TEST_F(LookTest, TheLegendTakesTheFontTablesFaceOfTheShownLanguage) {
    env.document.faces = {{1, {"Courier New", GREEK_CHARSET}}};
    struct Case {
        bool fontTable;
        int language;
        const char* face;
        BYTE charSet;
    };
    for (const Case& c : {Case{true, 1, "Courier New", GREEK_CHARSET}, Case{true, 0, "Arial", 0},
                          Case{false, 1, "Arial", 0}}) {
        Cell(model::kTouchPushButton, touch::kStyleWindows, {0, 0, 80, 40}, "GO");
        cell->SetUseFontTable(c.fontTable);
        FontProbe look;
        look.SetLanguage(c.language);
        look.AttachData(cell.get());
        EXPECT_STREQ(look.Font().lfFaceName, c.face) << c.fontTable << "/" << c.language;
        EXPECT_EQ(look.Font().lfCharSet, c.charSet) << c.fontTable << "/" << c.language;
    }
}

}  // namespace

namespace {

// The colour a transparent legend is written in on a monochrome panel, by
// the look: read from a canvas filled grey beforehand.
TEST_F(LookTest, MonochromeLegendsTakeTheColourTheirLookGivesThem) {
    ColourPanel(false);
    constexpr COLORREF kGrey = RGB(128, 128, 128);
    const auto inkOf = [&](CBtnBaseOb& look, int state, int flags) {
        look.SetState(state);
        DrawCanvas canvas(80, 40);
        const RECT all{0, 0, 80, 40};
        const HBRUSH grey = CreateSolidBrush(kGrey);
        FillRect(canvas.memory, &all, grey);
        DeleteObject(reinterpret_cast<HGDIOBJ>(grey));
        EXPECT_GT(look.DrawLegend(&canvas.dc, nullptr, flags), 0);
        auto colours = ColoursIn(canvas, all);
        colours.erase(kGrey);
        return colours.size() == 1 ? *colours.begin() : COLORREF(0xFF000000);
    };
    const COLORREF white = draw::GetPanelWhite() & 0xFFFFFF, black = draw::GetPanelBlack() & 0xFFFFFF;
    // An illuminated window-style button: white on a lit lamp, black on an
    // unlit one.
    Cell(model::kTouchIlluminatedButton, touch::kStyleWindows, {0, 0, 80, 40}, "LIT");
    auto lit = Attach<CWinBtnOb>();
    for (const auto& [state, ink] : {std::pair{0, black}, std::pair{1, black}, std::pair{2, white}, std::pair{3, white}})
        EXPECT_EQ(inkOf(*lit, state, 0), ink) << "state " << state;

    // Flat and 3-D looks write against what lies under the legend: the
    // state's face for a centre legend, the background for a top legend.
    Cell(model::kTouchPushButton, touch::kStyleRound, {0, 0, 80, 40}, "GO");
    cell->GetTouchRecord().head.buttonColour1 = 0;
    auto flat = Attach<COvalBtnOb>();
    EXPECT_EQ(inkOf(*flat, 0, 0), draw::GetContrastingMonoColor(flat->GetColour(0)) & 0xFFFFFF);
    Cell(model::kTouchPushButton, touch::kStyle3DRound, {0, 0, 80, 40}, "GO");
    cell->GetTouchRecord().verticalAlign = kTopLegend;
    auto raised = Attach<COvalBtnOb>();
    EXPECT_EQ(inkOf(*raised, 0, 0), draw::GetContrastingMonoColor(raised->GetColour(4)) & 0xFFFFFF);
}

}  // namespace
