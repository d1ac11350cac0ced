// The oval, square and custom looks: bodies, presses, masks, and pictures of
// every look in its states for a person to check.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DibFunctions.h"
#include "draw/DibDrawing.h"
#include "LookFixture.h"
#include "model/panel/PanelDisplayData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "testsupport/DialogPictures.h"
#include "touchobjects/ButtonLooks.h"
#include "win32/memory.h"
// Last: Qt's keywords would clash with the model's names.
#include <QImage>

namespace {

using touch::kCentreLegend;

// A 24-bit picture of one colour.
HGLOBAL PlainDib(int width, int height, COLORREF colour) {
    const HGLOBAL dib = CreateDIB(width, height, 24);
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bytes + sizeof(BITMAPINFOHEADER) + y * stride + x * 3;
            p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
        }
    GlobalUnlock(dib);
    return dib;
}

// The box of the pixels of a colour, empty for none.
RECT BoxOf(const DrawCanvas& canvas, int width, int height, COLORREF colour) {
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.At(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

void ExpectNear(const RECT& box, const RECT& expected, const char* what) {
    EXPECT_NEAR(box.left, expected.left, 1) << what;
    EXPECT_NEAR(box.top, expected.top, 1) << what;
    EXPECT_NEAR(box.right, expected.right, 1) << what;
    EXPECT_NEAR(box.bottom, expected.bottom, 1) << what;
}

// With depth 6 the 3-D oval's face lies where its rim steps left it: the
// button takes one step (6 / 4) before its three frame ellipses and five
// after, the switch (no rings) six; pressed, the face is pushed in by
// (+2, -2) over a dark grey disc.
TEST_F(LookTest, TheShaded3DOvalStepsItsFaceAcrossTheRim) {
    Cell(model::kTouchPushButton, touch::kStyle3DRound, {0, 0, 80, 60});
    cell->GetTouchRecord().verticalAlign = 0;
    cell->GetTouchRecord().word272 = 6;
    auto button = Attach<COvalBtnOb>();
    const COLORREF face = Colour(12);
    DrawCanvas canvas(80, 60);
    button->Draw(&canvas.dc, nullptr, 0);
    // (0,0,80,60) -> left + 6, bottom - 6, deflated 1, one step, three
    // ellipses, five steps: (4, 10, 70, 56), its outline in the line colour.
    ExpectNear(BoxOf(canvas, 80, 60, face), {5, 11, 69, 55}, "released face");

    canvas.Clear();
    button->SetPressed(TRUE);
    button->SetState(0);
    button->SetPressed(TRUE);
    button->Draw(&canvas.dc, nullptr, 0);
    // The disc (9, 5, 75, 51); the face (13, 3, 75, 49) clipped to it.
    const RECT pressed = BoxOf(canvas, 80, 60, Colour(10));
    ExpectNear(pressed, {13, 5, 74, 48}, "pressed face, the on colour of state 1");
    EXPECT_EQ(canvas.At(10, 28), draw::GetPanelDarkGray() & 0xFFFFFF) << "the disc left of the face";

    Cell(model::kTouchSelectorSwitch, touch::kStyle3DRound, {0, 0, 60, 60});
    cell->GetTouchRecord().verticalAlign = 0;
    cell->GetTouchRecord().word272 = 6;
    auto& record = static_cast<CSwitchTouchCellData&>(*cell).GetSwitchRecord();
    record.stateCount = 2;
    record.colours[0] = 12;
    auto switchLook = Attach<COvalSwitchOb>();
    canvas.Clear();
    switchLook->Draw(&canvas.dc, nullptr, 0);
    // (7, 1, 59, 53) after the rim, six steps: (1, 7, 53, 59).
    ExpectNear(BoxOf(canvas, 60, 60, face), {2, 8, 52, 58}, "switch face");
}

TEST_F(LookTest, TheOvalSwitchLeverTurnsFromItsAngleOverToTheMirror) {
    constexpr long double kHalfPi = 1.57079632675L;
    const long double theta = std::atan(40.0L / 60.0L);
    struct Case {
        int positions, position;
        long double angle;
    };
    const Case cases[] = {
        {2, 0, theta},       {2, 1, 2 * kHalfPi - theta},
        {3, 0, theta},       {3, 1, kHalfPi},
        {3, 2, 2 * kHalfPi - theta},
        {4, 1, theta + (kHalfPi - theta) / 2}, {4, 2, 2 * kHalfPi - theta - (kHalfPi - theta) / 2},
        {4, 3, 2 * kHalfPi - theta},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(touch::LeverAngle(c.positions, c.position, 60, 40)), static_cast<double>(c.angle),
                    1e-9)
            << c.positions << "/" << c.position;
}

// The drawn lever of a 3-D oval switch of three positions: upright in
// position 1, leaning from the upper left in 0 and mirrored in 2.
TEST_F(LookTest, TheOvalSwitchDrawsItsLeverUprightInTheMiddleAndMirroredAtTheEnds) {
    Cell(model::kTouchSelectorSwitch, touch::kStyle3DRound, {0, 0, 80, 80});
    cell->GetTouchRecord().verticalAlign = 0;
    cell->GetTouchRecord().head.colour3 = 14;  // the lever's top face
    cell->GetTouchRecord().word272 = 4;
    static_cast<CSwitchTouchCellData&>(*cell).GetSwitchRecord().stateCount = 3;
    auto look = Attach<COvalSwitchOb>();
    const COLORREF lever = Colour(14);
    // The lever's box and the x of its topmost pixel.
    const auto leverOf = [&](int position) {
        look->SetState(position);
        DrawCanvas canvas(80, 80);
        look->Draw(&canvas.dc, nullptr, 0);
        const RECT box = BoxOf(canvas, 80, 80, lever);
        int topX = -1;
        for (int x = 0; x < 80 && topX < 0; ++x)
            if (canvas.At(x, box.top) == lever) topX = x;
        return std::pair{box, topX};
    };
    const auto [upright, uprightTop] = leverOf(1);
    ASSERT_LT(upright.left, upright.right) << "a lever is drawn";
    EXPECT_LT(upright.right - upright.left, (upright.bottom - upright.top) / 3) << "upright";
    const auto [left, leftTop] = leverOf(0);
    const auto [right, rightTop] = leverOf(2);
    const LONG middle = (upright.left + upright.right) / 2;
    EXPECT_GT(left.right - left.left, (left.bottom - left.top) / 2) << "leaning";
    EXPECT_LT(leftTop, middle) << "position 0 rises to the left";
    EXPECT_GT(rightTop, middle) << "position 2 rises to the right";
    EXPECT_NEAR(left.right - left.left, right.right - right.left, 2) << "mirrored";
    EXPECT_NEAR(left.bottom - left.top, right.bottom - right.top, 2) << "mirrored";
}

TEST_F(LookTest, SwitchPressesStepTowardsThePressAndBounceAtTheEnds) {
    Cell(model::kTouchSelectorSwitch, touch::kStyleRectangle, {0, 0, 92, 40});
    auto& record = static_cast<CSwitchTouchCellData&>(*cell).GetSwitchRecord();
    record.stateCount = 3;
    auto look = Attach<CRectSwitchOb>();
    DrawCanvas canvas(100, 50);
    look->Draw(&canvas.dc, nullptr, 0);
    const int z = look->GetZoneWidth();
    ASSERT_EQ(z, 30) << "(92 - 2) / 3";
    struct Case {
        int from, x, to;
    };
    const Case cases[] = {
        {0, 2, 1},           // left of the centre of position 0: on to 1
        {0, 20, 1},          // right of it
        {1, 30 + 15, 0},     // at the centre: back
        {1, 30 + 16, 2},     // right of the centre: on
        {2, 60 + 20, 1},     // right of the centre of the last: back one
    };
    for (const Case& c : cases) {
        look->SetState(c.from);
        EXPECT_TRUE(look->OnLButtonDown(0, c.x, 0));
        EXPECT_EQ(look->GetState(), c.to) << c.from << " at " << c.x;
    }
}

// Counts from a project image are held to the four slots the looks index
// and to at least two, which the switches divide by.
TEST_F(LookTest, StateCountsFromTheRecordAreHeldToTwoToFour) {
    for (const auto& [count, held] : {std::pair{5, 4}, std::pair{0, 2}, std::pair{1, 2}, std::pair{3, 3}, std::pair{65535, 4}}) {
        Cell(model::kTouchSelectorSwitch, touch::kStyle3DRectangle, {0, 0, 80, 40});
        static_cast<CSwitchTouchCellData&>(*cell).GetSwitchRecord().stateCount = static_cast<WORD>(count);
        auto square = Attach<CRectSwitchOb>();
        EXPECT_EQ(square->GetPositions(), held) << count;
        DrawCanvas canvas(80, 40);
        square->SetState(count);
        square->Draw(&canvas.dc, nullptr, 0);
        EXPECT_EQ(square->GetZoneWidth(), (80 - 2) / held) << count << ": drawn in that many zones";
        auto oval = Attach<COvalSwitchOb>();
        EXPECT_EQ(oval->GetPositions(), held) << count;
        oval->SetState(count);
        oval->Draw(&canvas.dc, nullptr, 1);

        Cell(model::kTouchIndicatorLight, touch::kStyleRound, {0, 0, 40, 40});
        static_cast<CLightTouchCellData&>(*cell).GetLightRecord().stateCount = count;
        EXPECT_EQ(Attach<COvalLightOb>()->GetStateCount(), held) << count;
        EXPECT_EQ(Attach<CRectLightOb>()->GetStateCount(), held) << count;
        EXPECT_EQ(Attach<CCustomStateOb>()->GetStateCount(), held) << count;
    }
}

TEST_F(LookTest, CustomLooksStepTheirPictures) {
    Cell(model::kTouchIndicatorLight, touch::kStyleCustom);
    static_cast<CLightTouchCellData&>(*cell).GetLightRecord().stateCount = 3;
    auto light = Attach<CCustomStateOb>();
    for (int expected : {1, 2, 0}) {
        EXPECT_TRUE(light->OnRButtonDown(0, 0, 0));
        EXPECT_EQ(light->GetPictureIndex(), expected);
    }

    Cell(model::kTouchGenericButton, touch::kStyleCustom);
    static_cast<COldTouchCellData&>(*cell).GetButtonRecord().light = 1;
    auto indicator = Attach<CCustomIndBtnOb>();
    for (int expected : {2, 0, 2}) {
        EXPECT_TRUE(indicator->OnRButtonDown(0, 0, 0));
        EXPECT_EQ(indicator->GetPictureIndex(), expected);
    }
    // Pressed with the lamp on shows picture 3, released 2; the state stays.
    EXPECT_EQ(indicator->SetPressed(TRUE), 2);
    EXPECT_EQ(indicator->GetPictureIndex(), 3);
    indicator->SetPressed(FALSE);
    EXPECT_EQ(indicator->GetPictureIndex(), 2);
}

TEST_F(LookTest, AMissingCustomPictureLeavesBackgroundAndLegendOnly) {
    Cell(model::kTouchIndicatorLight, touch::kStyleCustom, {0, 0, 40, 30}, "X");
    static_cast<CLightTouchCellData&>(*cell).GetLightRecord().stateCount = 2;
    cell->GetStateBitmap(1)->SetDibHandle(PlainDib(4, 4, RGB(0, 0, 255)));
    auto light = Attach<CCustomStateOb>();
    EXPECT_EQ(light->Picture(0), 0u);
    ASSERT_NE(light->Picture(1), 0u);
    for (int state : {0, 1}) {
        light->SetState(state);
        for (int flags : {0, 1}) {
            DrawCanvas canvas(40, 30);
            light->Draw(&canvas.dc, nullptr, flags);
            const auto colours = ColoursIn(canvas, {0, 0, 40, 30});
            EXPECT_EQ(colours.count(RGB(0, 0, 255)) == 1, state == 1) << state << "/" << flags;
            EXPECT_EQ(colours.count(Colour(7)) == 1, state == 0) << "background, " << state << "/" << flags;
        }
    }
    // The state without a picture keeps its top legend; the centre legend
    // belongs to the picture and goes with it.
    struct Case {
        DWORD legend;
        bool inkWithoutPicture;
    };
    for (const Case c : {Case{touch::kTopLegend, true}, Case{kCentreLegend, false}}) {
        cell->GetTouchRecord().verticalAlign = static_cast<WORD>(c.legend);
        light->AttachData(cell.get());
        for (int state : {0, 1}) {
            light->SetState(state);
            for (int flags : {0, 1}) {
                DrawCanvas canvas(40, 30);
                light->Draw(&canvas.dc, nullptr, flags);
                // Anything besides the background and the picture is the
                // legend (smoothed on screen, so not only its own colour).
                auto colours = ColoursIn(canvas, {0, 0, 40, 30});
                colours.erase(Colour(7));
                colours.erase(RGB(0, 0, 255));
                const bool ink = !colours.empty();
                EXPECT_EQ(ink, state == 1 || c.inkWithoutPicture) << c.legend << ", " << state << "/" << flags;
            }
        }
    }
}

TEST_F(LookTest, AFlatOvalButtonIsAWhiteDiscOnBlackInAColourPanelImage) {
    for (BYTE style : {touch::kStyleRound, touch::kStyle3DRound}) {
        Cell(model::kTouchPushButton, style, {0, 0, 60, 60}, "IIIIIII");
        auto button = Attach<COvalBtnOb>();
        DrawCanvas canvas(60, 60);
        button->Draw(&canvas.dc, nullptr, 1);
        const auto colours = ColoursIn(canvas, {0, 0, 60, 60});
        if (style == touch::kStyleRound) {
            EXPECT_EQ(colours, (std::set<COLORREF>{0, 0xFFFFFF})) << "a mask";
            EXPECT_EQ(canvas.At(1, 1), 0u) << "black around the disc";
            EXPECT_EQ(canvas.At(30, 8), 0xFFFFFFu) << "a white disc";
            EXPECT_EQ(ColoursIn(canvas, {20, 20, 40, 40}).count(0), 1u) << "a black legend";
        } else {
            EXPECT_EQ(canvas.At(1, 1), Colour(7)) << "a 3-D one keeps its background";
            EXPECT_EQ(colours.count(Colour(12)), 1u) << "and its face";
        }
    }
}

TEST_F(LookTest, AFlatLightInAMonochromePanelImageShowsItsFaceAgainstItsBackground) {
    ColourPanel(false);
    CPanelDisplayData panelModel;
    model::SetCurrentPanelModel(&panelModel);
    for (LONG disabled : {0, 1})
        for (WORD stateColour : {0, 1})
            for (BYTE style : {touch::kStyleRound, touch::kStyleRectangle}) {
                panelModel.twoColourTouchOptDisabled = disabled;
                Cell(model::kTouchIndicatorLight, style, {0, 0, 40, 40});
                auto& light = static_cast<CLightTouchCellData&>(*cell).GetLightRecord();
                light.stateCount = 2;
                light.colours[0] = stateColour;
                std::unique_ptr<CBtnBaseOb> look;
                if (style == touch::kStyleRound) look = Attach<COvalLightOb>();
                else look = Attach<CRectLightOb>();
                DrawCanvas canvas(40, 40);
                look->Draw(&canvas.dc, nullptr, 1);
                EXPECT_NE(canvas.At(20, 20), canvas.At(0, 0))
                    << "style " << int(style) << ", disabled " << disabled << ", colour " << stateColour;
            }
    model::SetCurrentPanelModel(nullptr);
}

// Every look in each of its states, on a colour and a monochrome panel,
// drawn on screen (left) and rendered for the panel image (right): one
// picture per panel.
TEST_F(LookTest, PicturesOfEveryLook) {
    struct Look {
        const char* name;
        int kind;
        BYTE style;
        std::function<std::unique_ptr<CBtnBaseOb>(LookTest&)> make;
        int states;
    };
    const auto make = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](LookTest& test) -> std::unique_ptr<CBtnBaseOb> { return test.Attach<T>(); };
    };
    const Look looks[] = {
        {"Round", 2, 0, make(std::type_identity<COvalBtnOb>{}), 2},
        {"3D Round", 2, 1, make(std::type_identity<COvalBtnOb>{}), 2},
        {"Round light", 5, 0, make(std::type_identity<COvalLightOb>{}), 4},
        {"3D Round light", 5, 1, make(std::type_identity<COvalLightOb>{}), 4},
        {"Round switch", 4, 0, make(std::type_identity<COvalSwitchOb>{}), 3},
        {"3D Round switch", 4, 1, make(std::type_identity<COvalSwitchOb>{}), 3},
        {"Rectangle", 2, 3, make(std::type_identity<CRectBtnOb>{}), 2},
        {"3D Rectangle", 2, 4, make(std::type_identity<CRectBtnOb>{}), 2},
        {"Rectangle light", 5, 3, make(std::type_identity<CRectLightOb>{}), 4},
        {"3D Rectangle light", 5, 4, make(std::type_identity<CRectLightOb>{}), 4},
        {"Rectangle switch", 4, 3, make(std::type_identity<CRectSwitchOb>{}), 3},
        {"3D Rectangle switch", 4, 4, make(std::type_identity<CRectSwitchOb>{}), 3},
        {"Windows", 3, 2, make(std::type_identity<CWinBtnOb>{}), 4},
        {"Windows indicator", 6, 2, make(std::type_identity<CWinIndBtnOb>{}), 4},
        {"Windows Custom", 2, 7, make(std::type_identity<CWinBtnOb>{}), 2},
        {"Custom button", 2, 5, make(std::type_identity<CCustomBtnOb>{}), 2},
        {"Custom light", 5, 5, make(std::type_identity<CCustomStateOb>{}), 4},
        {"Custom switch", 4, 5, make(std::type_identity<CCustomSwitchOb>{}), 3},
        {"No Graphics", 6, 8, make(std::type_identity<CClearBtnOb>{}), 2},
    };
    constexpr int kW = 84, kH = 56, kColumns = 8;
    // A switch's legend and label rows take the top of its rectangle: its
    // row is taller, so that the body below them shows.
    const auto heightOf = [](const Look& look) { return look.kind == 4 ? 2 * kH : kH; };
    int total = 0;
    for (const Look& look : looks) total += heightOf(look);
    const COLORREF colourPictures[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    // A monochrome panel's pictures are light or dark.
    const COLORREF monochromePictures[] = {RGB(250, 250, 250), RGB(10, 10, 10), RGB(250, 250, 250), RGB(10, 10, 10)};
    for (bool colour : {true, false}) {
        ColourPanel(colour);
        const int rows = static_cast<int>(std::size(looks));
        DrawCanvas canvas(kColumns * kW, total);
        for (int row = 0, top = 0; row < rows; top += heightOf(looks[row]), ++row) {
            const Look& look = looks[row];
            const int h = heightOf(look);
            Cell(look.kind, look.style, {0, 0, kW - 4, h - 4}, look.kind == 4 ? "Mode" : "Go on");
            cell->GetTouchRecord().verticalAlign = look.kind == 4 ? touch::kTopLegend : kCentreLegend;
            if (auto* s = dynamic_cast<CSwitchTouchCellData*>(cell.get())) {
                s->GetSwitchRecord().stateCount = 3;
                const char* labels[] = {"Off", "Auto", "On"};
                for (int i = 0; i < 3; ++i) {
                    s->SetStateText(i, labels[i]);
                    s->GetSwitchRecord().colours[i] = static_cast<WORD>(colour ? 9 + i : i % 2);
                }
            }
            if (auto* l = dynamic_cast<CLightTouchCellData*>(cell.get())) {
                l->GetLightRecord().stateCount = 4;
                for (int i = 0; i < 4; ++i) l->GetLightRecord().colours[i] = static_cast<WORD>(colour ? 9 + i : i % 2);
            }
            if (auto* g = dynamic_cast<COldTouchCellData*>(cell.get())) g->GetButtonRecord().light = 1;
            if (look.style == touch::kStyleCustom || look.style == touch::kStyleWindowsCustom)
                for (int i = 0; i < 4; ++i) cell->GetStateBitmap(i)->SetDibHandle(PlainDib(8, 6, (colour ? colourPictures : monochromePictures)[i]));
            const std::unique_ptr<CBtnBaseOb> object = look.make(*this);
            for (int column = 0; column < kColumns; ++column) {
                const int state = column % 4;
                if (state >= look.states) continue;
                const int flags = column / 4;
                object->SetState(state);
                const model::Rect target{column * kW + 2, top + 2, column * kW + kW - 2, top + h - 2};
                if (flags == 0) {
                    object->Draw(&canvas.dc, &target, 0);
                    continue;
                }
                // The panel image as the download renders it, at the panel's depth.
                const HGLOBAL dib = object->RenderToDib(state, 0, 1);
                ASSERT_TRUE(dib) << look.name << " " << state;
                const RECT into{target.left, target.top, target.right, target.bottom};
                EXPECT_TRUE(draw::DrawDib(canvas.memory, into, dib, nullptr, COLORONCOLOR, false)) << look.name;
                GlobalFree(dib);
            }
        }
        const QImage* image = win32::imageOfBitmap(canvas.bitmap);
        ASSERT_NE(image, nullptr);
        const auto path = testsupport::dialogPictureFolder() / (colour ? "TouchLooksColour.png" : "TouchLooksMonochrome.png");
        EXPECT_TRUE(image->save(QString::fromStdString(path.string())));
    }
}

}  // namespace

