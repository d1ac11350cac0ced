// The text item's sheet through the tree's "Properties" command: the text
// page with fields and styles, and the size, position and margin pages with
// their length fields.
#include <cstring>

#include "EditorFixture.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reportshell/CDefault.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporteditor/resource.h"

namespace {

// Runs the whole sheet on one text item, placed in the fixture and opened by its properties
// command. Part of what the sheet changes reaches the item at once, part when a page is left and
// part only on OK or Apply, so the tests check the item both inside the scripts and after the
// sheet has closed.
class TextItemSheetTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        fields.SetProject(nullptr);
        // A fixed value for "Revision" gives the field tests an exact text to expect: "3", or
        // "Revision: 3" with the name.
        for (auto& field : fields.GetFields())
            if (field->m_strName == "Revision") field->m_strValue = "3";
        // The sheet gets its fields and styles from containers registered globally by pointer, so
        // both are registered before a test opens it.
        SetFieldContainer(&fields);
        SetFontContainer(&styles);
        item = place(new CTextItem);
        // Later limits follow from these numbers on a page 210 mm wide: with the left edge at 20
        // the width may reach 190, and with a width of 50 the left edge may reach 160.
        item->SetPosition(20, 30, 70, 38);  // 50 wide, 8 high
    }
    // The registered pointers lead to members of this fixture, so they are cleared before those
    // members are destroyed.
    void TearDown() override {
        SetFieldContainer(nullptr);
        SetFontContainer(nullptr);
        EditorFixture::TearDown();
    }
    // Runs the sheet with the script acting on it; the sheet's result.
    INT_PTR runSheet(const std::function<void(CBoxProperty&, win32::DialogPilot&)>& script) {
        return run(ID_TEXT_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
            // FromHandlePermanent gives the object that created the window, or null, and not a
            // temporary wrapper. Only the real object can be cast to CBoxProperty.
            auto* sheet = dynamic_cast<CBoxProperty*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(*sheet, pilot);
        });
    }
    // Shows a page of the sheet; its pilot.
    static win32::DialogPilot show(CBoxProperty& sheet, CPropertyPage& page) {
        // Changing the page also leaves the one shown before, and leaving a page can write to the
        // item, so the order in which a script shows pages matters. The pilot is made last, once
        // the new page is showing.
        sheet.SetActivePage(&page);
        win32::DialogPilot::settle();
        return pageOf(page);
    }
    // Types into a length field and leaves it for another control of the page.
    static void typeAndLeave(win32::DialogPilot& page, int edit, const std::string& text, int next) {
        // Setting the text alone does not check it. A length field is read, limited and
        // reformatted when the focus moves to another control of the page.
        page.setText(edit, text);
        moveFocus(page.dialog(), edit, next);
    }

    CFieldContainer fields;
    CFontContainer styles;
    CTextItem* item = nullptr;
};

