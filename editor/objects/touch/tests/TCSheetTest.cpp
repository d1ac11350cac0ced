// The touch cells' sheets as a user drives them: the style list and what a
// style brings, the Attributes page on text panels, the General pages'
// checks, states and references, and the cells' descriptions.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/MeterInstrumentData.h"
#include "alarmgrids/MeterGridWnd.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/TimeBoxData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "FieldFixture.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "modelservices/PanelPalette.h"
#include "testsupport/DialogPictures.h"
#include "DibFunctions.h"
#include "touchobjects/TCCustomBmpPpg.h"
#include "CLightMLStringBasic.h"
#include "controls/CXFontDialog.h"
#include "controls/SpecialCharacterPicker.h"
#include "macrodlg/KeySelect.h"
#include "mdutil/CDib.h"
#include "paint/CPavBmpEditDlg.h"
#include "touchobjects/BtnBaseOb.h"
#include "drawcore/PanelColours.h"
#include "drawcore/PanelText.h"
#include "kernel/objects/PanelWindow.h"
#include "touchobjects/TCBitmapOb.h"
#include "touchobjects/TCColorPpg.h"
#include "touchobjects/TCGenPages.h"
#include "win32ui/fontdialog.h"
#include "touchobjects/TCMultiStyleOb.h"
#include "touchobjects/TCPps.h"
#include "touchobjects/MeterInstrumentOb.h"
#include "touchobjects/TCMeterBkgdPpg.h"
#include "win32/user_settings.h"
#include "mec/CFileListTree.h"
#include "touchobjects/TCMeterLayoutPpg.h"
#include "touchobjects/TCMeterPages.h"
#include "touchobjects/TimeBoxOb.h"
#include "touchobjects/TimeBoxPages.h"
#include "win32ui/commctrl.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestDibs.h"
#include "win32ui/testing.h"

namespace {

// The data format given to a reference when a test sets bitReferences; otherwise the reference
// gets the word format of the field fixture.
constexpr WORD kBitFormat = 1;

// The field dialog double: remembers each block's field-kind flags and
// gives the reference the format the test chose.
class ReferenceHost : public fieldtest::PluginHost {
public:
    // Notes the flags before the base class runs the dialog, so the list holds one entry per call
    // in call order. A request without a block counts as 0 and keeps the later indexes right.
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND parent) override {
        kindFlags.push_back(request.block ? request.block->kindFlags : 0);
        return fieldtest::PluginHost::RunFieldSheet(request, parent);
    }
    std::vector<DWORD> kindFlags;
};

using Script = std::function<void(win32::DialogPilot& sheet, CTCPps& pps)>;

// Opens the real property sheet on a cell and drives it by script. References come from the host
// double instead of the address dialog, and the messages the sheet shows are read from the
// fixture's list named shown.
class TouchSheetTest : public PageViewWindowTest {
protected:
    // The current host is saved in the initialiser list, before the body puts the double in its
    // place; the other way round the destructor would restore the double.
    TouchSheetTest() : previous_(&model::CurrentFieldKindHost()) {
        model::SetCurrentFieldKindHost(&references);
        // The default is a 16-colour graphic panel. Tests that need another display change it
        // through SetPanel or directly in env before they open the sheet.
        env.panel.colour = true;
        env.panel.colourBits = 4;
        env.panel.objects256 = false;
        env.panel.pixelAddressed = true;
        // The address dialog gives every reference a word of the plug-in's
        // defaults, or a bit when the test asks for one.
        references.edit = [this](tagFIELDREC& record) {
            // The defaults are filled in first and the format set on the resulting address
            // afterwards. bitReferences is read when the reference dialog runs, so a test may set
            // it at some point after the fixture was built.
            MECPlcDriver driver;
            ASSERT_TRUE(driver.LoadDriver(CString(fieldtest::kPlugin)));
            sTARGSETUP target{};
            uPLCSETUP setup{};
            driver.InitPlcDefaults(&target, nullptr, &setup, &record, 0);
            driver.SetDataFormat(bitReferences ? kBitFormat : fieldtest::kWordFormat, &record.address);
            driver.FreeDrivers();
        };
    }
    // Scripts that no dialog took are dropped here so that they do not answer a dialog of the next
    // test. The former host comes back while the double still exists, because members are
    // destroyed after this body.
    ~TouchSheetTest() override {
        win32::clearDialogScripts();
        model::SetCurrentFieldKindHost(previous_);
    }

    // Runs the object's sheet on the chunk; the script ends it with closeWith.
    int Run(CTCMultiStyleOb& object, CTouchCellData& data, const Script& script, int closeWith = IDOK) {
        // The object is attached and the script queued before EditProperties, which does not
        // return until the sheet has ended. That is also why the script may capture the locals of
        // this function by reference.
        object.AttachData(&data);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(pilot, *sheet);
            // Pressed after the test's script. A test whose OK is refused passes IDCANCEL as
            // closeWith, since a second OK would be refused as well and leave the sheet open.
            pilot.press(closeWith);
        });
        return object.EditProperties(nullptr, &data);
    }
    // The pilot is bound to the page that is active at the time of the call, so a script has to
    // call this again after SetActivePage.
    static win32::DialogPilot Shown(CTCPps& pps) { return win32::DialogPilot(pps.GetActivePage()->GetSafeHwnd()); }
    static void Picture(const win32::DialogPilot& sheet, const std::string& name) {
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / name).string());
    }
    // Clicks the style list's entry of the style, as a user would.
    static void ChooseStyle(win32::DialogPilot& page, int style) {
        // Searches by the style number stored in each item's lParam, not by row, because the rows
        // depend on the kind: the meter's style 21 sits in row 2 of its list, and Rectangle in row
        // 2 of the push button's.
        const HWND list = page.control(IDC_TC_STYLE_LIST);
        const int count = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            LVITEM item{};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            if (static_cast<int>(item.lParam) != style) continue;
            // The state is set as a click would set it, which makes the list notify the page.
            // Settling before the return lets callers read the page's reaction straight away.
            LVITEM state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
            win32::DialogPilot::settle();
            return;
        }
        // Reports the missing style but returns, so the script goes on and the sheet is still
        // closed by its caller.
        ADD_FAILURE() << "no style " << style << " in the list";
    }
    // A cell of the kind at 16,16 - 96,56 in the style with a label.
    template <class Data>
    std::unique_ptr<Data> NewCell(BYTE style) {
        // Style is written to both subKind and style, the two places the tests later compare. The
        // rectangle is 80 x 40 pixels, on which the expected sizes of blank and framed pictures
        // rest, and the label "Go" is what the label tests start from.
        auto data = std::make_unique<Data>();
        sTOUCHREC& record = data->GetTouchRecord();
        record.head.subKind = record.style = style;
        record.head.paletteKind = 0;
        data->SetRectExact({16, 16, 96, 56});
        data->SetText(0, "Go");
        return data;
    }
    // Leaves pixelAddressed alone, so a text panel needs that flag set separately.
    void SetPanel(bool colour, int bits, bool objects256 = false) {
        env.panel.colour = colour;
        env.panel.colourBits = bits;
        env.panel.objects256 = objects256;
    }

    ReferenceHost references;
    // Read by the reference dialog double each time it runs; true turns the chosen word into a
    // bit.
    bool bitReferences = false;

private:
    model::FieldKindHost* previous_;
};

// ---- the sheet and the style rule ---------------------------------------------------------

TEST_F(TouchSheetTest, APushButtonSheetIsCaptionedByItsKindAndOffersItsStyles) {
    auto data = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    CTCPushBtnOb object;
    // The results are copied into locals because the sheet and its pages are gone once Run
    // returns.
    std::string caption;
    std::vector<std::string> styles;
    int pages = 0;
    bool preview = false;
    Run(object, *data, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        caption = sheet.caption();
        pages = pps.GetPageCount();
        preview = pps.GetPreview() != nullptr;
        styles = Shown(pps).items(IDC_TC_STYLE_LIST);
        // This is the row in the list, counted from 0, and not the style number: Round, 3D Round,
        // Rectangle.
        EXPECT_EQ(Shown(pps).selection(IDC_TC_STYLE_LIST), 2) << "Rectangle, the stored style";
        Picture(sheet, "TouchSheetPush.png");
    });
    EXPECT_EQ(caption, "Push Button Properties");
    EXPECT_TRUE(preview);
    EXPECT_EQ(styles, (std::vector<std::string>{"Round", "3D Round", "Rectangle", "3D Rectangle", "Windows", "Custom"}));
    EXPECT_GE(pages, 2);
}

// Style 0 or 3 brings opacity and the panel's state colours, by display.
TEST_F(TouchSheetTest, ASimpleStyleTakesThePanelsStateColours) {
    // One display per row, with the colours expected for the on and off states. The row with
    // objects256 has to win over the row with the same 8 bits without it: 224 and 28 against 9 and
    // 10.
    struct Case {
        bool colour;
        int bits;
        bool objects256;
        BYTE on, off;
    } const cases[] = {
        {true, 8, true, 224, 28},
        {true, 3, false, 2, 5},
        {true, 4, false, 9, 10},
        {true, 8, false, 9, 10},
        {false, 1, false, 7, 7},  // monochrome: the colours stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits" << (c.objects256 ? ", 256 colours" : ""));
        SetPanel(c.colour, c.bits, c.objects256);
        auto data = NewCell<CPushTouchCellData>(touch::kStyle3DRectangle);
        sTOUCHREC& record = data->GetTouchRecord();
        // Both state colours start at 7, which no colour row expects, so an unchanged value is
        // noticed. Only the monochrome row expects the 7 to survive.
        record.head.buttonColour1 = record.head.buttonColour2 = 7;
        // Draw mode and text background start at the opposite of what the style brings, so the two
        // checks below cannot pass on the initial values.
        record.head.drawMode = 1;
        record.textBackground = TOUCHREC_TEXT_OPAQUE;
        CTCPushBtnOb object;
        Run(object, *data, [&](win32::DialogPilot&, CTCPps& pps) {
            win32::DialogPilot general = Shown(pps);
            // The cell starts as a 3D rectangle, so choosing Round is a real change; reselecting
            // the stored style would not run the rule.
            ChooseStyle(general, touch::kStyleRound);
        });
        // The unary plus turns the byte field into an int, which makes a failure print a number
        // and keeps gtest from binding a reference to a field of the record.
        EXPECT_EQ(+record.head.subKind, touch::kStyleRound);
        EXPECT_EQ(+record.style, touch::kStyleRound);
        // buttonColour2 is the colour of the on state and buttonColour1 that of the off state, the
        // reverse of what their numbers suggest.
        EXPECT_EQ(+record.head.buttonColour2, c.on);
        EXPECT_EQ(+record.head.buttonColour1, c.off);
        EXPECT_EQ(+record.head.drawMode, 2) << "background opaque";
        EXPECT_EQ(+record.textBackground, TOUCHREC_TEXT_TRANSPARENT);
    }
}

TEST_F(TouchSheetTest, ReselectingTheStoredStyleChangesNothing) {
    auto data = NewCell<CPushTouchCellData>(touch::kStyleRound);
    // On this 16-colour panel the rule would write 9 here, so a 3 that survives shows that it did
    // not run.
    data->GetTouchRecord().head.buttonColour2 = 3;
    CTCPushBtnOb object;
    Run(object, *data, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        ChooseStyle(general, touch::kStyleRound);
    });
    EXPECT_EQ(+data->GetTouchRecord().head.buttonColour2, 3) << "the style rule did not run again";
}

TEST_F(TouchSheetTest, OnAHighColourPanelOnlyPictureStylesKeepTheTransparentColour) {
    // With 16 colour bits the transparent colour is a direct RGB value, so the cell is given one
    // below and the test looks at whether it is still set.
    SetPanel(true, 16, true);
    for (const auto& [style, kept] : {std::pair{touch::kStyleWindows, false}, std::pair{touch::kStyleCustom, true},
                                      std::pair{touch::kStyleWindowsCustom, true}}) {
        SCOPED_TRACE(style);
        auto data = NewCell<CPushTouchCellData>(touch::kStyle3DRound);
        data->SetColour5Value(0x00FF00);
        // The rule is called directly, without a sheet, so a style can be tried that the push
        // button's own list does not offer, such as Windows Custom.
        ApplyTouchStyle(*data, style);
        EXPECT_EQ(data->GetColour5() != model::kNoColour, kept);
    }
}

// ---- the Attributes page --------------------------------------------------------------------

TEST_F(TouchSheetTest, OnATextPanelTheAttributesPageOffersOnlyTheTouchReactions) {
    // This flag alone makes the panel a text panel for the page; colour and depth stay those of
    // the fixture.
    env.panel.pixelAddressed = false;
    auto data = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    CTCPushBtnOb object;
    std::vector<bool> enabled;
    Run(object, *data, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        // Pages are counted from 0 in the order General, Layout, Attributes, Custom.
        pps.SetActivePage(2);
        win32::DialogPilot attributes = Shown(pps);
        for (int id : {IDC_ATTR_HIGHLIGHT, IDC_ATTR_VISIBLE, IDC_ATTR_DISABLED, IDC_ATTR_NON_PRINTABLE,
                       IDC_ATTR_NON_SCROLLABLE, IDC_ATTR_BLINK, IDC_ATTR_REVERSE})
            enabled.push_back(attributes.isEnabled(id));
        // The states were collected above before these two boxes are ticked, so the list shows
        // what the page offered when it was opened.
        attributes.check(IDC_ATTR_BLINK, true);
        attributes.check(IDC_ATTR_REVERSE, true);
        Picture(sheet, "TouchSheetAttributes453.png");
    });
    // In the order of the ids above: only the last two, blink and reverse, are enabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_TRUE(data->IsBlinkOnTouch());
    EXPECT_TRUE(data->IsReverseOnTouch());
}

