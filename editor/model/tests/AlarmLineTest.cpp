/*
 * Checks the layout and drawing of one alarm line, from the style chosen by panel size to the
 * finished pixels. Layout tests set a panel, run Relayout or its single steps, and compare sizes
 * and rectangles. Drawing tests then pass a canvas to DrawLine: RecordingCanvas keeps the calls
 * for exact comparison, while GdiAlarmCanvas gives real pixels and a PNG. FixedClock supplies the
 * time, so the expected strings are constant. The panel has to be set before the layout, and the
 * layout done before drawing.
 */
#include <string>
#include <vector>

#include "AlarmTestSupport.h"
#include "GdiAlarmCanvas.h"
#include "model/alarms/AlarmData.h"
#include "modelservices/AlarmHost.h"
#include "testsupport/DialogPictures.h"

using alarmtest::AlarmFixture;

namespace {

// Keeps every text drawn, with its rectangle.
class RecordingCanvas : public model::AlarmCanvas {
public:
    struct Text {
        model::Rect rect;
        std::string text;
        UINT align;
    };
    void FillRect(const model::Rect& rect, LONG colour) override { fills.push_back({rect, colour}); }
    bool SelectFont(const model::LogFontBytes&) override { return true; }
    // The one call that can be made to fail, by clearing controlFont; SelectFont succeeds for
    // whatever it is given.
    bool SelectControlFont() override { return controlFont; }
    void RestoreFont() override {}
    void DrawText(const model::Rect& rect, std::string_view text, LONG, UINT align) override {
        // The text is copied, since the characters behind a string_view need not outlive the call.
        texts.push_back({rect, std::string(text), align});
    }
    void DrawDibTransparent(const model::Rect& rect, HGLOBAL, LONG) override { icons.push_back(rect); }
    // Compares whole strings, so a text that is drawn in two pieces has to be looked up piece by
    // piece.
    bool Drew(const std::string& text) const {
        for (const Text& t : texts)
            if (t.text == text) return true;
        return false;
    }

