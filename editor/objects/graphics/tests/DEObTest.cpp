// The markers of the data entry screen's places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawCanvas.h"
#include "PageViewPanelFixture.h"
#include "graphics/DEOb.h"
#include "graphics/SVGOb.h"
#include "model/project/DEntryData.h"
#include "kernel/objects/ObjectKindTable.h"
#include "sPROJECT.h"

namespace {

// Checks the data entry markers against a blank project record and the places loaded for it.
// SetExtended comes first in each test, since it fills the places that the markers are then
// attached to. From there a test draws a marker, or moves its place and follows the new cell into
// the overlay record.
class DEObTest : public PageViewPanelTest {
protected:
    // The byte vector starts zeroed and stands in as the project, so its other settings are zero.
    // The object classes are registered here because CreateEditorObject is used on the places
    // later.
    DEObTest() : projectBytes(sizeof(sPROJECT)) {
        RegisterGraphicObjectClasses();
        env.panel.charWidth = 8;
        env.panel.charHeight = 16;
        env.panel.columns = 40;
        env.document.project = reinterpret_cast<sPROJECT*>(projectBytes.data());
    }
    // The bytes are freed with the members, right after this body, so the document must let go of
    // them before the base fixture is torn down.
    ~DEObTest() override { env.document.project = nullptr; }

    // The project flag and the loaded places must agree, so both are set here together.
    void SetExtended(bool extended) {
        env.document.project->targetSetup.features2 = extended ? 0x80 : 0;
        places.LoadFromOverlay(nullptr, 40, extended);
    }

    std::vector<BYTE> projectBytes;
    CDEntryDataVector places;
};

// Without the extended data entry only the entered value has a marker;
// the other three are hidden, with empty rectangles, and draw nothing.
TEST_F(DEObTest, APlainPanelShowsTheEnteredValueOnly) {
    const struct {
        bool extended;
        std::vector<bool> drawn;
    } cases[] = {{false, {true, false, false, false}}, {true, {true, true, true, true}}};
    // The order is that of the places, and a hidden marker still has to give its description.
    const char* descriptions[] = {"Rightmost RowCol: DataEntry", "Rightmost RowCol: OldValue",
                                  "Rightmost RowCol: Min Value", "Rightmost RowCol: Max Value"};
    for (const auto& c : cases) {
        SetExtended(c.extended);
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<CPavOb> object = CreateEditorObject(places.at(i));
            auto* marker = dynamic_cast<CDEOb*>(object.get());
            ASSERT_NE(marker, nullptr);
            CString text;
            marker->GetDescription(text);
            EXPECT_EQ(text, CString(descriptions[i]));
            EXPECT_EQ(marker->GetRect().IsEmpty(), !c.drawn[i]) << c.extended << i;
            DrawCanvas canvas(40 * 8, 64);
            // Each marker is drawn into this rectangle and not at its own cell, so looking at the
            // first 32 by 32 pixels is enough.
            const model::Rect target{0, 0, 32, 32};
            marker->Draw(&canvas.dc, &target, 0);
            bool painted = false;
            for (int y = 0; y < 32 && !painted; ++y)
                for (int x = 0; x < 32 && !painted; ++x) painted = canvas.Painted(x, y);
            EXPECT_EQ(painted, c.drawn[i]) << c.extended << i;
        }
    }
}

// Dragging a marker to a pixel that is not on the cell grid stores the
// cell that holds it.
TEST_F(DEObTest, MovingAMarkerMovesThePlaceToTheCellHoldingIt) {
    SetExtended(true);
    CDEntryData* maximum = places.at(3);
    CDEOb marker;
    marker.AttachData(maximum);
    EXPECT_EQ(maximum->GetRow(), 3);
    // Columns count from zero, so 39 is the last of the panel's 40.
    EXPECT_EQ(maximum->GetColumn(), 39);
    // The point is (101, 111). Divided by the 8 by 16 cell and rounded down, that is column 12 and
    // row 6; y 111 is the last pixel of its row, so rounding to the nearest cell would give 7.
    maximum->SetPosition({8 * 12 + 5, 16 * 6 + 15});
    marker.UpdateFromData();
    EXPECT_EQ(maximum->GetRow(), 6);
    EXPECT_EQ(maximum->GetColumn(), 12);
    sOVLREC record{};
    places.StoreToOverlay(record);
    // The overlay record counts from one, so row 6 is stored as 7 and column 12 as 13.
    EXPECT_EQ(record.elements[4], 7);
    EXPECT_EQ(record.elements[5], 13);
}

}  // namespace