// ---- the General pages ----------------------------------------------------------------------

TEST_F(TouchSheetTest, AnEmptyKeyOrReferenceKeepsTheSheetOpenWithItsMessage) {
    auto panelKey = NewCell<CFuncTouchCellData>(touch::kStyleRectangle);
    // Code 0 means that no key has been chosen. The ASCII key and the two reference cells are
    // already empty as created, so only this one is emptied by hand.
    panelKey->SetCode(0);
    auto asciiKey = NewCell<CAsciiTouchCellData>(touch::kStyleRectangle);
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    auto light = NewCell<CLightTouchCellData>(touch::kStyleRectangle);
    CTCPanelKeyOb panelKeyOb;
    CTCAsciiKeyOb asciiKeyOb;
    CTCPushBtnOb pushOb;
    CTCLightOb lightOb;
    // Holds references, so the cells and objects above have to outlive the table; one loop can
    // then treat four different classes alike.
    struct Case {
        const char* kind;
        CTCMultiStyleOb& object;
        CTouchCellData& data;
        const char* message;
    } cases[] = {
        {"panel key", panelKeyOb, *panelKey, "Please enter a key value."},
        {"ascii key", asciiKeyOb, *asciiKey, "Please enter a key value."},
        {"push button", pushOb, *push, "Please enter a reference value."},
        {"light", lightOb, *light, "Please enter a reference value."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The message is checked with front(), so messages left by the previous sheet have to go
        // first.
        shown.clear();
        bool stayedOpen = false;
        const int result = Run(c.object, c.data, [&](win32::DialogPilot& sheet, CTCPps&) {
            // This is the OK that has to be refused; Run then ends the sheet with Cancel, and the
            // result below is therefore IDCANCEL.
            sheet.press(IDOK);
            stayedOpen = !sheet.ended();
        }, IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.message);
    }
}

TEST_F(TouchSheetTest, TheReferenceDialogsGetTheirUsageBits) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    auto illum = NewCell<CIllumTouchCellData>(touch::kStyleRectangle);
    CTCPushBtnOb pushOb;
    CTCIllumBtnOb illumOb;
    std::string pushText;
    EXPECT_EQ(Run(pushOb, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.press(IDC_TC_REFERENCE_BROWSE);
        // The edit is read at once, after the double has answered the browse button and while the
        // page still exists.
        pushText = general.text(IDC_TC_REFERENCE);
    }), IDOK);
    EXPECT_FALSE(pushText.empty()) << "the edit shows the chosen address";
    Run(illumOb, *illum, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.press(IDC_TC_REFERENCE_BROWSE);
        general.press(IDC_TC_LIGHT_REFERENCE_BROWSE);
    });
    // The list runs on over both sheets: index 0 is the push button, 1 the illuminated button's
    // own reference and 2 its lamp.
    ASSERT_EQ(references.kindFlags.size(), 3u);
    EXPECT_EQ(references.kindFlags[0] & (kFieldUsageWritten | kFieldUsagePushButton),
              kFieldUsageWritten | kFieldUsagePushButton);
    // The mask covers both bits, so the comparison also proves that the push-button bit is missing
    // for the illuminated button.
    EXPECT_EQ(references.kindFlags[1] & (kFieldUsageWritten | kFieldUsagePushButton), kFieldUsageWritten);
    EXPECT_EQ(references.kindFlags[2] & kFieldUsageWritten, 0u) << "the lamp is read";
}

TEST_F(TouchSheetTest, ALightOnABitHasTwoStatesWhateverIsTyped) {
    // Has to be set before the browse button is pressed, because the reference gets its format at
    // that moment.
    bitReferences = true;
    auto light = NewCell<CLightTouchCellData>(touch::kStyleRectangle);
    // Starts at 4, so the 2 read after browsing was brought by the bit reference and was not there
    // before.
    light->GetLightRecord().stateCount = 4;
    CTCLightOb object;
    std::vector<std::string> typed;
    int tabs = 0;
    Run(object, *light, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.press(IDC_TC_REFERENCE_BROWSE);
        typed.push_back(general.text(IDC_TC_STATES));
        // Typing 3 is undone at once: the edit shows 2 again, the page keeps two tabs and the
        // record keeps 2 states.
        general.setText(IDC_TC_STATES, "3");
        typed.push_back(general.text(IDC_TC_STATES));
        tabs = static_cast<int>(::SendMessage(general.control(IDC_TC_STATE_TABS), TCM_GETITEMCOUNT, 0, 0));
        Picture(sheet, "TouchSheetLight388.png");
    });
    EXPECT_EQ(typed, (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(+light->GetLightRecord().stateCount, 2);
}

TEST_F(TouchSheetTest, ASwitchHoldsItsPositionsToTwoToFourAndAsksForEachReference) {
    auto selector = NewCell<CSwitchTouchCellData>(touch::kStyleRectangle);
    selector->GetSwitchRecord().stateCount = 2;
    CTCSwitchOb object;
    std::vector<std::string> shownCounts;
    std::vector<int> storedCounts;
    int tabAfterRefusal = -1;
    Run(object, *selector, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        // The count is held to 2 to 4 while typing: 7 becomes 4, 1 becomes 2 and 3 stays. Edit and
        // record are read after each entry, which shows that the record follows without waiting
        // for OK.
        for (const char* count : {"7", "1", "3"}) {
            general.setText(IDC_TC_STATES, count);
            shownCounts.push_back(general.text(IDC_TC_STATES));
            storedCounts.push_back(+selector->GetSwitchRecord().stateCount);
        }
        // Position 1 gets a reference; 2 and 3 have none.
        general.press(IDC_TC_REFERENCE_BROWSE);
        // With three positions and a reference only for the first, OK is refused and the page
        // turns to the tab of the first position without one, index 1, which is position 2.
        sheet.press(IDOK);
        tabAfterRefusal = static_cast<int>(::SendMessage(general.control(IDC_TC_STATE_TABS), TCM_GETCURSEL, 0, 0));
        Picture(sheet, "TouchSheetSwitch393.png");
    }, IDCANCEL);
    EXPECT_EQ(shownCounts, (std::vector<std::string>{"4", "2", "3"}));
    EXPECT_EQ(storedCounts, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(tabAfterRefusal, 1) << "the first position without a reference";
    ASSERT_FALSE(shown.empty());
    // The last message is checked, since only the one from the refused OK matters here.
    EXPECT_EQ(shown.back(), "Please enter a reference value.");
}

TEST_F(TouchSheetTest, APanelKeyChosenBecomesItsLabelAndItsDescription) {
    auto key = NewCell<CFuncTouchCellData>(touch::kStyleRectangle);
    // Panel key codes run on with the function keys: 33 is F 1 in the key selection test below, so
    // 40 is F 8.
    key->SetCode(40);
    CTCPanelKeyOb object;
    object.AttachData(key.get());
    CString description;
    // Asked before the sheet opens, so the description comes from the attached cell alone.
    object.GetDescription(description);
    EXPECT_EQ(std::string(description.GetString()), " Panel Key \r\n Key : F 8");

    std::string keyShown;
    Run(object, *key, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        keyShown = general.text(IDC_TC_KEY);
        Picture(sheet, "TouchSheetPanelKey391.png");
    });
    EXPECT_EQ(keyShown, "F 8");
}

TEST_F(TouchSheetTest, AnAsciiKeyTakesTheTypedCharacterAndLabelsAnEmptyLegendWithIt) {
    auto key = NewCell<CAsciiTouchCellData>(touch::kStyleRectangle);
    // Removes the "Go" that NewCell sets. The typed character becomes the label only because the
    // legend is empty.
    key->SetPlainText("");
    CTCAsciiKeyOb object;
    Run(object, *key, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.setText(IDC_TC_KEY, "x");
        Picture(sheet, "TouchSheetAsciiKey392.png");
    });
    EXPECT_EQ(key->GetCode(), 'x');
    EXPECT_EQ(key->GetText(0), "x");
    // A character key is remembered together with a marker bit, while the panel key test further
    // down expects a bare 33; the marker tells the two sorts of key apart in one value.
    EXPECT_EQ(touch::LastSelectedKey(), 'x' | kCharacterKeyMarker);
}

TEST_F(TouchSheetTest, AMaintainedPushButtonMayDisableCyclicRefresh) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    // Mode 1 is momentary, for which the refresh box is disabled; ticking Maintained makes it mode
    // 4 and enables the box at once.
    push->GetPushRecord().mode = 1;
    CTCPushBtnOb object;
    std::vector<bool> offered;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        offered.push_back(general.isEnabled(IDC_TC_NO_CYCLIC_REFRESH));
        general.check(IDC_TC_MAINTAINED, true);
        offered.push_back(general.isEnabled(IDC_TC_NO_CYCLIC_REFRESH));
        general.check(IDC_TC_NO_CYCLIC_REFRESH, true);
        // OK needs a reference, so one is chosen; without it the sheet would stay open with its
        // message.
        general.press(IDC_TC_REFERENCE_BROWSE);
    });
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
    EXPECT_EQ(+push->GetPushRecord().mode, 4);
    EXPECT_TRUE(push->IsCyclicRefreshDisabled());
}

// ---- the generic button -----------------------------------------------------------------------

TEST_F(TouchSheetTest, NoGraphicsClearsTheGenericButtonsIndicator) {
    auto button = NewCell<COldTouchCellData>(touch::kStyleWindows);
    // Action 1 with a key code is a complete ASCII key, so the General page has nothing to refuse
    // on OK.
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    CTCGenericBtnOb object;
    // Both flags start at the opposite of what is expected, so a script that never ran would fail
    // the test.
    bool indicatorShown = false, indicatorShownAfter = true;
    Run(object, *button, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.check(IDC_TC_ENABLE_INDICATOR, true);
        indicatorShown = general.isVisible(IDC_TC_LIGHT_REFERENCE);
        // Checked inside the script: ticking the box writes the record at once, before OK.
        EXPECT_NE(+button->GetButtonRecord().light, 0);
        Picture(sheet, "TouchSheetGeneric398.png");
        // The choice of No Graphics has to undo both effects of the box: the reference edit
        // disappears and the record's light goes back to 0.
        ChooseStyle(general, touch::kStyleNoGraphics);
        indicatorShownAfter = general.isVisible(IDC_TC_LIGHT_REFERENCE);
    });
    EXPECT_TRUE(indicatorShown);
    EXPECT_FALSE(indicatorShownAfter);
    EXPECT_EQ(+button->GetButtonRecord().light, 0);
    EXPECT_EQ(+button->GetTouchRecord().head.subKind, touch::kStyleNoGraphics);
}

TEST_F(TouchSheetTest, AMacroKeyIsRefusedWhenThePageHasNoneLeft) {
    CMacroKeyDataVector pageKeys;
    // Every user key code up to 254 is taken.
    for (int code = 1; code <= 254; ++code) pageKeys.Append(new CMacroKeyData(static_cast<WORD>(code | KEY_CODE_USER_BASE)));
    auto button = NewCell<COldTouchCellData>(touch::kStyleRectangle);
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    // The button looks for a free user key code in the list it is given here, so the full list is
    // what causes the refusal.
    button->SetOwningKeyList(&pageKeys);
    CTCGenericBtnOb object;
    Run(object, *button, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        // The refusal comes when the macro kind is ticked, not on OK, so the sheet can be left
        // with Cancel.
        general.check(IDC_TC_KIND_MACRO, true);
    }, IDCANCEL);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Touch Key Limit Exceeded !!");
    // Action 1 is the ASCII key the button started with; a macro button would have 3 here.
    EXPECT_EQ(+button->GetButtonRecord().action, 1) << "the button keeps its action";
}

TEST_F(TouchSheetTest, AGenericButtonsNewMacroGoesToThePageOnOK) {
    CMacroKeyDataVector pageKeys;
    auto button = NewCell<COldTouchCellData>(touch::kStyleRectangle);
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    button->SetOwningKeyList(&pageKeys);
    CTCGenericBtnOb object;
    EXPECT_EQ(Run(object, *button, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.check(IDC_TC_KIND_MACRO, true);
        // Switching the kind swaps the controls: the character edit goes and the macro button
        // takes its place.
        EXPECT_FALSE(general.isVisible(IDC_TC_GENERIC_CHARACTER));
        EXPECT_TRUE(general.isVisible(IDC_TC_MACRO));
    }), IDOK);
    const sOLDTOUCHREC& record = button->GetButtonRecord();
    EXPECT_EQ(+record.action, 3);
    // The record holds only the low part of the code; the page's list knows the macro by that part
    // combined with KEY_CODE_USER_BASE, which is why the lookup below joins them again.
    ASSERT_NE(+record.keyCode, 0);
    EXPECT_NE(pageKeys.FindKey(static_cast<WORD>(record.keyCode | KEY_CODE_USER_BASE), FALSE), nullptr);
    // Attached again so that the description is made from the record as the sheet left it: a macro
    // without steps.
    object.AttachData(button.get());
    CString description;
    object.GetDescription(description);
    EXPECT_EQ(std::string(description.GetString()), " Generic Button \r\n Macro :  No Macros ");
}

}  // namespace

