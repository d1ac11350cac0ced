// Ovals, groups and the vector-object limit, alone and on a page view.
#include <gtest/gtest.h>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendWndData.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "DibFunctions.h"
#include "DrawCanvas.h"
#include "PageViewPanelFixture.h"
#include "afxui/Gdi.h"
#include "draw/PanelTextDrawing.h"
#include "graphics/SVGGenPpg.h"
#include "graphics/BitmapOb.h"
#include "graphics/CharShapeOb.h"
#include "graphics/ColorBoxOb.h"
#include "graphics/SVGOb.h"
#include "graphics/VideoInputOb.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "model/pages/BitmapData.h"
#include "model/project/GroupData.h"
#include "model/project/VideoInputData.h"
#include "model/pages/ShapeData.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "kernel/objects/PavObList.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/dwmapi.h"
#include "testsupport/DialogPictures.h"
#include "touchobjects/MeterInstrumentOb.h"
#include "touchobjects/TCBitmapOb.h"
#include "touchobjects/TCMultiStyleOb.h"
#include "trends/TrendWindowOb.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Exercises ovals, groups and the sheets of the graphic objects, first as bare chunks attached to
// page objects and then on an opened page view. Chunks are built in memory, put on the fixture's
// page and turned into page objects, which the tests find again through their chunk or position.
// Sheets are modal, so a script is set first, the sheet is then opened, and the script reads the
// controls into locals and closes it. What the sheet did is judged afterwards from the commands in
// host.ran and from the chunk's record. The last test paints a page of mixed kinds into a picture.
constexpr UINT kOvalTool = 33029;

// The fixture's members answer, shown, host and view carry the state between steps: the reply to
// message boxes, their texts, the commands run and the opened view. Panel colours, grid and kinds
// are set in the constructor, before a test adds objects or opens the view.
class SVGObTest : public PageViewWindowTest {
protected:
    SVGObTest() {
        answer = IDOK;
        RegisterGraphicObjectClasses();
        env.panel.colour = true;
        env.panel.colourBits = 4;
        CurrentPageRowCount() = 16;
        sPANELWINDOW& panel = PanelWindow();
        panel.gridSizeX = panel.gridSizeY = 8;
        panel.gridMode = 0;
        panel.editOptions = 0;
        panel.colours[PANEL_PAGE_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_BACKGROUND] = {255, 255, 255};
    }

    // An oval of line width and fill mode (1 none, 2 filled), black line,
    // red fill in 16 colours.
    static void Style(COvalData& oval, int width, BYTE fill) {
        // The line width travels in gridCode and the fill mode in drawMode; the sheet test reads
        // the weight back from gridCode. The fill colour is written as a byte at its own offset in
        // the record.
        sOBHDR& head = *oval.GetRecord();
        head.gridCode = static_cast<BYTE>(width);
        head.drawMode = fill;
        head.paletteKind = 0;
        head.colour1 = 0;
        oval.SetRecordByte(SVG_FILL_COLOUR_OFFSET, 9);
    }
    // Adds a new oval to the page and returns the chunk, which the tests keep using but never
    // delete. With rebuild false the draw list is left alone, so the caller has to call
    // RebuildDrawList once after the last one. The check is an EXPECT because gtest's ASSERT
    // macros need a function returning void.
    COvalData* Oval(model::Rect rect, int width = 1, BYTE fill = 1, bool rebuild = true) {
        auto* oval = new COvalData;
        Style(*oval, width, fill);
        oval->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, oval, false, rebuild));
        return oval;
    }
};

TEST_F(SVGObTest, AWideLineStaysInsideTheOvalsRectangle) {
    COvalData oval;
    Style(oval, 7, 1);
    oval.SetRectExact({10, 10, 50, 50});
    COvalOb object;
    object.AttachData(&oval);
    // Crop marks are switched off so that the painted pixels can only come from the oval.
    object.SetCropMarks(0);
    DrawCanvas canvas(60, 60);
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_FALSE(canvas.Painted(9, 30)) << "nothing left of the rectangle";
    EXPECT_FALSE(canvas.Painted(30, 9)) << "nothing above it";
    EXPECT_TRUE(canvas.Painted(11, 30)) << "the line reaches the rectangle's edge";
    EXPECT_FALSE(canvas.Painted(30, 30)) << "no fill";

    // A chunk of no width from a damaged image draws and renders nothing.
    oval.SetRectExact({20, 10, 20, 50});
    // The chunk changed after it was attached, so the object has to take its data again before it
    // is drawn.
    object.UpdateFromData();
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_FALSE(canvas.Painted(20, 30));
    // Zero is the empty handle, so there is no picture to release here.
    EXPECT_EQ(object.RenderToDib(0, 0, 1), 0u);
}

