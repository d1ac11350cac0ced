// Lines and rectangles in their character and vector forms, alone and on a
// page view.
#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "DrawCanvas.h"
#include "GraphicsPageFixture.h"
#include "afxui/CWnd.h"
#include "graphics/CharShapeOb.h"
#include "graphics/LineRectPpg.h"
#include "graphics/SVGOb.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelTextHost.h"
#include "objbase/ObPps.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks shape objects by filling a data chunk, attaching it to a CLineOb or CRectOb, and asking
// the object for its text, hit results, pixels or track rectangles. A test that changes a chunk
// after attaching it either attaches it again or calls UpdateFromData before it looks at the
// object. The dialog tests queue a script first, because EditProperties then opens the dialog that
// the script drives and closes. The last test works on a whole page instead, through the view and
// the command host.
constexpr UINT kVectorLineTool = 33022;

class CharShapeObTest : public GraphicsPageTest {
protected:

    // Builds the expected text in the form GetShapeText returns it, with the separator taken from
    // the current panel text host at each call. The separator goes between rows and not after the
    // last one.
    static std::string Rows(std::initializer_list<std::string> rows) {
        const char separator = model::CurrentPanelTextHost().LineSeparator();
        std::string text;
        for (const std::string& row : rows) {
            // The test is on the text so far, not on the row count, so an empty first row would
            // leave no separator behind it: an empty row followed by "x" gives just "x".
            if (!text.empty()) text.push_back(separator);
            text += row;
        }
        return text;
    }

    // Puts a new chunk on the page and returns it for further use; the tests do not delete it.
    // With rebuild false the caller has to call RebuildDrawList once its objects are in. A failed
    // AddObject is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value.
    template <class Data>
    Data* Placed(model::Rect rect, BYTE style, bool rebuild = true) {
        auto* data = new Data;
        model::SetShapeStyle(*data, style);
        data->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, data, false, rebuild));
        return data;
    }
};

// The characters a shape is drawn with, for each style, size and
// orientation that changes which codes are used.
TEST_F(CharShapeObTest, TheShapeTextFollowsStyleSizeAndOrientation) {
    // A box one cell high shows its top row alone, and a box one cell wide its left column alone.
    // In these strings a hex escape runs on over any hex digits that follow it, so a new row must
    // not put a digit or a letter from a to f straight after one.
    const struct {
        const char* name;
        bool line;
        BYTE style;
        BYTE vertical;
        model::Size cells;
        std::string text;
    } cases[] = {
        {"vertical single line", true, 128, 1, {1, 3}, Rows({"\xB3", "\xB3", "\xB3"})},
        {"horizontal single line", true, 128, 0, {3, 1}, Rows({"\xC4\xC4\xC4"})},
        {"vertical dotted line", true, 134, 1, {1, 2}, Rows({":", ":"})},
        {"box one cell high", false, 128, 0, {4, 1}, Rows({"\xDA\xC4\xC4\xBF"})},
        {"box one cell wide", false, 128, 0, {1, 3}, Rows({"\xDA", "\xB3", "\xC0"})},
        {"dashed box", false, 133, 0, {3, 3}, Rows({"\xF9-\xF9", "| |", "!_!"})},
    };
    for (const auto& c : cases) {
        // The sizes are in cells of 8 by 8 pixels, so {4, 1} becomes a rectangle 32 wide and 8
        // high. With another cell size the expected number of rows and columns would no longer
        // fit.
        const model::Rect rect{0, 0, 8 * c.cells.cx, 8 * c.cells.cy};
        if (c.line) {
            CCharLineData data;
            model::SetShapeStyle(data, c.style);
            // Orientation is a field of its own, so each line case has to give a flag that agrees
            // with the long side of its rectangle.
            data.vertical = c.vertical;
            data.SetRectExact(rect);
            CLineOb object;
            object.AttachData(&data);
            EXPECT_EQ(object.GetShapeText(), c.text) << c.name;
        } else {
            CCharRectData data;
            model::SetShapeStyle(data, c.style);
            data.SetRectExact(rect);
            CRectOb object;
            object.AttachData(&data);
            EXPECT_EQ(object.GetShapeText(), c.text) << c.name;
        }
    }

    // A style the table lacks keeps the text the shape had.
    CCharRectData data;
    model::SetShapeStyle(data, 128);
    data.SetRectExact({0, 0, 16, 8});
    CRectOb object;
    object.AttachData(&data);
    const std::string before = object.GetShapeText();
    // This changes the chunk alone. UpdateFromData has to follow so that the object meets the
    // unknown style; without it the comparison could pass with nothing tried.
    data.SetStyle(141);
    object.UpdateFromData();
    EXPECT_EQ(object.GetShapeText(), before);
}