// ---- the custom-bitmap page ---------------------------------------------------------------------

namespace {

// The graphics library double: hands out the picture and the name it holds.
class LibraryDouble : public touch::GraphicsLibrary {
public:
    // Passes the handle on and forgets it, so the picture belongs to the caller and the fixture's
    // destructor does not free it again. A second request finds nothing and returns false, as a
    // cancelled choice would.
    bool ChoosePicture(CWnd*, HGLOBAL& dib, std::string& chosenName) override {
        ++asked;
        dib = picture;
        picture = 0;
        chosenName = name;
        return dib != 0;
    }
    HGLOBAL picture = 0;
    std::string name = "PUMPON";
    int asked = 0;
};

// Laid out like the three colour masks that follow a BITMAPINFOHEADER when its compression is
// BI_BITFIELDS.
struct BitFields {
    DWORD red, green, blue;
};

// Reads the bytes right behind the header. They are masks only for a BI_BITFIELDS picture; for
// other formats the same place holds a colour table or pixels.
BitFields MasksOf(HGLOBAL dib) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    BitFields masks{};
    std::memcpy(&masks, bytes + sizeof(BITMAPINFOHEADER), sizeof masks);
    GlobalUnlock(dib);
    return masks;
}

// A null handle, or one that cannot be locked, gives a header of zeros, so the size checks fail
// instead of the test crashing.
BITMAPINFOHEADER HeaderOf(HGLOBAL dib) {
    BITMAPINFOHEADER header{};
    if (const void* bytes = dib ? GlobalLock(dib) : nullptr) {
        std::memcpy(&header, bytes, sizeof header);
        GlobalUnlock(dib);
    }
    return header;
}

// Adds a graphics library to the sheet fixture. A test puts a DIB into library.picture, and the
// Custom page gets it when its Load button is pressed.
class CustomPageTest : public TouchSheetTest {
protected:
    CustomPageTest() { touch::SetGraphicsLibrary(&library); }
    ~CustomPageTest() override {
        // The library is taken out of use before its leftover picture is freed; a picture that was
        // handed out is already 0 here.
        touch::SetGraphicsLibrary(nullptr);
        if (library.picture) GlobalFree(library.picture);
    }
    LibraryDouble library;
};

}  // namespace

TEST_F(CustomPageTest, OnlyThePictureStylesEnableTheCustomTabAndAtOnce) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    CTCPushBtnOb object;
    std::vector<bool> enabled;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        // The index is asked from the sheet because the tab exists for all styles and only its
        // enabled state changes.
        const int tab = pps.GetCustomTabIndex();
        enabled.push_back(pps.IsTabEnabled(tab));
        win32::DialogPilot general = Shown(pps);
        // Goes back and forth between picture styles and others, and reads the tab after each
        // choice, so both enabling and disabling are seen without the sheet being reopened. The
        // first entry of the result is the stored Rectangle.
        for (int style : {touch::kStyleCustom, touch::kStyleWindows, touch::kStyleCustom, touch::kStyleRound}) {
            ChooseStyle(general, style);
            enabled.push_back(pps.IsTabEnabled(tab));
        }
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true, false}));

    // The push button's list ends at Custom, so Windows Custom has to be chosen on a generic
    // button.
    auto generic = NewCell<COldTouchCellData>(touch::kStyleRectangle);
    generic->GetButtonRecord().action = 1;
    generic->GetButtonRecord().keyCode = 'A';
    CTCGenericBtnOb genericOb;
    bool windowsCustom = false;
    Run(genericOb, *generic, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        ChooseStyle(general, touch::kStyleWindowsCustom);
        windowsCustom = pps.IsTabEnabled(pps.GetCustomTabIndex());
    });
    EXPECT_TRUE(windowsCustom);
}

TEST_F(CustomPageTest, TheStateListFollowsTheStyle) {
    for (const auto& [style, states] :
         {std::pair{touch::kStyleCustom, std::vector<std::string>{"Off", "On"}},
          std::pair{touch::kStyleWindowsCustom, std::vector<std::string>{"Button face"}}}) {
        SCOPED_TRACE(style);
        // The style is stored in the cell before the sheet opens, which also allows Windows Custom
        // for a push button although its list does not offer it.
        auto push = NewCell<CPushTouchCellData>(style);
        CTCPushBtnOb object;
        std::vector<std::string> listed;
        Run(object, *push, [&](win32::DialogPilot& sheet, CTCPps& pps) {
            // The list belongs to the Custom page, which is brought to the front before Shown is
            // asked for it.
            pps.SetActivePage(pps.GetCustomTabIndex());
            listed = Shown(pps).items(IDC_TC_CUSTOM_STATES);
            if (style == touch::kStyleCustom) Picture(sheet, "TouchSheetCustom389.png");
        });
        EXPECT_EQ(listed, states);
    }
}

TEST_F(CustomPageTest, ATrueColourLibraryPictureIsStored565OnAHighColourPanel) {
    SetPanel(true, 16, true);
    // The source is a 24-bit picture, so the 16 bits found in the stored one prove a conversion.
    library.picture = CreateDIB(8, 8, 24);
    auto push = NewCell<CPushTouchCellData>(touch::kStyleCustom);
    CTCPushBtnOb object;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(pps.GetCustomTabIndex());
        win32::DialogPilot custom = Shown(pps);
        // Row 1 is the state On. Loading into it has to leave state 0 empty, which shows that the
        // selection decides where the picture goes.
        custom.choose(IDC_TC_CUSTOM_STATES, 1);
        custom.press(IDC_TC_CUSTOM_LOAD);
    });
    EXPECT_EQ(library.asked, 1);
    EXPECT_EQ(push->GetStateDib(0), HGLOBAL{0}) << "the selected state, On, took it";
    const HGLOBAL stored = push->GetStateDib(1);
    ASSERT_NE(stored, HGLOBAL{0});
    const BITMAPINFOHEADER header = HeaderOf(stored);
    EXPECT_EQ(header.biBitCount, 16);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    const BitFields masks = MasksOf(stored);
    // The 565 layout: five bits of red on top (F800), six of green (07E0) and five of blue at the
    // bottom (001F), together the full 16 bits.
    EXPECT_EQ(masks.red, 0xF800u);
    EXPECT_EQ(masks.green, 0x07E0u);
    EXPECT_EQ(masks.blue, 0x001Fu);
    EXPECT_EQ(push->GetPictureName(1), "PUMPON");
}

TEST_F(CustomPageTest, APictureThatDoesNotDescribeItselfIsRefused) {
    // A header that claims 64 x 64 pixels in a block of 48 bytes.
    library.picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 48);
    // 64 x 64 pixels of 3 bytes need 12288 bytes, yet only 8 are left behind the 40-byte header. A
    // page that trusted the header would read far past the block.
    BITMAPINFOHEADER lie{};
    lie.biSize = sizeof lie;
    lie.biWidth = lie.biHeight = 64;
    lie.biPlanes = 1;
    lie.biBitCount = 24;
    std::memcpy(GlobalLock(library.picture), &lie, sizeof lie);
    GlobalUnlock(library.picture);
    auto push = NewCell<CPushTouchCellData>(touch::kStyleCustom);
    // The state starts with a picture of its own, so a refusal can be told from a load that merely
    // left the state empty.
    HGLOBAL kept = CreateDIB(4, 4, 24);
    push->GetStateBitmap(0)->SetDibHandle(kept);
    CTCPushBtnOb object;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(pps.GetCustomTabIndex());
        Shown(pps).press(IDC_TC_CUSTOM_LOAD);
    });
    EXPECT_EQ(push->GetStateDib(0), kept) << "the state keeps its picture";
    // Equal handles alone would not show that the picture still exists; reading its header does.
    EXPECT_EQ(HeaderOf(kept).biWidth, 4);
}

TEST_F(CustomPageTest, EditingAStateWithoutPictureStartsFromABlankOfTheObjectsSize) {
    SetPanel(true, 16, true);
    auto push = NewCell<CPushTouchCellData>(touch::kStyleCustom);
    CTCPushBtnOb object;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(pps.GetCustomTabIndex());
        // Queued before the press, because the editor opens inside it and the press returns only
        // after the editor has closed.
        win32::scriptNextDialog([](win32::DialogPilot& editor) { editor.press(IDOK); });
        Shown(pps).press(IDC_TC_CUSTOM_EDIT);
    });
    const HGLOBAL stored = push->GetStateDib(0);
    ASSERT_NE(stored, HGLOBAL{0});
    // The blank has the size of the cell's rectangle, 96 - 16 by 56 - 16. The height is compared
    // without its sign, since a DIB stored from the top down has a negative one.
    EXPECT_EQ(HeaderOf(stored).biWidth, 80);
    EXPECT_EQ(std::abs(HeaderOf(stored).biHeight), 40);
    // rfind with start 0 matches only at the beginning, so this checks the prefix of a generated
    // name and leaves the rest open.
    EXPECT_EQ(push->GetPictureName(0).rfind("B_", 0), 0u) << push->GetPictureName(0);
}

// Each side is 3 * bitmap / object, rounded. For 160 x 40 pixels on an 80 x 80 object that is 3 *
// 160 / 80 = 6 across and 3 * 40 / 80 = 1.5, so 2, down. An object of size 0 gives no border
// instead of a division by zero.
TEST(CustomFrame, TheFrameIsThreeObjectPixelsInBitmapPixels) {
    struct Case {
        SIZE bitmap, object, border;
    } const cases[] = {
        {{80, 40}, {80, 40}, {3, 3}},
        {{160, 40}, {80, 80}, {6, 2}},  // 1.5 rounds to 2
        {{50, 50}, {100, 100}, {2, 2}},
        {{10, 10}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const SIZE border = touch::ComputeFrameBorder(c.bitmap, c.object);
        EXPECT_EQ(border.cx, c.border.cx) << c.bitmap.cx << " over " << c.object.cx;
        EXPECT_EQ(border.cy, c.border.cy) << c.bitmap.cy << " over " << c.object.cy;
    }
}

// ---- the Layout page --------------------------------------------------------------------------

namespace {

// The index of the Layout tab, second after General, in the cells' sheets.
constexpr int kLayoutPage = 1;

TEST_F(TouchSheetTest, ACellNotTallerThanACharacterCellCannotTakeTheFixedFont) {
    // Height 8 is just refused and 9 just allowed, so the limit itself is tested from both sides.
    for (const auto& [height, offered] : {std::pair{8, false}, std::pair{9, true}}) {
        SCOPED_TRACE(height);
        auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
        push->SetRectExact({16, 16, 96, 16 + height});
        CTCPushBtnOb object;
        // Starts at the wrong answer, so the check fails if the script does not run.
        bool fixedEnabled = !offered;
        Run(object, *push, [&](win32::DialogPilot& sheet, CTCPps& pps) {
            pps.SetActivePage(kLayoutPage);
            fixedEnabled = Shown(pps).isEnabled(IDC_TC_FONT_FIXED);
            if (offered) Picture(sheet, "TouchSheetLayout541.png");
        });
        EXPECT_EQ(fixedEnabled, offered);
    }
}

TEST_F(TouchSheetTest, AnEmptiedLabelIsNoLabel) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    ASSERT_TRUE(push->HasText());
    CTCPushBtnOb object;
    // This local hides the fixture's list of messages inside the test.
    std::string shown;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        win32::DialogPilot layout = Shown(pps);
        shown = layout.text(IDC_TC_LABEL);
        layout.setText(IDC_TC_LABEL, "");
    });
    EXPECT_EQ(shown, "Go");
    // The record keeps an address for its label, and 0 means that there is none. The braces copy
    // the field out of the record before gtest takes it by reference.
    EXPECT_EQ(VADDR{push->GetTouchRecord().text}, VADDR{0});
}

TEST_F(TouchSheetTest, TheFixedFontOnAMonochromeTextPanelTakesThePanelsColours) {
    // Three settings together describe the panel: one colour bit, no pixel addressing and no
    // graphic capability.
    SetPanel(false, 1);
    env.panel.pixelAddressed = false;
    PanelWindow().display.capabilities &= static_cast<WORD>(~SETUP_GRAPHIC_PANEL);
    draw::SetDisplayColours({0x000000, 0, 0, 0, 0xFFFFFF, 0, 0});
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    // Starts with another legend kind, so ticking the fixed font below is a change that the page
    // has to act on.
    push->GetTouchRecord().verticalAlign = touch::kCentreLegend;
    push->GetTouchRecord().head.paletteKind = 1;
    // Text and text background the other way round than the panel shows them.
    push->GetTouchRecord().head.colour3 = static_cast<BYTE>(draw::GetPaletteIndex(0xFFFFFF, 1));
    // Both indexes are looked up with the palette kind stored in the record, 1, so they can be
    // compared with what the page writes.
    push->GetTouchRecord().head.colour4 = static_cast<BYTE>(draw::GetPaletteIndex(0x000000, 1));
    CTCPushBtnOb object;
    std::vector<bool> enabled;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        win32::DialogPilot layout = Shown(pps);
        layout.check(IDC_TC_FONT_FIXED, true);
        for (int id : {IDC_TC_TEXT_COLOUR, IDC_TC_TEXT_BACK_COLOUR, IDC_TC_TEXT_TRANSPARENT, IDC_TC_FONT_BUTTON})
            enabled.push_back(layout.isEnabled(id));
    });
    // The expected indexes are worked out while the test's display colours are still set; the next
    // line puts them back to their defaults.
    const int text = draw::GetPaletteIndex(0x000000, 1), background = draw::GetPaletteIndex(0xFFFFFF, 1);
    draw::SetDisplayColours({});
    // Guards the test itself: with equal indexes the swapped colours would look right without the
    // page doing anything.
    EXPECT_NE(text, background);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
    const sTOUCHREC& record = push->GetTouchRecord();
    EXPECT_EQ(+record.verticalAlign, touch::kFixedFontLegend);
    EXPECT_EQ(+record.head.colour3, text);
    EXPECT_EQ(+record.head.colour4, background);
}