namespace {

// A transparent look without a transparent colour has nothing to show
// through: it keeps its background in the panel image too.
TEST_F(LookTest, ATransparentLookWithoutATransparentColourKeepsItsBackground) {
    const auto check = [this](std::unique_ptr<CBtnBaseOb> look, const char* name) {
        for (int flags : {0, 1}) {
            DrawCanvas canvas(60, 60);
            look->Draw(&canvas.dc, nullptr, flags);
            EXPECT_EQ(canvas.At(59, 59), Colour(7)) << name << ", flags " << flags;
        }
    };
    for (BYTE style : {touch::kStyle3DRound, touch::kStyle3DRectangle, touch::kStyleCustom}) {
        Cell(model::kTouchPushButton, style, {0, 0, 60, 60});
        cell->GetTouchRecord().head.drawMode = 1;
        if (style == touch::kStyle3DRound) check(Attach<COvalBtnOb>(), "oval");
        else if (style == touch::kStyle3DRectangle) check(Attach<CRectBtnOb>(), "square");
        else check(Attach<CCustomBtnOb>(), "custom");
    }
}

// Legends on monochrome panels are drawn without antialiasing: the panel
// shows two colours, and so does its picture in the editor.
TEST_F(LookTest, AMonochromeLegendHasOnlyThePanelsTwoColours) {
    ColourPanel(false);
    for (BYTE style : {touch::kStyleRound, touch::kStyle3DRectangle}) {
        Cell(model::kTouchPushButton, style, {0, 0, 80, 40}, "Start the pump");
        cell->GetTouchRecord().head.buttonColour1 = 1;
        std::unique_ptr<CBtnBaseOb> look;
        if (style == touch::kStyleRound) look = Attach<COvalBtnOb>();
        else look = Attach<CRectBtnOb>();
        for (int flags : {0, 1}) {
            DrawCanvas canvas(80, 40);
            look->Draw(&canvas.dc, nullptr, flags);
            EXPECT_EQ(ColoursIn(canvas, {0, 0, 80, 40}), (std::set<COLORREF>{0, 0xFFFFFF})) << int(style) << "/" << flags;
        }
    }
}

}  // namespace