TEST_F(CharShapeObTest, EachChunkClassGivesItsObjectAndKind) {
    // The table owns the chunks, so they outlive the objects made from them in the loop, and the
    // unique_ptr members mean that a case can be referred to but not copied. The kind of the
    // vector line, 33022, is the same number as the tool that draws it.
    const struct {
        std::unique_ptr<CObDataChunk> chunk;
        UINT kind;
        const char* description;
        bool line;
    } cases[] = {
        {std::make_unique<CCharRectData>(), 33021, "Rectangle", false},
        {std::make_unique<CRectData>(), 33023, "SVG Rectangle", false},
        {std::make_unique<CCharLineData>(), 33027, "Line", true},
        {std::make_unique<CLineData>(), 33022, "SVG Line", true},
    };
    for (const auto& c : cases) {
        c.chunk->SetRectExact({0, 0, 32, 8});
        std::unique_ptr<CPavOb> object = CreateEditorObject(c.chunk.get());
        // The checks below dereference the object, so a missing one ends the test here.
        ASSERT_NE(object, nullptr);
        // The two casts together show that a chunk gives a line or a rectangle and not both, and
        // that the character and vector forms share one object class.
        EXPECT_EQ(dynamic_cast<CLineOb*>(object.get()) != nullptr, c.line) << c.description;
        EXPECT_EQ(dynamic_cast<CRectOb*>(object.get()) != nullptr, !c.line) << c.description;
        EXPECT_EQ(object->GetKind(), c.kind);
        CString description;
        object->GetDescription(description);
        EXPECT_EQ(description, CString(c.description));
    }
}

// An unfilled character rectangle is hit on its frame band only, and a
// rubber band inside its border misses it.
TEST_F(CharShapeObTest, ACharacterRectangleIsHitOnItsFrameUnlessFilled) {
    CCharRectData data;
    model::SetShapeStyle(data, 128);
    data.SetRectExact({0, 0, 64, 64});
    CRectOb object;
    // The band is one 8-pixel cell plus 2 pixels, so it covers x from 0 to 9: 9 is the last hit
    // and 10 the first miss. The height of 30 keeps these points clear of the top and bottom
    // bands, which would otherwise give a hit of their own.
    const struct {
        const char* name;
        BYTE mode;
        model::Point at;
        bool hit;
    } cases[] = {
        {"on the frame", CHARSHAPE_MODE_OUTLINE, {2, 30}, true},
        {"one cell and 2 pixels in", CHARSHAPE_MODE_OUTLINE, {9, 30}, true},
        {"farther in", CHARSHAPE_MODE_OUTLINE, {10, 30}, false},
        {"the middle", CHARSHAPE_MODE_OUTLINE, {32, 32}, false},
        {"the middle, filled", CHARSHAPE_MODE_FILLED, {32, 32}, true},
        {"outside, filled", CHARSHAPE_MODE_FILLED, {70, 32}, false},
    };
    for (const auto& c : cases) {
        // The same object serves all the cases, so it is attached again after each change of mode.
        data.SetDrawMode(c.mode);
        object.AttachData(&data);
        EXPECT_EQ(object.HitTest(c.at) != FALSE, c.hit) << c.name;
    }
    // The loop ends with the filled mode set, so these rubber bands meet a filled rectangle and
    // still go by its border, unlike HitTest. A band from 12 to 50 clears an 8-pixel strip on each
    // side of the 64-pixel box, one starting at 4 touches the left strip, and one from 60 to 70
    // crosses the bottom strip at 56 to 64.
    EXPECT_FALSE(object.IntersectsRect({12, 12, 50, 50})) << "inside the border";
    EXPECT_TRUE(object.IntersectsRect({4, 12, 50, 50})) << "meets the left strip";
    EXPECT_TRUE(object.IntersectsRect({20, 60, 30, 70})) << "meets the bottom strip";

    model::Region outline;
    // The region means something only when the call succeeds, hence the ASSERT before the points
    // are tried.
    ASSERT_TRUE(object.GetOutlineRgn(nullptr, &outline));
    EXPECT_TRUE(outline.Contains({3, 30}));
    EXPECT_FALSE(outline.Contains({32, 32})) << "the ring, not the inside";
}