// Round and Rectangle are the simple styles here. The push button loses the text colour with one,
// the switch keeps it with the other, and the same push button class offers it again as soon as
// its style is 3-D.
TEST_F(TouchSheetTest, WithASimpleStyleOnlyASwitchChoosesItsTextColour) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRound);
    auto selector = NewCell<CSwitchTouchCellData>(touch::kStyleRectangle);
    auto framed = NewCell<CPushTouchCellData>(touch::kStyle3DRound);
    CTCPushBtnOb pushOb, framedOb;
    CTCSwitchOb switchOb;
    // Opens a sheet for each question, because the page decides what to enable from the cell it
    // was opened on.
    const auto textColourOffered = [&](CTCMultiStyleOb& object, CTouchCellData& data) {
        bool offered = false;
        Run(object, data, [&](win32::DialogPilot&, CTCPps& pps) {
            pps.SetActivePage(kLayoutPage);
            offered = Shown(pps).isEnabled(IDC_TC_TEXT_COLOUR);
        });
        return offered;
    };
    EXPECT_FALSE(textColourOffered(pushOb, *push));
    EXPECT_TRUE(textColourOffered(switchOb, *selector));
    EXPECT_TRUE(textColourOffered(framedOb, *framed)) << "a 3-D look colours its text";
}

TEST_F(TouchSheetTest, AChosenFontIsTheCellsAndTheNextCellsFont) {
    // The font for the next cell lives in the panel window, which outlasts this test, so font and
    // flag are saved here and put back at the end.
    const PanelLogFont savedFont = PanelWindow().touchFont;
    const BOOL savedValid = PanelWindow().touchFontValid;
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    CTCPushBtnOb object;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        // The font dialog opens inside the press of the font button, so its script has to be
        // queued first.
        win32::scriptNextDialog([](win32::DialogPilot& font) {
            font.setText(IDC_XFONT_FACE, "Courier New");
            font.press(IDOK);
        });
        Shown(pps).press(IDC_TC_FONT_BUTTON);
    });
    LOGFONT stored{};
    // The record holds the font as raw bytes, so it is copied into a real LOGFONT before its
    // fields are read.
    std::memcpy(&stored, push->GetTouchRecord().logFont, sizeof stored);
    EXPECT_STREQ(stored.lfFaceName, "Courier New");
    EXPECT_TRUE(PanelWindow().touchFontValid);
    EXPECT_STREQ(ToLogFont(PanelWindow().touchFont).lfFaceName, "Courier New");
    PanelWindow().touchFont = savedFont;
    PanelWindow().touchFontValid = savedValid;
}

TEST_F(TouchSheetTest, ASwitchLabelsEachPosition) {
    auto selector = NewCell<CSwitchTouchCellData>(touch::kStyle3DRectangle);
    selector->GetSwitchRecord().stateCount = 3;
    CTCSwitchOb object;
    Run(object, *selector, [&](win32::DialogPilot& sheet, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        win32::DialogPilot layout = Shown(pps);
        const HWND tabs = layout.control(IDC_TC_LABEL_TABS);
        EXPECT_EQ(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
        layout.setText(IDC_TC_LABEL, "Auto");
        ::SendMessage(tabs, TCM_SETCURSEL, 2, 0);
        // TCM_SETCURSEL changes the tab without telling the parent, so the notification a click
        // would cause is sent by hand. Without it the page would still be on the first position
        // and "Hand" would replace "Auto".
        NMHDR change{tabs, IDC_TC_LABEL_TABS, TCN_SELCHANGE};
        ::SendMessage(layout.dialog(), WM_NOTIFY, IDC_TC_LABEL_TABS, reinterpret_cast<LPARAM>(&change));
        layout.setText(IDC_TC_LABEL, "Hand");
        Picture(sheet, "TouchSheetSwitchLayout541.png");
    }, IDCANCEL);
    // A position's text is stored in its multi-language form, so it is taken apart first and then
    // compared for language 0.
    CLightMLStringBasic first, third;
    first.PutNormalized(CString(selector->GetStateText(0).c_str()));
    third.PutNormalized(CString(selector->GetStateText(2).c_str()));
    EXPECT_EQ(std::string(first.GetLanguage(0).GetString()), "Auto");
    EXPECT_EQ(std::string(third.GetLanguage(0).GetString()), "Hand");
    // Position 2 was skipped, and its empty text shows that neither entry landed there. The labels
    // are in the cell although the sheet was cancelled, because the page writes them as they are
    // typed.
    EXPECT_TRUE(selector->GetStateText(1).empty());
}

}  // namespace

// ---- every kind's sheet, descriptions, and the cells on a page ----------------------------------

namespace {

// Holds factories instead of objects, so each test gets new instances and one table can serve
// several tests.
struct KindCase {
    const char* name;
    std::function<std::unique_ptr<CTouchCellData>()> make;
    std::function<std::unique_ptr<CTCMultiStyleOb>()> object;
};

// Ties a data class to the object class that edits it. Both lambdas return the base pointer, so
// callers need not know the kind.
template <class Data, class Object>
KindCase Kind(const char* name) {
    return {name, [] { return std::unique_ptr<CTouchCellData>(std::make_unique<Data>()); },
            [] { return std::unique_ptr<CTCMultiStyleOb>(std::make_unique<Object>()); }};
}

// Built on the first call and shared afterwards. The order of the entries is also the order of the
// rows on the gallery page.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        Kind<CFuncTouchCellData, CTCPanelKeyOb>("PanelKey"),     Kind<CAsciiTouchCellData, CTCAsciiKeyOb>("AsciiKey"),
        Kind<CPushTouchCellData, CTCPushBtnOb>("PushButton"),    Kind<CIllumTouchCellData, CTCIllumBtnOb>("Illuminated"),
        Kind<CSwitchTouchCellData, CTCSwitchOb>("Switch"),       Kind<CLightTouchCellData, CTCLightOb>("Light"),
        Kind<COldTouchCellData, CTCGenericBtnOb>("GenericButton"),
    };
    return kinds;
}

// Every kind's sheet has its General, Layout, Attributes and Custom pages;
// each page is drawn for the reviewer.
TEST_F(CustomPageTest, EveryKindsSheetShowsItsFourPages) {
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CTouchCellData> data = kind.make();
        sTOUCHREC& record = data->GetTouchRecord();
        // Custom is a style that enables the fourth tab, so the loop below can bring up all four
        // pages.
        record.head.subKind = record.style = touch::kStyleCustom;
        data->SetRectExact({16, 16, 96, 56});
        data->SetText(0, "Go");
        std::unique_ptr<CTCMultiStyleOb> object = kind.object();
        std::vector<std::string> captions;
        Run(*object, *data, [&](win32::DialogPilot& sheet, CTCPps& pps) {
            for (int page = 0; page < pps.GetPageCount(); ++page) {
                pps.SetActivePage(page);
                // The caption is read from the page window itself, which is why the ampersand of
                // "&Custom" is still in it.
                captions.push_back(win32::DialogPilot(pps.GetActivePage()->GetSafeHwnd()).caption());
                Picture(sheet, std::string("TouchSheet") + kind.name + std::to_string(page) + ".png");
            }
        }, IDCANCEL);
        EXPECT_EQ(captions, (std::vector<std::string>{"General", "Layout", "Attributes", "&Custom"}));
    }
}

TEST_F(TouchSheetTest, TheCellsDescribeWhatTheyDo) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    push->GetPushRecord().mode = 4;
    auto light = NewCell<CLightTouchCellData>(touch::kStyleRectangle);
    light->GetLightRecord().stateCount = 3;
    auto selector = NewCell<CSwitchTouchCellData>(touch::kStyleRectangle);
    selector->GetSwitchRecord().stateCount = 2;
    auto illum = NewCell<CIllumTouchCellData>(touch::kStyleRectangle);
    illum->GetIllumRecord().mode = 2;
    auto ascii = NewCell<CAsciiTouchCellData>(touch::kStyleRectangle);
    ascii->SetCode('Q');
    auto generic = NewCell<COldTouchCellData>(touch::kStyleWindows);
    generic->GetButtonRecord().action = 1;
    generic->GetButtonRecord().keyCode = 'Z';
    // A light other than 0 means that the indicator is on, and the expected text of this button
    // ends with a line for its reference.
    generic->GetButtonRecord().light = 1;
    CTCPushBtnOb pushOb;
    CTCLightOb lightOb;
    CTCSwitchOb switchOb;
    CTCIllumBtnOb illumOb;
    CTCAsciiKeyOb asciiOb;
    CTCGenericBtnOb genericOb;
    struct Case {
        CTCMultiStyleOb& object;
        CTouchCellData& data;
        const char* text;
    } cases[] = {
        {pushOb, *push, " Push Button   \r\n Action : Maintained \r\n Btn Ref : "},
        {lightOb, *light, " Indicator Light \r\n Action States : 3 \r\n Plc Ref : "},
        {switchOb, *selector, " Selector Switch\nRef:1\nRef:2 "},
        {illumOb, *illum, " Illuminated Button\r\n Action : On\r\n Btn Ref :  \r\n Light Ref :  "},
        {asciiOb, *ascii, " Ascii Key \r\n Key : Q"},
        {genericOb, *generic, " Generic Button \r\n Ascii Key : Z\r\n Ref : "},
    };
    for (Case& c : cases) {
        c.object.AttachData(&c.data);
        CString text;
        c.object.GetDescription(text);
        // The comparison is exact, spaces and line ends included; note that the switch separates
        // its lines differently from the others.
        EXPECT_EQ(std::string(text.GetString()), c.text);
    }
}

TEST_F(TouchSheetTest, TouchGalleryPage) {
    RegisterTouchObjectClasses();
    env.panel.touchScreen = true;
    // A page tall enough for the seven kinds, a meter and a trend time field.
    PanelWindow().display.rows = 52;
    env.panel.rows = 52;
    const BYTE styles[] = {touch::kStyleRound, touch::kStyle3DRound, touch::kStyleWindows, touch::kStyleRectangle,
                           touch::kStyle3DRectangle};
    // One pair for each of the five styles, used as the off and on colours in that order and
    // indexed by the column.
    const BYTE paletteColours[][2] = {{12, 10}, {4, 2}, {9, 14}, {1, 11}, {5, 13}};
    LONG top = 8;
    for (const KindCase& kind : Kinds()) {
        LONG left = 8;
        int column = 0;
        for (BYTE style : styles) {
            // The unique_ptr gives the cell up here, because the page receives it as a plain
            // pointer in AddObject.
            CTouchCellData* data = kind.make().release();
            sTOUCHREC& record = data->GetTouchRecord();
            // Has to come before the assignments that follow, which replace some of the defaults.
            data->SetDefaults();
            record.head.subKind = record.style = style;
            record.head.paletteKind = 0;
            record.head.colour1 = 0, record.head.colour2 = 7, record.head.colour3 = 0, record.head.colour4 = 15;
            record.head.buttonColour1 = paletteColours[column][0];
            record.head.buttonColour2 = paletteColours[column][1];
            record.verticalAlign = touch::kCentreLegend;
            // Cells of 56 x 32 in steps of 64 x 40 leave 8 pixels between neighbours in both
            // directions.
            data->SetRectExact({left, top, left + 56, top + 32});
            // Cuts the kind's name to five characters, so "Illuminated" is labelled "Illum".
            data->SetText(0, std::string(kind.name).substr(0, 5));
            EXPECT_TRUE(Page().AddObject(&host.services, data, false, true)) << kind.name;
            left += 64;
            ++column;
        }
        top += 40;
    }
    // Below the cells, a meter and a trend time field.
    auto* meter = new CMeterInstrumentData;
    meter->SetDefaults();
    meter->GetMeterRecord().touch.head.paletteKind = 0;
    // After seven rows top is 8 + 7 * 40 = 288, so the meter stands from 288 to 368.
    meter->SetRectExact({8, top, 88, top + 80});
    EXPECT_TRUE(Page().AddObject(&host.services, meter, false, true));
    auto* clock = new CTimeBoxData;
    clock->SetDefaults();
    clock->GetTimeBoxRecord().touch.head.paletteKind = 0;
    clock->UsePanelFont();
    clock->SetRectExact({104, top, 248, top + 16});
    EXPECT_TRUE(Page().AddObject(&host.services, clock, false, true));
    // Called once, after the last object was added and before the window opens on the page.
    Page().RebuildDrawList();
    CPageView& page = Open(360, 480);
    int cells = 0, meters = 0, clocks = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects()) {
        // Each comparison adds 0 or 1. The three classes are counted separately, so an object
        // created as the wrong class shows in two of the totals.
        cells += dynamic_cast<CTCMultiStyleOb*>(object) != nullptr;
        meters += dynamic_cast<CMeterInstrumentOb*>(object) != nullptr;
        clocks += dynamic_cast<CTimeBoxOb*>(object) != nullptr;
    }
    // Seven kinds in five styles each.
    EXPECT_EQ(cells, 35);
    EXPECT_EQ(meters, 1);
    EXPECT_EQ(clocks, 1);
    page.Invalidate(TRUE);
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "TouchGalleryPage.png").string()));
}

}  // namespace