TEST_F(TextItemSheetTest, OkWritesTheTextAndTheTreeLabelCancelKeepsTheItem) {
    // The first text is 25 characters long, so its label is the first 20 followed by "...". The
    // second is exactly 20 long and is used whole.
    const struct {
        const char* text;
        const char* label;
    } cases[] = {{"A text of 25 characters..", "A text of 25 charact..."}, {"Exactly twenty chars", "Exactly twenty chars"}};
    for (const auto& c : cases) {
        EXPECT_EQ(runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
                      pageOf(sheet.GetFontPage()).setText(IDC_TEXT_EDIT, c.text);
                      pilot.press(IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(item->GetText(), c.text);
        EXPECT_EQ(item->GetName(), c.label);
    }
    EXPECT_EQ(view.notices.front(), (NoticeWindow::Notice{WM_RELAYOUT_REPORT, 0}));
    EXPECT_EQ(structure.notices.size(), 2u) << "the tree hears of every new label";

    // From here on the label counts as the user's own, so the last run changes the text but not
    // the name.
    item->SetUserNamed(1);
    EXPECT_EQ(runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
                  win32::DialogPilot page = pageOf(sheet.GetFontPage());
                  page.setText(IDC_TEXT_EDIT, "Changed and cancelled");
                  page.press(IDC_TEXT_ALIGN_RIGHT);
                  pilot.press(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(item->GetText(), "Exactly twenty chars");
    // Both the typed text and the pressed alignment are dropped by Cancel; this page writes them
    // only on OK or Apply.
    EXPECT_EQ(item->GetTextAlignment(), 0);

    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        page.setText(IDC_TEXT_EDIT, "Mine");
        page.press(IDC_TEXT_ALIGN_CENTRE);
        pilot.press(IDOK);
    });
    EXPECT_EQ(item->GetText(), "Mine");
    EXPECT_EQ(item->GetTextAlignment(), 1);
    EXPECT_EQ(item->GetName(), "Exactly twenty chars") << "a label of the user's own stays";
}

// The chosen field and the name box act on the item at once, while the text waits for OK. That is
// why the first sheet is cancelled and the item still ends up using the field.
TEST_F(TextItemSheetTest, AFieldGivesItsValueWithOrWithoutItsName) {
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        EXPECT_EQ(page.items(IDC_PREDEFINED_FIELD).back(), "-- not used --");
        // The "not used" row comes after the fields, so its index equals the number of fields. A
        // field's row is its index in the container.
        EXPECT_EQ(page.selection(IDC_PREDEFINED_FIELD), fields.GetCount());
        EXPECT_FALSE(page.isEnabled(IDC_PRINT_FIELD_NAME));
        ASSERT_TRUE(page.chooseText(IDC_PREDEFINED_FIELD, "Revision"));
        EXPECT_EQ(page.text(IDC_TEXT_EDIT), "3");
        // While a field supplies the text, the edit is locked, so typed text cannot compete with
        // the field's value.
        EXPECT_FALSE(page.isEnabled(IDC_TEXT_EDIT));
        page.check(IDC_PRINT_FIELD_NAME, true);
        EXPECT_EQ(page.text(IDC_TEXT_EDIT), "Revision: 3");
        savePicture(page.dialog(), "report-text-page.png");
        pilot.press(IDCANCEL);
    });
    // The field and the name box reach the item at once.
    EXPECT_EQ(item->GetUsesField(), 1);
    EXPECT_EQ(item->GetFieldLink(), "Revision");
    EXPECT_EQ(item->GetPrintFieldName(), 1);

    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        // The sheet finds the field again by the name stored in the item, which the cancelled run
        // before had already written.
        EXPECT_EQ(page.selection(IDC_PREDEFINED_FIELD), fields.FindByName("Revision"));
        EXPECT_TRUE(page.isChecked(IDC_PRINT_FIELD_NAME));
        page.check(IDC_PRINT_FIELD_NAME, false);
        EXPECT_EQ(page.text(IDC_TEXT_EDIT), "3");
        pilot.press(IDOK);
    });
    // OK stores the text as shown, here the value without the name, because the name box was
    // cleared first.
    EXPECT_EQ(item->GetText(), "3");

    // A field the container no longer knows shows as not used.
    item->SetFieldLink("Gone");
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        EXPECT_EQ(page.selection(IDC_PREDEFINED_FIELD), fields.GetCount());
        EXPECT_TRUE(page.isEnabled(IDC_TEXT_EDIT));
        // Choosing the row that is already shown still counts: it clears the item's use of a field
        // at once, and Cancel does not bring it back.
        ASSERT_TRUE(page.chooseText(IDC_PREDEFINED_FIELD, "-- not used --"));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(item->GetUsesField(), 0);
}