// The oval has its centre at 20, 20 and a radius of 20. The point 1, 1 lies about 26.9 from the
// centre, some 7 pixels off the ring, and misses although it is inside the rectangle. A point 1
// pixel outside the ring still hits, one 5 pixels outside does not, even when filled.
TEST_F(SVGObTest, AnUnfilledOvalIsHitOnItsRingOnly) {
    COvalData oval;
    oval.SetRectExact({0, 0, 40, 40});
    COvalOb object;
    const struct {
        const char* name;
        BYTE fill;
        model::Point at;
        bool hit;
    } cases[] = {
        {"middle, no fill", 1, {20, 20}, false},
        {"on the outline, no fill", 1, {1, 20}, true},
        {"just outside the outline", 1, {-1, 20}, true},
        {"a corner of the rectangle", 1, {1, 1}, false},
        {"middle, filled", 2, {20, 20}, true},
        {"far outside, filled", 2, {-5, 20}, false},
    };
    for (const auto& c : cases) {
        // The same chunk is restyled for each case and attached again, so that the object does not
        // answer with the fill mode of the case before.
        Style(oval, 1, c.fill);
        object.AttachData(&oval);
        EXPECT_EQ(object.HitTest(c.at) != FALSE, c.hit) << c.name;
    }
}

// The group is given three members, one of a kind that has no page object, to show that such a
// member is skipped without disturbing the others.
TEST_F(SVGObTest, AGroupRebuildsOneMemberPerChunkAndTakesNoColourOrSheet) {
    COvalData first, second;
    TestObject unknown;  // a kind without a page object
    first.SetRectExact({0, 0, 10, 10});
    second.SetRectExact({20, 0, 30, 10});
    CGroupData group;
    group.AddMember(&first, true);
    group.AddMember(&second, true);
    group.AddMember(&unknown, true);
    std::unique_ptr<CPavOb> object = CreateEditorObject(&group);
    auto* groupOb = dynamic_cast<CGroupOb*>(object.get());
    ASSERT_NE(groupOb, nullptr);
    // Updating three times must not add the members again: the list holds 2 objects afterwards,
    // not 6.
    for (int i = 0; i < 3; ++i) groupOb->UpdateFromData();
    ASSERT_EQ(groupOb->GetMemberList()->size(), 2u) << "one per chunk, the unknown kind left out";
    // The second oval is looked up by its chunk, which proves that each member object is tied to
    // its own chunk and not just counted.
    EXPECT_NE(dynamic_cast<COvalOb*>(groupOb->FindMemberByChunk(&second)), nullptr);
    EXPECT_EQ(groupOb->FindMemberById(groupOb->GetMemberList()->front()->GetId()), groupOb->GetMemberList()->front());
    for (UINT command : {ID_OB_LINE_COLOUR, ID_OB_FILL_COLOUR, ID_OB_BACKGROUND_COLOUR, ID_OB_TEXT_COLOUR})
        EXPECT_FALSE(groupOb->CanApplyCommand(command)) << command;
    // IDOK is 1, so any other result means that the group itself was not edited through a sheet.
    EXPECT_NE(groupOb->EditProperties(nullptr, &group), 1);
    CString name;
    groupOb->GetDescription(name);
    EXPECT_EQ(name, CString("Grouped Objects"));
    COvalOb oval;
    oval.AttachData(&first);
    oval.GetDescription(name);
    EXPECT_EQ(name, CString("Oval"));
    // The members are locals, and the group, declared after them, is destroyed before them. It
    // lets go of them here so that its destructor has no stack objects left to deal with.
    group.ClearMembers();
}

TEST_F(SVGObTest, TheOvalToolPlacesAnOvalUntilThePageHoldsTheLimit) {
    // One object fewer than the limit is placed, so the first draw below fills the page and the
    // second goes past it. Rebuilding the draw list once after the loop spares a rebuild for each
    // of them.
    for (int i = 0; i < kMaxVectorObjectsOnPage - 1; ++i) Oval({0, 0, 4, 4}, 1, 1, false);
    Page().RebuildDrawList();
    CPageView& page = Open();
    // Draws by dragging from 60, 40 to 100, 80. The move and the release are queued before the
    // button goes down, because the drag is followed inside that call and needs them waiting.
    // Clearing host.ran first makes its size the result of this one drag.
    const auto draw = [&] {
        host.ran.clear();
        page.SetCurrentTool(kOvalTool);
        Queue(WM_MOUSEMOVE, MK_LBUTTON, 100, 80);
        Queue(WM_LBUTTONUP, 0, 100, 80);
        page.OnLButtonDownAt(MK_LBUTTON, 60, 40);
    };
    draw();
    ASSERT_EQ(host.ran.size(), 1u) << "the thousandth vector object is placed";
    // The command is handed to the view by hand as its update hint; only then is the new oval
    // looked for as the selected object.
    view->OnUpdate(nullptr, host.ran.back().get());
    EXPECT_NE(dynamic_cast<COvalOb*>(page.GetFirstSelectedOb()), nullptr);
    EXPECT_TRUE(shown.empty());

    draw();
    EXPECT_TRUE(host.ran.empty()) << "the next one is refused";
    // Exactly one message box is expected, since the successful draw before it was checked to show
    // none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(),
              "Can not place the Vector Graphic. Panel supports maximum of  1000  Vector Graphic Objects in a page.");
}

