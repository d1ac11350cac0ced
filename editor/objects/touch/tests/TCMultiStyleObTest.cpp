// The touch cells on a page draw through the look of their style.
#include <gtest/gtest.h>

#include <typeindex>

#include "LookFixture.h"
#include "model/touch/PushTouchCellData.h"
#include "kernel/objects/ObjectKindTable.h"
#include "touchobjects/ButtonLooks.h"
#include "touchobjects/TCBitmapOb.h"
#include "touchobjects/TCMultiStyleOb.h"

namespace {

TEST_F(LookTest, EachCellTakesTheLookOfItsStyle) {
    RegisterTouchObjectClasses();
    // No look object can have the type void, so this entry stands for "no look" and can be
    // compared like the other entries.
    const std::type_index none = typeid(void);
    struct Case {
        int kind;
        const char* cellClass;
        // Indexed by the style number, 0 to 8, so the position of an entry is part of the
        // expectation.
        std::type_index looks[9];
    };
    const Case cases[] = {
        {model::kTouchPushButton, "CTCPushBtnOb",
         {typeid(COvalBtnOb), typeid(COvalBtnOb), typeid(CWinBtnOb), typeid(CRectBtnOb), typeid(CRectBtnOb),
          typeid(CCustomBtnOb), typeid(CWinBtnOb), typeid(CWinBtnOb), none}},
        {model::kTouchIndicatorLight, "CTCLightOb",
         {typeid(COvalLightOb), typeid(COvalLightOb), none, typeid(CRectLightOb), typeid(CRectLightOb),
          typeid(CCustomStateOb), none, none, none}},
        {model::kTouchSelectorSwitch, "CTCSwitchOb",
         {typeid(COvalSwitchOb), typeid(COvalSwitchOb), none, typeid(CRectSwitchOb), typeid(CRectSwitchOb),
          typeid(CCustomSwitchOb), none, none, none}},
        {model::kTouchGenericButton, "CTCGenericBtnOb",
         {typeid(COvalBtnOb), typeid(COvalBtnOb), typeid(CWinIndBtnOb), typeid(CRectBtnOb), typeid(CRectBtnOb),
          typeid(CCustomIndBtnOb), typeid(CWinIndBtnOb), typeid(CWinIndBtnOb), typeid(CClearBtnOb)}},
    };
    for (const Case& c : cases)
        for (int style = 0; style <= 8; ++style) {
            // The fixture's cell has to hold the new kind and style before the object is made from
            // it.
            Cell(c.kind, static_cast<BYTE>(style));
            auto object = MakeRegisteredEditorObject(c.cellClass, cell.get());
            ASSERT_NE(object, nullptr) << c.cellClass;
            // The cast is unchecked; it relies on all four class names in the table creating
            // objects derived from CTCMultiStyleOb.
            const CBtnBaseOb* look = static_cast<CTCMultiStyleOb&>(*object).GetLook();
            // typeid of the dereferenced pointer gives the dynamic class, so a class derived from
            // the expected look does not pass.
            EXPECT_EQ(look ? std::type_index(typeid(*look)) : none, c.looks[style]) << c.cellClass << " style " << style;
            if (!look) {
                // Without a look nothing is drawn and the preview ignores the mouse.
                DrawCanvas canvas(100, 60);
                object->Draw(&canvas.dc, nullptr, 0);
                EXPECT_FALSE(canvas.Painted(50, 30));
                EXPECT_FALSE(object->OnLButtonDown(0, 5, 5));
                continue;
            }
            // The same style keeps its look; another makes a new one.
            object->UpdateFromData();
            // Compares addresses, not types: an update that built an equal look again would fail.
            EXPECT_EQ(static_cast<CTCMultiStyleOb&>(*object).GetLook(), look);
        }
}

TEST_F(LookTest, AMaintainedPushButtonTogglesOnEveryClick) {
    Cell(model::kTouchPushButton, touch::kStyleWindows);
    // Mode 4 is the maintained button and mode 1, set further down, the momentary one. The record
    // is changed under the attached object, which follows without a new AttachData.
    static_cast<CPushTouchCellData&>(*cell).GetPushRecord().mode = 4;
    CTCPushBtnOb button;
    button.AttachData(cell.get());
    // One full click per entry; the state is read after the release, so the button has to hold it:
    // in, out, in.
    for (bool pressed : {true, false, true}) {
        EXPECT_TRUE(button.OnLButtonDown(0, 1, 1));
        EXPECT_TRUE(button.OnLButtonUp(0, 1, 1));
        EXPECT_EQ(button.GetLook()->IsPressed() != 0, pressed);
    }
    static_cast<CPushTouchCellData&>(*cell).GetPushRecord().mode = 1;
    button.OnLButtonDown(0, 1, 1);
    EXPECT_TRUE(button.GetLook()->IsPressed());
    button.OnLButtonUp(0, 1, 1);
    EXPECT_FALSE(button.GetLook()->IsPressed()) << "a momentary button springs back";
}

TEST_F(LookTest, AGenericButtonWithoutGraphicsIsTouchedOnItsOutlineOnly) {
    Cell(model::kTouchGenericButton, touch::kStyleNoGraphics, {10, 10, 50, 30});
    CTCGenericBtnOb button;
    button.AttachData(cell.get());
    struct Case {
        model::Point p;
        BOOL hit;
    };
    // The cell spans 10 to 50 and 10 to 30. The touched band reaches from 2 pixels outside the
    // left edge (8) to 1 inside (11), and 12 is already the empty middle. At the right edge 51
    // still hits and 52 does not.
    for (const Case& c : {Case{{8, 20}, TRUE}, Case{{11, 20}, TRUE}, Case{{12, 20}, FALSE}, Case{{30, 20}, FALSE},
                          Case{{51, 31}, TRUE}, Case{{52, 20}, FALSE}})
        EXPECT_EQ(button.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(button.CanApplyCommand(ID_OB_TEXT_COLOUR));
    // The style changes in the record only; UpdateFromData makes the object take it over, after
    // which the middle point that missed before is a hit.
    cell->GetTouchRecord().head.subKind = touch::kStyleWindows;
    button.UpdateFromData();
    EXPECT_TRUE(button.HitTest({30, 20}));
    EXPECT_TRUE(button.CanApplyCommand(ID_OB_TEXT_COLOUR));
}

}  // namespace
