// The pictures of the class grid's cells: the event check list draws the
// icons of its set bits from the module's icon resources, each in its own
// place, the check box its frame of the strip; and the class view shows them.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GridTestHost.h"
#include "GridText.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "alarmgrids/CellControls.h"
#include "alarmgrids/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using alarms::testing::AddClasses;
using alarms::testing::TestHost;

// Draws event icons and check boxes into an in-memory picture and compares the pixels with a
// reference, so a wrong icon, place or background shows up as unequal vectors. The reference for
// an icon is the same resource drawn alone on white. The first tests call the controls' Draw
// directly without a grid; the last renders a real class view to a PNG and reads its cells back.
// All use the same layout: place n starts at 5 + 25 * n, so the three icons begin at columns 5, 30
// and 55.
constexpr int kIconSize = 16, kIconStart = 5, kIconStep = 25;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory DC on a white picture.
struct Canvas {
    Canvas(int width, int height) : width(width), height(height) {
        // The GUI application is set up before the first GDI call, so a test that only builds a
        // Canvas needs no setup of its own.
        win32::ensureGuiApplication();
        dc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(dc, width, height);
        // The object that was selected is kept, because the bitmap must be out of the DC again
        // before it can be deleted.
        previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        // A new bitmap has no defined content, so it is painted before anything is compared.
        Clear();
    }
    // The order matters: the old object goes back first, which frees the bitmap from the DC, and
    // only then are the DC and the bitmap deleted.
    ~Canvas() {
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    // Also called between the cases of a test, so that icons of the case before can't pass for
    // drawn ones.
    void Clear() {
        const RECT all{0, 0, width, height};
        ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    // The pixels of a square, row by row.
    std::vector<COLORREF> Square(int left, int top, int side) const {
        // Gives side * side colours in a fixed order, so two squares of the same size compare with
        // a plain ==, wherever each was taken from.
        std::vector<COLORREF> pixels;
        for (int y = top; y < top + side; ++y)
            for (int x = left; x < left + side; ++x) pixels.push_back(::GetPixel(dc, x, y));
        return pixels;
    }
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // Belongs to the DC and is only put back, never deleted; dc and bitmap are owned by the
    // Canvas.
    HGDIOBJ previous = nullptr;
};

// The match is exact, so one blended pixel is enough for false. An empty vector counts as white.
bool allWhite(const std::vector<COLORREF>& pixels) {
    for (COLORREF pixel : pixels)
        if (pixel != kWhite) return false;
    return true;
}

// The icon resource as the layer draws it alone on white.
std::vector<COLORREF> iconAlone(UINT id) {
    // The canvas is just as large as the icon. Its white shows through the transparent pixels as
    // the white cell background does, which is what makes the two pictures comparable.
    Canvas canvas(kIconSize, kIconSize);
    // Loaded without LR_SHARED, so the handle belongs to this function and is destroyed after
    // drawing.
    const auto icon = static_cast<HICON>(
        ::LoadImage(alarms::ResourceModule(), MAKEINTRESOURCE(id), IMAGE_ICON, kIconSize, kIconSize, 0));
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. The empty vector returned on failure differs from every 256-pixel square, so the
    // caller's comparison fails as well.
    EXPECT_NE(icon, nullptr) << "icon " << id << " is a resource of the module";
    if (icon == nullptr) return {};
    ::DrawIconEx(canvas.dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    ::DestroyIcon(icon);
    return canvas.Square(0, 0, kIconSize);
}

TEST(EventCheckList, DrawsTheIconOfEachSetBitInItsPlace) {
    struct Case {
        ROWCOL col;
        const char* value;
        std::vector<UINT> places;  // 0: the place stays empty
    };
    // The value is a bit mask in decimal text, with the lowest bit for the first place: "5" is
    // binary 101 and fills the first and third places, "2" is 010 and fills only the middle one.
    // The column decides between the log and the print icons.
    const Case cases[] = {
        {kClassColLogEvents, "0", {0, 0, 0}},
        {kClassColLogEvents, "7", {IDI_LOG_ALARM_ON, IDI_LOG_ALARM_OFF, IDI_LOG_ALARM_ACK}},
        {kClassColLogEvents, "2", {0, IDI_LOG_ALARM_OFF, 0}},
        {kClassColPrintEvents, "0", {0, 0, 0}},
        {kClassColPrintEvents, "7", {IDI_PRINT_ALARM_ON, IDI_PRINT_ALARM_OFF, IDI_PRINT_ALARM_ACK}},
        {kClassColPrintEvents, "5", {IDI_PRINT_ALARM_ON, 0, IDI_PRINT_ALARM_ACK}},
    };
    // One control serves all cases, so the picture has to follow the column and style of each call
    // and not what was drawn before.
    CAlarmCheckListComboBox control;
    Canvas canvas(100, 30);
    const CRect cell(0, 0, 100, 30);  // room for the icons 5 pixels down
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " value " << c.value);
        canvas.Clear();
        CGXStyle style;
        style.value = c.value;
        ASSERT_TRUE(control.Draw(nullptr, canvas.dc, cell, 1, c.col, style));
        for (std::size_t place = 0; place < 3; ++place) {
            const auto drawn = canvas.Square(kIconStart + static_cast<int>(place) * kIconStep, kIconStart, kIconSize);
            if (c.places[place] == 0) EXPECT_TRUE(allWhite(drawn)) << "place " << place << " is empty";
            else EXPECT_EQ(drawn, iconAlone(c.places[place])) << "place " << place;
        }
        // Nothing is drawn between or beside the places.
        EXPECT_TRUE(allWhite(canvas.Square(0, 0, kIconStart))) << "the cell's corner";
        // The third icon covers columns 55 to 70; this square takes columns 71 to 86, directly to
        // its right.
        EXPECT_TRUE(allWhite(canvas.Square(kIconStart + 2 * kIconStep + kIconSize, kIconStart, kIconSize)));
    }
}

TEST(EventCheckList, EveryEventHasAnIconOfItsOwn) {
    const UINT icons[] = {IDI_LOG_ALARM_ON,   IDI_LOG_ALARM_OFF,   IDI_LOG_ALARM_ACK,
                          IDI_PRINT_ALARM_ON, IDI_PRINT_ALARM_OFF, IDI_PRINT_ALARM_ACK};
    // Equal pictures collapse into one element, so the size counts the different ones.
    std::set<std::vector<COLORREF>> pictures;
    for (UINT id : icons) {
        const auto picture = iconAlone(id);
        // A failed load gives an empty vector, which allWhite accepts, so a missing icon fails
        // here too.
        EXPECT_FALSE(allWhite(picture)) << "icon " << id << " shows something";
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), std::size(icons));
}