// The oval's sheet: its caption and buttons, a weight edit that refuses
// what the panel cannot draw, solid lines only, and one command for OK.
TEST_F(SVGObTest, TheOvalSheetEditsACopyAndOKGivesOneCommand) {
    // The oval starts with weight 3, the value that refused input has to fall back to and that
    // Cancel has to leave in the record.
    COvalData* oval = Oval({40, 40, 60, 60}, 3, 2);
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();
    page.SelectOb(object, 0);

    struct Seen {
        std::string caption;
        std::vector<std::string> buttons;
        bool apply = true;
        std::vector<std::string> weights;
        int styles = 0;
        CRect sheet, preview, target, client, sheetFrame, previewFrame;
    } seen;
    // Makes the script for one opening of the sheet. The closing button is captured by value
    // because the returned function outlives this call, while seen is shared by reference so that
    // the test can read it after the sheet is gone.
    const auto script = [&](int closeWith) {
        return [&seen, closeWith](win32::DialogPilot& pilot) {
            // The script runs twice; without the reset the second run would append its buttons and
            // weights to those of the first.
            seen = {};
            seen.caption = pilot.caption();
            for (int id : {IDOK, IDCANCEL, IDHELP}) seen.buttons.push_back(pilot.text(id));
            seen.apply = ::GetDlgItem(pilot.dialog(), ID_APPLY_NOW) != nullptr;
            // FromHandlePermanent gives back only the window object that already belongs to the
            // handle, never a temporary wrapper, so the cast can find the real sheet class.
            if (auto* sheet = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
                sheet && sheet->GetPreview()) {
                sheet->GetWindowRect(&seen.sheet);
                sheet->GetPreview()->GetWindowRect(&seen.preview);
                seen.target = sheet->GetPreview()->GetPaintTarget();
                sheet->GetPreview()->GetClientRect(&seen.client);
                // The window rectangle may include invisible resize borders, while the extended
                // frame bounds are what is seen on the screen. Both are kept: the first for the
                // gap between the windows, the second for the screen edges.
                DwmGetWindowAttribute(sheet->GetSafeHwnd(), DWMWA_EXTENDED_FRAME_BOUNDS, &seen.sheetFrame, sizeof(RECT));
                DwmGetWindowAttribute(sheet->GetPreview()->GetSafeHwnd(), DWMWA_EXTENDED_FRAME_BOUNDS,
                                      &seen.previewFrame, sizeof(RECT));
            }
            // GetDlgItem looks at direct children only, so the page is found by asking each child
            // of the sheet for the line style list. Until one answers, the parent of the OK button
            // stands in.
            HWND general = ::GetParent(::GetDlgItem(pilot.dialog(), IDOK));
            for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (::GetDlgItem(child, IDC_SVG_LINE_STYLES)) general = child;
            win32::DialogPilot page(general);
            seen.styles = static_cast<int>(::SendMessage(page.control(IDC_SVG_LINE_STYLES), LVM_GETITEMCOUNT, 0, 0));
            // The order matters, as each refused value returns to the last accepted one. Starting
            // from 3, typing 9 gives 3, typing 0 gives 3 and typing 5 stays 5; with 5 typed first,
            // the other two would fall back to 5.
            for (const char* typed : {"9", "0", "5"}) {
                page.setText(IDC_SVG_WEIGHT, typed);
                // The page hears of the typing once the edit's delay passed.
                ::SendMessage(page.control(IDC_SVG_WEIGHT), WM_TIMER, CDelayEdit::kDelayTimer, 0);
                seen.weights.push_back(page.text(IDC_SVG_WEIGHT));
            }
            // The picture is taken on the OK run only, so the file is written once.
            if (closeWith == IDOK)
                win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage3428.png").string());
            // Pressing the button comes last because the controls cannot be read once the sheet
            // has closed.
            pilot.press(closeWith);
        };
    };

    // The script has to be waiting before the sheet opens, since EditObProperties returns only
    // after the sheet is closed.
    win32::scriptNextDialog(script(IDCANCEL));
    EXPECT_FALSE(page.EditObProperties(object, CPoint(50, 50)));
    EXPECT_TRUE(host.ran.empty()) << "Cancel changes nothing";
    // The script had typed 5 by the time it pressed Cancel, so a weight of 3 here shows that the
    // edits went into a copy.
    EXPECT_EQ(oval->GetRecord()->gridCode, 3);
    EXPECT_EQ(seen.caption, "Oval Properties");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK", "Cancel", "Help"}));
    EXPECT_FALSE(seen.apply);
    EXPECT_EQ(seen.weights, (std::vector<std::string>{"3", "3", "5"})) << "9 and 0 give way to the weight before";
    EXPECT_EQ(seen.styles, 1) << "Solid Line only";
    EXPECT_EQ(seen.preview.right, seen.sheet.left - 1) << "the preview ends 1 pixel left of the sheet";
    EXPECT_EQ(seen.preview.top, seen.sheet.top);
    // The sheet opened at the page view's origin and moved so that both are
    // seen whole, with the frames the desktop draws around them.
    EXPECT_GE(seen.previewFrame.left, 0) << "the preview lies off the screen";
    EXPECT_GE(seen.previewFrame.top, 0);
    EXPECT_LE(seen.sheetFrame.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(seen.target.Width(), 20) << "a 20 x 20 oval at its own size";
    EXPECT_EQ(seen.target.Height(), 20);
    EXPECT_GE(seen.client.Width(), 50) << "at least a 50 x 50 object area";
    EXPECT_GE(seen.client.Height(), 50);
    // The margins on both sides may differ by the one pixel that cannot be split: a client area 51
    // wide leaves 31 around a width of 20, that is 15 and 16.
    EXPECT_LE(std::abs((seen.target.left - seen.client.left) - (seen.client.right - seen.target.right)), 1) << "centred";
    EXPECT_LE(std::abs((seen.target.top - seen.client.top) - (seen.client.bottom - seen.target.bottom)), 1);

    // The same typing is repeated with OK, and now the 5 has to reach the record through a single
    // command.
    win32::scriptNextDialog(script(IDOK));
    EXPECT_TRUE(page.EditObProperties(object, CPoint(50, 50)));
    ASSERT_EQ(host.ran.size(), 1u) << "one undoable command";
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB);
    EXPECT_EQ(oval->GetRecord()->gridCode, 5);

    // From here on shown names an oval object and hides the fixture's list of message box texts.
    COvalOb shown;
    shown.AttachData(oval);
    CObPps sheet(&shown, oval, nullptr);
    // The sheet's help topic is the id of the tool that draws the kind.
    EXPECT_EQ(sheet.GetHelpId(), kOvalTool);
}