namespace {

// The reference edits' tooltips show the whole text, held to 79 characters;
// the generic button's indicator tooltip is empty while the indicator is off.
TEST_F(TouchSheetTest, AReferenceTooltipShowsAtMost79Characters) {
    // Asks the page for a tooltip as the tooltip control would. The buffer is filled with 'x'
    // first, so an answer that was not written or not terminated is visible, and strnlen keeps the
    // reading within the buffer.
    const auto tooltip = [](win32::DialogPilot& page, int control) {
        NMTTDISPINFO tip{};
        std::memset(tip.szText, 'x', sizeof tip.szText);
        tip.hdr.hwndFrom = page.control(control);
        tip.hdr.idFrom = static_cast<UINT_PTR>(control);
        tip.hdr.code = TTN_NEEDTEXT;
        ::SendMessage(page.dialog(), WM_NOTIFY, static_cast<WPARAM>(control), reinterpret_cast<LPARAM>(&tip));
        return std::string(tip.szText, strnlen(tip.szText, sizeof tip.szText));
    };
    auto push = NewCell<CPushTouchCellData>(touch::kStyleRectangle);
    CTCPushBtnOb pushOb;
    std::string pushTip;
    Run(pushOb, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        ::SetDlgItemText(general.dialog(), IDC_TC_REFERENCE, std::string(120, 'D').c_str());
        pushTip = tooltip(general, IDC_TC_REFERENCE);
    }, IDCANCEL);
    // szText holds 80 characters, so 79 of the 120 typed fit beside the terminator.
    EXPECT_EQ(pushTip, std::string(79, 'D'));

    auto generic = NewCell<COldTouchCellData>(touch::kStyleWindows);
    generic->GetButtonRecord().action = 1;
    generic->GetButtonRecord().keyCode = 'A';
    CTCGenericBtnOb genericOb;
    std::vector<std::string> tips;
    Run(genericOb, *generic, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        ::SetDlgItemText(general.dialog(), IDC_TC_LIGHT_REFERENCE, "D100");
        // Asked while the indicator is still off. The edit already holds a text, so the empty tip
        // comes from the indicator's state and not from an empty edit.
        tips.push_back(tooltip(general, IDC_TC_LIGHT_REFERENCE));
        general.check(IDC_TC_ENABLE_INDICATOR, true);
        ::SetDlgItemText(general.dialog(), IDC_TC_LIGHT_REFERENCE, "D100");
        // The text is set again after the box was ticked, so the answer does not depend on what
        // the page did to the edit meanwhile.
        tips.push_back(tooltip(general, IDC_TC_LIGHT_REFERENCE));
    }, IDCANCEL);
    EXPECT_EQ(tips, (std::vector<std::string>{"", "D100"}));
}

TEST_F(TouchSheetTest, OnThePasswordPageAGenericButtonOffersNoMacro) {
    CPageView& view = Open();
    // The page number decides: on page 1 the macro kind is offered, on page 32815, the password
    // page, it is not.
    for (const auto& [page, offered] : {std::pair{1, true}, std::pair{32815, false}}) {
        SCOPED_TRACE(page);
        host.currentPage = page;
        auto button = NewCell<COldTouchCellData>(touch::kStyleRectangle);
        button->GetButtonRecord().action = 1;
        button->GetButtonRecord().keyCode = 'A';
        CTCGenericBtnOb object;
        object.AttachData(button.get());
        bool macroShown = !offered;
        // Scripted by hand instead of through Run, because Run passes no view to EditProperties
        // and this test needs one.
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            macroShown = Shown(*pps).isVisible(IDC_TC_KIND_MACRO);
            sheet.press(IDCANCEL);
        });
        object.EditProperties(&view, button.get());
        EXPECT_EQ(macroShown, offered);
    }
    host.currentPage = 1;
}

}  // namespace

namespace {

// The generic button's sheet asks the page view whether the button may
// stand where it is; a place the view refuses (past the page's edge) keeps
// the sheet open.
TEST_F(TouchSheetTest, AGenericButtonTheViewRefusesKeepsItsSheetOpen) {
    RegisterTouchObjectClasses();
    env.panel.touchScreen = true;
    // A second cell on the page, away from both places tried below, so the refusal comes from the
    // page's edge and not from an overlap.
    auto* other = new CAsciiTouchCellData;
    other->SetDefaults();
    other->SetRectExact({16, 16, 96, 56});
    ASSERT_TRUE(Page().AddObject(&host.services, other, false, true));
    auto* button = new COldTouchCellData;
    button->SetDefaults();
    button->SetRectExact({120, 16, 200, 56});
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    ASSERT_TRUE(Page().AddObject(&host.services, button, false, true));
    Page().RebuildDrawList();
    CPageView& view = Open();
    CPavOb* buttonOb = nullptr;
    for (CPavOb* object : view.GetPageObjects().GetObjects())
        if (dynamic_cast<CTCGenericBtnOb*>(object)) buttonOb = object;
    ASSERT_NE(buttonOb, nullptr);
    // The button is selected before its sheet opens, as it would be when a user asks for its
    // properties.
    view.SelectOb(buttonOb, 0);
    // The first rectangle is where the button already stands and must be accepted, even though the
    // button itself is there. The second reaches to 360 and is refused.
    for (const auto& [rect, stays] : {std::pair{model::Rect{120, 16, 200, 56}, false},
                                      std::pair{model::Rect{280, 100, 360, 140}, true}}) {
        SCOPED_TRACE(rect.left);
        // The sheet works on a copy with the new rectangle, so the button on the page stays where
        // it is for both rounds.
        COldTouchCellData copy(*button);
        copy.SetRectExact(rect);
        bool stayedOpen = false;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            sheet.press(IDOK);
            stayedOpen = !sheet.ended();
        }, IDCANCEL);
        buttonOb->EditProperties(&view, &copy);
        EXPECT_EQ(stayedOpen, stays) << (shown.empty() ? std::string() : shown.back());
    }
}

}  // namespace

namespace {

// The special-character picker inserts into the label while the Layout
// page asks it to, and into the page view again once the page is left.
class PickerDouble : public controls::SpecialCharacterPicker {
public:
    // Both calls go into one list, so their order is kept: first the label through ShowFor, then
    // the view through SetTarget when the page is left.
    void ShowFor(ICharInsertTarget* target) override { targets.push_back(target); }
    void SetTarget(ICharInsertTarget* target) override { targets.push_back(target); }
    std::vector<ICharInsertTarget*> targets;
};

TEST_F(TouchSheetTest, TheSpecialCharactersGoIntoTheLabelWhileTheLayoutPageIsShown) {
    PickerDouble picker;
    controls::SetCurrentSpecialCharacterPicker(&picker);
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    // The label is set to the fixed panel font before the toolbar button for special characters is
    // pressed.
    push->GetTouchRecord().verticalAlign = touch::kFixedFontLegend;
    CTCPushBtnOb object;
    ICharInsertTarget* label = nullptr;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        win32::DialogPilot layout = Shown(pps);
        // Converted to the interface here, because the picker receives that pointer and its
        // address can differ from that of the window object.
        label = dynamic_cast<ICharInsertTarget*>(CWnd::FromHandlePermanent(layout.control(IDC_TC_LABEL)));
        layout.pressToolbarButton(131, ID_TEXT_SPECIAL_CHARACTERS);
        // Leaving the page is the step under test; it has to take the label away from the picker
        // before the edit is destroyed.
        pps.SetActivePage(0);
    }, IDCANCEL);
    // Done before the assertions, since a failing ASSERT leaves the test at once and the picker is
    // a local.
    controls::SetCurrentSpecialCharacterPicker(nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(picker.targets.size(), 2u);
    EXPECT_EQ(picker.targets[0], label);
    EXPECT_EQ(picker.targets[1], static_cast<ICharInsertTarget*>(CPageView::GetCharInsertView()));
}

}  // namespace

namespace {

// The label edit shows the cell's own font, 16 pixels high, and the dialog's
// font once the fixed panel font is chosen.
TEST_F(TouchSheetTest, TheLabelIsShownInTheCellsFont) {
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    LOGFONT font{};
    // Far from the 16 pixels expected later, so the edit is seen to keep the face but not the
    // height.
    font.lfHeight = -30;
    std::strcpy(font.lfFaceName, "Courier New");
    std::memcpy(push->GetTouchRecord().logFont, &font, sizeof font);
    push->SetFontKind(CHUNK_FONT_TRUETYPE);
    CTCPushBtnOb object;
    // Asks the edit which font it uses. If it has none set, the result is an empty LOGFONT, whose
    // face matches no name.
    const auto shownFont = [](win32::DialogPilot& page) {
        LOGFONT shown{};
        const auto handle = reinterpret_cast<HGDIOBJ>(::SendMessage(page.control(IDC_TC_LABEL), WM_GETFONT, 0, 0));
        if (handle) ::GetObject(handle, sizeof shown, &shown);
        return shown;
    };
    LOGFONT custom{}, fixed{};
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        win32::DialogPilot layout = Shown(pps);
        custom = shownFont(layout);
        // The same page is asked before and after the box is ticked, so the change has to take
        // effect without reopening the sheet.
        layout.check(IDC_TC_FONT_FIXED, true);
        fixed = shownFont(layout);
    }, IDCANCEL);
    EXPECT_STREQ(custom.lfFaceName, "Courier New");
    EXPECT_EQ(custom.lfHeight, 16);
    EXPECT_STRNE(fixed.lfFaceName, "Courier New");
}

}  // namespace

namespace {

// A label of one text per language: the font dialog starts from the font
// table's face of the page language, and the cell keeps its own face.
TEST_F(TouchSheetTest, AMultilanguageLabelsFontKeepsItsOwnFace) {
    // Language 0 gets a face and a character set that both differ from the cell's own, so it can
    // be seen which of the two fonts is offered and which is stored.
    env.document.faces = {{0, {"Courier New", GREEK_CHARSET}}};
    std::string offered;
    const PanelLogFont savedFont = PanelWindow().touchFont;
    const BOOL savedValid = PanelWindow().touchFontValid;
    auto push = NewCell<CPushTouchCellData>(touch::kStyleWindows);
    LOGFONT font{};
    font.lfHeight = -12;
    std::strcpy(font.lfFaceName, "Arial");
    std::memcpy(push->GetTouchRecord().logFont, &font, sizeof font);
    // This turns the cell into one whose face comes from the font table.
    push->SetUseFontTable(true);
    CTCPushBtnOb object;
    Run(object, *push, [&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(kLayoutPage);
        // The parameter hides the LOGFONT of the same name; in here font is the dialog.
        win32::scriptNextDialog([&](win32::DialogPilot& font) {
            offered = font.text(IDC_XFONT_FACE);
            font.setText(IDC_XFONT_SIZE, "15");
            font.setText(IDC_XFONT_FACE, "Times New Roman");
            font.press(IDOK);
        });
        Shown(pps).press(IDC_TC_FONT_BUTTON);
    });
    PanelWindow().touchFont = savedFont;
    PanelWindow().touchFontValid = savedValid;
    LOGFONT stored{};
    std::memcpy(&stored, push->GetTouchRecord().logFont, sizeof stored);
    EXPECT_EQ(offered, "Courier New");
    // Neither the table's Courier New nor the chosen Times New Roman replaces the cell's face.
    EXPECT_STREQ(stored.lfFaceName, "Arial");
    EXPECT_EQ(stored.lfCharSet, 0);
    // 15 points at 96 dots per inch are 15 * 96 / 72 = 20 pixels, negative because the height is
    // that of the characters.
    EXPECT_EQ(stored.lfHeight, -20) << "the other settings are the chosen ones";
}

}  // namespace

namespace {

// "..." opens the panel key selection at F1 for a key without code; its OK
// stores the key, which also becomes the label, and is remembered.
TEST_F(TouchSheetTest, ThePanelKeySelectionStartsAtF1AndLabelsTheKey) {
    // The selection dialog uses a window class of its own, which has to be registered before the
    // dialog is created.
    macrodlg::RegisterKeySelectClass();
    auto key = NewCell<CFuncTouchCellData>(touch::kStyleRectangle);
    key->SetCode(0);
    CTCPanelKeyOb object;
    std::string shown;
    std::string caption;
    Run(object, *key, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        win32::scriptNextDialog([&](win32::DialogPilot& selection) {
            caption = selection.caption();
            // Nothing is picked in the selection, so the key that OK stores is the one it started
            // with.
            selection.press(IDOK);
        });
        general.press(IDC_TC_KEY_BROWSE);
        shown = general.text(IDC_TC_KEY);
    });
    EXPECT_EQ(caption, "Change/View Panel Key Assignment");
    // 33 is F 1, the first function key, seven below the 40 that another test reads as F 8.
    EXPECT_EQ(key->GetCode(), 33);
    EXPECT_EQ(shown, "F 1");
    // Unlike the typed ASCII character, which was tried on an empty legend, the key chosen here
    // replaces the existing "Go".
    EXPECT_EQ(key->GetText(0), "F 1");
    EXPECT_EQ(touch::LastSelectedKey(), 33);
}

}  // namespace