// At the usual offset of 5 an icon would need 21 pixels of height and lose its lower part in a row
// of 18. The expected offset is therefore (18 - 16) / 2 = 1, which leaves one pixel above and one
// below.
TEST(EventCheckList, ALowRowKeepsTheIconsWhole) {
    CAlarmCheckListComboBox control;
    Canvas canvas(100, 18);
    CGXStyle style;
    style.value = "1";
    ASSERT_TRUE(control.Draw(nullptr, canvas.dc, CRect(0, 0, 100, 18), 1, kClassColLogEvents, style));
    EXPECT_EQ(canvas.Square(kIconStart, 1, kIconSize), iconAlone(IDI_LOG_ALARM_ON));
}

TEST(GridCheckBox, DrawsTheStripsFrameForTheCellsState) {
    Canvas canvas(30, 20);
    // The strip as the resource holds it: five frames of 17 x 16.
    HBITMAP strip = ::LoadBitmap(alarms::ResourceModule(), MAKEINTRESOURCE(IDB_GRID_CHECKBOX));
    ASSERT_NE(strip, nullptr);
    BITMAP info{};
    ASSERT_NE(::GetObject(reinterpret_cast<HGDIOBJ>(strip), sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 85);
    EXPECT_EQ(info.bmHeight, 16);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(strip));

    struct Case {
        const char* value;
        bool enabled;
        int frame;
    };
    // The disabled look is the enabled frame's number plus kDisabled, so tick and enabled state
    // choose the frame independently.
    const Case cases[] = {{"0", true, CGridBmpCheckBox::kClear},
                          {"1", true, CGridBmpCheckBox::kTicked},
                          {"0", false, CGridBmpCheckBox::kClear + CGridBmpCheckBox::kDisabled},
                          {"1", false, CGridBmpCheckBox::kTicked + CGridBmpCheckBox::kDisabled}};
    CGridBmpCheckBox control;
    std::set<std::vector<COLORREF>> looks;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << (c.enabled ? " enabled" : " disabled"));
        CGXStyle style;
        style.value = c.value;
        style.enabled = c.enabled;
        // The frame number is checked apart from the pixels, which tells a wrong choice of frame
        // from wrong drawing.
        EXPECT_EQ(CGridBmpCheckBox::FrameFor(style), c.frame);
        canvas.Clear();
        ASSERT_TRUE(control.Draw(nullptr, canvas.dc, CRect(0, 0, 30, 20), 1, 6, style));
        // Centred: 7 pixels in, 2 down; the frame's corner is dark.
        EXPECT_NE(::GetPixel(canvas.dc, 7, 2), kWhite);
        // The box takes columns 7 to 22 of the 30, so 6 and 23 are the first ones outside it.
        EXPECT_EQ(::GetPixel(canvas.dc, 6, 2), kWhite) << "nothing left of the box";
        EXPECT_EQ(::GetPixel(canvas.dc, 23, 10), kWhite) << "nothing right of the box";
        // Inside the frame: a tick, or the face alone (white stands for the window colour).
        const COLORREF face = c.enabled ? CGridBmpCheckBox::ShownColour(kWhite, false) : RGB(0xC0, 0xC0, 0xC0);
        bool onlyFace = true;
        // The square is drawn in by one pixel on each side to leave out the dark frame; a single
        // pixel of another colour, such as a tick's, clears the flag.
        for (COLORREF pixel : canvas.Square(7 + 1, 2 + 1, CGridBmpCheckBox::kBoxSize - 2)) onlyFace = onlyFace && pixel == face;
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(onlyFace, c.value != std::string("1"));
        looks.insert(canvas.Square(7, 2, CGridBmpCheckBox::kBoxSize));
    }
    EXPECT_EQ(looks.size(), std::size(cases)) << "each state looks its own";
}