// Notes the help the main window is asked for.
class HelpWitness : public CWnd {
public:
    // Overrides the help call to keep its arguments, so no help window opens during the test.
    void WinHelp(DWORD_PTR data, UINT command) override { asked.emplace_back(data, command); }
    std::vector<std::pair<DWORD_PTR, UINT>> asked;
};

TEST_F(SVGObTest, HelpOfTheSheetIsTheKindsTopic) {
    COvalData* oval = Oval({40, 40, 60, 60}, 3, 2);
    // The application object supplies the main window that the help request is sent to, and the
    // witness takes that place.
    CWinApp app("SVGObTest");
    HelpWitness main;
    app.m_pMainWnd = &main;
    COvalOb shown;
    shown.AttachData(oval);
    CObPps sheet(&shown, oval, nullptr);
    sheet.OnHelp();
    // The witness is declared after the application and is destroyed first, so the pointer to it
    // is cleared while both still exist.
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(main.asked.size(), 1u);
    // The topic is the tool id on top of 0x10000: 65536 + 33029 = 98565.
    EXPECT_EQ(main.asked[0].first, 0x10000u + kOvalTool);
    EXPECT_EQ(main.asked[0].second, 15u);
}

// The panel variables of the document, for the visibility list.
class VariablesHost : public model::TouchHost {
public:
    // The host makes itself current for as long as it lives and leaves none behind. It therefore
    // has to be created before the sheet that lists its variables opens, and outlive it.
    VariablesHost() { model::SetCurrentTouchHost(this); }
    ~VariablesHost() override { model::SetCurrentTouchHost(nullptr); }
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CInternalVarList variables;
};

// Names beginning with TW or VDO are dropped, even TWIN, which has neither number nor dot. In aVDO
// the letters do not stand at the start, so it stays. The remaining names keep their order.
TEST(ObAttribPpg, TrendAndVideoVariablesAreNeverOffered) {
    EXPECT_EQ(CObAttribPpg::OfferedVariables({"Speed", "TW1.Start", "VDO1.VdoFlag", "Level", "TWIN", "aVDO"}),
              (std::vector<std::string>{"Speed", "Level", "aVDO"}));
}