namespace {

// The oval looks are touched on their ellipse inside a two-pixel margin; the
// oval switch on its whole rectangle.
TEST_F(LookTest, TheOvalLooksOutlineTheirEllipseAndTheSwitchItsRectangle) {
    const model::Rect rect{10, 20, 70, 60};
    Cell(model::kTouchPushButton, touch::kStyle3DRound, rect);
    model::Region oval;
    ASSERT_TRUE(Attach<COvalBtnOb>()->GetOutlineRgn(nullptr, &oval));
    EXPECT_EQ(oval.Bounds(), (model::Rect{12, 22, 68, 58}));
    EXPECT_TRUE(oval.Contains({40, 40}));
    EXPECT_FALSE(oval.Contains({14, 24})) << "a corner of the box is outside the ellipse";
    Cell(model::kTouchIndicatorLight, touch::kStyleRound, rect);
    model::Region light;
    ASSERT_TRUE(Attach<COvalLightOb>()->GetOutlineRgn(nullptr, &light));
    EXPECT_EQ(light.Bounds(), oval.Bounds());

    Cell(model::kTouchSelectorSwitch, touch::kStyle3DRound, rect);
    model::Region whole;
    ASSERT_TRUE(Attach<COvalSwitchOb>()->GetOutlineRgn(nullptr, &whole));
    EXPECT_EQ(whole.Bounds(), rect);
    EXPECT_TRUE(whole.Contains({10, 20}));
}

}  // namespace