    std::vector<std::pair<model::Rect, LONG>> fills;
    std::vector<Text> texts;
    std::vector<model::Rect> icons;
    bool controlFont = true;
};

// Replaces the host services with a clock stopped at `now` and a list that collects messages, so
// that a test can read what was reported.
class FixedClock : public model::AlarmHost {
public:
    std::tm LocalTime() const override { return now; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::tm now{};
    std::vector<std::string> messages;
};

class AlarmLine : public AlarmFixture {
protected:
    void SetUp() override {
        AlarmFixture::SetUp();
        // std::tm counts years from 1900 and months from 0, so 126, 2 and 7 mean 7 March 2026,
        // which the line draws as 07-03-26.
        clock_.now.tm_year = 126;
        clock_.now.tm_mon = 2;
        clock_.now.tm_mday = 7;
        clock_.now.tm_hour = 12;
        clock_.now.tm_min = 30;
        clock_.now.tm_sec = 5;
        model::SetCurrentAlarmHost(&clock_);
    }
    void TearDown() override {
        // The current host is a plain pointer to the member clock_, so it is cleared before the
        // fixture object goes away.
        model::SetCurrentAlarmHost(nullptr);
        AlarmFixture::TearDown();
    }
    // An alarm set with one block of 16 alarms, the first with `text`.
    static void AddAlarm(CAlarmData& alarms, const char* text, const char* group = nullptr) {
        // The block is handed to the set by AddBlock and not deleted here. Records count from 1,
        // and those after the first stay without text.
        auto* block = new CAlarmBlock;
        block->AddRecords(16);
        block->GetRecord(1)->PutLanguageText(0, text);
        if (group) block->GetRecord(1)->ClassName() = group;
        alarms.AddBlock(block);
    }
    FixedClock clock_;
};

TEST_F(AlarmLine, LineStyleFollowsColumnsAndCharacterHeight) {
    struct Case {
        WORD columns;
        WORD height;
        int style;
    };
    // Width picks a group of styles and height one within it: 41 and 80 columns give 0 or 1, 40
    // and 30 give 2 to 4, 20 and 10 give 5 to 7. The pair 40 and 41 marks the edge between two
    // groups.
    const Case cases[] = {{40, 16, 2}, {41, 16, 0}, {20, 16, 5}, {80, 15, 1}, {30, 15, 3}, {10, 15, 6},
                          {30, 8, 4},  {20, 8, 7}};
    for (const Case& c : cases) {
        SetPanel(c.columns, 8, c.height, 0, 1);
        CAlarmData alarms;
        alarms.UpdateLineStyle();
        EXPECT_EQ(alarms.GetLineStyle(), c.style) << c.columns << "x" << c.height;
    }
    CAlarmData alarms;
    SetPanel(80, 8, 8, 0, 1);
    alarms.UpdateLineStyle();
    // 80 columns at height 8 match no style, so the initial -1 stays.
    EXPECT_EQ(alarms.GetLineStyle(), -1);
    SetPanel(20, 8, 8, 0, 1);
    alarms.UpdateLineStyle();
    // This size matches nothing either, and the 7 found just before is kept, not reset to -1.
    SetPanel(80, 8, 12, 0, 1);
    alarms.UpdateLineStyle();
    EXPECT_EQ(alarms.GetLineStyle(), 7);
}

TEST_F(AlarmLine, TextPanelLinesOfTwentyColumnsAreFourRowsHigh) {
    SetPanel(20, 6, 8, 0, 1);
    CAlarmData alarms;
    alarms.Relayout();
    // 20 columns of 6 pixels make 120 and four rows of 8 make 32. The alarm text takes two of
    // those rows, hence 16.
    EXPECT_EQ(alarms.GetLineSize(), (model::Size{120, 32}));
    EXPECT_EQ(alarms.GetTextAreaSize(), (model::Size{120, 16}));
    // 54 is column 9 at 6 pixels each, and 24 is the top of the fourth row.
    EXPECT_EQ(alarms.GetRect(kRectTime).x, 54);
    EXPECT_EQ(alarms.GetRect(kRectTime).y, 24);
    SetPanel(40, 6, 8, 0, 1);
    alarms.Relayout();
    // With 40 columns two rows are enough, and the date starts at column 21, 21 * 6 = 126.
    EXPECT_EQ(alarms.GetLineSize(), (model::Size{240, 16}));
    EXPECT_EQ(alarms.GetRect(kRectDate).x, 126);
}

TEST_F(AlarmLine, GraphicLayoutPlacesElementsFromTheTableAndTheLineWidth) {
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT, 16);
    CAlarmData alarms;
    alarms.SetFontKind(2);
    // The style is settled before the layout; 40 columns at height 16 give style 2. The link icon
    // then ends at the width passed in, 384 + 16 = 400.
    alarms.UpdateLineStyle();
    alarms.LayoutLine(400);
    EXPECT_EQ(alarms.GetRect(kRectLink).x, 384);
    EXPECT_EQ(alarms.GetRect(kRectAck).y, 16);
    EXPECT_EQ(alarms.GetRect(kRectCounter).width, 32);
    EXPECT_EQ(alarms.GetRect(kRectDate).width, 80);
    EXPECT_EQ(alarms.GetRect(kRectText).width, 240);
    EXPECT_EQ(alarms.GetRect(kRectText).height, 32);
    EXPECT_EQ(alarms.GetIconDepth(7), 4u);
    // icon + counter + date + text + icon + 2W + 2; height of the text + 2.
    EXPECT_EQ(alarms.GetLineSize(), (model::Size{16 + 32 + 80 + 240 + 16 + 16 + 2, 34}));
}

TEST_F(AlarmLine, TextPanelLineShowsMarksCounterAndTwelveHourClock) {
    struct Case {
        WORD columns;
        int hour;
        const char* time;
    };
    // Hour 13 becomes 01 with a P. On 20 columns the star mark is part of the time string, on 40
    // columns it is not.
    const Case cases[] = {{20, 12, "00:30:05A *"}, {20, 13, "01:30:05P *"}, {40, 12, "00:30:05A"}, {40, 13, "01:30:05P"}};
    for (const Case& c : cases) {
        SetPanel(c.columns, 6, 8, 0, 1);
        clock_.now.tm_hour = c.hour;
        CAlarmData alarms;
        AddAlarm(alarms, "Tank level high in line two");
        alarms.Relayout();
        RecordingCanvas canvas;
        // Block 1, alarm 1. The last two arguments become the counter, each padded to four
        // characters. The rectangle is large enough for both layouts, 120x32 and 240x16.
        alarms.DrawLine(canvas, {0, 0, 240, 32}, 1, 1, 0, 3, 10);
        EXPECT_TRUE(canvas.Drew(c.time)) << c.columns << " " << c.hour;
        EXPECT_TRUE(canvas.Drew("07-03-26"));
        EXPECT_TRUE(canvas.Drew("A"));
        EXPECT_TRUE(canvas.Drew("ACK"));
        EXPECT_TRUE(canvas.Drew("   3/  10"));
        if (c.columns == 20) {
            // The text breaks after exactly 20 characters, without regard for words.
            EXPECT_TRUE(canvas.Drew("Tank level high in l"));
            EXPECT_TRUE(canvas.Drew("ine two"));
        }
    }
}

TEST_F(AlarmLine, DisabledTimeAndDateDrawNeither) {
    for (SHORT kind : {1, 2}) {
        SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT, 16);
        CAlarmData alarms;
        alarms.SetFontKind(kind);
        alarms.GetOptions().timeDateOff = 1;
        AddAlarm(alarms, "Pump");
        alarms.Relayout();
        RecordingCanvas canvas;
        alarms.DrawLine(canvas, {0, 0, 400, 40}, 1, 1, 0, 1, 1);
        EXPECT_FALSE(canvas.Drew("07-03-26")) << kind;
        EXPECT_FALSE(canvas.Drew("12:30:05")) << kind;
        // Proves that the line was drawn at all; an empty canvas would also pass the two checks
        // above.
        EXPECT_FALSE(canvas.texts.empty());
    }
}

