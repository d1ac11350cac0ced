// Drawing on a window outside WM_PAINT through GetDC/ReleaseDC: the drawing
// stays on the window until the area is invalidated and painted again, XOR
// drawing undoes itself, and a parent's drawing over its children shows or not
// as WS_CLIPCHILDREN says. Pixels are read back from an offscreen rendering.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Draws on windows through GetDC outside WM_PAINT and checks what a grabbed picture of the widget
// shows. Canvas windows paint their invalid area green, while tests add red fills or inverted
// shapes through drawOutsidePaint and read them back with picture and pixel. Most tests call
// UpdateWindow first, so that the pending first paint is over before they draw. The fixture
// destroys the top-level windows after each test; paintCount is shared and runs on from test to
// test.
constexpr COLORREF kPaintColour = RGB(0, 128, 0);
constexpr COLORREF kDrawColour = RGB(255, 0, 0);
int paintCount = 0;

// Paints its invalid area in one colour, as a window of a registered class does.
LRESULT CALLBACK canvasProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    ++paintCount;
    PAINTSTRUCT paint;
    // BeginPaint marks the area as valid again; a WM_PAINT answered without it would keep coming
    // back. rcPaint is the invalid part, so drawing beside it is not painted over.
    const HDC dc = BeginPaint(window, &paint);
    const HBRUSH brush = CreateSolidBrush(kPaintColour);
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    EndPaint(window, &paint);
    return 0;
}

// Renders the widget with its children into an image. The fixed format lets two pictures be
// compared as a whole.
QImage picture(HWND window) { return win32::widgetOfWindow(window)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// QRgb and COLORREF keep red and blue in opposite places, so the channels are packed anew. Each
// call grabs a fresh picture.
COLORREF pixel(HWND window, int x, int y) {
    const QRgb value = picture(window).pixel(x, y);
    return RGB(qRed(value), qGreen(value), qBlue(value));
}

// Draws through a DC from GetDC and gives it back.
void drawOutsidePaint(HWND window, const std::function<void(HDC)>& draw) {
    const HDC dc = GetDC(window);
    // A failed ASSERT leaves this helper and not the calling test, which goes on with its own
    // checks.
    ASSERT_NE(dc, nullptr);
    draw(dc);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    win32::DialogPilot::settle();
}

void fill(HDC dc, RECT box, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// FALSE leaves every message to the default dialog handling, so the dialog shows its standard
// background.
INT_PTR CALLBACK silentDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An empty dialog template: head, then no menu, the dialog class and no title.
struct EmptyDialogTemplate {
    DLGTEMPLATE head{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 80, 40};
    // Each of these parts is a single zero WORD. They must directly follow the head, because the
    // template is read as one run of memory from the address of head.
    WORD menu = 0, windowClass = 0, title = 0;
};

class GetDcTest : public ::testing::Test {
protected:
    // The class is registered once for the suite, as a second registration under the same name
    // would fail.
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = canvasProcedure;
        wc.lpszClassName = "GetDcCanvas";
        RegisterClass(&wc);
    }
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
    }
    // A popup without caption or border, so client and picture coordinates agree. A style passed
    // in replaces the default, so callers have to name WS_POPUP themselves; WS_VISIBLE is added
    // here.
    HWND canvas(DWORD style = WS_POPUP) {
        const HWND window = CreateWindowEx(0, "GetDcCanvas", "", style | WS_VISIBLE, 0, 0, 120, 80, nullptr,
                                           nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        windows_.push_back(window);
        return window;
    }
    HWND dialog() {
        static const EmptyDialogTemplate empty;
        const HWND window = CreateDialogIndirectParam(nullptr, &empty.head, nullptr, silentDialog, 0);
        EXPECT_NE(window, nullptr);
        windows_.push_back(window);
        return window;
    }
    // Not recorded in windows_, since a child is destroyed together with its parent.
    HWND child(HWND parent, const char* className, RECT box) {
        const HWND window = CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE, box.left, box.top,
                                           box.right - box.left, box.bottom - box.top, parent, nullptr, nullptr,
                                           nullptr);
        EXPECT_NE(window, nullptr);
        return window;
    }
    std::vector<HWND> windows_;
};