// A style and a font chosen by hand exclude each other. Taking style 2 sets the item's style
// number and font at once; choosing a font then returns the list to "not used" and clears the
// style flag.
TEST_F(TextItemSheetTest, AStyleGivesItsFontAndTheFontDialogEndsIt) {
    LOGFONT chosen{};
    chosen.lfHeight = -30;
    // The copy stops one short of the array's size, and chosen was zeroed, so the name stays
    // terminated.
    std::strncpy(chosen.lfFaceName, "Courier", LF_FACESIZE - 1);
    // Replaces the font dialog with a ready answer. The lambda refers to the local font, so the
    // earlier presenter has to be put back before this test ends.
    const win32::FontDialogPresenter previous = win32::setFontDialogPresenter([&](const win32::FontDialogRequest& request) {
        EXPECT_NE(request.flags & CF_BOTH, 0u);
        EXPECT_NE(request.flags & CF_EFFECTS, 0u);
        return win32::FontDialogAnswer{true, chosen, RGB(200, 0, 0)};
    });
    LOGFONT styleFont{};
    COLORREF styleColour = 0;
    // The style's font is read from the container first, so the sheet's result is compared with
    // the source and not with fixed numbers.
    ASSERT_TRUE(styles.GetStyleFont(2, styleFont, styleColour));
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        EXPECT_EQ(page.items(IDC_PREDEFINED_STYLE).size(), static_cast<size_t>(styles.GetCount() + 1));
        EXPECT_EQ(page.selection(IDC_PREDEFINED_STYLE), styles.GetCount());
        // Row 2 is style 2: the styles come first in the list and "not used" follows them.
        ASSERT_TRUE(page.choose(IDC_PREDEFINED_STYLE, 2));
        EXPECT_EQ(item->GetCell().GetUseStyle(), 1) << "a style reaches the item at once";
        EXPECT_EQ(item->GetCell().GetStyleNumber(), 2);
        EXPECT_EQ(item->GetFont().lfHeight, styleFont.lfHeight);
        page.press(IDC_CHOOSE_FONT);
        EXPECT_EQ(page.selection(IDC_PREDEFINED_STYLE), styles.GetCount());
        EXPECT_EQ(item->GetCell().GetUseStyle(), 0);
        pilot.press(IDOK);
    });
    win32::setFontDialogPresenter(previous);
    EXPECT_EQ(item->GetFont().lfHeight, -30);
    EXPECT_STREQ(item->GetFont().lfFaceName, "Courier");
    EXPECT_EQ(item->GetTextColor(), RGB(200, 0, 0));

    SetFontContainer(nullptr);
    // The item is made to claim a style before the sheet opens, so the 0 at the end can only come
    // from the sheet finding no styles.
    item->GetCell().SetUseStyle(1);
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        EXPECT_FALSE(page.isEnabled(IDC_PREDEFINED_STYLE));
        EXPECT_EQ(page.items(IDC_PREDEFINED_STYLE), std::vector<std::string>{"-- not used --"});
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(item->GetCell().GetUseStyle(), 0) << "with no styles the item uses none";
}

// Walks through three pages of one sheet. The typed size stays on its page until OK, while the
// position is written on leaving its page, so each limit below depends on what the item already
// holds at that moment.
TEST_F(TextItemSheetTest, LengthFieldsReadClampRefocusAndSpin) {
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot size = show(sheet, sheet.GetSizePage());
        EXPECT_EQ(size.text(IDC_SIZE_HEIGHT), "8.0 mm");
        // Reading stops at the comma, so "12,5" becomes 12 and not 12.5.
        typeAndLeave(size, IDC_SIZE_HEIGHT, "12,5", IDC_SIZE_WIDTH);
        EXPECT_EQ(size.text(IDC_SIZE_HEIGHT), "12.0 mm");
        typeAndLeave(size, IDC_SIZE_WIDTH, "500", IDC_SIZE_HEIGHT);
        EXPECT_EQ(size.text(IDC_SIZE_WIDTH), "190.0 mm") << "210 less the left edge at 20";
        // Text that is not a number is left as typed and the focus returns, so the user can
        // correct it. It is not replaced by the last good value.
        typeAndLeave(size, IDC_SIZE_HEIGHT, "abc", IDC_SIZE_WIDTH);
        EXPECT_EQ(::GetFocus(), size.control(IDC_SIZE_HEIGHT)) << "no number: the focus comes back";
        EXPECT_EQ(size.text(IDC_SIZE_HEIGHT), "abc");
        // A readable number goes back in before the next page is shown. 12 is also the height the
        // item is expected to have at the end.
        size.setText(IDC_SIZE_HEIGHT, "12");
        moveFocus(size.dialog(), IDC_SIZE_HEIGHT, IDC_SIZE_WIDTH);
        savePicture(size.dialog(), "report-text-size-page.png");

        // Going to Cancel checks nothing.
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        // 999 is far beyond the limit, so it would be changed if moving the focus to Cancel ran
        // the check.
        position.setText(IDC_POSITION_X, "999");
        ::SetFocus(::GetDlgItem(pilot.dialog(), IDCANCEL));
        win32::DialogPilot::settle();
        EXPECT_EQ(position.text(IDC_POSITION_X), "999");
        typeAndLeave(position, IDC_POSITION_X, "0.15", IDC_POSITION_Y);
        position.spin(IDC_POSITION_X_SPIN, false);
        EXPECT_EQ(position.text(IDC_POSITION_X), "0.1 mm");
        ::SetFocus(position.control(IDC_POSITION_X));
        win32::DialogPilot::settle();
        // The low word of DM_GETDEFID's result is the control number; the high word only says that
        // there is one.
        EXPECT_EQ(::SendMessage(position.dialog(), DM_GETDEFID, 0, 0) & 0xFFFF, IDC_POSITION_X)
            << "a length edit with the focus is the default control";
        // The width used here is the item's 50, not the 190 typed on the size page, which has not
        // been written yet: 210 - 50 = 160.
        typeAndLeave(position, IDC_POSITION_X, "500", IDC_POSITION_Y);
        EXPECT_EQ(position.text(IDC_POSITION_X), "160.0 mm") << "210 less the 50 mm width";
        // The lower limit is 0, so a negative position is raised to it.
        typeAndLeave(position, IDC_POSITION_Y, "-5", IDC_POSITION_X);
        EXPECT_EQ(position.text(IDC_POSITION_Y), "0.0 mm");
        savePicture(position.dialog(), "report-text-position-page.png");

        win32::DialogPilot margins = show(sheet, sheet.GetMarginsPage());
        // 10 is limited by the item's height, which is still 8 although 12 has been typed on the
        // size page.
        typeAndLeave(margins, IDC_MARGIN_TOP, "10", IDC_MARGIN_BOTTOM);
        EXPECT_EQ(margins.text(IDC_MARGIN_TOP), "8.0 mm") << "the size page writes only in OK";
        savePicture(margins.dialog(), "report-text-margins-page.png");
        savePicture(pilot.dialog(), "report-text-properties.png", false);
        pilot.press(IDOK);
    });
    float left, top, right, bottom;
    item->GetPosition(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, 160.0f) << "leaving the position page wrote it";
    EXPECT_FLOAT_EQ(top, 0.0f);
    // The size page still asks for 190, but the left edge is at 160 by now, so OK leaves 210 - 160
    // = 50.
    EXPECT_FLOAT_EQ(right - left, 50.0f) << "the size's OK bounds the width by the new left edge";
    EXPECT_FLOAT_EQ(bottom - top, 12.0f);
    float mLeft, mTop, mRight, mBottom;
    item->GetMargins(mLeft, mTop, mRight, mBottom);
    EXPECT_FLOAT_EQ(mTop, 8.0f);
}