TEST_F(AlarmLine, MissingControlFontIsReportedAndStopsTheLine) {
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT, 16);
    CAlarmData alarms;
    alarms.SetFontKind(2);
    AddAlarm(alarms, "Pump");
    alarms.Relayout();
    RecordingCanvas canvas;
    // Font kind 2 draws with the control font, so refusing it makes DrawLine report through the
    // host and stop before any text.
    canvas.controlFont = false;
    alarms.DrawLine(canvas, {0, 0, 400, 40}, 1, 1, 0, 1, 1);
    ASSERT_EQ(clock_.messages.size(), 1u);
    EXPECT_EQ(clock_.messages[0], "Error! - Failed to create control font");
    EXPECT_TRUE(canvas.texts.empty());
    RecordingCanvas none;
    alarms.DrawLine(none, {0, 0, 400, 40}, 1, 2, 0, 1, 1);  // an alarm without text still draws
    alarms.DrawLine(none, {0, 0, 400, 40}, 2, 1, 0, 1, 1);  // no such block: nothing
    // Two calls but one fill: the empty alarm 2 still fills its background, the missing block 2
    // adds nothing.
    EXPECT_EQ(none.fills.size(), 1u);
}

// The sixteen colours of a colour panel, in the panel's index order, with
// the nearest entry for any other colour.
class SixteenColourPalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int) const override {
        return index >= 0 && index < 16 ? kColours[index] : model::kNoColour;
    }
    // Takes the entry with the smallest sum of squared channel differences. For 0x0000F0, index 9
    // (0x0000FF) is 15 * 15 = 225 away and index 1 (0x000080) 112 * 112 = 12544, so 9 wins.
    int GetPaletteIndex(LONG colour, int) const override {
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 16; ++i) {
            long distance = 0;
            for (int shift : {0, 8, 16}) {
                const long d = ((colour >> shift) & 0xFF) - ((kColours[i] >> shift) & 0xFF);
                distance += d * d;
            }
            // A negative bestDistance means that nothing has been compared yet. The strict
            // comparison keeps the lower index when two entries are equally near.
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }
    // Red is in the low byte: 0x0000FF is red and 0xFF0000 is blue. The position in the array is
    // the panel index, so the order must not change.
    static constexpr LONG kColours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                          0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                          0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
};