TEST_F(GetDcTest, DrawingStaysUntilTheAreaIsInvalidatedAndPaintedAgain) {
    const HWND window = canvas();
    UpdateWindow(window);
    // The fill covers columns 10 to 29 and rows 10 to 19: (29, 19) is its last pixel, and (30, 20)
    // still shows the window's own colour.
    drawOutsidePaint(window, [](HDC dc) { fill(dc, {10, 10, 30, 20}, kDrawColour); });
    EXPECT_EQ(pixel(window, 10, 10), kDrawColour);
    EXPECT_EQ(pixel(window, 29, 19), kDrawColour);
    EXPECT_EQ(pixel(window, 30, 20), kPaintColour);

    // Paints that nothing asked for (an update, a rendering) keep it.
    UpdateWindow(window);
    win32::widgetOfWindow(window)->update();
    win32::DialogPilot::settle();
    EXPECT_EQ(pixel(window, 15, 15), kDrawColour);

    // The invalidated part is painted over, the rest stays.
    const RECT left{0, 0, 20, 80};
    // The strip ends before column 20 and so cuts the red box in two: (15, 15) is painted over,
    // (25, 15) is not.
    InvalidateRect(window, &left, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(pixel(window, 15, 15), kPaintColour);
    EXPECT_EQ(pixel(window, 25, 15), kDrawColour);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(pixel(window, 25, 15), kPaintColour);
}

TEST_F(GetDcTest, DialogBackgroundKeepsTheDrawingToo) {
    const HWND window = dialog();
    UpdateWindow(window);
    // The colour is read from the window rather than assumed, at a point outside the box drawn
    // next.
    const COLORREF background = pixel(window, 2, 2);
    drawOutsidePaint(window, [](HDC dc) { fill(dc, {4, 4, 8, 8}, kDrawColour); });
    EXPECT_EQ(pixel(window, 5, 5), kDrawColour);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(pixel(window, 5, 5), background);
}

TEST_F(GetDcTest, XorDrawingTwiceLeavesThePixelsAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const RECT box{5, 5, 60, 40};
    const Case cases[] = {
        {"focus frame", [&](HDC dc) { DrawFocusRect(dc, &box); }},
        {"pattern inversion", [](HDC dc) { PatBlt(dc, 5, 5, 50, 30, PATINVERT); }},
        {"inverted rectangle", [&](HDC dc) { InvertRect(dc, &box); }},
        {"R2_NOT outline",
         [](HDC dc) {
             // R2_NOT inverts what is on the window whatever the pen's colour, and the null brush
             // leaves the inside alone.
             SetROP2(dc, R2_NOT);
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 5, 5, 60, 40);
         }},
        {"R2_XORPEN line",
         [](HDC dc) {
             // XOR with white flips every colour bit, so the line shows on any colour and a second
             // pass brings the old one back.
             const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
             const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
             SetROP2(dc, R2_XORPEN);
             MoveToEx(dc, 5, 20, nullptr);
             LineTo(dc, 60, 20);
             SelectObject(dc, previous);
             DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
         }},
    };
    const HWND window = canvas();
    UpdateWindow(window);
    const QImage before = picture(window);
    for (const Case& c : cases) {
        drawOutsidePaint(window, c.draw);
        // This check is needed as well: a call that drew nothing would pass the comparison after
        // the second drawing.
        EXPECT_NE(picture(window), before) << c.name << " left no mark";
        drawOutsidePaint(window, c.draw);
        EXPECT_EQ(picture(window), before) << c.name << " drawn twice left a mark";
    }
}

TEST_F(GetDcTest, DrawingBeforeTheFirstPaintIsMadeOnThePaintedPicture) {
    // Shown but not yet painted: the pending paint runs first, so an XOR pair
    // drawn around it still cancels out.
    const HWND window = canvas();
    const RECT box{10, 10, 40, 30};
    drawOutsidePaint(window, [&](HDC dc) { DrawFocusRect(dc, &box); });
    EXPECT_GE(paintCount, 1);
    // Green RGB(0, 128, 0) with all bits flipped is RGB(255, 127, 255). Had the frame been drawn
    // before the first paint, the green would have covered it.
    EXPECT_EQ(pixel(window, 10, 10), kPaintColour ^ 0xFFFFFF);
    drawOutsidePaint(window, [&](HDC dc) { DrawFocusRect(dc, &box); });
    EXPECT_EQ(pixel(window, 10, 10), kPaintColour);
}

TEST_F(GetDcTest, ParentDrawingOverAChildShowsOnlyWithoutClipChildren) {
    struct Case {
        DWORD style;
        bool showsOverChild;
    };
    const RECT inside{32, 32, 60, 44};  // lies on the child
    const RECT around{20, 20, 90, 70};  // lies beside it
    // The child covers (30, 30) to (79, 59) and paints the same green as its parent. Corner (32,
    // 32) of the inner frame is on the child, and corner (20, 20) of the outer one is on the
    // parent alone.
    for (const Case c : {Case{WS_POPUP, true}, Case{WS_POPUP | WS_CLIPCHILDREN, false}}) {
        const HWND parent = canvas(c.style);
        child(parent, "GetDcCanvas", {30, 30, 80, 60});
        UpdateWindow(parent);
        win32::DialogPilot::settle();
        const QImage before = picture(parent);
        auto frames = [&](HDC dc) {
            DrawFocusRect(dc, &inside);
            DrawFocusRect(dc, &around);
        };
        drawOutsidePaint(parent, frames);
        const QImage drawn = picture(parent);
        // The outer frame has to show with both styles; this proves that something was drawn even
        // where the child hides the inner one.
        EXPECT_NE(drawn.pixel(20, 20), before.pixel(20, 20)) << c.style;
        EXPECT_EQ(drawn.pixel(32, 32) != before.pixel(32, 32), c.showsOverChild) << c.style;
        // The second pass must cancel the first over the child too, whether or not it showed
        // there.
        drawOutsidePaint(parent, frames);
        EXPECT_EQ(picture(parent), before) << c.style;
    }
}

