// The alarm property sheet: the firmware rules of the options page, what
// OK stores, the font modes with the icon tab, the font dialog of one font
// per language, and the icons page.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "alarmdlg/CAlarmPropertySheet.h"
#include "controls/CXFontDialog.h"
#include "draw/ModelPictureServices.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "modelservices/AlarmHost.h"
#include "modelservices/PanelDescription.h"
#include "model/pages/PictureServices.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "alarmdlg/resource.h"

namespace {

constexpr int kFileName = 1152;     // the image open dialog's name field
constexpr int kToolBarId = 0xE800;  // dialog tool bars take the standard id
constexpr UINT kReplaceImage = 33175;

// A one-bit panel for the icons page, which takes its picture depth from the current panel
// description. The object registers itself for its lifetime and clears the global pointer at the
// end.
class MonochromePanel : public model::PanelDescription {
public:
    MonochromePanel() { model::SetCurrentPanelDescription(this); }
    ~MonochromePanel() override { model::SetCurrentPanelDescription(nullptr); }
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 8; }
    int CharHeight() const override { return 16; }
    bool HasColour() const override { return false; }
    int ColourBits() const override { return 1; }
    bool IsPixelAddressed() const override { return true; }
    bool Has256ColourObjects() const override { return false; }
};

// The editor resizes icons through its picture services.
class ResizingHost : public model::AlarmHost {
public:
    // Registered for the object's lifetime like the panel above, so no pointer to a destroyed host
    // stays behind.
    ResizingHost() { model::SetCurrentAlarmHost(this); }
    ~ResizingHost() override { model::SetCurrentAlarmHost(nullptr); }
    HGLOBAL ResizeDib(HGLOBAL dib, int width, int height) override {
        return model::CurrentPictureServices().ResizeDib(dib, model::Size{width, height}, false);
    }
};

QSize SizeOf(HGLOBAL dib) { return imaging::fromDibHandle(dib).image.size(); }

// Holds the alarm set, the context and the panel globals that a sheet works with. The defaults
// describe a 7.20 panel that draws alarms graphically in TrueType fonts, so the firmware rules
// lock nothing. Tests change what they need before Run copies the context into a sheet.
class AlarmPropertySheetTest : public ::testing::Test {
protected:
    // The display record is global, so its old contents are copied before the body overwrites
    // them, and the destructor puts them back.
    AlarmPropertySheetTest() : savedDisplay(model::CurrentDisplayRecord()) {
        win32::ensureGuiApplication();
        draw::InstallModelPictureServices();
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.columns = 80;
        display.rows = 16;
        display.charWidth = 8;
        display.charHeight = 16;
        display.colourCode = 1;
        Firmware(7, 20);
        // 0x32 is 50 steps of 10 ms; times in seconds have 128 added instead, as in 0x85 for five
        // seconds.
        alarms.GetOptions().scrollTime = 0x32;  // half a second
        context.trueTypeFonts = true;
        context.graphicAlarms = true;
        context.setDataChanged = [this] { ++changes; };
    }
    ~AlarmPropertySheetTest() override {
        win32::clearDialogScripts();
        model::CurrentDisplayRecord() = savedDisplay;
    }
    // Sets the version in both places that hold it: the context as one number, 7.20 as 720, and
    // the display record as two bytes.
    void Firmware(int major, int minor) {
        context.firmwareVersion = major * 100 + minor;
        model::CurrentDisplayRecord().firmwareMajor = static_cast<BYTE>(major);
        model::CurrentDisplayRecord().firmwareMinor = static_cast<BYTE>(minor);
    }
    // Runs the sheet with the script on its shown page; the result.
    INT_PTR Run(const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&)>& script,
                UINT firstPage = 0) {
        // The sheet gets a copy of the context but a pointer to the alarms, so tests read the
        // results from alarms after Run returns.
        CAlarmPropertySheet sheet(IDS_ALARMS_CAPTION, &alarms, context, nullptr, firstPage);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The page's window exists only while the sheet runs, so its pilot is made inside the
            // script.
            win32::DialogPilot page(sheet.GetActivePage()->GetSafeHwnd());
            script(pilot, page, sheet);
        });
        return sheet.DoModal();
    }

    sDISPLAYREC savedDisplay;
    // Members are destroyed in reverse order, so the alarm set goes before the host and the panel
    // are unregistered.
    MonochromePanel panel;
    ResizingHost host;
    CAlarmData alarms;
    AlarmSheetContext context;
    int changes = 0;
};