namespace {

// "Macro..." edits the button's own macro in the macro editor; what the
// editor confirms is the macro the page's list receives on OK.
TEST_F(TouchSheetTest, TheMacroEditorEditsTheButtonsOwnMacro) {
    // Starts empty, so the one macro found at the end is the button's.
    CMacroKeyDataVector pageKeys;
    auto button = NewCell<COldTouchCellData>(touch::kStyleRectangle);
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    button->SetOwningKeyList(&pageKeys);
    CTCGenericBtnOb object;
    std::string editorCaption;
    EXPECT_EQ(Run(object, *button, [&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.check(IDC_TC_KIND_MACRO, true);
        // The editor opens inside the press of the macro button; its own OK closes only the editor
        // and leaves the sheet open.
        win32::scriptNextDialog([&](win32::DialogPilot& editor) {
            editorCaption = editor.caption();
            editor.press(IDOK);
        });
        general.press(IDC_TC_MACRO);
        EXPECT_TRUE(pageKeys.Keys().empty()) << "the macro stays the button's own until OK";
    }), IDOK);
    EXPECT_FALSE(editorCaption.empty());
    // The list receives the macro with the sheet's OK, once, under the code that the button's
    // record refers to.
    ASSERT_EQ(pageKeys.Keys().size(), 1u);
    EXPECT_EQ(pageKeys.Keys().front()->GetKeyCode(),
              static_cast<WORD>(button->GetButtonRecord().keyCode | KEY_CODE_USER_BASE));
}

}  // namespace

namespace {

// A Windows Custom generic button with the shading inside its picture: the
// editor gets the picture without its frame, and the frame comes back
// around what was edited.
TEST_F(CustomPageTest, TheBitmapEditorEditsAFramedPictureInsideItsFrame) {
    SetPanel(true, 16, true);
    // A setting of the whole program, which is why the test puts the empty source back at its end.
    touch::SetButtonShadeInsideSource([] { return true; });
    // A true-colour picture and one with a colour table, since cutting a frame off and putting it
    // back differs for rows of 3-byte pixels and rows with two pixels in a byte.
    for (WORD bits : {WORD{24}, WORD{4}}) {
        SCOPED_TRACE(bits);
        auto button = NewCell<COldTouchCellData>(touch::kStyleWindowsCustom);
        button->GetButtonRecord().action = 1;
        button->GetButtonRecord().keyCode = 'A';
        button->GetStateBitmap(0)->SetDibHandle(CreateDIB(160, 40, bits));
        CTCGenericBtnOb object;
        CSize canvas;
        Run(object, *button, [&](win32::DialogPilot&, CTCPps& pps) {
            pps.SetActivePage(pps.GetCustomTabIndex());
            win32::scriptNextDialog([&](win32::DialogPilot& editor) {
                // Canvas stays 0 x 0 if the dialog is not the bitmap editor, and the size check
                // then fails.
                if (auto* dialog = dynamic_cast<CPavBmpEditDlg*>(CWnd::FromHandlePermanent(editor.dialog()))) {
                    CDib picture;
                    if (dialog->GetCDibFromBitmap(&picture)) canvas = CSize(picture.GetWidth(), picture.GetHeight());
                }
                editor.press(IDOK);
            });
            Shown(pps).press(IDC_TC_CUSTOM_EDIT);
        });
        // Object 80 x 40, picture 160 x 40: the frame is 6 x 3 picture pixels.
        EXPECT_EQ(canvas.cx, 160 - 12);
        // The frame is taken off on both sides, 2 * 6 across and 2 * 3 down, so the editor gets
        // 148 x 34 pixels.
        EXPECT_EQ(std::abs(canvas.cy), 40 - 6);
        const BITMAPINFOHEADER stored = HeaderOf(button->GetStateDib(0));
        EXPECT_EQ(stored.biWidth, 160) << "the frame is back around the inside";
        EXPECT_EQ(std::abs(stored.biHeight), 40);
    }
    touch::SetButtonShadeInsideSource({});
}

// ---- the meter's sheet ----------------------------------------------------------------

class MeterSheetTest : public TouchSheetTest {
protected:
    // The defaults come first, because the rectangle, palette and style set afterwards would
    // otherwise be overwritten.
    MeterSheetTest() {
        meter.SetDefaults();
        meter.SetRectExact({16, 16, 136, 136});
        meter.GetTouchRecord().head.paletteKind = 0;
        // A new meter is a half circle; these start from Custom.
        meter.GetTouchRecord().head.subKind = meter.GetTouchRecord().style = 0;
    }
    // Runs the meter's sheet on its General page; the script ends it with closeWith.
    int RunMeter(const Script& script, int closeWith = IDOK) {
        // The meter's counterpart of Run, which takes only objects derived from CTCMultiStyleOb.
        // Object and data are members, so several sheets in one test continue from what the last
        // one left.
        object.AttachData(&meter);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(pilot, *sheet);
            pilot.press(closeWith);
        });
        return object.EditProperties(nullptr, &meter);
    }
    // Types into an edit and leaves it, as a user tabbing on would.
    static void TypeAndLeave(win32::DialogPilot& page, int id, const std::string& text) {
        // Setting the text alone is not enough for the range edits: they are compared with each
        // other when the edit loses the focus, so that notification is sent by hand.
        page.setText(id, text);
        ::SendMessage(page.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(page.control(id)));
        win32::DialogPilot::settle();
    }

    // The pages write into this data while they are edited. Several tests therefore cancel the
    // sheet and still read the new values from it.
    CMeterInstrumentData meter;
    CMeterInstrumentOb object;
};

TEST_F(MeterSheetTest, HalfCircleBringsItsGaugeAndCustomOnlyTheStyle) {
    std::string caption, count;
    std::vector<std::string> styles;
    RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
        caption = sheet.caption();
        win32::DialogPilot general = Shown(pps);
        styles = general.items(IDC_TC_STYLE_LIST);
        Picture(sheet, "MeterGeneral3421.png");
        // 21 is the half circle; the count edit is read afterwards on the same page to see that it
        // was refreshed too.
        ChooseStyle(general, 21);
        count = general.text(IDC_TC_METER_COUNT);
    }, IDCANCEL);
    EXPECT_EQ(caption, "Meter Instrument Properties");
    EXPECT_EQ(styles, (std::vector<std::string>{"Custom", "Full Circle", "Half Circle", "Quarter Circle",
                                                "Three-Quarter Circle", "Right Side"}));
    // Taken after a cancelled sheet; the style's gauge is in the record because the page applied
    // it at once.
    const sMETERREC r = meter.GetMeterRecord();
    EXPECT_EQ(+r.touch.head.subKind, 21);
    EXPECT_EQ(LONG{r.origin}, 2) << "West";
    EXPECT_EQ(SHORT{r.startAngle}, 0);
    EXPECT_EQ(SHORT{r.angleRange}, 180);
    EXPECT_EQ(LONG{r.direction}, 0) << "clockwise";
    EXPECT_EQ(+r.gaugeX, 50);
    EXPECT_EQ(+r.gaugeY, 70);
    EXPECT_EQ(+r.gaugeSize, 60);
    EXPECT_EQ(WORD{r.needleThickness}, 15);
    EXPECT_EQ(+r.needleCentreSize, 20);
    EXPECT_EQ(+r.needleLength, 90);
    EXPECT_EQ(+r.labelCount, 5);
    EXPECT_EQ(+r.majorTicks, 5);
    EXPECT_EQ(count, "5");

    // A snapshot of the half circle, taken before a second sheet switches to Custom.
    const sMETERREC before = meter.GetMeterRecord();
    RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        ChooseStyle(general, 0);
    }, IDCANCEL);
    sMETERREC after = meter.GetMeterRecord();
    EXPECT_EQ(+after.touch.head.subKind, 0);
    // The two style fields are the only ones allowed to differ. They are made equal here, so that
    // the comparison of all bytes covers the rest of the record.
    after.touch.head.subKind = before.touch.head.subKind;
    after.touch.style = before.touch.style;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "Custom changes only the style";
}

TEST_F(MeterSheetTest, TheRangeAndTheScalingAreKeptSound) {
    std::string maximum, minimum, a2;
    RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        // The steps build on each other: with 10 as minimum, -20 is raised to 10; the maximum then
        // becomes 100, and a minimum of 300 is lowered to it. Both ends finish at 100.
        TypeAndLeave(general, IDC_TC_METER_MIN, "10");
        TypeAndLeave(general, IDC_TC_METER_MAX, "-20");
        maximum = general.text(IDC_TC_METER_MAX);
        TypeAndLeave(general, IDC_TC_METER_MAX, "100");
        TypeAndLeave(general, IDC_TC_METER_MIN, "300");
        minimum = general.text(IDC_TC_METER_MIN);
        // 0 is replaced by 1 while typing, without leaving the edit, in the page as well as in the
        // record.
        general.setText(IDC_TC_METER_A2, "0");
        a2 = general.text(IDC_TC_METER_A2);
        general.setText(IDC_TC_METER_DECIMALS, "40");
    }, IDCANCEL);
    EXPECT_EQ(maximum, "10") << "a maximum below the minimum becomes the minimum";
    EXPECT_EQ(minimum, "100") << "a minimum above the maximum becomes the maximum";
    const sMETERREC r = meter.GetMeterRecord();
    EXPECT_EQ(LONG{r.displayMin}, 100);
    EXPECT_EQ(LONG{r.displayMax}, 100);
    EXPECT_EQ(a2, "1");
    EXPECT_EQ(LONG{r.a2}, 1);
    EXPECT_EQ(+meter.GetMeterRecord().labelDecimals, 9) << "decimals beyond what a label divides by are kept to 9";
}

TEST_F(MeterSheetTest, AnEmptyReferenceOrVariableKeepsTheSheetOpen) {
    // Runs twice on the same meter, once for each source of the value; both are empty and both
    // give the same message.
    for (const bool variable : {false, true}) {
        SCOPED_TRACE(variable ? "variable" : "reference");
        shown.clear();
        bool stayedOpen = false;
        const int result = RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
            win32::DialogPilot general = Shown(pps);
            general.press(variable ? IDC_TC_METER_VARIABLE : IDC_TC_METER_PLC);
            // The two sources share the page, and choosing one shows its control and hides the
            // other's.
            EXPECT_EQ(general.isVisible(IDC_TC_METER_VARIABLES), variable);
            EXPECT_EQ(general.isVisible(IDC_TC_METER_REFERENCE), !variable);
            sheet.press(IDOK);
            stayedOpen = !sheet.ended();
        }, IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "Please enter a reference value.");
    }
    // With a variable chosen the sheet closes and the meter names it.
    const int result = RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
        win32::DialogPilot general = Shown(pps);
        general.press(IDC_TC_METER_VARIABLE);
        // A variable name is enough for OK; the reference of the other source is still empty.
        general.setText(IDC_TC_METER_VARIABLES, "Speed");
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(meter.GetVariableName(), "Speed");
}

// Each style's gauge as the page shows it, with value ranges and a title.
TEST_F(MeterSheetTest, MeterGalleryPage) {
    RegisterTouchObjectClasses();
    env.panel.touchScreen = true;
    PanelWindow().display.rows = 40;
    env.panel.rows = 40;
    const int styles[] = {0, 20, 21, 22, 23, 24};
    LONG left = 8, top = 8;
    for (int style : styles) {
        auto* data = new CMeterInstrumentData;
        data->SetDefaults();
        sMETERREC& r = data->GetMeterRecord();
        r.touch.head.paletteKind = 0;
        r.touch.head.colour2 = 15;
        // Applied before the values below, because the tick count is taken from the label count
        // that the style sets.
        touch::ApplyMeterStyle(*data, style);
        r.displayMin = 0;
        r.displayMax = 100;
        r.arcCount = 2;
        // The first coloured range covers 0 to 60 and the second 80 to 100, so a gap from 60 to 80
        // stays without colour on each gauge.
        r.arcStarts[0] = 0, r.arcEnds[0] = 60, r.arcColours[0] = 10;
        r.arcStarts[1] = 80, r.arcEnds[1] = 100, r.arcColours[1] = 12;
        r.majorTicks = r.labelCount;
        r.minorTicks = 1;
        r.tickSize = 6;
        r.tickStyle = 3;
        r.needleColour = 12;
        r.needleCentreColour = 0;
        data->SetRectExact({left, top, left + 110, top + 110});
        EXPECT_TRUE(Page().AddObject(&host.services, data, false, true)) << style;
        left += 118;
        // Left runs through 8, 126 and 244; the next would be 362, so a new row begins. Six styles
        // make two rows of three.
        if (left > 300) left = 8, top += 118;
    }
    Page().RebuildDrawList();
    CPageView& page = Open(380, 260);
    int meters = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects()) meters += dynamic_cast<CMeterInstrumentOb*>(object) != nullptr;
    EXPECT_EQ(meters, 6);
    page.Invalidate(TRUE);
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "MeterGalleryPage.png").string()));
}