namespace {

// A 3-D depth from a damaged record that leaves the body no room draws no
// body: the oval's rim would otherwise take one step per pixel of depth, out
// of the object and for seconds on end. Nothing is drawn outside the object.
TEST_F(LookTest, ADepthBeyondTheObjectDrawsNoBody) {
    for (BYTE style : {touch::kStyle3DRound, touch::kStyle3DRectangle})
        for (int kind : {model::kTouchPushButton, model::kTouchIndicatorLight, model::kTouchSelectorSwitch}) {
            Cell(kind, style, {0, 0, 60, 40});
            cell->GetTouchRecord().word272 = 65535;
            std::unique_ptr<CBtnBaseOb> look;
            if (style == touch::kStyle3DRound)
                look = kind == model::kTouchPushButton ? Attach<COvalBtnOb>()
                       : kind == model::kTouchIndicatorLight ? std::unique_ptr<CBtnBaseOb>(Attach<COvalLightOb>())
                                                             : std::unique_ptr<CBtnBaseOb>(Attach<COvalSwitchOb>());
            else
                look = kind == model::kTouchPushButton ? Attach<CRectBtnOb>()
                       : kind == model::kTouchIndicatorLight ? std::unique_ptr<CBtnBaseOb>(Attach<CRectLightOb>())
                                                             : std::unique_ptr<CBtnBaseOb>(Attach<CRectSwitchOb>());
            DrawCanvas canvas(80, 60);
            const model::Rect inside{10, 10, 70, 50};
            look->Draw(&canvas.dc, &inside, 0);
            look->SetPressed(TRUE);
            look->Draw(&canvas.dc, &inside, 1);
            EXPECT_EQ(ColoursIn(canvas, {0, 0, 80, 10}), std::set<COLORREF>{0xFFFFFF}) << int(style) << "/" << kind;
            EXPECT_EQ(ColoursIn(canvas, {0, 50, 80, 60}), std::set<COLORREF>{0xFFFFFF}) << int(style) << "/" << kind;
            EXPECT_EQ(ColoursIn(canvas, {0, 0, 10, 60}), std::set<COLORREF>{0xFFFFFF}) << int(style) << "/" << kind;
        }
}

}  // namespace
