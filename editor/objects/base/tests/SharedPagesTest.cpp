// The shared text pages of the object sheets, over texts: what a
// monochrome text panel allows, and the TrueType Layout page.
#include <gtest/gtest.h>

#include "PageViewPanelFixture.h"
#include "model/StaticText.h"
#include "objbase/ObPps.h"
#include "pageview/PanelWindow.h"
#include "testsupport/DialogPictures.h"
#include "textobjects/StaticTextOb.h"
#include "textobjects/TextPpg.h"
#include "win32ui/testing.h"

namespace {

constexpr int kTransparent = 1294;

// The text page with its pickers in view.
class TextPageProbe : public CStaticTextPpg {
public:
    using CStaticTextPpg::CStaticTextPpg;
    bool PickersEnabled() const {
        return m_background.IsWindowEnabled() || m_text.IsWindowEnabled();
    }
};

class SharedPagesTest : public PageViewPanelTest {
protected:
    SharedPagesTest() {
        chunk.SetDefaults();
        chunk.SetRectExact({0, 0, 64, 16});
        shown.AttachData(&chunk);
    }
    ~SharedPagesTest() override { win32::clearDialogScripts(); }

    CTTFText chunk{"abc"};
    CStaticTextOb shown;
};

// A monochrome text panel draws every text on its own background: the page
// makes the text opaque and offers neither colour.
TEST_F(SharedPagesTest, AMonochromeTextPanelMakesTheTextOpaqueAndOffersNoColour) {
    env.panel.pixelAddressed = false;
    env.panel.colour = false;
    env.panel.colourBits = 1;
    PanelWindow().display.capabilities &= static_cast<WORD>(~SETUP_GRAPHIC_PANEL);
    chunk.GetRecord()->drawMode = STATIC_TEXT_TRANSPARENT;
    CObPps sheet(&shown, &chunk, nullptr);
    TextPageProbe text(&chunk);
    sheet.AddPage(&text);
    bool transparentChecked = true, transparentEnabled = true, pickers = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(sheet.GetActivePage()->GetSafeHwnd());
        transparentChecked = page.isChecked(kTransparent);
        transparentEnabled = page.isEnabled(kTransparent);
        pickers = text.PickersEnabled();
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(chunk.GetRecord()->drawMode, STATIC_TEXT_OPAQUE);
    EXPECT_FALSE(transparentChecked);
    EXPECT_FALSE(transparentEnabled);
    EXPECT_FALSE(pickers);
}

TEST_F(SharedPagesTest, TheTrueTypeLayoutPageOffersTheFontChoice) {
    PanelWindow().display.displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
    CObPps sheet(&shown, &chunk, nullptr);
    CTTFTextLayout layout(&chunk);
    sheet.AddPage(&layout);
    std::string caption;
    bool fixed = false, fontEnabled = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        win32::DialogPilot page(sheet.GetActivePage()->GetSafeHwnd());
        fixed = page.isChecked(1300);
        fontEnabled = page.isEnabled(1287);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage656.png").string());
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(caption, "Text Properties");
    EXPECT_TRUE(fixed) << "a text in the panel font";
    EXPECT_FALSE(fontEnabled);
}

}  // namespace