// The Attributes page of the oval's sheet: attributes and record flags go
// into the copy, and OK waits for a source while dynamic visibility is on.
TEST_F(SVGObTest, TheAttributesPageWritesTheCopyAndHoldsOKForAVisibilitySource) {
    // Switched on before the sheet opens; the test after this one leaves it alone and finds the
    // same controls disabled.
    env.panel.dynamicVisibility = true;
    VariablesHost variables;
    for (const char* name : {"Speed", "TW1.Start", "VDO1.VdoFlag"}) variables.variables.AddReference(name);
    COvalData* oval = Oval({40, 40, 60, 60}, 3, 2);
    // Layer 1 in the record is what the page shows as Background Layer.
    oval->GetRecord()->layer = 1;
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();

    struct Seen {
        std::string name, layer;
        // Each flag starts as the opposite of what is expected below, so a script that never ran
        // cannot pass the test.
        bool blinkEnabled = true, listShownAtFirst = true;
        std::vector<std::string> offered;
        bool okWithoutSource = true, okWithSource = false, okAfterOff = false;
    } seen;
    win32::scriptNextDialog([&seen](win32::DialogPilot& pilot) {
        auto* sheet = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
        ASSERT_NE(sheet, nullptr);
        // A property page gets its window when it is first activated, so the last page is made
        // active before its handle is taken.
        sheet->SetActivePage(sheet->GetPageCount() - 1);
        win32::DialogPilot attributes(sheet->GetActivePage()->GetSafeHwnd());
        seen.name = attributes.text(IDC_ATTR_NAME);
        seen.layer = attributes.text(IDC_ATTR_LAYER);
        seen.blinkEnabled = attributes.isEnabled(IDC_ATTR_BLINK);
        // The variable list is already filled while it is still hidden, which lets its items be
        // read before the source is switched.
        seen.listShownAtFirst = attributes.isVisible(IDC_ATTR_VARIABLES);
        seen.offered = attributes.items(IDC_ATTR_VARIABLES);
        attributes.check(IDC_ATTR_DISABLED, true);
        attributes.check(IDC_ATTR_VISIBLE, false);
        attributes.check(IDC_ATTR_DYNAMIC, true);
        attributes.press(IDC_ATTR_SOURCE_VARIABLE);
        seen.okWithoutSource = pilot.isEnabled(IDOK);
        // Entry 0 is Speed, the only name left after the window variables are filtered out.
        attributes.choose(IDC_ATTR_VARIABLES, 0);
        seen.okWithSource = pilot.isEnabled(IDOK);
        // With dynamic visibility off no source is needed, and OK is available. Switching it on
        // again below must bring back the chosen variable, as the record is expected to name Speed
        // after OK.
        attributes.check(IDC_ATTR_DYNAMIC, false);
        seen.okAfterOff = pilot.isEnabled(IDOK);
        attributes.check(IDC_ATTR_DYNAMIC, true);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage3442.png").string());
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(50, 50)));
    EXPECT_EQ(seen.name, oval->GetDefaultName());
    EXPECT_EQ(seen.layer, "Background Layer");
    EXPECT_FALSE(seen.blinkEnabled) << "vector graphics draw no display attributes";
    EXPECT_FALSE(seen.listShownAtFirst) << "the address is the source at first";
    EXPECT_EQ(seen.offered, (std::vector<std::string>{"Speed"}));
    EXPECT_FALSE(seen.okWithoutSource) << "no variable chosen yet";
    EXPECT_TRUE(seen.okWithSource);
    EXPECT_TRUE(seen.okAfterOff);
    ASSERT_EQ(host.ran.size(), 1u);
    const sOBHDR& head = *oval->GetRecord();
    EXPECT_TRUE(oval->HasRecordFlag(OB_FLAG_DISABLED));
    EXPECT_TRUE(oval->HasRecordFlag(OB_FLAG_HIDDEN)) << "Visible unchecked";
    // The mask leaves only the two visibility bits, so other reference flags do not affect the
    // comparison.
    EXPECT_EQ(head.refFlags & (OB_VISIBILITY_ON | OB_VISIBILITY_BY_VARIABLE),
              OB_VISIBILITY_ON | OB_VISIBILITY_BY_VARIABLE);
    EXPECT_EQ(oval->GetReferenceText(), "Speed");
}

