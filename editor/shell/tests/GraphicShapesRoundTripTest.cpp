// Lines and rectangles placed with their tools in the started editor's page
// view, edited on their pages, saved, and found again in the reopened
// project as they were left.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PageDrawing.h"
#include "graphics/CharShapeOb.h"
#include "graphics/ColorBoxOb.h"
#include "graphics/LineRectPpg.h"
#include "graphics/VideoInputOb.h"
#include "afxui/CPropertySheet.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/project/VideoInputData.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "pageview/commands/InsertionTools.h"
#include "pageview/views/PageView.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "win32ui/testing.h"

namespace {

// Flattens the objects on a page into plain records, once before saving and once after reopening,
// and requires both lists to be equal. SetUp starts the editor on the text panel or, when the
// parameter is true, on a graphic model. The test then draws with the tools the panel offers,
// edits some of the objects through their property sheets, saves, closes and reopens. What is
// drawn depends on the panel, so the later counts and style checks branch on the same flags.
struct ShapeSeen {
    std::string kind;
    model::Rect rect;
    // The meaning of these numbers depends on the kind: a video window stores brightness,
    // attributes and channel here, a bitmap its width and height. A vertical of -1 stands for an
    // object without an orientation.
    int style, drawMode, vertical, kindByte;
    bool operator==(const ShapeSeen&) const = default;
};

// GoogleTest prints the records through this operator when a comparison of the lists fails.
std::ostream& operator<<(std::ostream& out, const ShapeSeen& s) {
    return out << s.kind << " (" << s.rect.left << ',' << s.rect.top << ',' << s.rect.right << ',' << s.rect.bottom
               << ") style " << s.style << " mode " << s.drawMode << " vertical " << s.vertical << " kind "
               << s.kindByte;
}

// Run on the default text panel and on a graphic 256-colour model.
class GraphicShapesRoundTripTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        shipIniFiles();
        // The INI and panel files have to be written before start(), so that the editor starts
        // with them. With the parameter false the shipped INI files stay unchanged.
        if (GetParam()) {
            std::string main = shelltest::mainIniWithPanelSetup(
                "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
            writeIni("Pavimo32.ini", main);
            writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        }
        ASSERT_TRUE(start());
        newProjectThroughWizard("Shapes");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }

    CPageView* View() { return shelltest::pageViewOf(doc); }

    // The tools a user can pick on the project's panel.
    bool Offered(UINT tool) { return IsInsertionToolEnabled(tool, CPageViewToolContext(doc)); }

    void Draw(UINT tool, int x1, int y1, int x2, int y2) { shelltest::dragWithTool(View(), tool, x1, y1, x2, y2); }

    CPavOb* ObjectOfKind(UINT kind) { return shelltest::objectOfKind(View(), kind); }

    std::vector<ShapeSeen> Shapes() {
        std::vector<ShapeSeen> seen;
        CObDataChunkVector objects;
        doc->FindEntry(1)->CollectObjects(objects);
        for (CObDataChunk* chunk : objects) {
            if (auto* video = dynamic_cast<CVideoInputData*>(chunk)) {
                const sVIDEOREC& record = video->GetVideoRecord();
                // The variable name is made part of the kind, so a name lost or altered by saving
                // makes the records unequal.
                seen.push_back({"CVideoInputData " + video->GetVariableName(model::kVdoInput), video->GetRect(),
                                record.brightness, record.attributes, record.channel, 0});
                continue;
            }
            if (auto* bitmap = dynamic_cast<CBitmapData*>(chunk)) {
                const model::Size size = bitmap->GetDibSize();
                // The picture's own size is kept beside its rectangle, so a change to either one
                // shows up.
                seen.push_back({"CBitmapData " + bitmap->GetBitmapName(), bitmap->GetRect(), size.cx, size.cy, -1, 0});
                continue;
            }
            if (auto* box = dynamic_cast<CColorBoxData*>(chunk)) {
                seen.push_back({"CColorBoxData", box->GetRect(), box->BackgroundIndex(), 0, -1, 0});
                continue;
            }
            auto* shape = dynamic_cast<CCharShapeData*>(chunk);
            // Objects of other kinds are passed over and appear neither in the list nor in the
            // count checked later.
            if (!shape) continue;
            auto* line = dynamic_cast<CLineData*>(chunk);
            // A character line keeps its orientation in the style's low bit
            // and has no fill of its own, so neither is compared raw.
            seen.push_back({shape->GetRuntimeClass()->m_lpszClassName, shape->GetRect(),
                            line ? line->GetShapeStyle() : shape->GetStyle(), line ? 0 : shape->GetDrawMode(),
                            line ? line->vertical : -1, shape->GetRecord()->drawingLevel});
        }
        // The page keeps its own order of objects of different kinds.
        std::sort(seen.begin(), seen.end(), [](const ShapeSeen& a, const ShapeSeen& b) { return a.kind < b.kind; });
        return seen;
    }

