// The shared text pages of the object sheets, over texts: what a
// monochrome text panel allows, and the TrueType Layout page.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PageViewPanelFixture.h"
#include "controls/CDelayEdit.h"
#include "controls/ListFromCombo.h"
#include "model/text/StaticText.h"
#include "objbase/ObPps.h"
#include "kernel/objects/PanelWindow.h"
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

// Counts the change notices its pages send.
class CountingSheet : public CObPps {
public:
    using CObPps::CObPps;
    void OnDataChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(SharedPagesTest, EveryChangeOnAPageReachesTheSheet) {
    env.panel.colour = true;
    env.panel.colourBits = 4;
    CountingSheet sheet(&shown, &chunk, nullptr);
    TextPageProbe text(&chunk);
    sheet.AddPage(&text);
    int atStart = -1, afterClick = -1;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        atStart = sheet.changes;
        win32::DialogPilot page(sheet.GetActivePage()->GetSafeHwnd());
        page.check(kTransparent, !page.isChecked(kTransparent));
        afterClick = sheet.changes;
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(atStart, 1) << "once at the end of the initialisation";
    EXPECT_EQ(afterClick, 2);
}

TEST(ComboEntries, NameAndNumberAfterTheLastSemicolon) {
    const struct {
        const char* text;
        std::optional<ComboEntry> entry;
    } cases[] = {
        {"Round;0", ComboEntry{"Round", 0}},
        {"Dotted;132", ComboEntry{"Dotted", 132}},
        {"A;B;7", ComboEntry{"A;B", 7}},
        {"Hidden;-1", ComboEntry{"Hidden", -1}},
        {"No number;", std::nullopt},
        {"No semicolon", std::nullopt},
        {"Words;abc", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ComboEntry> entry = ParseComboEntry(c.text);
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.text;
        if (!entry) continue;
        EXPECT_EQ(entry->name, c.entry->name) << c.text;
        EXPECT_EQ(entry->number, c.entry->number) << c.text;
    }
}

// A window that hosts the controls and notes the change notices it hears.
class ControlHost : public CWnd {
public:
    void OnEditChanged() { ++changes; }
    int changes = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlHost, CWnd)
    ON_EN_CHANGE(100, OnEditChanged)
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        win32::ensureGuiApplication();
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    }
    ~ControlsTest() override { host.DestroyWindow(); }
    HWND Child(const char* className, DWORD style, int id) {
        return ::CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, host.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    ControlHost host;
};

// The report list takes the combo's entries in order, without the negative
// ones, the number as item data and the position as picture.
TEST_F(ControlsTest, TheListTakesTheCombosEntries) {
    ASSERT_NE(Child("COMBOBOX", CBS_DROPDOWNLIST, 101), nullptr);
    ASSERT_NE(Child(WC_LISTVIEW, LVS_REPORT, 102), nullptr);
    CComboBox combo;
    CListCtrl list;
    ASSERT_TRUE(combo.SubclassDlgItem(101, &host));
    ASSERT_TRUE(list.SubclassDlgItem(102, &host));
    list.InsertColumn(0, "", LVCFMT_LEFT, 150);
    for (const char* entry : {"Round;0", "Hidden;-1", "3D Round;1", "Windows Custom;7"})
        combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(FillListFromCombo(list, combo), 3);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(std::string(list.GetItemText(2, 0).GetString()), "Windows Custom");
    EXPECT_EQ(list.GetItemData(2), 7u);
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 2;
    list.SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 2);
    list.UnsubclassWindow();
    combo.UnsubclassWindow();
}

// Typing reaches the host only when the delay's timer comes, once for all
// the changes before it.
TEST_F(ControlsTest, TheDelayEditTellsOfTheTypingWhenTheDelayPassed) {
    ASSERT_NE(Child("EDIT", ES_AUTOHSCROLL, 100), nullptr);
    CDelayEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(100, &host));
    win32::DialogPilot pilot(host.GetSafeHwnd());
    pilot.setText(100, "1");
    pilot.setText(100, "12");
    EXPECT_EQ(host.changes, 0) << "still typing";
    edit.SendMessage(WM_TIMER, CDelayEdit::kDelayTimer, 0);
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(pilot.text(100), "12");
    edit.UnsubclassWindow();
}

}  // namespace