TEST_F(AlarmLine, GraphicLineFillsTheClassColourAndPlacesItsIcons) {
    SixteenColourPalette colours;
    model::SetCurrentPanelPalette(&colours);
    // Four colour bits: the class's indexes are those of the 16-colour palette.
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT | DISPLAY_FLAG_ENHANCED_ALARMS, 4,
             DISPLAY_CAP_PIXEL_ZORDER);
    CAlarmData alarms;
    alarms.SetFontKind(2);
    // The alarm refers to its class by name, so this name and the one passed to AddAlarm have to
    // agree for the colours 15 and 8 to be used.
    auto* group = new CAlarmGroupData("Motor");
    group->GetImage().attributes = 0x40;  // acknowledge required
    group->GetImage().textColour = 15;
    group->GetImage().backColour = 8;
    alarms.GetClasses().push_back(group);
    AddAlarm(alarms, "Motor overload", "Motor");
    alarms.GetRecordAt(1, 1)->SetFlags(1);
    alarms.Relayout();
    alarms.CreateDefaultIcons();
    const model::Size size = alarms.GetLineSize();
    GdiAlarmCanvas canvas(size.cx, size.cy, 32);
    alarms.DrawLine(canvas, {0, 0, size.cx, size.cy}, 1, 1, 0, 12, 40);
    EXPECT_TRUE(canvas.SavePng((testsupport::dialogPictureFolder() / "alarm-line-graphic.png").string()));
    const LONG back = 0x808080;
    // The middle of the bottom row is free of icons and text, so it shows the class background,
    // index 8 of the palette.
    EXPECT_EQ(canvas.Pixel(size.cx / 2, size.cy - 1), back);
    // Each icon sits one pixel into its rectangle and shows its own picture:
    // pixels of the icon's colour on the white the icon is drawn over.
    const auto pixelsOf = [&](const AlarmLineBox& box, LONG colour) {
        int count = 0;
        for (int y = 1; y <= box.height; ++y)
            for (int x = 1; x <= box.width; ++x) count += canvas.Pixel(box.x + x, box.y + y) == colour;
        return count;
    };
    const struct {
        AlarmLineRect rect;
        LONG colour;
        const char* what;
    } icons[] = {
        {kRectStatus, 0x0000FF, "the alarm's red triangle"},
        {kRectAck, 0x00FF00, "the green acknowledge check"},
        {kRectLink, 0x00FFFF, "the yellow link arrow"},
    };
    for (const auto& icon : icons) {
        const AlarmLineBox box = alarms.GetRect(icon.rect);
        const int area = box.width * box.height;
        // More than a twentieth of the box has to be in the icon's colour, and not all of it may
        // be white. A picture that failed to draw would miss the first condition.
        EXPECT_GT(pixelsOf(box, icon.colour), area / 20) << icon.what;
        EXPECT_LT(pixelsOf(box, 0xFFFFFF), area) << icon.what << " is more than a white square";
    }
    alarms.GetRecordAt(1, 1)->SetFlags(0);
    // Blackens the canvas first, so that arrow pixels left from the first drawing are not counted.
    canvas.FillRect({0, 0, size.cx, size.cy}, 0);
    alarms.DrawLine(canvas, {0, 0, size.cx, size.cy}, 1, 1, 0, 12, 40);
    EXPECT_EQ(pixelsOf(alarms.GetRect(kRectLink), 0x00FFFF), 0) << "no link page, no arrow";
}

TEST_F(AlarmLine, TextPanelLineIsDrawnOffscreen) {
    SetPanel(20, 8, 16, 0, 1);
    CAlarmData alarms;
    AddAlarm(alarms, "Conveyor stopped at station four");
    alarms.Relayout();
    const model::Size size = alarms.GetLineSize();
    // 20 columns of 8 pixels and four rows of 16.
    ASSERT_EQ(size, (model::Size{160, 64}));
    GdiAlarmCanvas canvas(size.cx, size.cy, 32);
    alarms.DrawLine(canvas, {0, 0, size.cx, size.cy}, 1, 1, 0, 1, 1);
    EXPECT_TRUE(canvas.SavePng((testsupport::dialogPictureFolder() / "alarm-line-text-panel.png").string()));
    EXPECT_EQ(canvas.Pixel(size.cx - 1, size.cy - 1), 0xFFFFFF);
}

TEST_F(AlarmLine, TextPicturesAreOneBitAndTheSameOnEveryRun) {
    GdiAlarmCanvasFactory factory;
    model::SetCurrentAlarmCanvasFactory(&factory);
    CAlarmRecord record;
    record.PutLanguageText(0, "Pressure low");
    // MAKELONG puts the width 120 in the low word and the height 20 in the high word.
    record.SetImageRect(0, MAKELONG(120, 20));
    const HGLOBAL first = record.RenderTextImage(0);
    const HGLOBAL second = record.RenderTextImage(0);
    // Reset before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the global pointing at the local factory.
    model::SetCurrentAlarmCanvasFactory(nullptr);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const auto a = win32::resolve(first);
    const auto b = win32::resolve(second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::vector<BYTE>(a.begin(), a.end()), std::vector<BYTE>(b.begin(), b.end()));
    // Offset 14 of a BITMAPINFOHEADER is biBitCount, the bits per pixel.
    EXPECT_EQ(projectrecord::readField<WORD>(a.data(), 14), 1);
    // Some pixels are white (the text), most are black.
    const std::size_t bits = 40 + 8;
    // The pixels begin at byte 48, after the 40-byte header and two palette entries of 4 bytes.
    // Each set bit is a white pixel, and the limit is half of 120 * 20, or 1200.
    int white = 0;
    for (std::size_t i = bits; i < a.size(); ++i) white += __builtin_popcount(a[i]);
    EXPECT_GT(white, 0);
    EXPECT_LT(white, 120 * 20 / 2);
    GlobalFree(first);
    GlobalFree(second);
}

}  // namespace