TEST_F(CharShapeObTest, AVectorLineRunsFromItsStartCornerAndIsHitAlongIt) {
    CLineData data;
    data.GetRecord()->gridCode = 2;
    data.GetRecord()->paletteKind = 0;
    data.GetRecord()->colour1 = 0;
    data.SetRectExact({10, 10, 50, 50});
    CLineOb object;
    // The two flags name the corner where the line starts, and it ends at the opposite one.
    // Starting at the top left it follows x = y, through (30, 30). The other two cases lie on the
    // same diagonal, x + y = 60, walked from opposite ends, and their empty points sit on the
    // diagonal that is not drawn, so a flag that was ignored would show.
    const struct {
        BYTE left, top;
        model::Point painted, empty;
    } cases[] = {
        {1, 1, {30, 30}, {30, 12}},
        {1, 0, {12, 48}, {12, 12}},  // bottom-left to top-right
        {0, 1, {48, 12}, {48, 48}},
    };
    for (const auto& c : cases) {
        data.startAtLeft = c.left;
        data.startAtTop = c.top;
        object.AttachData(&data);
        // A new canvas for each case keeps the stroke of the previous one from being counted.
        DrawCanvas canvas(60, 60);
        object.Draw(&canvas.dc, nullptr, 1);
        EXPECT_TRUE(canvas.Painted(c.painted.x, c.painted.y)) << int(c.left) << int(c.top);
        EXPECT_FALSE(canvas.Painted(c.empty.x, c.empty.y)) << int(c.left) << int(c.top);
        EXPECT_TRUE(object.HitTest(c.painted)) << int(c.left) << int(c.top);
        EXPECT_FALSE(object.HitTest(c.empty)) << int(c.left) << int(c.top);
    }

    // Only the line and background colours apply to a line.
    EXPECT_TRUE(object.CanApplyCommand(ID_OB_LINE_COLOUR));
    EXPECT_TRUE(object.CanApplyCommand(ID_OB_BACKGROUND_COLOUR));
    EXPECT_FALSE(object.CanApplyCommand(ID_OB_FILL_COLOUR));
    EXPECT_FALSE(object.CanApplyCommand(ID_OB_TEXT_COLOUR));
}

TEST_F(CharShapeObTest, ShiftSnapsAVectorLineToTheNearerAxis) {
    CLineOb object;
    // The shorter extent collapses to zero and the longer one keeps its length. Dragging the
    // bottom right corner of a 10 by 40 rectangle brings the right edge back to 0, while dragging
    // its top left corner takes the left edge to 10, where the right edge is. An edge handle such
    // as kHandleTop changes nothing.
    const struct {
        int handle;
        model::Rect before, after;
    } cases[] = {
        {kHandleBottomRight, {0, 0, 10, 40}, {0, 0, 0, 40}},
        {kHandleBottomRight, {0, 0, 40, 10}, {0, 0, 40, 0}},
        {kHandleTopLeft, {0, 0, 10, 40}, {10, 0, 10, 40}},
        {kHandleBottomLeft, {0, 0, 40, 10}, {0, 10, 40, 10}},
        {kHandleTop, {0, 0, 40, 10}, {0, 0, 40, 10}},
    };
    for (const auto& c : cases) {
        // ConstrainSquare works in place, so it gets a copy and the case stays as it was.
        model::Rect r = c.before;
        object.ConstrainSquare(c.handle, &r);
        EXPECT_EQ(r, c.after) << c.handle;
    }
}