    // Runs the object's sheet with the script acting on its General page.
    bool EditGeneralPage(CPavOb* object, const std::function<void(win32::DialogPilot&)>& act) {
        // The sheet runs inside EditObProperties, so its script is queued first; act is used by
        // reference and needs to last only until that call returns.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            HWND general = nullptr;
            for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (::GetDlgItem(child, IDC_SVG_LINE_STYLES) && !general) general = child;
            win32::DialogPilot page(general);
            act(page);
            pilot.press(IDOK);
        });
        // The point passed with the edit lies one unit inside the object's corner: for a corner at
        // 16,16 it is 17,17.
        const model::Rect r = object->GetRect();
        return View()->EditObProperties(object, CPoint(r.left + 1, r.top + 1)) != FALSE;
    }

    CPavimoDoc* doc = nullptr;
};

TEST_P(GraphicShapesRoundTripTest, PlacedAndEditedShapesComeBackFromTheSavedProject) {
    Draw(33021, 16, 16, 80, 64);
    Draw(33027, 100, 16, 160, 20);
    const bool graphic = model::CurrentPanelDescription().IsPixelAddressed();
    EXPECT_EQ(graphic, GetParam());
    // Boxes and pictures must match the parameter, but the video tool is not tied to it; the
    // checks for videos run only when the panel offers that tool.
    const bool boxes = Offered(33036), pictures = Offered(33037), videos = Offered(33185);
    EXPECT_EQ(boxes, GetParam());
    EXPECT_EQ(pictures, GetParam());
    if (boxes) Draw(33036, 180, 16, 230, 40);
    if (pictures) {
        // The bitmap tool opens the editor on a new picture; OK places it.
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        // The picture's dialog opens during this drag, so the script that answers it must already
        // be waiting.
        Draw(33037, 16, 130, 64, 150);
    }
    if (videos) {
        // The video tool runs the window's sheet first: a brightness typed
        // on its Layout page.
        win32::scriptNextDialog([](win32::DialogPilot& sheet) {
            // A property sheet creates a page's window when the page is first activated, so the
            // brightness field can be found only after page index 1, the second page, has been
            // shown.
            auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
            if (pps && pps->SetActivePage(1)) {
                for (HWND child = ::GetWindow(sheet.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                    if (::GetDlgItem(child, IDC_VIDEO_BRIGHTNESS_EDIT)) win32::DialogPilot(child).setText(IDC_VIDEO_BRIGHTNESS_EDIT, "-20");
            }
            sheet.press(IDOK);
        });
        Draw(33185, 200, 60, 280, 140);
    }
    // These two further shapes are drawn on the graphic panel only and raise the number of
    // character shapes from two to four.
    if (graphic) {
        Draw(33023, 16, 80, 80, 120);
        Draw(33022, 100, 80, 160, 120);
    }
    CPavOb* rect = ObjectOfKind(33021);
    CPavOb* line = ObjectOfKind(33027);
    // The cast gives null both for a missing object and for one of the wrong class, so each
    // assertion covers the two cases.
    ASSERT_NE(dynamic_cast<CRectOb*>(rect), nullptr);
    ASSERT_NE(dynamic_cast<CLineOb*>(line), nullptr);

    // The second style of every panel's list is a double frame.
    ASSERT_TRUE(EditGeneralPage(rect, [](win32::DialogPilot& page) { page.choose(IDC_SVG_LINE_STYLES, 1); }));
    // Looked up again after the rectangle's sheet has been applied, so the pointer taken before
    // that edit is not relied on.
    line = ObjectOfKind(33027);
    ASSERT_TRUE(EditGeneralPage(line, [](win32::DialogPilot& page) { page.press(IDC_LINE_VERTICAL); }));
    int boxColour = -1;
    if (boxes) {
        CPavOb* box = ObjectOfKind(33036);
        ASSERT_NE(dynamic_cast<CColorBoxOb*>(box), nullptr);
        boxColour = box->GetChunk()->GetRecord()->colour1;
        // Another of the panel's colours.
        ASSERT_TRUE(EditGeneralPage(box, [&](win32::DialogPilot& page) {
            auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandlePermanent(page.control(IDC_COLOR_BOX_COLOUR)));
            ASSERT_NE(picker, nullptr);
            // Picks an index that surely differs from the present one: colour 0 becomes 1, and any
            // other, such as 7, becomes 0.
            picker->ChooseColour(boxColour == 0 ? 1 : 0);
        }));
    }

    const std::vector<ShapeSeen> saved = Shapes();
    // On the graphic panel with all tools offered this is 4 + 1 + 1 + 1 = 7 records; with none of
    // the three extra tools on the text panel it is 2.
    ASSERT_EQ(saved.size(), (graphic ? 4u : 2u) + (boxes ? 1u : 0u) + (pictures ? 1u : 0u) + (videos ? 1u : 0u));
    bool doubleBox = false, verticalLine = false;
    for (const ShapeSeen& shape : saved) {
        // The same list position gives a different stored style on each panel: 128 on the graphic
        // one, 129 on the text one.
        doubleBox |= shape.kind == "CCharRectData" && shape.style == (graphic ? 128 : 129);
        verticalLine |= shape.kind == "CCharLineData" && shape.vertical == 1;
        // rfind with position 0 tests for a prefix; the full comparison then checks the bitmap's
        // name, which follows the class name after a blank.
        if (shape.kind.rfind("CBitmapData", 0) == 0) EXPECT_EQ(shape.kind, "CBitmapData B_");
        if (shape.kind.rfind("CVideoInputData", 0) == 0) {
            EXPECT_EQ(shape.kind, "CVideoInputData VDO1.VdoInput");
            EXPECT_EQ(shape.style, -20) << "the brightness typed on the sheet";
        }
        if (shape.kind == "CColorBoxData") EXPECT_NE(shape.style, boxColour) << "the box's page changed its colour";
    }
    EXPECT_TRUE(doubleBox) << "the rectangle's page changed its frame";
    EXPECT_TRUE(verticalLine) << "the line's page turned it";

    // The path is copied out first, because closing destroys the document. For the same reason doc
    // is fetched anew after the reopening, before Shapes() and View() use it.
    const std::string path = doc->GetPathName().GetString();
    doc->OnFileSave();
    doc->OnCloseDocument();
    app->OpenDocumentFile(path.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Shapes(), saved);
    // Loading must not register the variable a second time, which would give a count of 2.
    if (videos) EXPECT_EQ(doc->GetChunks()->variables.GetUseCount("VDO1.VFreq"), 1) << "one use, once reopened";
    ASSERT_NE(View(), nullptr);
    int shown = 0;
    // The records above come from the document's data; this loop checks that the reopened view has
    // also built an object for each line and rectangle.
    for (CPavOb* object : View()->GetPageObjects().GetObjects())
        if (dynamic_cast<CCharShapeOb*>(object)) ++shown;
    EXPECT_EQ(shown, graphic ? 4 : 2);
    // Discards scripts whose dialog never opened, so that they cannot answer one in a later test.
    win32::clearDialogScripts();
}

INSTANTIATE_TEST_SUITE_P(Panels, GraphicShapesRoundTripTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Graphic" : "Text"; });

}  // namespace