TEST_F(GetDcTest, InvalidatingTheParentRemovesItsDrawingOverTheChild) {
    const HWND parent = canvas();
    child(parent, "GetDcCanvas", {30, 30, 80, 60});
    UpdateWindow(parent);
    const QImage before = picture(parent);
    drawOutsidePaint(parent, [](HDC dc) { PatBlt(dc, 35, 35, 10, 10, DSTINVERT); });
    EXPECT_NE(picture(parent), before);
    // Just the parent is invalidated, yet the inverted patch, which lies entirely on the child,
    // has to disappear.
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    EXPECT_EQ(picture(parent), before);
}

TEST_F(GetDcTest, PaintWhileADcIsHeldWaitsForItsRelease) {
    const HWND window = canvas();
    UpdateWindow(window);
    const HDC held = GetDC(window);
    ASSERT_NE(held, nullptr);
    fill(held, {0, 0, 120, 80}, kDrawColour);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);  // the picture is in use: the area stays invalid
    const HDC second = GetDC(window);  // a DC that draws nowhere, not a crash
    ASSERT_NE(second, nullptr);
    fill(second, {0, 0, 10, 10}, RGB(0, 0, 255));
    ReleaseDC(window, second);
    ReleaseDC(window, held);
    // With the held DC given back, the postponed paint can run and covers the red fill. The area
    // was invalidated once, so it must have stayed invalid until now.
    UpdateWindow(window);
    EXPECT_EQ(pixel(window, 5, 5), kPaintColour);
}

TEST_F(GetDcTest, ResizingRepaintsTheWholeWindow) {
    const HWND window = canvas();
    UpdateWindow(window);
    drawOutsidePaint(window, [](HDC dc) { fill(dc, {0, 0, 20, 20}, kDrawColour); });
    // Growing from 120 x 80 to 150 x 100 must repaint the old area as well: (5, 5) was red, and
    // (140, 90) did not exist before.
    MoveWindow(window, 0, 0, 150, 100, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(pixel(window, 5, 5), kPaintColour);
    EXPECT_EQ(pixel(window, 140, 90), kPaintColour);
}

TEST_F(GetDcTest, GetDcRefusesAStaleHandleAndGivesAScreenDc) {
    const HWND window = canvas();
    DestroyWindow(window);
    // The window is already destroyed, so TearDown must not find its handle here.
    windows_.clear();
    EXPECT_EQ(GetDC(window), nullptr);
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace

namespace {

TEST_F(GetDcTest, ScrollWindowMovesThePictureAndRepaintsOnlyTheUncoveredBand) {
    const HWND window = canvas();
    UpdateWindow(window);
    drawOutsidePaint(window, [](HDC dc) { fill(dc, {10, 10, 20, 20}, kDrawColour); });
    // The counter includes the paints of earlier tests, so just the difference is compared.
    const int paintsBefore = paintCount;
    // Moving up by 5 takes the red box from rows 10 to 19 to rows 5 to 14, and uncovers rows 75 to
    // 79 at the bottom.
    ASSERT_TRUE(ScrollWindow(window, 0, -5, nullptr, nullptr));
    UpdateWindow(window);
    win32::DialogPilot::settle();
    EXPECT_EQ(pixel(window, 10, 5), kDrawColour);  // moved up by 5
    EXPECT_EQ(pixel(window, 19, 14), kDrawColour);
    EXPECT_EQ(pixel(window, 10, 15), kPaintColour);
    EXPECT_EQ(pixel(window, 10, 77), kPaintColour);  // the uncovered band, painted again
    // One paint for the band and no more: the moved part is not painted again, and neither do the
    // pixel reads above cause a paint.
    EXPECT_EQ(paintCount, paintsBefore + 1);
}

}  // namespace

// A control that Qt draws, whose procedure draws through GetDC after the
// control's own painting: the drawing shows over the control's picture, in
// its client coordinates (a list view's header included).
static WNDPROC listProcedure = nullptr;
// Replaces the list's window procedure and passes every message on to the old one kept in
// listProcedure. The old one runs first, since a drawing made before the control paints itself
// would be covered.
static LRESULT CALLBACK drawingAfterPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProc(listProcedure, window, message, wParam, lParam);
    if (message == WM_PAINT) {
        const HDC dc = GetDC(window);
        fill(dc, {10, 40, 30, 50}, kDrawColour);
        ReleaseDC(window, dc);
    }
    return result;
}

TEST_F(GetDcTest, DrawingAfterAControlsOwnPaintingShowsOverIt) {
    const HWND window = canvas();
    const HWND list = CreateWindowEx(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 100, 70, window,
                                     nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&drawingAfterPaint)));
    // The box covers columns 10 to 29 and rows 40 to 49 of the list, counted from the top of its
    // client area with the header included. (29, 49) is its last pixel and (31, 51) lies outside.
    EXPECT_EQ(pixel(list, 10, 40), kDrawColour);
    EXPECT_EQ(pixel(list, 29, 49), kDrawColour);
    EXPECT_NE(pixel(list, 31, 51), kDrawColour);
}
