// Colour boxes: their colour, description, commands and General page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DrawCanvas.h"
#include "GraphicsPageFixture.h"
#include "drawcore/PanelColours.h"
#include "graphics/ColorBoxOb.h"
#include "graphics/SVGOb.h"
#include "model/pages/CharShapeData.h"
#include "objbase/ObPps.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/views/PageView.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Tests colour boxes twice over: once by drawing them and reading pixels back, and once through
// the General page of their dialog. In both, the colour is a palette index in the chunk's record,
// where colour1 is the background that fills the box. The panel settings in env decide what the
// page offers, so they are set before the dialog opens.
class ColorBoxObTest : public GraphicsPageTest {
protected:
    // The index of a colour in a palette mode; -1 when it has none.
    static int IndexOf(DWORD colour, int mode) {
        // The high byte of a palette entry is masked off before comparing, so the caller must pass
        // a plain RGB value. When a colour occurs more than once, the lowest index is returned.
        for (int i = 0; i < 256; ++i)
            if ((static_cast<DWORD>(draw::GetPaletteColor(i, mode)) & 0xFFFFFFu) == colour) return i;
        return -1;
    }
};

TEST_F(ColorBoxObTest, ABoxShowsAndDescribesItsBackgroundColour) {
    CColorBoxData data;
    data.SetRectExact({4, 4, 36, 20});
    sOBHDR& head = *data.GetRecord();
    head.paletteKind = 0;
    const int red = IndexOf(RGB(255, 0, 0), 0);
    // An index of -1 would turn into 255 in the cast below, and the box would be tested with some
    // other colour.
    ASSERT_GE(red, 0);
    head.colour1 = static_cast<BYTE>(red);
    // The foreground is set to a different colour so that the pixel test can tell which of the two
    // fills the box.
    head.colour2 = static_cast<BYTE>(IndexOf(RGB(0, 0, 0), 0));
    std::unique_ptr<CPavOb> object = CreateEditorObject(&data);
    ASSERT_NE(dynamic_cast<CColorBoxOb*>(object.get()), nullptr);
    EXPECT_EQ(object->GetKind(), 33036u);
    CString text;
    object->GetDescription(text);
    EXPECT_EQ(text, CString(" Color box R 255  G 0  B 0"));

    DrawCanvas canvas(40, 24);
    object->Draw(&canvas.dc, nullptr, 1);
    // The box covers x 4 to 36 and y 4 to 20, so (20, 12) is its centre, and (2, 2) lies outside
    // and stays white.
    EXPECT_EQ(canvas.At(20, 12), RGB(255, 0, 0)) << "the background colour, not the foreground";
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 255));

    const struct {
        UINT command;
        bool enabled;
    } commands[] = {{ID_OB_LINE_COLOUR, false}, {ID_OB_TEXT_COLOUR, false}, {ID_OB_FILL_COLOUR, true},
                    {ID_OB_BACKGROUND_COLOUR, true}};
    for (const auto& c : commands) EXPECT_EQ(object->CanApplyCommand(c.command) != FALSE, c.enabled) << c.command;
    EXPECT_EQ(object->GetDefaultSize(), (model::Size{64, 32}));

    // Shaded, what lies in the box is tinted with its colour every other
    // pixel; outside the box nothing changes.
    DrawCanvas below(40, 24);
    ::SetBkColor(below.dc, RGB(255, 255, 255));
    object->DrawShaded(&below.dc, nullptr);
    EXPECT_NE(below.At(20, 12), below.At(21, 12)) << "a checkerboard";
    // Either of the two neighbours may be the tinted one, so the conditions pick whichever is not
    // red here and whichever is red on the next line.
    EXPECT_EQ(below.At(20, 12) == RGB(255, 0, 0) ? below.At(21, 12) : below.At(20, 12), RGB(255, 255, 255));
    EXPECT_EQ(below.At(20, 12) == RGB(255, 0, 0) ? below.At(20, 12) : below.At(21, 12), RGB(255, 0, 0));
    EXPECT_EQ(below.At(2, 2), RGB(255, 255, 255));
}

// The picker offers the panel's colours, and the 256-colour set only to a
// box in palette mode 2 on a deep panel; a pick sets the background index.
TEST_F(ColorBoxObTest, ThePageOffersThePanelsColours) {
    // The main list has 2, 8 and 16 colours for 1, 3 and 4 bits and stays at 16 for 8 bits. The
    // two 8-bit cases differ in palette mode alone, which shows that the mode brings in the 256
    // extended colours.
    const struct {
        bool colour;
        int bits;
        BYTE mode;
        std::size_t main, extended;
    } cases[] = {
        {false, 1, 1, 2, 0}, {true, 3, 4, 8, 0}, {true, 4, 0, 16, 0}, {true, 8, 2, 16, 256}, {true, 8, 0, 16, 0},
    };
    for (const auto& c : cases) {
        env.panel.colour = c.colour;
        env.panel.colourBits = c.bits;
        CColorBoxData data;
        data.SetRectExact({0, 0, 32, 16});
        data.GetRecord()->paletteKind = c.mode;
        data.GetRecord()->colour1 = 0;
        std::size_t main = 0, extended = 0;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // FromHandlePermanent gives null for a window without a lasting CWnd, and the cast
            // then gives null too, so other pages are passed over.
            for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (auto* page = dynamic_cast<CColorBoxGenPpg*>(CWnd::FromHandlePermanent(child))) {
                    main = page->GetPickerColours().main.size();
                    extended = page->GetPickerColours().extended.size();
                    auto* picker = dynamic_cast<CColourPicker*>(
                        CWnd::FromHandlePermanent(::GetDlgItem(child, IDC_COLOR_BOX_COLOUR)));
                    // Only the 4-bit case picks a colour; 9 is within its 16.
                    if (picker && c.bits == 4) picker->ChooseColour(9);
                }
            if (c.bits == 4)
                win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage3431.png").string());
            pilot.press(IDOK);
        });
        CColorBoxOb object;
        object.AttachData(&data);
        EXPECT_EQ(object.EditProperties(nullptr, &data), IDOK);
        EXPECT_EQ(main, c.main) << c.bits << ' ' << int(c.mode);
        EXPECT_EQ(extended, c.extended) << c.bits << ' ' << int(c.mode);
        if (c.bits == 4) {
            // The record started with colour1 at 0, so a 9 can only come from the pick.
            EXPECT_EQ(data.GetRecord()->colour1, 9) << "the ninth panel colour picked";
        }
    }
}

}  // namespace