// The controls of a page that a user sees on top of each other: every pair
// of visible controls whose rectangles meet, group boxes (they frame others)
// and toolbars aside, each named by its ids.
std::vector<std::string> OverlappingControls(HWND page) {
    struct Shown {
        int id;
        RECT rect;
    };
    std::vector<Shown> shown;
    // Walks the direct children only, hidden ones left out: several controls share a place and are
    // shown in turn.
    for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        char kind[32] = {};
        ::GetClassName(child, kind, sizeof kind);
        const LONG style = ::GetWindowLong(child, GWL_STYLE);
        // The low four bits of the style hold the button's type; a group box has the class
        // "Button" like a check box, so the class name alone does not tell them apart.
        if (std::string(kind) == "Button" && (style & 0x0F) == BS_GROUPBOX) continue;
        // A toolbar's window runs on past its buttons, over nothing it hides.
        if (std::string(kind) == TOOLBARCLASSNAME) continue;
        RECT rect{};
        ::GetWindowRect(child, &rect);
        shown.push_back({::GetDlgCtrlID(child), rect});
    }
    std::vector<std::string> overlaps;
    // The inner loop starts behind the outer one, so each pair is tested once and no control
    // against itself.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // IntersectRect reports only a common area, so controls that merely touch at an edge
            // do not count.
            RECT both{};
            if (::IntersectRect(&both, &shown[i].rect, &shown[j].rect))
                overlaps.push_back(std::to_string(shown[i].id) + " over " + std::to_string(shown[j].id));
        }
    return overlaps;
}

// No control of a meter page hides part of another.
TEST_F(MeterSheetTest, NoPageShowsOneControlOverAnother) {
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> overlaps;
    RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
        for (int page = 0; page < pps.GetPageCount(); ++page) {
            pps.SetActivePage(page);
            captions.push_back(Shown(pps).caption());
            // Measured while the page is the active one, because controls of a page that is not
            // shown would not count as visible.
            overlaps.push_back(OverlappingControls(Shown(pps).dialog()));
        }
    }, IDCANCEL);
    ASSERT_EQ(captions.size(), overlaps.size());
    for (std::size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(overlaps[i], std::vector<std::string>{}) << "on page " << captions[i];
}

TEST_F(MeterSheetTest, TheGaugeHoldsItsAnglesToAFullTurn) {
    std::vector<std::string> captions, shownStart;
    std::string range;
    RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
        // All pages are visited for their captions first, which also gives the order that the
        // index 3 for the Gauge page relies on.
        for (int page = 0; page < pps.GetPageCount(); ++page) {
            pps.SetActivePage(page);
            captions.push_back(Shown(pps).caption());
        }
        pps.SetActivePage(3);
        win32::DialogPilot gauge = Shown(pps);
        Picture(sheet, "MeterGauge3423.png");
        // A start angle may go a full turn either way: 500 becomes 360, -500 becomes -360, and 45
        // is kept. The last one is what the record holds afterwards.
        for (const char* typed : {"500", "-500", "45"}) {
            gauge.setText(IDC_TC_GAUGE_START, typed);
            shownStart.push_back(gauge.text(IDC_TC_GAUGE_START));
        }
        gauge.setText(IDC_TC_GAUGE_RANGE, "999");
        range = gauge.text(IDC_TC_GAUGE_RANGE);
        // The lists are chosen by text and stored as numbers: South as 3, Counter Clockwise as 1,
        // Middle as 2.
        gauge.chooseText(IDC_TC_GAUGE_ORIGIN, "South");
        gauge.chooseText(IDC_TC_GAUGE_DIRECTION, "Counter Clockwise");
        gauge.chooseText(IDC_TC_GAUGE_TICK_STYLE, "Middle");
        gauge.setText(IDC_TC_GAUGE_MAJOR, "7");
    }, IDCANCEL);
    EXPECT_EQ(captions, (std::vector<std::string>{"General", "Layout", "Attributes", "Gauge", "Needle", "Background"}));
    EXPECT_EQ(shownStart, (std::vector<std::string>{"360", "-360", "45"}));
    EXPECT_EQ(range, "360");
    const sMETERREC r = meter.GetMeterRecord();
    EXPECT_EQ(SHORT{r.startAngle}, 45);
    EXPECT_EQ(SHORT{r.angleRange}, 360);
    EXPECT_EQ(LONG{r.origin}, 3);
    EXPECT_EQ(LONG{r.direction}, 1);
    EXPECT_EQ(LONG{r.tickStyle}, 2);
    EXPECT_EQ(+r.majorTicks, 7);
}

TEST_F(MeterSheetTest, TheNeedlePageHoldsTheLengthAndOffersThePanelsColours) {
    struct Case {
        const char* panel;
        bool colour;
        int bits;
        std::size_t colours;
    } cases[] = {{"monochrome", false, 1, 2}, {"16 colours", true, 4, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Set before the sheet opens, because the pickers get their colours from the panel.
        SetPanel(c.colour, c.bits);
        std::size_t needleColours = 0, hubColours = 0;
        std::string length;
        RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
            pps.SetActivePage(4);
            // The colour pickers are not plain controls a pilot can read, so the page object
            // itself is needed for them.
            auto* page = dynamic_cast<CTCMeterNeedlePpg*>(pps.GetActivePage());
            ASSERT_NE(page, nullptr);
            win32::DialogPilot needle = Shown(pps);
            if (c.colour) Picture(sheet, "MeterNeedle3424.png");
            needleColours = page->NeedlePicker().GetColours().size();
            hubColours = page->HubPicker().GetColours().size();
            // 150 is held to 100 at once, while the tail entered next has no such effect at 70 and
            // is stored unchanged.
            needle.setText(IDC_TC_NEEDLE_LENGTH, "150");
            length = needle.text(IDC_TC_NEEDLE_LENGTH);
            needle.setText(IDC_TC_NEEDLE_TAIL, "70");
            needle.chooseText(IDC_TC_NEEDLE_STYLE, "Triangle");
            // The hub's picker reports a colour chosen.
            NMCOOLSELECT chosen{};
            chosen.hdr.hwndFrom = page->HubPicker().GetSafeHwnd();
            chosen.hdr.idFrom = IDC_TC_NEEDLE_HUB_COLOUR;
            chosen.hdr.code = CPN_SELECTED;
            // The colour is given as RGB and the page finds the index for it: 12 on the colour
            // panel, 0 on the monochrome one. The mask keeps the 24 colour bits and drops the
            // rest.
            chosen.dwValue = draw::GetPanelColorRGB(c.colour ? 12 : 0, 0) & 0xFFFFFF;
            ::SendMessage(page->GetSafeHwnd(), WM_NOTIFY, IDC_TC_NEEDLE_HUB_COLOUR, reinterpret_cast<LPARAM>(&chosen));
        }, IDCANCEL);
        EXPECT_EQ(needleColours, c.colours);
        EXPECT_EQ(hubColours, c.colours);
        EXPECT_EQ(length, "100") << "a needle is at most as long as the scale's radius";
        const sMETERREC r = meter.GetMeterRecord();
        EXPECT_EQ(+r.needleLength, 100);
        EXPECT_EQ(+r.needleTail, 70) << "the tail is stored as typed";
        EXPECT_EQ(LONG{r.needleStyle}, 1);
        EXPECT_EQ(+r.needleCentreColour, c.colour ? 12 : 0);
    }
}

TEST_F(MeterSheetTest, TheLayoutPageHoldsItsPositionsAndKeepsTheTitlePerLanguage) {
    // Given as plain text; the page has to show it as it is and store the changed title in the
    // multi-language form.
    meter.SetCaption(0, "Speed");
    struct Typed {
        int edit;
        const char* text;
        const char* shown;
    };
    // Typed in this order: the label position takes 150 but not more than 200, the size is at
    // least 1, the title position at most 100, and 40 passes unchanged. The last entry for an edit
    // is the one found in the record.
    const Typed typed[] = {
        {IDC_TC_MLAY_LABELS, "150", "150"}, {IDC_TC_MLAY_LABELS, "250", "200"}, {IDC_TC_MLAY_SIZE, "0", "1"},
        {IDC_TC_MLAY_TITLE_X, "150", "100"}, {IDC_TC_MLAY_GAUGE_Y, "40", "40"},
    };
    std::vector<std::string> shownTexts;
    std::string title;
    bool transparencyOffered = false;
    RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
        pps.SetActivePage(1);
        auto* page = dynamic_cast<CTCMeterLayoutPpg*>(pps.GetActivePage());
        ASSERT_NE(page, nullptr);
        win32::DialogPilot layout = Shown(pps);
        Picture(sheet, "MeterLayout546.png");
        title = layout.text(IDC_TC_MLAY_TITLE);
        for (const Typed& t : typed) {
            layout.setText(t.edit, t.text);
            shownTexts.push_back(layout.text(t.edit));
        }
        // The title is typed after the numbers, and the record is read after Cancel, so the page
        // must have stored it on its own.
        layout.setText(IDC_TC_MLAY_TITLE, "Flow");
        layout.press(IDC_TC_MLAY_TRANSPARENT);
        transparencyOffered = ::IsWindowEnabled(::GetDlgItem(layout.dialog(), IDC_TC_MLAY_TRANSPARENT)) != FALSE;
        // The title's picker reports a colour chosen.
        NMCOOLSELECT chosen{};
        chosen.hdr.hwndFrom = page->TitlePicker().GetSafeHwnd();
        chosen.hdr.idFrom = IDC_TC_MLAY_TITLE_COLOUR;
        chosen.hdr.code = CPN_SELECTED;
        // Index 12 is turned into its RGB value here and expected back as index 12 in the record.
        chosen.dwValue = draw::GetPanelColorRGB(12, 0) & 0xFFFFFF;
        ::SendMessage(page->GetSafeHwnd(), WM_NOTIFY, IDC_TC_MLAY_TITLE_COLOUR, reinterpret_cast<LPARAM>(&chosen));
    }, IDCANCEL);
    EXPECT_EQ(title, "Speed");
    std::vector<std::string> expected;
    for (const Typed& t : typed) expected.push_back(t.shown);
    EXPECT_EQ(shownTexts, expected);
    const sMETERREC r = meter.GetMeterRecord();
    EXPECT_EQ(+r.labelSize, 200);
    EXPECT_EQ(+r.gaugeSize, 1);
    EXPECT_EQ(+r.captionX[0], 100);
    EXPECT_EQ(+r.gaugeY, 40);
    // Taken apart first, since the stored caption is the multi-language form and would not equal
    // the plain word.
    CLightMLStringBasic stored;
    stored.PutNormalized(CString(meter.GetCaption(0).c_str()));
    EXPECT_EQ(std::string(stored.GetLanguage(0).GetString()), "Flow") << "kept in its multi-language form";
    EXPECT_EQ(+r.touch.head.drawMode, 1) << "transparent";
    EXPECT_TRUE(transparencyOffered) << "a graphic panel";
    EXPECT_EQ(+r.captionColours[0], 12);
}

TEST_F(MeterSheetTest, TheLayoutPagesPickersOfferThePanelsColours) {
    // Monochrome offers 2 colours and four bits offer 2 to the power of 4, so 16.
    const struct {
        bool colour;
        int bits;
        std::size_t colours;
    } cases[] = {{false, 1, 2}, {true, 4, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        SetPanel(c.colour, c.bits);
        std::size_t offered = 0;
        RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
            pps.SetActivePage(1);
            auto* page = dynamic_cast<CTCMeterLayoutPpg*>(pps.GetActivePage());
            ASSERT_NE(page, nullptr);
            offered = page->TitlePicker().GetColours().size();
        }, IDCANCEL);
        EXPECT_EQ(offered, c.colours);
    }
}

// The picture tree of the background page lists the user's own "Symbols"
// (kept in the user's data folder) after the program folder's.
TEST_F(MeterSheetTest, TheBackgroundTreeListsTheUsersSymbolsBesideTheShippedOnes) {
    const std::filesystem::path users = std::filesystem::path(win32::userDataFolder()) / "Symbols";
    // The folder has to exist before the sheet opens, or the tree would have nothing of the user's
    // to list; an existing one is left as it is.
    std::filesystem::create_directories(users);
    std::vector<std::string> roots;
    RunMeter([&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(5);
        auto* page = dynamic_cast<CTCMeterBkgdPpg*>(pps.GetActivePage());
        ASSERT_NE(page, nullptr);
        CFileListTree* tree = page->GetTree();
        // Only the top level is followed, from sibling to sibling, so the folders inside each root
        // do not count.
        for (HTREEITEM root = tree->GetRootItem(); root != nullptr; root = tree->GetNextSiblingItem(root)) {
            CString path;
            tree->GetItemPath(root, path);
            roots.push_back(path.GetString());
        }
    }, IDCANCEL);
    ASSERT_EQ(roots.size(), 2u);
    // Where the program folder lies differs between machines, so only the last part is compared;
    // the user's folder is known in full.
    EXPECT_EQ(std::filesystem::path(roots[0]).filename(), "Symbols");
    EXPECT_EQ(roots[1], users.string());
}