// A character line keeps one cell thick, on a drag and on a chunk that
// grew thicker.
// The drag feedback of a line is a band along it, inverted with the
// halftone pattern and taken away by the same call again: along the
// diagonal for a vector line, along the cell's middle for a character line.
TEST_F(CharShapeObTest, TheDragFeedbackInvertsABandAlongTheLine) {
    CLineData vector;
    vector.SetRectExact({10, 10, 50, 50});
    CCharLineData character;
    character.SetRectExact({8, 16, 48, 24});
    // The vector rectangle has its left and right swapped, as when a corner is pulled past the
    // opposite one, so the band must follow x + y = 60 and the far point (14, 14) lies on the old
    // diagonal. The character cell spans y 16 to 24, which puts its middle on rows 19 and 20; its
    // far point at y 17 is inside the cell but off the band.
    const struct {
        const char* name;
        CCharShapeData* data;
        model::Rect dragged;
        model::Point far;
        bool (*onBand)(int x, int y);
    } cases[] = {
        {"vector line, turned over by the drag", &vector, {50, 10, 10, 50}, {14, 14},
         [](int x, int y) { return std::abs(x + y - 60) <= 2; }},
        {"character line", &character, {8, 16, 48, 24}, {20, 17}, [](int, int y) { return y == 19 || y == 20; }},
    };
    for (const auto& c : cases) {
        CLineOb object;
        object.AttachData(c.data);
        DrawCanvas canvas(60, 60);
        // Collects the painted pixels of the whole canvas, so that a stray mark anywhere is found
        // and not just one near the line.
        const auto changed = [&]() {
            std::vector<model::Point> points;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x)
                    if (canvas.Painted(x, y)) points.push_back({x, y});
            return points;
        };
        ASSERT_TRUE(object.DrawTrackFeedback(&canvas.dc, &c.dragged, TRUE)) << c.name;
        const std::vector<model::Point> inverted = changed();
        // Without this check the loop below would pass on an empty list.
        EXPECT_FALSE(inverted.empty()) << c.name;
        // The test runs one way: changed pixels must lie on the band, but the band may have
        // unchanged pixels, as the halftone pattern skips some.
        for (const model::Point& p : inverted) EXPECT_TRUE(c.onBand(p.x, p.y)) << c.name << " " << p.x << "," << p.y;
        EXPECT_FALSE(canvas.Painted(c.far.x, c.far.y)) << c.name;
        // The rectangle must be the one of the first call, because inverting the same pixels twice
        // is what restores them.
        ASSERT_TRUE(object.DrawTrackFeedback(&canvas.dc, &c.dragged, FALSE)) << c.name;
        EXPECT_TRUE(changed().empty()) << c.name << ": the second call takes the band away";
    }
}

TEST_F(CharShapeObTest, ACharacterLineStaysOneCellThick) {
    CCharLineData data;
    data.vertical = 0;
    data.SetRectExact({0, 0, 32, 8});
    CLineOb object;
    object.AttachData(&data);
    // The drag asks for a thickness of 20. The new length of 40 is kept and the bottom edge goes
    // back to 8, one cell.
    model::Rect dragged{0, 0, 40, 20};
    object.AdjustTrackRect(kHandleBottomRight, &dragged);
    EXPECT_EQ(dragged, (model::Rect{0, 0, 40, 8}));
    data.SetRectExact({0, 0, 32, 24});
    // UpdateFromData corrects the chunk itself and not just the object, which is why the rectangle
    // is read from data: 24 pixels thick goes back to 8.
    object.UpdateFromData();
    EXPECT_EQ(data.GetRect(), (model::Rect{0, 0, 32, 8}));
    RECT end{};
    ASSERT_TRUE(object.GetEndHandleRect(kHandleBottomRight, &end));
    // The line ends at x 32, with its middle at y 4 in the cell from 0 to 8. The handle begins 3
    // pixels before that point on both axes, at 29 and 1.
    EXPECT_EQ(end.left, 29);
    EXPECT_EQ(end.top, 1);

    CMenu menu;
    menu.m_hMenu = CreatePopupMenu();
    object.AppendContextMenu(&menu);
    char text[64] = {};
    ASSERT_EQ(GetMenuItemCount(menu.m_hMenu), 2);
    // Positions count from zero, so 1 is the second of the two entries.
    GetMenuString(menu.m_hMenu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Convert to text object");
    DestroyMenu(menu.m_hMenu);
}

// The orientation buttons: horizontal is one cell; vertical gets the
// opening length back only when the line was vertical to begin with.
TEST_F(CharShapeObTest, TheLinePageSwitchesOrientation) {
    // Horizontal is pressed first in both cases and shortens the line to 8 by 8, even when it was
    // horizontal and 40 long. Vertical then brings back 40 for the line opened vertical and leaves
    // the other at one cell.
    const struct {
        BYTE vertical;
        model::Rect opened;
        std::vector<model::Size> sizes;  // after Horizontal, then Vertical
    } cases[] = {
        {1, {0, 0, 8, 40}, {{8, 8}, {8, 40}}},
        {0, {0, 0, 40, 8}, {{8, 8}, {8, 8}}},
    };
    for (const auto& c : cases) {
        CCharLineData line;
        line.vertical = c.vertical;
        line.SetRectExact(c.opened);
        std::vector<model::Size> sizes;
        std::vector<BYTE> orientation;
        // The script has to be queued before EditProperties, which returns only after the script
        // has pressed a button that closes the dialog. It works on locals by reference, and they
        // are still alive at that time.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            HWND general = nullptr;
            // The pages are child windows of the dialog, and the wanted one is known by a control
            // that it holds.
            for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (::GetDlgItem(child, IDC_LINE_VERTICAL)) general = child;
            win32::DialogPilot page(general);
            for (int button : {IDC_LINE_HORIZONTAL, IDC_LINE_VERTICAL}) {
                page.press(button);
                // The size is read straight after the press and before OK, so the page must change
                // the attached chunk at once.
                sizes.push_back(line.GetRect().GetSize());
                orientation.push_back(line.vertical);
            }
            // One case takes the picture, so the file is written once, with Vertical as the last
            // button pressed.
            if (c.vertical)
                win32::renderWindowToPng(pilot.dialog(),
                                         (testsupport::dialogPictureFolder() / "ObjectPage3430.png").string());
            pilot.press(IDOK);
        });
        CLineOb object;
        object.AttachData(&line);
        EXPECT_EQ(object.EditProperties(nullptr, &line), IDOK);
        EXPECT_EQ(sizes, c.sizes) << int(c.vertical);
        // The flag follows the buttons in both cases, even where the length does not come back.
        EXPECT_EQ(orientation, (std::vector<BYTE>{0, 1}));
    }
}