// Each row gives the stored bytes, what the page must show and what OK must store. The loop sets
// the scroll values again for each row, so what an earlier OK stored does not carry over.
TEST_F(AlarmPropertySheetTest, TheFirmwareDecidesWhichScrollOptionsAreOffered) {
    const struct {
        int major, minor;
        bool lifted;
        BYTE storedScroll, storedCursor;
        bool autoChecked, autoEnabled, timeEnabled, cursorEnabled, cursorChecked;
        const char* timeText;
        BYTE scrollAfterOk, cursorAfterOk;
    } cases[] = {
        // 5.50: four seconds, fixed; neither scroll mode can be chosen.
        {5, 50, false, 255, 0, true, false, false, false, false, "4 sec", 132, 0},
        // 6.50: a stored cursor mode shows and is stored as page scrolling.
        {6, 50, false, 0x32, 1, true, true, true, false, false, "500 msec", 0x32, 0},
        // The display settings lift the rule.
        {6, 50, true, 0x32, 1, true, true, true, true, true, "500 msec", 0x32, 1},
        // 7.20: 255 means no automatic scrolling; 0 shows four seconds.
        {7, 20, false, 255, 1, false, true, false, true, true, "4 sec", 255, 1},
        {7, 20, false, 0, 0, true, true, true, true, false, "4 sec", 132, 0},
    };
    for (const auto& c : cases) {
        Firmware(c.major, c.minor);
        context.cursorScrollOnOldFirmware = c.lifted;
        alarms.GetOptions().scrollTime = c.storedScroll;
        alarms.GetOptions().scrollCursor = c.storedCursor;
        const std::string label = std::to_string(c.major * 100 + c.minor) + (c.lifted ? " lifted" : "");
        Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
            EXPECT_EQ(page.isChecked(IDC_ALARM_AUTO_SCROLL), c.autoChecked) << label;
            EXPECT_EQ(page.isEnabled(IDC_ALARM_AUTO_SCROLL), c.autoEnabled) << label;
            EXPECT_EQ(page.isEnabled(IDC_ALARM_SCROLL_TIME), c.timeEnabled) << label;
            EXPECT_EQ(page.text(IDC_ALARM_SCROLL_TIME), c.timeText) << label;
            EXPECT_EQ(page.isEnabled(IDC_ALARM_SCROLL_CURSOR), c.cursorEnabled) << label;
            EXPECT_EQ(page.isChecked(IDC_ALARM_SCROLL_CURSOR), c.cursorChecked) << label;
            // Blink and order follow the cursor rule: the 5.50 row and the first 6.50 row expect
            // them disabled, the lifted 6.50 row enabled.
            EXPECT_EQ(page.isEnabled(IDC_ALARM_BLINK), c.major >= 7 || c.lifted) << label;
            EXPECT_EQ(page.isEnabled(IDC_ALARM_IN_ORDER), c.major >= 7 || c.lifted) << label;
            sheet.press(IDOK);
        });
        // The last row expects 132 in place of the stored 0, because the page shows four seconds
        // for 0 and OK reads the time shown.
        EXPECT_EQ(alarms.GetOptions().scrollTime, c.scrollAfterOk) << label;
        EXPECT_EQ(alarms.GetOptions().scrollCursor, c.cursorAfterOk) << label;
    }
}