TEST_F(SVGObTest, WithoutDynamicVisibilityItsControlsAreDisabled) {
    Oval({40, 40, 60, 60}, 3, 2);
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();
    // Gathers the enabled state of five controls and then the visibility of Masked Field, which
    // makes the six false values compared at the end.
    std::vector<bool> enabled;
    win32::scriptNextDialog([&enabled](win32::DialogPilot& pilot) {
        auto* sheet = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
        ASSERT_NE(sheet, nullptr);
        sheet->SetActivePage(sheet->GetPageCount() - 1);
        win32::DialogPilot attributes(sheet->GetActivePage()->GetSafeHwnd());
        for (int id : {IDC_ATTR_DYNAMIC, IDC_ATTR_SOURCE_PLC, IDC_ATTR_SOURCE_VARIABLE, IDC_ATTR_ADDRESS,
                       IDC_ATTR_ADDRESS_BROWSE})
            enabled.push_back(attributes.isEnabled(id));
        enabled.push_back(attributes.isVisible(IDC_ATTR_MASKED));
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(page.EditObProperties(object, CPoint(50, 50)));
    EXPECT_EQ(enabled, std::vector<bool>(6, false)) << "and Masked Field is for numeric fields only";
}

// Every graphic sheet but the video window's (which has its own) ends with
// the Attributes page, and OK keeps what was set there.
TEST_F(SVGObTest, TheGraphicSheetsEndWithTheAttributesPage) {
    // The makers return the common chunk type, so that the table of cases can hold shapes, a
    // colour box and a bitmap side by side.
    const auto shape = [](CCharShapeData* data, model::Rect rect) -> CObDataChunk* {
        model::SetShapeStyle(*data, 0);
        data->SetRectExact(rect);
        return data;
    };
    const auto colourBox = [](model::Rect rect) -> CObDataChunk* {
        auto* box = new CColorBoxData;
        // The defaults are filled in before the layer and rectangle are set, as they could
        // overwrite them otherwise.
        box->InitObject();
        box->SetDefaults();
        box->GetRecord()->layer = 0;
        box->SetRectExact(rect);
        return box;
    };
    const auto bitmap = [](model::Rect rect) -> CObDataChunk* {
        auto* data = new CBitmapData;
        // The picture gets the size of the rectangle, 32 x 24 pixels here, so it needs no scaling.
        data->SetDibHandle(CreateDIB(rect.Width(), rect.Height(), 4));
        data->SetRectExact(rect);
        return data;
    };
    struct Case {
        const char* kind;
        std::function<CObDataChunk*(model::Rect)> make;
        bool displayAttributes;  // vector graphics draw none
    };
    const Case cases[] = {
        {"vector line", [&](model::Rect r) { return shape(new CLineData, r); }, false},
        {"vector rectangle", [&](model::Rect r) { return shape(new CRectData, r); }, false},
        {"colour box", colourBox, true},
        {"bitmap", bitmap, true},
    };
    std::vector<CObDataChunk*> chunks;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The objects are 32 wide and start 48 apart, at 16, 64, 112 and 160. The gaps of 16 keep
        // them from overlapping, so the middle of one never lies on another.
        const LONG left = 16 + static_cast<LONG>(i) * 48;
        chunks.push_back(cases[i].make({left, 40, left + 32, 64}));
        chunks.back()->GetRecord()->layer = 1;
        ASSERT_TRUE(Page().AddObject(&host.services, chunks.back(), false, true));
    }
    CPageView& page = Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        CObDataChunk* chunk = chunks[i];
        // The object is found through its chunk, so the test does not depend on the order of the
        // page's object list.
        CPavOb* object = FindByChunk(page.GetPageObjects().GetObjects(), chunk);
        ASSERT_NE(object, nullptr);
        // Cleared for each case, so that the count of one command below belongs to this sheet
        // alone.
        host.ran.clear();
        bool attributesLast = false, blinkEnabled = false;
        std::string layer;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(sheet->GetPageCount() - 1);
            win32::DialogPilot attributes(sheet->GetActivePage()->GetSafeHwnd());
            // The Attributes page is recognised by its dynamic visibility control; finding it on
            // the last page shows that the sheet ends with it.
            attributesLast = attributes.control(IDC_ATTR_DYNAMIC) != nullptr;
            layer = attributes.text(IDC_ATTR_LAYER);
            blinkEnabled = attributes.isEnabled(IDC_ATTR_BLINK);
            attributes.check(IDC_ATTR_NON_PRINTABLE, true);
            // Blink is set only where the sheet allows it, and the record is then expected to
            // carry the bit for the colour box and the bitmap but not for the vector shapes.
            if (blinkEnabled) attributes.check(IDC_ATTR_BLINK, true);
            pilot.press(IDOK);
        });
        // The point passed on is the middle of the object, 32, 52 for the first one.
        const model::Rect r = object->GetRect();
        EXPECT_TRUE(page.EditObProperties(object, CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)));
        EXPECT_TRUE(attributesLast);
        EXPECT_EQ(layer, "Background Layer");
        EXPECT_EQ(blinkEnabled, c.displayAttributes);
        EXPECT_EQ(host.ran.size(), 1u) << "one undoable command";
        EXPECT_TRUE(chunk->HasRecordFlag(OB_FLAG_NON_PRINTABLE));
        EXPECT_EQ((chunk->GetRecord()->colourFlags & OB_ATTR_BLINK) != 0, c.displayAttributes);
    }
}