// Opposite margins share the item's height of 8 mm. Once the top has taken all 8, nothing is left
// for the bottom, and stepping it up leaves it at 0.
TEST_F(TextItemSheetTest, MarginsOnAnEightMillimetreItem) {
    item->SetMargins(0, 0, 0, 0);
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot margins = show(sheet, sheet.GetMarginsPage());
        typeAndLeave(margins, IDC_MARGIN_TOP, "10", IDC_MARGIN_LEFT);
        EXPECT_EQ(margins.text(IDC_MARGIN_TOP), "8.0 mm");
        margins.spin(IDC_MARGIN_BOTTOM_SPIN, true);
        EXPECT_EQ(margins.text(IDC_MARGIN_BOTTOM), "0.0 mm") << "top and bottom fill the item";
        margins.check(IDC_SHOW_INTERNAL_MARGINS, true);
        pilot.press(IDOK);
        // Margins that fill the whole height are accepted: OK closes the sheet and does not ask
        // for other values.
        EXPECT_TRUE(pilot.ended());
    });
    float left, top, right, bottom;
    item->GetMargins(left, top, right, bottom);
    EXPECT_FLOAT_EQ(top, 8.0f);
    EXPECT_TRUE(item->GetShowInternalMargins());
    // The cell keeps the opposite sense of the check box, so shown margins mean a hide flag of 0.
    EXPECT_EQ(item->GetCell().GetHideGuide(), 0);

    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot margins = show(sheet, sheet.GetMarginsPage());
        margins.check(IDC_SHOW_INTERNAL_MARGINS, false);
        // The Default button changes only the fields of the page. The margins need OK to reach the
        // item, unlike the box cleared just before it.
        margins.press(IDC_MARGINS_DEFAULT);
        EXPECT_EQ(margins.text(IDC_MARGIN_TOP), "0.0 mm");
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(item->GetShowInternalMargins()) << "the box is written at once";
    item->GetMargins(left, top, right, bottom);
    EXPECT_FLOAT_EQ(top, 8.0f) << "Cancel after Default keeps the margins";
}