TEST_F(AlarmPropertySheetTest, OkStoresThePopupTheChecksAndMarksTheDataChanged) {
    // A reference into the alarm set: the page writes to the same object, so it gives the result
    // of each run below.
    CAlarmOptions& options = alarms.GetOptions();
    options.popupMode = ALARM_POPUP_AFTER_DELAY;
    options.popupDelay = 0x85;  // five seconds
    options.blinkSelected = 1;
    ASSERT_EQ(Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
                  EXPECT_EQ(sheet.caption(), "Alarms");
                  EXPECT_TRUE(page.isChecked(IDC_ALARM_POPUP_DELAYED));
                  EXPECT_TRUE(page.isEnabled(IDC_ALARM_POPUP_DELAY));
                  EXPECT_EQ(page.text(IDC_ALARM_POPUP_DELAY), "5 sec");
                  for (const auto& problem : win32::findLayoutProblems(page.dialog())) ADD_FAILURE() << problem;
                  win32::renderWindowToPng(sheet.dialog(),
                                           (testsupport::dialogPictureFolder() / "alarms-properties-645.png").string());
                  // One step up takes five seconds to six, 0x85 to 0x86.
                  page.spin(IDC_ALARM_POPUP_DELAY_SPIN, true);
                  page.check(IDC_ALARM_BLINK, false);
                  page.check(IDC_ALARM_IN_ORDER, true);
                  // A click toggles the box, here from off to on. The page stores this option at
                  // the click and again on OK.
                  page.press(IDC_ALARM_NO_TIME_DATE);
                  sheet.press(IDOK);
              }),
              IDOK);
    EXPECT_EQ(options.popupMode, ALARM_POPUP_AFTER_DELAY);
    EXPECT_EQ(options.popupDelay, 0x86);
    EXPECT_EQ(options.blinkSelected, 0);
    EXPECT_EQ(options.inOrder, 1);
    EXPECT_EQ(options.timeDateOff, 1);
    EXPECT_EQ(changes, 1);

    // Another mode stores no delay; Cancel keeps what the copy had.
    ASSERT_EQ(Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
                  // The click locks the delay field at once, and OK then stores 0 although the set
                  // still held 0x86.
                  page.press(IDC_ALARM_POPUP_NONE);
                  EXPECT_FALSE(page.isEnabled(IDC_ALARM_POPUP_DELAY));
                  sheet.press(IDOK);
              }),
              IDOK);
    EXPECT_EQ(options.popupMode, ALARM_POPUP_NONE);
    EXPECT_EQ(options.popupDelay, 0);
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
        page.press(IDC_ALARM_POPUP_AT_ONCE);
        sheet.press(IDCANCEL);
    });
    EXPECT_EQ(options.popupMode, ALARM_POPUP_NONE);
    // Cancel does not call setDataChanged, so the count stays at the two runs that ended with OK.
    EXPECT_EQ(changes, 2);
}

// The icon tab and the font button follow the font kind while the sheet is open. A radio click
// reaches the alarm set before OK, so GetFontKind can be checked inside the script.
TEST_F(AlarmPropertySheetTest, TheFontModeDecidesTheIconTabAndTheFontButton) {
    alarms.SetFontKind(CHUNK_FONT_PANEL);
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet& alarmSheet) {
        EXPECT_TRUE(page.isChecked(IDC_ALARM_FONT_FIXED));
        EXPECT_FALSE(page.isEnabled(IDC_ALARM_FONT_BUTTON));
        EXPECT_FALSE(alarmSheet.IsIconTabEnabled());
        page.press(IDC_ALARM_FONT_CUSTOM);
        EXPECT_EQ(alarms.GetFontKind(), CHUNK_FONT_TRUETYPE);
        EXPECT_TRUE(alarmSheet.IsIconTabEnabled());
        EXPECT_TRUE(page.isEnabled(IDC_ALARM_FONT_BUTTON));
        EXPECT_TRUE(page.isChecked(IDC_ALARM_FONT_CUSTOM));
        page.press(IDC_ALARM_FONT_FIXED);
        EXPECT_FALSE(alarmSheet.IsIconTabEnabled());
        sheet.press(IDCANCEL);
    });
    // A panel without TrueType or graphic alarms offers only the fixed font.
    context.trueTypeFonts = false;
    // The set still asks for TrueType, but the page must show the fixed font with the radios and
    // the button locked.
    alarms.SetFontKind(CHUNK_FONT_TRUETYPE);
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
        EXPECT_TRUE(page.isChecked(IDC_ALARM_FONT_FIXED));
        for (int id : {IDC_ALARM_FONT_FIXED, IDC_ALARM_FONT_CUSTOM, IDC_ALARM_FONT_MULTILANGUAGE, IDC_ALARM_FONT_BUTTON})
            EXPECT_FALSE(page.isEnabled(id)) << id;
        sheet.press(IDCANCEL);
    });
}