TEST_F(CharShapeObTest, TheRectanglePageOffersTheStylesOfThePanel) {
    // A pixel addressed panel offers one style more than a character panel for style 128, 14
    // against 13. With style 0 the list holds a single entry and the weight control appears.
    const struct {
        bool graphic;
        BYTE style;
        int styles;
        bool weight;
    } cases[] = {
        {false, 128, 13, false},
        {true, 128, 14, false},
        {true, 0, 1, true},
    };
    for (const auto& c : cases) {
        // The panel is set before the dialog opens, and in every case, because a value from the
        // previous case would otherwise carry over.
        env.panel.pixelAddressed = c.graphic;
        CRectData rect;
        model::SetShapeStyle(rect, c.style);
        rect.SetRectExact({0, 0, 40, 40});
        // No case expects zero styles, so a script that fails to find the page makes the test
        // fail.
        int styles = 0;
        bool weight = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            HWND general = nullptr;
            for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (::GetDlgItem(child, IDC_SVG_LINE_STYLES)) general = child;  // the Attributes page has a 2108 too
            styles = static_cast<int>(::SendMessage(::GetDlgItem(general, IDC_SVG_LINE_STYLES), LVM_GETITEMCOUNT, 0, 0));
            weight = ::IsWindowVisible(::GetDlgItem(general, IDC_SVG_WEIGHT)) != FALSE;
            if (c.graphic && c.style == 128)
                win32::renderWindowToPng(pilot.dialog(),
                                         (testsupport::dialogPictureFolder() / "ObjectPage3428Rectangle.png").string());
            pilot.press(IDCANCEL);
        });
        CRectOb object;
        object.AttachData(&rect);
        object.EditProperties(nullptr, &rect);
        EXPECT_EQ(styles, c.styles) << c.graphic << int(c.style);
        EXPECT_EQ(weight, c.weight) << c.graphic << int(c.style);
    }
}

TEST_F(CharShapeObTest, TheVectorLineToolStopsAtThePagesLimit) {
    // This leaves room for exactly one more vector object. Rebuilding is switched off for each
    // object and done once after the loop, before the page is opened.
    for (int i = 0; i < kMaxVectorObjectsOnPage - 1; ++i) Placed<CLineData>({0, 0, 4, 4}, 0, false);
    Page().RebuildDrawList();
    CPageView& page = Open();
    const auto draw = [&] { DrawWithTool(kVectorLineTool, {60, 40}, {100, 80}); };
    draw();
    // The next line takes the last command from the list, so an empty list has to stop the test
    // here.
    ASSERT_EQ(host.ran.size(), 1u) << "the thousandth vector object is placed";
    // The view is told of the finished command by hand; after that the new line is expected to be
    // the first selected object.
    view->OnUpdate(nullptr, host.ran.back().get());
    EXPECT_NE(dynamic_cast<CLineOb*>(page.GetFirstSelectedOb()), nullptr);
    draw();
    // The first draw left one command here, so an empty list shows that the second draw ran none.
    EXPECT_TRUE(host.ran.empty()) << "the next one is refused";
    // A single message for both draws means that the first one was accepted without any.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(),
              "Can not place the Vector Graphic. Panel supports maximum of  1000  Vector Graphic Objects in a page.");
}

}  // namespace