// A double click on a group edits the member under the point, the
// innermost of nested groups.
TEST_F(SVGObTest, EditingAGroupEditsTheMemberUnderThePoint) {
    // Both ovals are filled, because an unfilled one is not hit in its middle. The point 80, 32
    // used below is the centre of the inner oval and also lies inside the outer one, so only the
    // drawing order decides between them.
    COvalData* outside = Oval({16, 8, 112, 56}, 1, 2);  // under the inner one too
    COvalData* inner = Oval({64, 16, 96, 48}, 1, 2);
    auto* nested = new CGroupData;
    ASSERT_TRUE(nested->SetGroupNumber(2));
    // The nested group gets its member and its place on the page before the outer group takes it
    // in.
    nested->AddMember(inner, true);
    ASSERT_TRUE(Page().AddObject(&host.services, nested, false, true));
    auto* group = new CGroupData;
    ASSERT_TRUE(group->SetGroupNumber(1));
    group->AddMember(outside, true);
    group->AddMember(nested, true);
    ASSERT_TRUE(Page().AddObject(&host.services, group, false, true));
    CPageView& page = Open();
    CPavOb* groupOb = nullptr;
    // The outer group is picked out by its chunk, as the page may list other objects too.
    for (CPavOb* object : page.GetPageObjects().GetObjects())
        if (object->GetChunk() == group) groupOb = object;
    ASSERT_NE(dynamic_cast<CGroupOb*>(groupOb), nullptr);

    std::string caption;
    const CObDataChunk* edited = nullptr;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        // Read while the sheet is open, when the member being edited is the selected object.
        edited = page.GetFirstSelectedOb() ? page.GetFirstSelectedOb()->GetChunk() : nullptr;
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(groupOb, CPoint(80, 32)));
    EXPECT_EQ(caption, "Oval Properties");
    EXPECT_EQ(edited, inner) << "the innermost member, drawn on top";
    // OK gives a command even though the script changed nothing on the sheet.
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB);
}

// A fixed-pitch font in the panel's OEM code page, as the panel font files
// give it, so the frame characters show as the panel draws them.
class OemPanelFonts : public draw::PanelFonts {
public:
    // Builds one 8 x 8 font and makes this object the current source of panel fonts. A positive
    // height asks for the height of the character cell, and antialiasing is off so that the pixels
    // keep pure colours.
    OemPanelFonts() {
        LOGFONT font{};
        font.lfHeight = 8;
        font.lfWidth = 8;
        font.lfCharSet = OEM_CHARSET;
        font.lfPitchAndFamily = FIXED_PITCH;
        font.lfQuality = NONANTIALIASED_QUALITY;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Courier");
        font_ = CreateFontIndirect(&font);
        draw::SetPanelFonts(this);
    }
    ~OemPanelFonts() override {
        // Withdrawn as the font source before the font is deleted, so that no drawing can be given
        // a dead handle.
        draw::SetPanelFonts(nullptr);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
    }
    // The same font is returned whatever size is asked for.
    HFONT Font(int, int) const override { return font_; }
    bool HasFacesAtEverySize(int) const override { return false; }
    int CurrentFontIndex() const override { return 0; }

private:
    HFONT font_ = nullptr;
};