TEST_F(TextItemSheetTest, ALockedAxisIsNotReadAndLeavingThePageWritesThePosition) {
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        EXPECT_FALSE(position.isEnabled(IDC_HORZ_ALIGN_LOCK));
        // Choosing an alignment fixes the horizontal axis: the lock is checked and the field and
        // its spin are disabled, while the vertical field stays in use.
        position.press(IDC_HORZ_ALIGN_2);
        EXPECT_TRUE(position.isChecked(IDC_HORZ_ALIGN_LOCK));
        EXPECT_FALSE(position.isEnabled(IDC_POSITION_X));
        EXPECT_FALSE(position.isEnabled(IDC_POSITION_X_SPIN));
        // The text goes into the disabled field directly. If OK read it, the left edge would
        // become 99 instead of staying at 20.
        position.setText(IDC_POSITION_X, "99");
        position.setText(IDC_POSITION_Y, "40");
        pilot.press(IDOK);
    });
    float left, top, right, bottom;
    item->GetPosition(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, 20.0f) << "OK never read Horizontal";
    EXPECT_FLOAT_EQ(top, 40.0f);
    EXPECT_EQ(item->GetHorizontalAlignment(), 2);

    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        EXPECT_TRUE(position.isChecked(IDC_HORZ_ALIGN_2));
        // Pressing the lock releases the axis. With no alignment chosen there is nothing to lock,
        // so the lock itself is disabled and the field opens again.
        position.press(IDC_HORZ_ALIGN_LOCK);
        EXPECT_FALSE(position.isEnabled(IDC_HORZ_ALIGN_LOCK));
        EXPECT_TRUE(position.isEnabled(IDC_POSITION_X));
        position.setText(IDC_POSITION_X, "30");
        // Showing another page is what writes the 30, before Cancel is pressed. Without this step
        // the typed value would not have left the page.
        show(sheet, sheet.GetSizePage());
        pilot.press(IDCANCEL);
    });
    item->GetPosition(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, 30.0f) << "leaving the page wrote it; Cancel does not undo that";
    EXPECT_EQ(item->GetHorizontalAlignment(), 0);
}

// Covers two ways of writing that outlast Cancel: the button that stores the text page as the
// defaults, and Apply, which writes to the item from the pages in use.
TEST_F(TextItemSheetTest, BackgroundDefaultsAndApplyOfThePosition) {
    CDefault& defaults = GetDefaults();
    // The defaults object is shared by the whole program, so the values this test can change are
    // copied here and put back at the end for the tests that follow.
    const CString savedText = defaults.GetDefaultText();
    const int savedFormat = defaults.GetDefaultFormat();
    const COLORREF savedBackground = defaults.GetDefaultBackground();
    const LOGFONT savedFont = defaults.GetDefaultFont();
    runSheet([&](CBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot page = pageOf(sheet.GetFontPage());
        const HWND picker = page.control(IDC_BACKGROUND_FILL);
        // What the colour button tells its page when its list opens and closes.
        ::SendMessage(page.dialog(), CPN_DROPDOWN, RGB(1, 2, 3), IDC_BACKGROUND_FILL);
        ::SendMessage(page.dialog(), CPN_CLOSEUP, RGB(0, 128, 0), IDC_BACKGROUND_FILL);
        // The two messages above went straight to the page, with the colour in wParam and the
        // button's number in lParam, so no list has to open for the test.
        EXPECT_NE(picker, nullptr);
        page.setText(IDC_TEXT_EDIT, "Default text");
        page.press(IDC_TEXT_ALIGN_CENTRE);
        page.press(IDC_SET_AS_DEFAULT);

        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        // 500 is beyond the limit of 160 for a 50 mm wide item. Apply limits it, writes it and
        // refreshes the field, so the page and the item agree again while the sheet stays open.
        position.setText(IDC_POSITION_X, "500");
        ASSERT_TRUE(pilot.isEnabled(ID_APPLY_NOW));
        pilot.press(ID_APPLY_NOW);
        EXPECT_EQ(position.text(IDC_POSITION_X), "160.0 mm") << "Apply shows what the item took";
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(defaults.GetDefaultText(), "Default text");
    EXPECT_EQ(defaults.GetDefaultFormat(), DT_CENTER);
    // The colour sent when the list closes is the one that counts; RGB(1, 2, 3) from its opening
    // does not remain.
    EXPECT_EQ(defaults.GetDefaultBackground(), RGB(0, 128, 0));
    EXPECT_EQ(item->GetBackgroundColor(), RGB(0, 128, 0)) << "Apply wrote the text page too";
    float left, top, right, bottom;
    item->GetPosition(left, top, right, bottom);
    // Cancel came after Apply and does not take back what Apply had written.
    EXPECT_FLOAT_EQ(left, 160.0f);
    defaults.SetDefaultText(savedText);
    defaults.SetDefaultFormat(savedFormat);
    defaults.SetDefaultBackground(savedBackground);
    defaults.SetDefaultFont(savedFont);
}

}  // namespace