// With one font per language the dialog shows the language's face, locked;
// the alarm font keeps its own face and script and takes the new size.
TEST_F(AlarmPropertySheetTest, TheLanguageFontStartsTheDialogAndTheAlarmFontKeepsItsFace) {
    alarms.SetFontKind(CHUNK_FONT_LANGUAGE);
    // The alarm font has Arial and script 0, the language's font MS Mincho and script 128, so a
    // mix-up of the two would show in the stored bytes.
    LOGFONT own{};
    std::strcpy(own.lfFaceName, "Arial");
    own.lfHeight = -13;
    own.lfCharSet = 0;
    std::memcpy(alarms.LogFont().data(), &own, sizeof own);
    // Answers true for language 0, the one the page asks for, with a font that differs from the
    // alarm font only in face and script.
    context.languageFont = [](const LOGFONT& font, int language, LOGFONT& start) {
        start = font;
        std::strcpy(start.lfFaceName, "MS Mincho");
        start.lfCharSet = 128;
        return language == 0;
    };
    std::string offeredFace, largestSize;
    bool faceLocked = false;
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
        // The font dialog's script must be set before the button is pressed, because the press
        // returns only after that modal dialog has closed.
        win32::scriptNextDialog([&](win32::DialogPilot& font) {
            offeredFace = font.text(IDC_XFONT_FACE);
            faceLocked = !font.isEnabled(IDC_XFONT_FACE);
            const auto sizes = font.items(IDC_XFONT_SIZE);
            if (!sizes.empty()) largestSize = sizes.back();
            font.setText(IDC_XFONT_SIZE, "15");
            font.press(IDOK);
        });
        page.press(IDC_ALARM_FONT_BUTTON);
        sheet.press(IDOK);
    });
    EXPECT_EQ(offeredFace, "MS Mincho");
    EXPECT_TRUE(faceLocked);
    // The page limits the dialog to 20 points, which ends the list of sizes.
    EXPECT_EQ(largestSize, "20");
    LOGFONT stored{};
    std::memcpy(&stored, alarms.LogFont().data(), sizeof stored);
    EXPECT_STREQ(stored.lfFaceName, "Arial");
    EXPECT_EQ(stored.lfCharSet, 0);
    // 15 * 96 / 72 = 20; the minus sign marks a character height instead of a cell height.
    EXPECT_EQ(stored.lfHeight, -20);  // 15 points at 96 pixels per inch
}

// Both runs open on the icons page. The first makes the default icons and replaces the first one
// from a file; the second brings the defaults back.
TEST_F(AlarmPropertySheetTest, TheIconsPageShowsReplacesAndRestoresTheIcons) {
    testsupport::TempFolder folder;
    QImage picture(40, 20, QImage::Format_Mono);
    picture.fill(1);
    const std::string path = (folder.path() / "bell.bmp").string();
    ASSERT_TRUE(imaging::saveBmp(imaging::Picture{picture, 1}, path, 1));
    // With the panel's own font the sheet would disable the icon tab.
    alarms.SetFontKind(CHUNK_FONT_TRUETYPE);
    // The set must start empty, since the page makes the default icons on opening only when there
    // are none.
    ASSERT_EQ(alarms.GetIconCount(), 0);
    std::string firstName, replacedWidth;
    int listed = 0;
    Run(
        [&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet& shown) {
            listed = shown.GetIconPage().GetList().GetCount();
            firstName = page.text(IDC_ALARM_ICON_NAME);
            EXPECT_FALSE(shown.GetIconPage().GetToolBar().IsButtonHidden(kReplaceImage));
            EXPECT_TRUE(shown.GetIconPage().GetToolBar().IsButtonHidden(33176));
            for (const auto& problem : win32::findLayoutProblems(page.dialog())) ADD_FAILURE() << problem;
            win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "alarms-icons-559.png").string());
            win32::scriptNextDialog([&](win32::DialogPilot& open) {
                open.setText(kFileName, path);
                open.press(IDOK);
            });
            page.pressToolbarButton(kToolBarId, kReplaceImage);
            // Read after the press, when the list has been refilled and the details show the new
            // icon.
            replacedWidth = page.text(IDC_ALARM_ICON_WIDTH);
            sheet.press(IDOK);
        },
        1);
    EXPECT_EQ(listed, CAlarmData::kIconCount) << "the default icons were made";
    EXPECT_FALSE(firstName.empty());
    const model::Size target = alarms.GetIconTargetSize();
    ASSERT_NE(alarms.GetIcon(0), nullptr);
    EXPECT_EQ(SizeOf(alarms.GetIcon(0)->GetDibHandle()), QSize(target.cx, target.cy)) << "scaled to the icon size";
    EXPECT_EQ(replacedWidth, std::to_string(target.cx));
    EXPECT_TRUE(alarms.iconsChanged);

    // The default icons come back.
    const QSize replaced = SizeOf(alarms.GetIcon(0)->GetDibHandle());
    // Cleared so that a set flag after the second run can only come from that run.
    alarms.iconsChanged = FALSE;
    Run(
        [&](win32::DialogPilot& sheet, win32::DialogPilot& page, CAlarmPropertySheet&) {
            page.press(IDC_ALARM_DEFAULT_ICONS);
            sheet.press(IDOK);
        },
        1);
    EXPECT_TRUE(alarms.iconsChanged);
    // The count is the same as before, so the defaults took the old icons' places and were not
    // added to them.
    EXPECT_EQ(alarms.GetIconCount(), CAlarmData::kIconCount);
    EXPECT_EQ(SizeOf(alarms.GetIcon(0)->GetDibHandle()), replaced) << "the defaults have the icon size too";
}

}  // namespace