// One object of every kind built so far on a page, painted by the view.
TEST_F(SVGObTest, GalleryPage) {
    // Declared first so that it stays in force until the picture is rendered at the end of the
    // test.
    const OemPanelFonts panelFonts;
    Oval({16, 16, 80, 64}, 3, 2);
    Oval({96, 16, 160, 64}, 1, 1);
    auto* member1 = Oval({180, 16, 220, 56}, 2, 2);
    auto* member2 = Oval({230, 30, 290, 70}, 4, 1);
    auto* group = new CGroupData;
    ASSERT_TRUE(group->SetGroupNumber(1));
    group->AddMember(member1, true);
    group->AddMember(member2, true);
    ASSERT_TRUE(Page().AddObject(&host.services, group, false, true));
    // Gives every shape the same line width and colours and varies only class, style, rectangle
    // and fill. The class-specific fields, such as vertical, have to be set before the call, since
    // it puts the shape on the page.
    const auto shape = [&](CCharShapeData* data, BYTE style, model::Rect rect, BYTE fill) {
        model::SetShapeStyle(*data, style);
        data->SetDrawMode(fill);
        data->GetRecord()->gridCode = 2;
        data->GetRecord()->paletteKind = 0;
        data->GetRecord()->colour1 = 1;
        data->SetRecordByte(SVG_FILL_COLOUR_OFFSET, 14);
        data->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, data, false, true));
    };
    shape(new CCharRectData, 129, {16, 80, 80, 128}, 1);
    shape(new CRectData, 0, {96, 80, 160, 128}, 2);
    auto* vertical = new CCharLineData;
    vertical->vertical = 1;
    shape(vertical, 130, {176, 80, 184, 128}, 1);
    shape(new CCharLineData, 128, {200, 80, 264, 88}, 1);
    shape(new CLineData, 0, {200, 96, 280, 136}, 1);
    auto* box = new CColorBoxData;
    box->InitObject();
    box->SetDefaults();
    box->GetRecord()->layer = 0;  // the page's only shown layer
    box->GetRecord()->paletteKind = 0;
    box->GetRecord()->colour1 = 10;
    box->SetRectExact({288, 16, 312, 64});
    ASSERT_TRUE(Page().AddObject(&host.services, box, false, true));
    // A 4-bit picture: a red frame around blue.
    auto* bitmap = new CBitmapData;
    HGLOBAL dib = CreateDIB(24, 24, 4);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    // RGBQUAD holds blue, green, red in that order, so entry 1 is red and entry 2 is blue.
    auto* quads = reinterpret_cast<RGBQUAD*>(FindDIBPalette(header));
    quads[1] = RGBQUAD{0, 0, 255, 0};
    quads[2] = RGBQUAD{255, 0, 0, 0};
    BYTE* rows = FindDIBBits(header);
    // A row of 24 pixels at 4 bits takes 12 bytes, already a multiple of 4, so the rows have no
    // padding. DIB rows usually run from the bottom up, but the frame looks the same either way.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // The frame is 3 pixels wide on each side: 0 to 2 and 21 to 23.
            const BYTE index = (x < 3 || y < 3 || x > 20 || y > 20) ? 1 : 2;
            BYTE& pair = rows[y * 12 + x / 2];
            // Two pixels share a byte, the even one in the high half. Halfway down the picture,
            // pixel 2 has index 1 and pixel 3 has index 2, which makes byte 1 of the row 0x12.
            pair = static_cast<BYTE>((x & 1) ? ((pair & 0xF0) | index) : ((pair & 0x0F) | (index << 4)));
        }
    GlobalUnlock(dib);
    bitmap->SetDibHandle(dib);
    bitmap->SetRectExact({288, 72, 312, 96});
    ASSERT_TRUE(Page().AddObject(&host.services, bitmap, false, true));
    auto* video = new CVideoInputData;
    video->GetRecord()->layer = 0;
    video->GetRecord()->colour1 = 4;  // navy fill
    video->GetRecord()->colour2 = 7;  // grey border
    video->SetRectExact({16, 136, 112, 200});
    ASSERT_TRUE(Page().AddObject(&host.services, video, false, true));
    // The touch and trend kinds are registered before their chunks go on the page, so that page
    // objects can be made for them.
    RegisterTouchObjectClasses();
    RegisterTrendObjectClasses();
    auto* meter = new CMeterInstrumentData;
    meter->SetDefaults();
    meter->SetRectExact({128, 136, 208, 216});
    ASSERT_TRUE(Page().AddObject(&host.services, meter, false, true));
    auto* trend = new CTrendWndData;
    trend->SetDefaults();
    trend->SetRectExact({216, 136, 352, 216});
    auto curve = std::make_unique<CTrendCurveData>();
    curve->GetCurveRecord().colour = 12;
    // The curve passes to the trend window here and the local pointer is empty afterwards, so its
    // colour is set before.
    trend->AddCurve(std::move(curve));
    ASSERT_TRUE(Page().AddObject(&host.services, trend, false, true));
    auto* button = new CPushTouchCellData;
    button->SetDefaults();
    button->SetRectExact({16, 204, 112, 236});
    ASSERT_TRUE(Page().AddObject(&host.services, button, false, true));
    // At 8 pixels a row, 16 rows end at 128, while the push button reaches down to 236. Thirty
    // rows give 240 and take in everything; they are set before the view opens.
    PanelWindow().display.rows = 30;
    CurrentPageRowCount() = 30;
    CPageView& page = Open(360, 320);
    // Counts the two rectangles and the three lines. The ovals and the group are page objects of
    // other classes and do not add to it.
    int shapes = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects())
        if (dynamic_cast<CCharShapeOb*>(object)) ++shapes;
    EXPECT_EQ(shapes, 5);
    int others = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects())
        if (dynamic_cast<CColorBoxOb*>(object) || dynamic_cast<CBitmapOb*>(object) ||
            dynamic_cast<CVideoInputOb*>(object))
            ++others;
    EXPECT_EQ(others, 3);
    int touch = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects())
        if (dynamic_cast<CMeterInstrumentOb*>(object) || dynamic_cast<CTrendWindowOb*>(object) ||
            dynamic_cast<CTCPushBtnOb*>(object))
            ++touch;
    EXPECT_EQ(touch, 3) << "the push button, the meter and the trend window";
    const std::string path = (testsupport::dialogPictureFolder() / "GalleryPage.png").string();
    page.Invalidate(TRUE);
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(), path));
}

}  // namespace