struct ClassView : ::testing::Test {
    ClassView() {
        // Gives classes A, B and C in rows 1 to 3: rows 1 and 2 hold the compared cells, row 3
        // takes the current cell.
        AddClasses(alarms, 3);
        document.InitDocument(&alarms);
    }
    // The host comes first because its constructor registers it as the current one, and it has to
    // outlive the document. The alarms stand before the document for the same reason, as the
    // document is given a pointer to them.
    TestHost host;
    CAlarmData alarms;
    CAlarmClassDoc document;
};

// The class view draws the event cells through the grid: a cell of 7 shows
// the three icons, one of 0 none.
TEST_F(ClassView, TheEventCellsShowTheirIcons) {
    win32::ensureGuiApplication();
    CFrameWnd frame;
    frame.Create(nullptr, "classes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 300));
    // The test owns the view and deletes it at the end, after taking it out of the document.
    auto* view = new CAlarmClassView;
    document.AddView(view);
    view->Create(&frame);
    view->OnInitialUpdate();
    // Set after the view is up, so the values have to reach a grid that already exists.
    document.SetCellValue(1, kClassColLogEvents, "7");
    document.SetCellValue(1, kClassColPrintEvents, "0");
    document.SetCellValue(2, kClassColPrintEvents, "7");
    ::ShowWindow(frame.m_hWnd, SW_SHOWNOACTIVATE);
    win32::DialogPilot::settle();
    CGXViewGrid& grid = view->Grid();
    // Moves the current cell to row 3, so that its marking can't mix with the compared pixels of
    // rows 1 and 2.
    grid.SetCurrentCell(3, 1);
    const auto path = std::filesystem::temp_directory_path() / "alarmgrids-class-cells.png";
    ASSERT_TRUE(win32::renderWindowToPng(grid.m_hWnd, path.string()));
    const QImage shown(QString::fromStdString(path.string()));
    ASSERT_FALSE(shown.isNull());
    // The QImage already holds the pixels, so the file is no longer needed.
    std::filesystem::remove(path);

    const auto cellIcons = [&](ROWCOL row, ROWCOL col) {
        const CRect cell = grid.CalcRectFromRowCol(row, col);
        // The offset is half the spare height, held between 0 and 5: a height of 30 gives 5, 18
        // gives 1, and 12 gives 0.
        const int top = cell.top + std::min(kIconStart, std::max(0, (cell.Height() - kIconSize) / 2));
        std::vector<std::vector<COLORREF>> places;
        for (int place = 0; place < 3; ++place) {
            std::vector<COLORREF> pixels;
            for (int y = top; y < top + kIconSize; ++y)
                for (int x = cell.left + kIconStart + place * kIconStep;
                     x < cell.left + kIconStart + place * kIconStep + kIconSize; ++x) {
                    const QRgb pixel = shown.pixel(x, y);
                    // QRgb and COLORREF keep red and blue in opposite places, so the channels are
                    // repacked before comparing with GetPixel colours.
                    pixels.push_back(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)));
                }
            places.push_back(pixels);
        }
        return places;
    };
    const auto logged = cellIcons(1, kClassColLogEvents);
    EXPECT_EQ(logged[0], iconAlone(IDI_LOG_ALARM_ON));
    EXPECT_EQ(logged[1], iconAlone(IDI_LOG_ALARM_OFF));
    EXPECT_EQ(logged[2], iconAlone(IDI_LOG_ALARM_ACK));
    const auto printed = cellIcons(2, kClassColPrintEvents);
    EXPECT_EQ(printed[0], iconAlone(IDI_PRINT_ALARM_ON));
    EXPECT_EQ(printed[2], iconAlone(IDI_PRINT_ALARM_ACK));
    for (const auto& empty : cellIcons(1, kClassColPrintEvents)) EXPECT_TRUE(allWhite(empty));
    // This second picture, of the whole frame, is for looking at; nothing is compared with it.
    win32::renderWindowToPng(frame.m_hWnd, (testsupport::dialogPictureFolder() / "alarmgrids-class-icons.png").string());

    // Taken down from the inside out: the view leaves the document, then its window goes, then the
    // object, and the parent frame last.
    document.RemoveView(view);
    view->DestroyWindow();
    delete view;
    frame.DestroyWindow();
}

}  // namespace