TEST_F(MeterSheetTest, TheBackgroundPageTakesAPictureAndLetsItGo) {
    // This fixture has no library of its own, so a local one is installed and removed again before
    // the checks that could leave the test early.
    LibraryDouble library;
    touch::SetGraphicsLibrary(&library);
    library.picture = CreateDIB(8, 8, 24);
    library.name = "DIALFACE01";
    testsupport::TempFolder folder;
    HGLOBAL sample = CreateDIB(6, 4, 24);
    const std::string good = folder.write("longpicturename.bmp", testsupport::BmpFileBytes(sample)).string();
    // The picture has been written to the file by now, so the DIB is no longer needed.
    GlobalFree(sample);
    // Has the two letters a bitmap file begins with, but no usable header behind them, so it gets
    // past a look at the signature only.
    const std::string broken = folder.write("broken.bmp", "BM not a picture").string();

    bool checkedAfterLoad = false, loadOffered = true;
    std::string nameFromFile;
    HGLOBAL fromFile = 0, afterBroken = 0;
    RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
        pps.SetActivePage(5);
        auto* page = dynamic_cast<CTCMeterBkgdPpg*>(pps.GetActivePage());
        ASSERT_NE(page, nullptr);
        win32::DialogPilot background = Shown(pps);
        EXPECT_FALSE(background.isChecked(IDC_TC_MBKG_CUSTOM)) << "a new meter has no picture";
        loadOffered = ::IsWindowEnabled(background.control(IDC_TC_MBKG_LOAD)) != FALSE;
        // The box comes first because Load is disabled until it is ticked, as the value read one
        // step earlier shows.
        background.press(IDC_TC_MBKG_CUSTOM);
        background.press(IDC_TC_MBKG_LOAD);
        checkedAfterLoad = meter.GetStateDib(0) != 0;
        Picture(sheet, "MeterBackground3425.png");
        page->TakeFile(good.c_str());
        // Kept only to show that there was a picture. The later steps replace and delete it, so
        // the handle must not be used after the script.
        fromFile = meter.GetStateDib(0);
        nameFromFile = meter.GetPictureName(0);
        page->TakeFile(broken.c_str());
        afterBroken = meter.GetStateDib(0);
        // Loaded again because the broken file removed the picture; unticking the box would
        // otherwise have nothing to delete.
        page->TakeFile(good.c_str());
        background.press(IDC_TC_MBKG_CUSTOM);
    }, IDCANCEL);
    touch::SetGraphicsLibrary(nullptr);
    EXPECT_FALSE(loadOffered) << "nothing to load into before Custom Background";
    EXPECT_EQ(library.asked, 1);
    EXPECT_TRUE(checkedAfterLoad);
    ASSERT_NE(fromFile, HGLOBAL{0});
    EXPECT_EQ(nameFromFile, "longpict") << "a picture's name is at most 8 characters";
    EXPECT_EQ(afterBroken, HGLOBAL{0}) << "a file the viewer cannot load removes the picture";
    EXPECT_EQ(meter.GetStateDib(0), HGLOBAL{0}) << "unchecking Custom Background deletes the picture at once";
    EXPECT_EQ(meter.GetPictureName(0), "");
}

// ---- the trend time field's sheet ----------------------------------------------------------

class TimeBoxFontFiles : public model::TrueTypeFileLookup {
public:
    // Only the face named "Collection" is said to live in a .TTC file, which holds several fonts;
    // other faces get a .ttf of their own name.
    std::string FileOf(const std::string& face, LONG, bool) const override {
        return face == "Collection" ? "C:\\Fonts\\COLL.TTC" : "C:\\Fonts\\" + face + ".ttf";
    }
};

class TimeBoxSheetTest : public TouchSheetTest {
protected:
    // A field of 80 x 16 pixels with the panel's font. The defaults are set first so that the
    // lines after them count.
    TimeBoxSheetTest() {
        box.SetDefaults();
        box.GetTimeBoxRecord().touch.head.paletteKind = 0;
        box.UsePanelFont();
        box.SetRectExact({16, 16, 96, 32});
    }
    // Works like RunMeter, for the member box, except that it presses the closing button only if
    // the script has not already ended the sheet.
    int RunTimeBox(const Script& script, int closeWith = IDOK) {
        object.AttachData(&box);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(pilot, *sheet);
            if (!pilot.ended()) pilot.press(closeWith);
        });
        return object.EditProperties(nullptr, &box);
    }
    // A panel that takes TrueType fields: TrueType texts, pixel order and
    // TrueType numeric fields.
    void TrueTypeFieldPanel() {
        // Flags are added and not replaced, so the other abilities of the panel stay as the
        // fixture set them.
        env.panel.displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags |= DISPLAY_CAP_PIXEL_ZORDER;
        env.panel.trueTypeNumericFields = true;
    }

    CTimeBoxData box;
    CTimeBoxOb object;
};

TEST_F(TimeBoxSheetTest, TheItemsTickedAndTheArrangementChosenMakeTheTemplate) {
    std::vector<std::string> styles, captions;
    std::string title;
    bool okWithNothing = true, okWithSeconds = false;
    const int result = RunTimeBox([&](win32::DialogPilot& sheet, CTCPps& pps) {
        title = sheet.caption();
        // Visits the three pages for their captions and then returns to the first, where the items
        // are.
        for (int page = 0; page < pps.GetPageCount(); ++page) {
            pps.SetActivePage(page);
            captions.push_back(Shown(pps).caption());
        }
        pps.SetActivePage(0);
        win32::DialogPilot general = Shown(pps);
        styles = general.items(IDC_TC_STYLE_LIST);
        // Everything is unticked first, which makes the state with no item at all and gives the
        // later choice a known start.
        for (int id : {IDC_TC_TIMEBOX_SECONDS, IDC_TC_TIMEBOX_MINUTES, IDC_TC_TIMEBOX_HOURS, IDC_TC_TIMEBOX_AMPM,
                       IDC_TC_TIMEBOX_DAYS, IDC_TC_TIMEBOX_MONTHS, IDC_TC_TIMEBOX_YEARS})
            general.check(id, false);
        okWithNothing = sheet.isEnabled(IDOK);
        general.check(IDC_TC_TIMEBOX_SECONDS, true);
        okWithSeconds = sheet.isEnabled(IDOK);
        for (int id : {IDC_TC_TIMEBOX_HOURS, IDC_TC_TIMEBOX_DAYS, IDC_TC_TIMEBOX_MONTHS}) general.check(id, true);
        ChooseStyle(general, TIMEBOX_TIME_ABOVE);
        // OK also needs the control variable, so it is filled in here; the next test leaves it
        // empty.
        general.setText(IDC_TC_TIMEBOX_VARIABLE, "Clock1");
        Picture(sheet, "TimeBoxGeneral400.png");
    });
    EXPECT_EQ(title, "Trend Time Field Properties");
    EXPECT_EQ(captions, (std::vector<std::string>{"General", "Layout", "Attributes"}));
    EXPECT_EQ(styles, (std::vector<std::string>{"Date - Time", "Time - Date", "Date / Time", "Time / Date"}));
    EXPECT_FALSE(okWithNothing) << "OK waits for an item";
    EXPECT_TRUE(okWithSeconds);
    ASSERT_EQ(result, IDOK);
    // Exactly the four items ticked, so nothing of the defaults has survived the unticking.
    EXPECT_EQ(box.GetTimeBoxRecord().items, TIMEBOX_SECONDS | TIMEBOX_HOURS | TIMEBOX_DAY | TIMEBOX_MONTH);
    EXPECT_EQ(box.GetTimeBoxRecord().placement, TIMEBOX_TIME_ABOVE);
    EXPECT_EQ(box.GetVariableName(), "Clock1");
    object.AttachData(&box);
    // Time stands above the date, and the items left out leave no gap: without minutes the time is
    // hh:ss, without the year the date is DD-MM.
    const std::string expected = std::string("hh:ss") + draw::PanelLineBreak() + "DD-MM";
    EXPECT_EQ(std::string(object.GetDisplayText().GetString()), expected);
}

TEST_F(TimeBoxSheetTest, AnEmptyControlVariableKeepsTheGeneralPage) {
    bool stayedOpen = false;
    int activeAfter = -1;
    const int result = RunTimeBox([&](win32::DialogPilot& sheet, CTCPps& pps) {
        // The sheet is on the Layout page when OK is pressed, so the page index 0 afterwards shows
        // that the sheet went back to the page with the empty edit.
        pps.SetActivePage(1);
        sheet.press(IDOK);
        stayedOpen = !sheet.ended();
        activeAfter = pps.GetActiveIndex();
    }, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(activeAfter, 0);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Please enter a reference value.");
}

TEST_F(TimeBoxSheetTest, TheFontGroupNeedsAPanelWithTrueTypeFields) {
    // All four start at the opposite of the expected value.
    bool shownPlain = true, shownTrueType = false, fontEnabledFixed = true, fontEnabledCustom = false;
    RunTimeBox([&](win32::DialogPilot&, CTCPps& pps) {
        pps.SetActivePage(1);
        // Control 1301 switches the field to a TrueType font and is hidden on a panel without such
        // fields; 1287 is the font button that it enables.
        shownPlain = Shown(pps).isVisible(1301);
    }, IDCANCEL);
    TrueTypeFieldPanel();
    TimeBoxFontFiles files;
    model::SetTrueTypeFileLookup(&files);
    std::string chosenFace = "Collection";
    // Answers the font dialog without showing it: the requested font comes back with only its face
    // replaced, here by the one whose file is a collection.
    const auto previous = win32::setFontDialogPresenter([&](const win32::FontDialogRequest& request) {
        win32::FontDialogAnswer answer;
        answer.ok = true;
        answer.font = request.font;
        std::snprintf(answer.font.lfFaceName, sizeof answer.font.lfFaceName, "%s", chosenFace.c_str());
        return answer;
    });
    RunTimeBox([&](win32::DialogPilot& sheet, CTCPps& pps) {
        pps.SetActivePage(1);
        win32::DialogPilot layout = Shown(pps);
        shownTrueType = layout.isVisible(1301);
        // Read before the box is ticked and once more after it, so the button is seen to depend on
        // the box.
        fontEnabledFixed = layout.isEnabled(1287);
        layout.check(1301, true);
        fontEnabledCustom = layout.isEnabled(1287);
        layout.press(1287);  // a collection
        Picture(sheet, "TimeBoxLayout399.png");
    }, IDCANCEL);
    // The presenter refers to locals of this test and the lookup is one itself, so both are taken
    // out of use before the checks.
    win32::setFontDialogPresenter(previous);
    model::SetTrueTypeFileLookup(nullptr);
    EXPECT_FALSE(shownPlain) << "no TrueType fields on this panel";
    EXPECT_TRUE(shownTrueType);
    EXPECT_FALSE(fontEnabledFixed);
    EXPECT_TRUE(fontEnabledCustom);
    EXPECT_EQ(box.GetFontKind(), 2);
    CTTFData font;
    box.GetTrueTypeFont(font);
    // The font kind has changed to TrueType, but the refused face was not taken over and the one
    // from before is still there.
    EXPECT_EQ(font.GetFaceName(), "Arial") << "the collection was refused";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "Selected Font can not be used with this field");
}

TEST_F(MeterSheetTest, TheGaugePagesArcGridEditsTheMetersRanges) {
    sMETERREC& record = meter.GetMeterRecord();
    record.displayMin = 0;
    record.displayMax = 100;
    // One range from 10 to 40 is given, so the grid shows it in row 1 and adds an empty row 2 for
    // the next.
    record.arcCount = 1;
    record.arcStarts[0] = 10;
    record.arcEnds[0] = 40;
    ROWCOL rows = 0;
    std::string shown;
    RunMeter([&](win32::DialogPilot& sheet, CTCPps& pps) {
        pps.SetActivePage(3);
        auto* gauge = dynamic_cast<CTCMeterGaugePpg*>(pps.GetPage(3));
        ASSERT_NE(gauge, nullptr);
        CMeterGridWnd* arcs = gauge->GetArcGrid();
        ASSERT_NE(arcs, nullptr);
        ASSERT_NE(arcs->m_hWnd, nullptr) << "the grid sits in control 6068";
        rows = arcs->GetRowCount();
        // Rows count from 1 and the record's arrays from 0, so row 2 is arcStarts[1].
        arcs->SetCurrentCell(2, kArcColBegin);
        // 30 lies inside the first range, which ends at 40, so the stored begin is moved up to 40.
        arcs->SetCurrentCellText("30");
        // Typing only fills the cell; storing it is the step that corrects the value and writes it
        // to the record.
        arcs->StoreCurrentCell();
        shown = arcs->GetValueRowCol(2, kArcColBegin).str();
        Picture(sheet, "MeterGaugeArcs3423.png");
    });
    EXPECT_EQ(rows, 2u) << "one range and the empty row";
    EXPECT_EQ(shown, "40") << "a begin after the end of range 1";
    EXPECT_EQ(LONG{meter.GetMeterRecord().arcStarts[1]}, 40);
    // The second begin is already in the record, but with only a begin entered the row does not
    // count as a range.
    EXPECT_EQ(BYTE{meter.GetMeterRecord().arcCount}, 1);
}

}  // namespace

