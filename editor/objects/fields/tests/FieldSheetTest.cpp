// The field sheets as a user drives them: the general pages, the range and
// scaling pages, and a field edited on a page view and stored.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include "FieldFixture.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldMsgText.h"
#include "fields/FieldPps.h"
#include "fields/FieldRangePpg.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "CLightMLStringBasic.h"
#include "model/chunks/ChunkUtils.h"
#include "model/text/TTFData.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "objbase/ObAttribPpg.h"
#include "sDISPLAYREC.h"
#include "win32ui/application.h"
#include "win32ui/fontdialog.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRecord.h"
#include "pageview/commands/ObjectCmds.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

using fieldtest::FieldTest;
using Script = std::function<void(win32::DialogPilot& sheet, CFieldPps& pps)>;

// The text page's "Font Size" button, by the bar's own state.
bool FontSizeButtonShown(const CFieldTextPpg& ppg) {
    // Reads the bar's own style bit, because IsWindowVisible would also depend on the windows
    // around it. The button counts as shown when the bar exists, is visible itself and does not
    // report the button as hidden.
    const HWND bar = ppg.GetToolBar().GetSafeHwnd();
    return bar && (::GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0 &&
           ::SendMessage(bar, TB_ISBUTTONHIDDEN, ID_TEXT_FONT_SIZE, 0) == 0;
}

// Gives null when the active page is not a text page, so the caller has to activate the right page
// first.
CFieldTextPpg* TextPage(CFieldPps& pps) { return dynamic_cast<CFieldTextPpg*>(pps.GetActivePage()); }


class FieldSheetTest : public FieldTest {
protected:
    // Runs the kind's sheet on the field with the script, which ends it
    // with `closeWith`; the sheet's result.
    int Run(CPavOb& object, CFieldRec& field, const Script& script, int closeWith = IDOK) {
        // The sheet is given the field itself, which is why scripts can check the record while the
        // sheet is still open.
        object.AttachData(&field);
        // Queued before EditProperties, which blocks until the sheet closes. The lambda holds
        // references to this call's arguments, so it has to run within this call. A script that
        // presses OK itself and expects the sheet to stay open passes IDCANCEL, so that the final
        // press can end it.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(pilot, *sheet);
            pilot.press(closeWith);
        });
        return object.EditProperties(nullptr, &field);
    }
    // The page the sheet shows.
    static win32::DialogPilot Shown(CFieldPps& pps) { return win32::DialogPilot(pps.GetActivePage()->GetSafeHwnd()); }
    // Writes the sheet as a PNG named after the template's number. Nothing is compared here, so
    // taking a picture cannot decide a test's outcome beyond the drawing itself.
    static void Picture(const win32::DialogPilot& sheet, UINT templateId) {
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() /
                                                  ("ObjectPage" + std::to_string(templateId) + ".png"))
                                                     .string());
    }
    static void PictureAs(const win32::DialogPilot& sheet, const std::string& name) {
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / name).string());
    }
    // Sends the notification an edit control gives its parent when the focus leaves it. The range
    // tests send it after setting a text, as a user would by tabbing away, so that the typed limit
    // is taken over.
    static void KillFocus(win32::DialogPilot& page, int control) {
        ::SendMessage(page.dialog(), WM_COMMAND, MAKEWPARAM(control, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(page.control(control)));
    }
    // A five-record reference table with the minimum as a reference.
    static void GiveMinimumReference(tagFIELDREC& record) {
        // The records are value-initialised, so the four slots besides the minimum's are zero. The
        // 7 in the first slot is the mark by which tests recognise this table later.
        std::vector<tagFIELDREC> table(model::kReferenceRecords);
        table[0].fieldClass = 2;
        table[0].display.minimum = 7;
        // The record gets its own copy, since the vector ends with this function.
        record.extraRecords = model::DupBuffer(table.data(), table.size() * sizeof(tagFIELDREC));
        record.extraCount = model::kReferenceRecords;
        // The table, its count, the role bit and the extra-block flag together make a reference.
        // Tests that expect the reference to be gone or restored check these parts one by one.
        model::SetRoleInUse(record, model::RefRole::Minimum, true);
        record.indexFlags |= model::kExtraBlock;
    }
};

TEST_F(FieldSheetTest, TheSizeEditsKeepAsciiFieldsToFortyAndEverySizeAboveZero) {
    // Starts at 55, above the 40 an ASCII field may have, to show that opening the page already
    // brings the width down.
    auto field = NewField<CNumericField>(4, model::kDisplayAscii);
    field->GetFieldRecord()->width = 55;
    field->SetSizeInCells({55, 1});
    std::vector<std::string> widths, heights;
    std::string tooltip;
    CFieldNumericOb object;
    const int result = Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        widths.push_back(page.text(IDC_FIELD_WIDTH));
        // Traced through the box: the page opens with 40, 41 goes back to 40, 0 becomes 1, and 12
        // is taken as typed. The texts are read straight after each change, so the correction
        // happens while typing and needs no loss of focus.
        for (const char* typed : {"41", "0", "12"}) {
            page.setText(IDC_FIELD_WIDTH, typed);
            widths.push_back(page.text(IDC_FIELD_WIDTH));
        }
        page.setText(IDC_FIELD_HEIGHT, "0");
        heights.push_back(page.text(IDC_FIELD_HEIGHT));
        // The reference's tooltip: 79 characters and the terminating zero.
        ::SetDlgItemText(page.dialog(), IDC_FIELD_REFERENCE, std::string(120, 'D').c_str());
        NMTTDISPINFO tip{};
        // The buffer is filled beforehand so that a missing terminating zero would show: the
        // length would then come out as the whole buffer and not 79.
        std::memset(tip.szText, 'x', sizeof tip.szText);
        tip.hdr.hwndFrom = page.control(IDC_FIELD_REFERENCE);
        tip.hdr.idFrom = IDC_FIELD_REFERENCE;
        tip.hdr.code = TTN_NEEDTEXT;
        ::SendMessage(page.dialog(), WM_NOTIFY, IDC_FIELD_REFERENCE, reinterpret_cast<LPARAM>(&tip));
        tooltip.assign(tip.szText, strnlen(tip.szText, sizeof tip.szText));
        Picture(sheet, IDD_FIELD_NUMERIC_GENERAL);
    });
    EXPECT_EQ(result, IDOK);
    // No correction may raise a message box, so any collected message is reported with its text.
    for (const auto& text : shown) ADD_FAILURE() << text;
    EXPECT_EQ(widths, (std::vector<std::string>{"40", "40", "1", "12"}));
    EXPECT_EQ(heights, (std::vector<std::string>{"1"}));
    EXPECT_EQ(tooltip, std::string(79, 'D'));
    EXPECT_EQ(field->GetSizeInCells().cx, 12);
}

// The limits noted when the page opened come back with the reference,
// also a range that starts at 0.
TEST_F(FieldSheetTest, PlcThenVariableThenPlcRestoresTheControllerReference) {
    auto field = NewField<CNumericField>(4);
    tagFIELDREC& record = *field->GetFieldRecord();
    // A minimum of 0 is the awkward case: it must be remembered as a real limit and not be taken
    // for a limit that was not set.
    record.display.minimum = 0;
    record.display.maximum = 100;
    GiveMinimumReference(record);
    // A copy, because the record itself is changed when the source is switched and has to be
    // compared with its earlier state afterwards.
    const uPLCADR address = record.address;
    std::string before, variable, after;
    CFieldNumericOb object;
    Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        before = page.text(IDC_FIELD_REFERENCE);
        // Switching to a variable clears the reference table, its count and its role bit at once.
        // The way back therefore has to draw on what the page noted when it opened, not on the
        // record.
        page.press(IDC_FIELD_VARIABLE);
        variable = page.text(IDC_FIELD_REFERENCE);
        EXPECT_EQ(record.usage, model::kSourcePanelVariable);
        EXPECT_EQ(+record.extraCount, 0) << "a variable has no references";
        EXPECT_FALSE(model::IsRoleInUse(record, model::RefRole::Minimum));
        page.press(IDC_FIELD_PLC);
        after = page.text(IDC_FIELD_REFERENCE);
    });
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(variable.empty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(record.usage, model::kSourceController);
    // The address is compared byte by byte, so a restored reference that merely reads the same
    // would not be enough.
    EXPECT_EQ(std::memcmp(&record.address, &address, sizeof address), 0);
    ASSERT_EQ(+record.extraCount, model::kReferenceRecords);
    // The 7 put in by GiveMinimumReference shows that the old table came back, not a newly made
    // one with the format's default limits.
    EXPECT_EQ(+model::ExtraRecords(record)[0].display.minimum, 7u);
    EXPECT_TRUE(model::IsRoleInUse(record, model::RefRole::Minimum));
    EXPECT_EQ(+record.display.minimum, 0u);
    EXPECT_EQ(+record.display.maximum, 100u) << "not the format's full range";
}

TEST_F(FieldSheetTest, AnAsciiFieldCannotBeIndexed) {
    auto field = NewField<CNumericField>(4);
    tagFIELDREC& record = *field->GetFieldRecord();
    // The field starts indexed so that choosing ASCII has something to undo.
    record.indexFlags = model::kExtraBlock;
    CFieldNumericOb object;
    Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        EXPECT_TRUE(page.isChecked(IDC_FIELD_INDEX));
        const std::vector<std::string> styles = page.items(IDC_FIELD_STYLE_LIST);
        ASSERT_EQ(styles.size(), 2u) << "Numeric and the plug-in's ASCII";
        EXPECT_EQ(styles[1], "ASCII");
        // Each style with its own picture, the plug-in's ASCII too.
        const HWND list = page.control(IDC_FIELD_STYLE_LIST);
        // The pictures are checked through the list's small image list: two images, and row 0 uses
        // image 0 and row 1 image 1, so no two styles share a picture.
        const auto images = reinterpret_cast<HIMAGELIST>(::SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(images), 2);
        for (int row = 0; row < 2; ++row) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(item.iImage, row);
        }
        // Choosing the style moves the field from indexed to a plain controller reference and
        // locks the index choice, so it cannot be made indexed again from here. The record loses
        // its index flag too, which is checked after the sheet closes.
        ASSERT_TRUE(page.choose(IDC_FIELD_STYLE_LIST, 1));
        EXPECT_EQ(record.display.displayType, model::kDisplayAscii);
        EXPECT_TRUE(page.isChecked(IDC_FIELD_PLC));
        EXPECT_FALSE(page.isChecked(IDC_FIELD_INDEX));
        EXPECT_FALSE(page.isEnabled(IDC_FIELD_INDEX));
    });
    EXPECT_FALSE(model::IsIndexed(record));
}

TEST_F(FieldSheetTest, SheetsOfTheKindsHaveTheirPagesAndPreview) {
    auto bar = NewField<CBarGraphField>(2, model::kDisplayBarVertical);
    bar->GetFieldRecord()->indexFlags = model::kExtraBlock;
    CFieldBargraphOb barOb;
    // The results start with the opposite of what is expected, so a script that does not run
    // cannot pass the test.
    bool rangeEnabled = true;
    int barPages = 0;
    Run(barOb, *bar, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        // Page 2 is the range page. The tab stays in the sheet and counts among the five, but it
        // is disabled for this field.
        rangeEnabled = pps.IsTabEnabled(2);
        barPages = pps.GetPageCount();
        Picture(sheet, IDD_FIELD_BARGRAPH_GENERAL);
        pps.SetActivePage(1);
        Picture(sheet, IDD_FIELD_TEXT);
    });
    EXPECT_FALSE(rangeEnabled) << "an indexed bargraph has no range";
    EXPECT_EQ(barPages, 5);

    auto attribute = NewField<CAttributeField>(8);
    CFieldAttributeOb attributeOb;
    // Starts true for the same reason as the flag above: the attribute field's sheet is expected
    // to have no preview.
    bool preview = true;
    int attributePages = 0;
    Run(attributeOb, *attribute, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        preview = pps.GetPreview() != nullptr;
        attributePages = pps.GetPageCount();
        Picture(sheet, IDD_FIELD_ATTRIBUTE_GENERAL);
    });
    EXPECT_FALSE(preview);
    EXPECT_EQ(attributePages, 1);
}

// Every entry of a general page's style list shows its whole name beside
// its picture, and the list's column fits the list: nothing is cut short.
TEST_F(FieldSheetTest, TheStyleListsShowTheirWholeNames) {
    struct Case {
        const char* kind;
        // Declared before the object and so destroyed after it: the object is still attached to
        // the field when it goes away.
        std::unique_ptr<CFieldRec> field;
        std::unique_ptr<CPavOb> object;
    };
    Case cases[] = {
        {"numeric", NewField<CNumericField>(4), std::make_unique<CFieldNumericOb>()},
        {"bargraph", NewField<CBarGraphField>(4, model::kDisplayBarHorizontal), std::make_unique<CFieldBargraphOb>()},
        {"attribute", NewField<CAttributeField>(8), std::make_unique<CFieldAttributeOb>()},
        {"dynamic graphic", NewField<CDynGraphicField>(4, model::kDisplayGraphics), std::make_unique<CFieldDynGraphOb>()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> cut;
        // The counts start at 0 and the number of entries is checked afterwards, since an empty
        // list would have no name cut short and would pass unnoticed.
        int columnWidth = 0, clientWidth = 0, entries = 0;
        Run(*c.object, *c.field, [&](win32::DialogPilot&, CFieldPps& pps) {
            win32::DialogPilot page = Shown(pps);
            const HWND list = page.control(IDC_FIELD_STYLE_LIST);
            ASSERT_NE(list, nullptr);
            RECT client{};
            ::GetClientRect(list, &client);
            clientWidth = client.right - client.left;
            columnWidth = static_cast<int>(::SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
            const QWidget* widget = win32::widgetOfWindow(list);
            ASSERT_NE(widget, nullptr);
            // The needed width is measured with the font the list really uses, so the check holds
            // on machines with different fonts.
            const QFontMetrics metrics(widget->font());
            // The item view keeps a margin on each side of a text.
            const int margins = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
            const std::vector<std::string> names = page.items(IDC_FIELD_STYLE_LIST);
            entries = static_cast<int>(names.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                // LVM_GETITEMRECT reads the wanted part from the left member and then writes the
                // rectangle over it. The code therefore has to be set anew for each row.
                RECT label{LVIR_LABEL, 0, 0, 0};
                ::SendMessage(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&label));
                // A name counts as cut when its label is narrower than the text plus both margins.
                // The names are collected and not merely counted, so a failure tells which ones
                // are too long.
                if (label.right - label.left < metrics.horizontalAdvance(QString::fromStdString(names[i])) + margins)
                    cut.push_back(names[i]);
            }
        }, IDCANCEL);
        EXPECT_GT(entries, 0);
        EXPECT_EQ(cut, std::vector<std::string>{});
        EXPECT_EQ(columnWidth, clientWidth - 16) << "the column leaves room for a scroll bar, no more";
    }
}

// The Attributes page stands where each kind's sheet has it (the dynamic
// graphic's is tested with its frames page), the attribute field's sheet
// has none, and OK keeps what was set on it. Only numeric fields offer
// Masked Field.
TEST_F(FieldSheetTest, TheFieldSheetsCarryTheAttributesPageInTheirPlace) {
    struct Case {
        const char* kind;
        std::unique_ptr<CFieldRec> field;
        std::unique_ptr<CPavOb> object;
        // The position doubles as the expected result: from 0 up, the page must be there and its
        // settings must be stored; -1 means neither.
        int attributesAt;  // -1: not in the sheet
        bool masked;
    };
    Case cases[] = {
        {"numeric", NewField<CNumericField>(4), std::make_unique<CFieldNumericOb>(), 4, true},
        {"bargraph", NewField<CBarGraphField>(4, model::kDisplayBarHorizontal), std::make_unique<CFieldBargraphOb>(), 4,
         false},
        {"date", NewField<CDateField>(8), std::make_unique<CFieldDateOb>(), 1, false},
        {"time", NewField<CTimeField>(8), std::make_unique<CFieldTimeOb>(), 1, false},
        {"attribute", NewField<CAttributeField>(8), std::make_unique<CFieldAttributeOb>(), -1, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int> attributePages;
        bool maskedShown = false;
        Run(*c.object, *c.field, [&](win32::DialogPilot&, CFieldPps& pps) {
            // Each page is activated and searched for a control of the Attributes page. Comparing
            // the whole list of hits shows both where the page stands and that it does not appear
            // twice.
            for (int page = 0; page < pps.GetPageCount(); ++page) {
                pps.SetActivePage(page);
                if (Shown(pps).control(IDC_ATTR_DYNAMIC)) attributePages.push_back(page);
            }
            // Leaves the script alone; Run still presses OK, so the field without the page goes
            // through the same closing path and must come out unchanged.
            if (c.attributesAt < 0) return;
            pps.SetActivePage(c.attributesAt);
            win32::DialogPilot attributes = Shown(pps);
            maskedShown = attributes.isVisible(IDC_ATTR_MASKED);
            // The two settings end in different places, one in the record's flags and one in the
            // colour flags, so both ways of storing are covered.
            attributes.check(IDC_ATTR_NON_PRINTABLE, true);
            attributes.check(IDC_ATTR_REVERSE, true);
        });
        EXPECT_EQ(attributePages, c.attributesAt < 0 ? std::vector<int>{} : std::vector<int>{c.attributesAt});
        EXPECT_EQ(maskedShown, c.masked);
        const bool written = c.attributesAt >= 0;
        EXPECT_EQ(c.field->HasRecordFlag(OB_FLAG_NON_PRINTABLE), written);
        EXPECT_EQ((c.field->GetRecord()->colourFlags & OB_ATTR_REVERSE) != 0, written);
    }
}

TEST_F(FieldSheetTest, TheNumericPageKeepsTheFormatConsistent) {
    auto field = NewField<CNumericField>(3);
    tagFIELDREC& record = *field->GetFieldRecord();
    // The field starts as a fixed-point decimal with two decimals in three characters. The page
    // lowers the decimals to 1 as it opens.
    record.display.flags = kDispFixedPoint | (2 << kDispBaseShift);
    record.display.decimals = 2;
    CFieldNumericOb object;
    std::string placement;
    bool fixedAfterWidth2 = true;
    Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        placement = page.text(IDC_FIELD_PLACEMENT);
        // With two characters there is no room for a fixed point, so the page both clears the
        // choice and disables it.
        page.setText(IDC_FIELD_WIDTH, "2");
        fixedAfterWidth2 = page.isChecked(IDC_FIELD_FIXED_POINT);
        EXPECT_FALSE(page.isEnabled(IDC_FIELD_FIXED_POINT));
        page.setText(IDC_FIELD_WIDTH, "5");
        // Set behind the page's back so that the press on hexadecimal has a signed flag to clear;
        // otherwise the check for unsigned would hold without proving anything.
        record.display.flags |= kDispSigned;
        page.press(IDC_FIELD_HEXADECIMAL);
    });
    EXPECT_EQ(placement, "1") << "two decimals do not fit three places";
    EXPECT_FALSE(fixedAfterWidth2);
    EXPECT_EQ(record.display.flags & kDispFixedPoint, 0);
    // 3 is the base number of hexadecimal, and 2, with which the record started, that of decimal.
    EXPECT_EQ((record.display.flags & kDispBaseMask) >> kDispBaseShift, 3);
    EXPECT_EQ(record.display.flags & kDispSigned, 0) << "hexadecimal is unsigned";
    EXPECT_NE(record.hostByte & model::kLeadingZeros, 0) << "and shows its leading zeros";
}

// "..." runs the controller dialog on the field. A reference of another
// data format takes that format's full range; for one of the same format
// the limits stay those the page noted, whatever the dialog did to them.
TEST_F(FieldSheetTest, TheReferenceDialogGivesANewFormatItsFullRange) {
    const struct {
        const char* name;
        unsigned short format;
        bool fullRange;
    } cases[] = {{"another format", fieldtest::kDoubleWordFormat, true}, {"the same format", fieldtest::kWordFormat, false}};
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>(5);
        tagFIELDREC& record = *field->GetFieldRecord();
        record.display.access = 1;
        record.display.minimum = 5;
        record.display.maximum = 250;
        // Stands in for what a user does in the controller dialog. It runs when the page's \"...\"
        // button is pressed and changes the record that the page then reads back.
        plugin.edit = [&](tagFIELDREC& edited) {
            MECPlcDriver driver;
            ASSERT_TRUE(driver.LoadDriver(CString(fieldtest::kPlugin)));
            driver.SetDataFormat(c.format, &edited.address);
            // Both limits are spoiled on purpose. If the page just kept what the dialog returned,
            // the case with the same format would end at 0 and 0 and not at the noted 5 and 250.
            edited.display.minimum = edited.display.maximum = 0;
            driver.FreeDrivers();
        };
        CFieldNumericOb object;
        std::string reference;
        Run(object, *field, [&](win32::DialogPilot&, CFieldPps& pps) {
            win32::DialogPilot page = Shown(pps);
            page.press(IDC_FIELD_BROWSE);
            reference = page.text(IDC_FIELD_REFERENCE);
        });
        // The callback refers to this round's case, so it is removed before the round ends.
        plugin.edit = nullptr;
        DWORD fullMinimum = 0, fullMaximum = 0;
        {
            // The expected range is worked out on a copy with a driver link of its own, so the
            // calculation leaves the record under test alone. The inner block ends the link before
            // the limits are compared.
            tagFIELDREC probe = record;
            fields::FieldDriverLink link;
            ASSERT_TRUE(link.Prepare(probe));
            link.FullRange(probe, fullMinimum, fullMaximum);
            EXPECT_EQ(reference, std::string(link.ReferenceText(*field).GetString())) << c.name;
        }
        EXPECT_FALSE(reference.empty()) << c.name;
        if (c.fullRange) {
            EXPECT_EQ(+record.display.minimum, fullMinimum) << c.name;
            EXPECT_EQ(+record.display.maximum, fullMaximum) << c.name;
        } else {
            EXPECT_EQ(+record.display.minimum, 5u) << c.name;
            EXPECT_EQ(+record.display.maximum, 250u) << c.name;
        }
    }
}

// A static attribute needs no reference and takes one display attribute;
// a dynamic one keeps the sheet open until it has a reference.
TEST_F(FieldSheetTest, TheAttributePageAsksADynamicAttributeForAReference) {
    // With no driver served, a reference text cannot appear by itself, so the dynamic attribute
    // below is certain to lack one.
    plugin.serve = false;  // no reference text can be made
    // A display that shows all three attributes.
    const WORD flagsBefore = PanelWindow().display.displayFlags;
    PanelWindow().display.displayFlags |= DISPLAY_FLAG_HIGHLIGHT | DISPLAY_FLAG_BLINK | DISPLAY_FLAG_REVERSE;
    auto field = NewField<CAttributeField>(8);
    tagFIELDREC& record = *field->GetFieldRecord();
    // Starts as a static attribute with nothing switched on, so whatever is found set afterwards
    // comes from the presses in the script.
    record.attribute = 0;
    CFieldAttributeOb object;
    std::vector<bool> referenceEnabled;
    int result = Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        referenceEnabled.push_back(page.isEnabled(IDC_FIELD_REFERENCE));
        // Reverse is pressed first and highlight second. The later press replaces the earlier one,
        // which is why reverse must be off in the end.
        page.press(IDC_FIELD_REVERSE);
        page.press(IDC_FIELD_HIGHLIGHT);
    });
    EXPECT_EQ(result, IDOK) << "a static attribute has no reference";
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(field->IsHighlight());
    EXPECT_FALSE(field->IsReverse()) << "one attribute at a time";
    EXPECT_FALSE(field->IsBlink());

    // The second run goes on with the same field. The script presses OK itself and the sheet must
    // refuse it; the IDCANCEL given to Run then closes the sheet, so the result tells whether OK
    // was really held back.
    result = Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        ASSERT_TRUE(page.choose(IDC_FIELD_STYLE_LIST, 1));
        referenceEnabled.push_back(page.isEnabled(IDC_FIELD_REFERENCE));
        // Blink could be chosen for the static attribute on this panel; with the dynamic one it is
        // locked.
        EXPECT_FALSE(page.isEnabled(IDC_FIELD_BLINK));
        sheet.press(IDOK);
    }, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Please enter a reference value."}));
    // The bit is set although the sheet was cancelled, because Run hands the sheet the field
    // itself and the page writes its choices at once.
    EXPECT_NE(record.attribute & 0x80, 0) << "dynamic";
    EXPECT_EQ(field->GetRecord()->shapeStyle, 1) << "the header keeps the mode too";
    EXPECT_EQ(referenceEnabled, (std::vector<bool>{false, true}));
    // The panel window's settings are changed in place, so the earlier flags are put back for
    // whatever uses the window next.
    PanelWindow().display.displayFlags = flagsBefore;
}

// A base the General page cannot show (the binary a bit format left in the
// controller dialog) becomes the decimal it shows when "..." gives another
// format, so the new full range is the decimal one; a hexadecimal field
// stays hexadecimal.
TEST_F(FieldSheetTest, ANewFormatsLimitsFollowTheBaseThePageShows) {
    constexpr BYTE kBinary = 0, kDecimal = 2, kHex = 3;
    const struct {
        BYTE leftByDialog;
        BYTE base;  // after "..."
    } cases[] = {{kBinary, kDecimal}, {1, kDecimal}, {kHex, kHex}, {kDecimal, kDecimal}};
    // A base of 0 or 1 has no button on the page and turns into 2, decimal. Bases 2 and 3 can be
    // shown and stay as they are.
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>(5);
        tagFIELDREC& record = *field->GetFieldRecord();
        record.display.access = 1;
        record.display.minimum = 5;
        record.display.maximum = 250;
        plugin.edit = [&](tagFIELDREC& edited) {
            MECPlcDriver driver;
            ASSERT_TRUE(driver.LoadDriver(CString(fieldtest::kPlugin)));
            driver.SetDataFormat(fieldtest::kDoubleWordFormat, &edited.address);
            // Replaces the base bits and keeps the other display flags, so the case varies the
            // base and the data format and nothing else.
            edited.display.flags = static_cast<BYTE>((edited.display.flags & ~kDispBaseMask) |
                                                     ((c.leftByDialog << kDispBaseShift) & kDispBaseMask));
            driver.FreeDrivers();
        };
        CFieldNumericOb object;
        bool decimalShown = false, hexShown = false;
        Run(object, *field, [&](win32::DialogPilot&, CFieldPps& pps) {
            win32::DialogPilot page = Shown(pps);
            page.press(IDC_FIELD_BROWSE);
            decimalShown = page.isChecked(IDC_FIELD_DECIMAL);
            hexShown = page.isChecked(IDC_FIELD_HEXADECIMAL);
        });
        plugin.edit = nullptr;
        const int base = (record.display.flags & kDispBaseMask) >> kDispBaseShift;
        EXPECT_EQ(base, c.base) << "left " << int(c.leftByDialog);
        EXPECT_EQ(decimalShown, c.base == kDecimal) << "left " << int(c.leftByDialog);
        EXPECT_EQ(hexShown, c.base == kHex) << "left " << int(c.leftByDialog);
        DWORD fullMinimum = 0, fullMaximum = 0;
        // The copy carries the base the record ended with, so the range asked for here is that of
        // the shown base. Limits computed before the base was corrected would differ wherever the
        // two bases have different ranges.
        tagFIELDREC probe = record;
        fields::FieldDriverLink link;
        ASSERT_TRUE(link.Prepare(probe));
        link.FullRange(probe, fullMinimum, fullMaximum);
        EXPECT_EQ(+record.display.minimum, fullMinimum) << "left " << int(c.leftByDialog);
        EXPECT_EQ(+record.display.maximum, fullMaximum) << "left " << int(c.leftByDialog);
    }
}

// A static attribute offers each attribute the panel's display shows, by
// that attribute's own bit; the display's other flags do not count.
TEST_F(FieldSheetTest, TheAttributePageOffersTheAttributesThePanelShows) {
    plugin.serve = false;
    const WORD flagsBefore = PanelWindow().display.displayFlags;
    // A display flag that is none of the three attributes. The page must offer nothing for it,
    // just as for a display with no flags at all.
    constexpr WORD kGraphics = 0x0080;
    const struct {
        WORD displayFlags;
        bool highlight, blink, reverse;
    } cases[] = {
        {DISPLAY_FLAG_HIGHLIGHT | DISPLAY_FLAG_BLINK | DISPLAY_FLAG_REVERSE, true, true, true},
        {DISPLAY_FLAG_REVERSE, false, false, true},
        {DISPLAY_FLAG_HIGHLIGHT | DISPLAY_FLAG_BLINK, true, true, false},
        {kGraphics, false, false, false},
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        // The flags are set before the sheet is opened, so the page meets them when it fills its
        // controls.
        PanelWindow().display.displayFlags = c.displayFlags;
        auto field = NewField<CAttributeField>(8);
        field->GetFieldRecord()->attribute = 0;
        CFieldAttributeOb object;
        bool highlight = false, blink = false, reverse = false;
        Run(object, *field, [&](win32::DialogPilot&, CFieldPps& pps) {
            win32::DialogPilot page = Shown(pps);
            highlight = page.isEnabled(IDC_FIELD_HIGHLIGHT);
            blink = page.isEnabled(IDC_FIELD_BLINK);
            reverse = page.isEnabled(IDC_FIELD_REVERSE);
        });
        EXPECT_EQ(highlight, c.highlight) << std::hex << c.displayFlags;
        EXPECT_EQ(blink, c.blink) << std::hex << c.displayFlags;
        EXPECT_EQ(reverse, c.reverse) << std::hex << c.displayFlags;
    }
    // Restored after the last case, since each round overwrites the flags of the shared panel
    // window.
    PanelWindow().display.displayFlags = flagsBefore;
}

// Without a plug-in the pages still open: the capability questions answer
// "no", the reference stays empty and the sheet asks for one.
TEST_F(FieldSheetTest, WithoutAPluginThePagesOpenAndAskForAReference) {
    plugin.serve = false;
    auto field = NewField<CNumericField>(5);
    field->GetFieldRecord()->display.access = 1;
    CFieldNumericOb object;
    // The placeholder text and the two true values differ from the expected results, so an unread
    // control would be noticed.
    std::string reference = "?";
    bool signedEnabled = true, readWriteEnabled = true;
    const int result = Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        win32::DialogPilot general = Shown(pps);
        reference = general.text(IDC_FIELD_REFERENCE);
        signedEnabled = general.isEnabled(IDC_FIELD_SIGNED);
        // Every page is activated once, because opening each one without a driver is part of what
        // is tested. Page 2 is then activated again for the read/write choice.
        for (int page = 1; page < pps.GetPageCount(); ++page) pps.SetActivePage(page);
        pps.SetActivePage(2);
        readWriteEnabled = Shown(pps).isEnabled(IDC_RANGE_READ_WRITE);
        // OK is refused for lack of a reference; the sheet is ended by the IDCANCEL that Run
        // presses after the script.
        sheet.press(IDOK);
    }, IDCANCEL);
    EXPECT_TRUE(reference.empty());
    EXPECT_FALSE(signedEnabled);
    EXPECT_FALSE(readWriteEnabled);
    EXPECT_EQ(shown, (std::vector<std::string>{"Please enter a reference value."})) << "OK keeps the sheet open";
    EXPECT_EQ(result, IDCANCEL);
    // Makes sure the sheet did ask for the driver, so that the answers above come from a failed
    // load and not from a load that was not tried.
    EXPECT_GT(plugin.loads, 0);
}

// ---- range and scaling ------------------------------------------------------------------

// The range page of a field, driven by `script` with the page's pilot.
class RangePageTest : public FieldSheetTest {
protected:
    // The script gets a pilot for the range page, not for the sheet. That pilot can still be used
    // after the script has gone to another page and come back.
    void OnRange(CFieldRec& field, CPavOb& object, const std::function<void(win32::DialogPilot&, CFieldPps&)>& script) {
        Run(object, field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
            pps.SetActivePage(2);
            win32::DialogPilot page = Shown(pps);
            script(page, pps);
        });
    }
    // These controls are switched on and off together. The two browse buttons are left out because
    // they also depend on whether a limit is a reference, so enabled limits alone say nothing
    // about them.
    static constexpr int kLimitControls[] = {IDC_RANGE_MIN_CONSTANT, IDC_RANGE_MIN_REFERENCE, IDC_RANGE_MAX_CONSTANT,
                                             IDC_RANGE_MAX_REFERENCE, IDC_RANGE_MIN_EDIT, IDC_RANGE_MAX_EDIT,
                                             IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL};
};

TEST_F(RangePageTest, LimitsAreEditedOnlyForWritableFieldsAndBargraphs) {
    // For numeric fields the access bit decides: 0 locks the limits and 1 opens them. An ASCII
    // field stays locked even with the bit set, and a bargraph is open even without it.
    const struct {
        const char* name;
        BYTE type;
        BYTE access;
        bool enabled;
    } cases[] = {
        {"ASCII", model::kDisplayAscii, 1, false},
        {"read-only numeric", model::kDisplayNumeric, 0, false},
        {"read/write numeric", model::kDisplayNumeric, 1, true},
        {"bargraph", model::kDisplayBarVertical, 0, true},
    };
    for (const auto& c : cases) {
        // The same field class and sheet serve all four cases; the display type in the record is
        // what makes the page treat one as ASCII or as a bargraph.
        auto field = NewField<CNumericField>(4, c.type);
        field->GetFieldRecord()->display.access = c.access;
        CFieldNumericOb object;
        OnRange(*field, object, [&](win32::DialogPilot& page, CFieldPps& pps) {
            for (int id : kLimitControls) EXPECT_EQ(page.isEnabled(id), c.enabled) << c.name << " control " << id;
            // "..." serves a reference only, so it is off whenever the limits are.
            if (!c.enabled)
                for (int id : {IDC_RANGE_MIN_BROWSE, IDC_RANGE_MAX_BROWSE})
                    EXPECT_FALSE(page.isEnabled(id)) << c.name << " control " << id;
        });
    }

    auto field = NewField<CNumericField>(4);
    CFieldNumericOb object;
    OnRange(*field, object, [&](win32::DialogPilot& page, CFieldPps& pps) {
        // The controls must follow the choice at once, without closing the sheet or leaving the
        // page.
        page.press(IDC_RANGE_READ_WRITE);
        for (int id : kLimitControls) EXPECT_TRUE(page.isEnabled(id)) << "after Read/Write " << id;
        // The script holds the page's pilot, so one for the whole sheet is made from its handle
        // for the picture.
        Picture(win32::DialogPilot(pps.GetSafeHwnd()), IDD_FIELD_RANGE);
    });

    auto bar = NewField<CBarGraphField>(2, model::kDisplayBarVertical);
    // The bit is set although a bargraph cannot write. The page shows it as read-only on opening,
    // and the bit is gone from the record when the sheet has closed.
    bar->GetFieldRecord()->display.access = 1;
    CFieldBargraphOb barOb;
    OnRange(*bar, barOb, [&](win32::DialogPilot& page, CFieldPps&) {
        EXPECT_TRUE(page.isChecked(IDC_RANGE_READ_ONLY)) << "a bargraph only shows its value";
    });
    EXPECT_EQ(bar->GetFieldRecord()->display.access & 1, 0);
}

TEST_F(RangePageTest, AMinimumAboveTheMaximumRaisesTheMaximum) {
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    record.display.access = 1;
    record.display.minimum = 0;
    record.display.maximum = 100;
    CFieldNumericOb object;
    std::string maximum, limit;
    OnRange(*field, object, [&](win32::DialogPilot& page, CFieldPps&) {
        limit = page.text(IDC_RANGE_MAX_LIMIT);
        // 500 is above the present maximum of 100. When the focus leaves the box the page moves
        // the maximum up to 500 and does not reject the typed value or cut it to 100.
        page.setText(IDC_RANGE_MIN_EDIT, "500");
        KillFocus(page, IDC_RANGE_MIN_EDIT);
        maximum = page.text(IDC_RANGE_MAX_EDIT);
    });
    EXPECT_EQ(maximum, "500");
    EXPECT_EQ(+record.display.minimum, 500u);
    EXPECT_EQ(+record.display.maximum, 500u);
    EXPECT_FALSE(limit.empty()) << "the format's largest value is shown beside the maximum";
}

TEST_F(RangePageTest, AReferenceForTheMinimumBecomesAFiveRecordTableOnLeavingThePage) {
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    record.display.access = 1;
    record.display.minimum = 10;
    record.display.maximum = 20;
    DWORD fullMinimum = 0, fullMaximum = 0;
    {
        // The format's range is taken before the sheet opens, while the record still has its plain
        // limits of 10 and 20. The new table must carry the format's range and not these two
        // numbers.
        fields::FieldDriverLink link;
        ASSERT_TRUE(link.Prepare(record));
        link.FullRange(record, fullMinimum, fullMaximum);
    }
    CFieldNumericOb object;
    std::string caption;
    OnRange(*field, object, [&](win32::DialogPilot& page, CFieldPps& pps) {
        page.press(IDC_RANGE_MIN_REFERENCE);
        // The table is built when the page is left, not when Reference is pressed, so the script
        // has to move on before it can look at the record.
        pps.SetActivePage(3);
        ASSERT_EQ(+record.extraCount, model::kReferenceRecords);
        const auto table = model::ExtraRecords(record);
        ASSERT_EQ(table.size(), 5u);
        // The new entry's address must be that of a default record, not a copy of the field's own
        // address.
        tagFIELDREC expected{};
        model::GetDefaultFieldRecord(expected);
        EXPECT_EQ(std::memcmp(&table[0].address, &expected.address, sizeof expected.address), 0)
            << "the project's default record";
        EXPECT_EQ(+table[0].display.minimum, fullMinimum);
        EXPECT_EQ(+table[0].display.maximum, fullMaximum);
        EXPECT_EQ(+table[0].display.numerator, 1u);
        EXPECT_NE(record.indexFlags & model::kExtraBlock, 0);
        // Going back shows that the page reads the new state again: with a reference in use, the
        // access group carries the caption for indexed fields.
        pps.SetActivePage(2);
        caption = page.text(IDC_RANGE_ACCESS_GROUP);
        page.press(IDC_RANGE_MIN_CONSTANT);
        // Leaving the page a second time applies Constant. The count, the table and the
        // extra-block flag all have to go, because a leftover flag would still mark the field as
        // having an extra block.
        pps.SetActivePage(3);
    });
    EXPECT_EQ(caption, "Access for Indexed fields");
    EXPECT_EQ(+record.extraCount, 0) << "Constant again removes the table";
    EXPECT_EQ(+record.extraRecords, 0u);
    EXPECT_EQ(record.indexFlags & model::kExtraBlock, 0);
}

TEST_F(RangePageTest, AZeroDivisorCannotBeTyped) {
    auto field = NewField<CNumericField>(5);
    CFieldNumericOb object;
    std::string divisor;
    Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        pps.SetActivePage(3);
        win32::DialogPilot page = Shown(pps);
        // The 0 is replaced by 1 as soon as it is typed, without a focus change, so the record
        // does not hold a zero divisor even for the time the page is open.
        page.setText(IDC_SCALE_A2_EDIT, "0");
        divisor = page.text(IDC_SCALE_A2_EDIT);
        Picture(sheet, IDD_FIELD_SCALING);
        pps.SetActivePage(1);
        Picture(sheet, IDD_FIELD_LAYOUT);
    });
    EXPECT_EQ(divisor, "1");
    EXPECT_NE(+field->GetFieldRecord()->display.denominator, 0u);
}

// The indirect-addressing dialog edits one index entry: its scaling page
// offers no references and leaves the field's reference table alone.
TEST_F(RangePageTest, InEntryModeTheScalingPageOffersNoReferences) {
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    GiveMinimumReference(record);
    const DWORD table = record.extraRecords;
    // Copies the table's bytes before the dialog runs, so that a change made in place would show,
    // not just a table that was exchanged.
    const std::vector<BYTE> before(win32::resolve(table, 5 * sizeof(tagFIELDREC)).begin(),
                                   win32::resolve(table, 5 * sizeof(tagFIELDREC)).end());
    // The sheet is put together by hand with this one page, because the field's own sheet would
    // open the page in its normal mode. The 1 handed to the page selects the entry mode tested
    // here.
    CFieldPps sheet(nullptr, field.get(), nullptr);
    CFieldScalePpg2 page(field.get(), 1);
    sheet.AddPage(&page);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot scaling(page.GetSafeHwnd());
        for (int id : {IDC_SCALE_A1_CONSTANT, IDC_SCALE_A1_REFERENCE, IDC_SCALE_A2_CONSTANT, IDC_SCALE_A2_REFERENCE,
                       IDC_SCALE_B_CONSTANT, IDC_SCALE_B_REFERENCE})
            EXPECT_FALSE(scaling.isEnabled(id)) << "radio " << id;
        EXPECT_TRUE(scaling.isEnabled(IDC_SCALE_A1_EDIT)) << "the factors themselves stay editable";
        // Shows that the page still edits in this mode: the factor must arrive in the record while
        // the reference choices stay locked.
        scaling.setText(IDC_SCALE_A1_EDIT, "3");
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(+record.display.numerator, 3u);
    // Three things have to hold: the same table handle, the same count and the same bytes. A table
    // rebuilt with equal contents would fail the first check.
    ASSERT_EQ(+record.extraRecords, +table) << "the table is the field's own still";
    ASSERT_EQ(+record.extraCount, model::kReferenceRecords);
    const auto after = win32::resolve(table, 5 * sizeof(tagFIELDREC));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
}

// A table from a damaged image that holds fewer records than its count is
// read as none: the pages neither read past it nor keep its records.
TEST_F(RangePageTest, AReferenceTableShorterThanItsCountIsNone) {
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    record.display.access = 1;
    // Two records are stored under a count of five. The 77 in the first one is the telltale: it
    // must not turn up in any table made later.
    std::vector<tagFIELDREC> two(2);
    two[0].fieldClass = 2;
    two[0].display.minimum = 77;
    record.extraRecords = model::DupBuffer(two.data(), two.size() * sizeof(tagFIELDREC));
    record.extraCount = model::kReferenceRecords;
    model::SetRoleInUse(record, model::RefRole::Minimum, true);
    record.indexFlags |= model::kExtraBlock;
    CFieldNumericOb object;
    OnRange(*field, object, [&](win32::DialogPilot& page, CFieldPps& pps) {
        page.press(IDC_FIELD_PLC);  // not on this page: nothing happens
        pps.SetActivePage(0);
        win32::DialogPilot general = Shown(pps);
        // Going to a variable and back makes the general page note the references and restore
        // them, which is one way the short table could be read or kept.
        general.press(IDC_FIELD_VARIABLE);
        general.press(IDC_FIELD_PLC);
        pps.SetActivePage(2);
        // Leaving the range page builds the reference table again, since the role bit for the
        // minimum is still set. It must be a complete one of five records that starts from 0, not
        // from 77.
        pps.SetActivePage(3);
    });
    const auto table = model::ExtraRecords(record);
    ASSERT_EQ(table.size(), 5u) << "the minimum is still a reference: a whole table again";
    EXPECT_EQ(+table[0].display.minimum, 0u) << "nothing of the short table was taken";
}

// B behind a reference is the neutral offset 0, so that "Constant" later
// starts from no offset at all.
TEST_F(RangePageTest, AnOffsetThatBecomesAReferenceLeavesNoOffsetBehind) {
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    // Scaling is switched on with an offset of 5, so a value left behind could be seen after the
    // return to Constant.
    record.display.flags |= kDispScaling;
    record.display.offset = 5;
    CFieldNumericOb object;
    std::string shown;
    Run(object, *field, [&](win32::DialogPilot&, CFieldPps& pps) {
        pps.SetActivePage(3);
        win32::DialogPilot page = Shown(pps);
        page.press(IDC_SCALE_B_REFERENCE);
        // Checked while the reference is still chosen: the offset is cleared by the press itself,
        // not when the page is left.
        EXPECT_EQ(+record.display.offset, 0u);
        page.press(IDC_SCALE_B_CONSTANT);
        shown = page.text(IDC_SCALE_B_EDIT);
    });
    EXPECT_EQ(shown, "0");
    EXPECT_EQ(+record.display.offset, 0u);
}

// ---- fonts -------------------------------------------------------------------------------

class FontPageTest : public FieldSheetTest {
protected:
    FontPageTest() {
        env.panel.displayFlags = DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
        env.panel.trueTypeNumericFields = true;
        model::SetTrueTypeFileLookup(&files);
        previousFonts = win32::setFontDialogPresenter([this](const win32::FontDialogRequest& request) {
            win32::FontDialogAnswer answer;
            answer.ok = true;
            // Starting from the requested font keeps its size and style, so the face is the one
            // thing that the answer changes.
            answer.font = request.font;
            std::strncpy(answer.font.lfFaceName, chosenFace.c_str(), sizeof answer.font.lfFaceName - 1);
            return answer;
        });
    }
    ~FontPageTest() override {
        // Both hooks point into this fixture, the presenter through its captured pointer and the
        // lookup through a member. They have to be removed before the fixture is gone.
        win32::setFontDialogPresenter(previousFonts);
        model::SetTrueTypeFileLookup(nullptr);
    }

    // Every face lives in the file of its name, a collection for "Cambria".
    class Files : public model::TrueTypeFileLookup {
    public:
        // Size and style are ignored; the ending of the file name is what tells a collection from
        // a single font.
        std::string FileOf(const std::string& face, LONG, bool) const override {
            return face == "Cambria" ? "CAMBRIA.TTC" : face + ".ttf";
        }
    } files;
    // Read when the font dialog is asked for and not when the presenter is installed, so a test
    // can change it from one case to the next.
    std::string chosenFace;
    win32::FontDialogPresenter previousFonts;
};

TEST_F(FontPageTest, ANumericFieldRefusesAFontFromACollection) {
    // Cambria maps to a .TTC file and must be refused with a message; Verdana maps to Verdana.ttf
    // and must be taken without one.
    const struct {
        const char* face;
        bool taken;
    } cases[] = {{"Cambria", false}, {"Verdana", true}};
    for (const auto& c : cases) {
        shown.clear();
        chosenFace = c.face;
        auto field = NewField<CNumericField>(5);
        CFieldNumericOb object;
        Run(object, *field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
            pps.SetActivePage(1);
            win32::DialogPilot page = Shown(pps);
            EXPECT_TRUE(FontSizeButtonShown(*TextPage(pps))) << "the panel font";
            // The custom font has to be chosen before the font button is pressed. This step alone
            // already hides the size button, as the second check shows.
            page.press(IDC_FIELD_FONT_CUSTOM);
            EXPECT_FALSE(FontSizeButtonShown(*TextPage(pps))) << "a TrueType font has no panel size";
            page.press(IDC_FIELD_FONT_BUTTON);
            Picture(sheet, IDD_FIELD_LAYOUT);
        });
        CTTFData font;
        field->GetTrueTypeFont(font);
        // One comparison covers both cases: the stored face equals the chosen one exactly when the
        // font was to be accepted.
        EXPECT_EQ(font.GetFaceName() == c.face, c.taken) << c.face;
        EXPECT_EQ(shown, c.taken ? std::vector<std::string>{}
                                 : std::vector<std::string>{"Selected Font can not be used with this field"})
            << c.face;
    }

    auto date = NewField<CDateField>(8);
    CFieldDateOb dateOb;
    int pages = 0;
    Run(dateOb, *date, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        pages = pps.GetPageCount();
        EXPECT_NE(Shown(pps).control(IDC_FIELD_FONT_FIXED), nullptr) << "the TrueType layout";
        Picture(sheet, IDD_TTF_LAYOUT);
    });
    EXPECT_EQ(pages, 2) << "the layout and the attributes";
}

// The TrueType layout of a date field offers the panel font sizes only while
// the field shows the panel font.
TEST_F(FontPageTest, ADateFieldOffersFontSizesOnlyInThePanelFont) {
    for (const SHORT kind : {CHUNK_FONT_PANEL, CHUNK_FONT_TRUETYPE}) {
        auto date = NewField<CDateField>(8);
        date->SetFontKind(kind);
        CFieldDateOb object;
        // Starts with the wrong answer for each font kind, so the test fails if the script does
        // not set it.
        bool offered = kind != CHUNK_FONT_PANEL;
        Run(object, *date, [&](win32::DialogPilot&, CFieldPps& pps) { offered = FontSizeButtonShown(*TextPage(pps)); });
        EXPECT_EQ(offered, kind == CHUNK_FONT_PANEL) << kind;
    }
}

TEST_F(FontPageTest, FixedFontForAMessageFieldTruncatesOnlyWhenConfirmed) {
    for (const int reply : {IDNO, IDYES}) {
        // The reply that the question about truncation will get. Both replies are run, since No
        // has to leave everything untouched.
        answer = reply;
        CTTFMsgTextField field;
        field.Init();
        field.SetFontKind(CHUNK_FONT_TRUETYPE);
        // The message needs a list to go into, so one is added if Init has left none.
        if (field.GetMessageLists().empty()) field.GetMessageLists().push_back(std::make_unique<CMsgString>());
        // The pointer is kept beside the list so that the texts can be read after the sheet has
        // closed. It has two languages with two lines each, to show that every language is cut and
        // not just the first.
        auto* message = new CLightMLStringBasic(2);
        message->PutLanguage(0, CString("one\r\ntwo"));
        message->PutLanguage(1, CString("uno\r\ndos"));
        field.GetMessageLists().front()->Append(message);
        CFieldPps sheet(nullptr, &field, nullptr);
        CFieldTextMsgLayout page(&field);
        sheet.AddPage(&page);
        std::vector<std::string> asked;
        bool sizeBefore = true, sizeAfter = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            win32::DialogPilot layout(page.GetSafeHwnd());
            EXPECT_TRUE(layout.isChecked(IDC_MSG_FONT_CUSTOM));
            const HWND bar = page.GetToolBar().GetSafeHwnd();
            // Here the size button stays in the bar and is enabled or disabled, so its enabled
            // state is read, not whether it is hidden.
            sizeBefore = ::SendMessage(bar, TB_ISBUTTONENABLED, ID_TEXT_FONT_SIZE, 0) != 0;
            // This press raises the question. With No the font kind stays TrueType and the size
            // button stays disabled; with Yes both change at once.
            layout.press(IDC_MSG_FONT_FIXED);
            sizeAfter = ::SendMessage(bar, TB_ISBUTTONENABLED, ID_TEXT_FONT_SIZE, 0) != 0;
            if (reply == IDYES) Picture(pilot, IDD_FIELD_MSG_LAYOUT);
            pilot.press(IDOK);
        });
        // Cleared just before the sheet runs, so that the one message counted below is the
        // question itself.
        shown.clear();
        sheet.DoModal();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], " Changing the style from Custom/Global to Fixed, Messages will be truncated ");
        EXPECT_FALSE(sizeBefore) << "a TrueType message has no panel font size";
        EXPECT_EQ(sizeAfter, reply == IDYES) << "the panel font offers its sizes";
        if (reply == IDNO) {
            EXPECT_EQ(field.GetFontKind(), CHUNK_FONT_TRUETYPE);
            EXPECT_EQ(std::string(message->GetLanguage(1).GetString()), "uno\r\ndos");
        } else {
            EXPECT_EQ(field.GetFontKind(), CHUNK_FONT_PANEL);
            // Yes keeps the first line of each language: \"one\\r\\ntwo\" becomes \"one\" and
            // \"uno\\r\\ndos\" becomes \"uno\".
            EXPECT_EQ(std::string(message->GetLanguage(0).GetString()), "one");
            EXPECT_EQ(std::string(message->GetLanguage(1).GetString()), "uno");
        }
    }
}

// ---- on the page view ------------------------------------------------------------------

TEST_F(FieldSheetTest, ANumericFieldEditedOnThePageIsStoredWithItsLimits) {
    CNumericField* field = Place<CNumericField>(5);
    field->GetFieldRecord()->display.access = 1;
    // The field is placed before the view is opened, so the view already has an object for it, and
    // that object is the first one.
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();
    ASSERT_NE(dynamic_cast<CFieldNumericOb*>(object), nullptr);
    page.SelectOb(object, 0);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        pps->SetActivePage(2);
        win32::DialogPilot range = Shown(*pps);
        range.setText(IDC_RANGE_MIN_EDIT, "5");
        // The limits are typed one after the other, with a focus change after each. The minimum is
        // thus taken over before the maximum is edited.
        KillFocus(range, IDC_RANGE_MIN_EDIT);
        range.setText(IDC_RANGE_MAX_EDIT, "250");
        KillFocus(range, IDC_RANGE_MAX_EDIT);
        sheet.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 12)));
    // Two limits were changed on one visit to the sheet, and they must arrive as a single command,
    // so that one undo takes back both.
    ASSERT_EQ(host.ran.size(), 1u) << "one undoable change";
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB);
    EXPECT_EQ(+field->GetFieldRecord()->display.minimum, 5u);
    EXPECT_EQ(+field->GetFieldRecord()->display.maximum, 250u);

    // Stores the field and loads it into a fresh one, which shows that the limits and the address
    // survive in the stored form and not just in memory.
    CNumericField reopened;
    SerializeFromBytes(reopened, SerializeToBytes(*field));
    ASSERT_NE(reopened.GetFieldRecord(), nullptr);
    EXPECT_EQ(+reopened.GetFieldRecord()->display.minimum, 5u);
    EXPECT_EQ(+reopened.GetFieldRecord()->display.maximum, 250u);
    EXPECT_EQ(std::memcmp(&reopened.GetFieldRecord()->address, &field->GetFieldRecord()->address, sizeof(uPLCADR)), 0);
}

TEST_F(FieldSheetTest, AWidthPastThePageIsRefusedOnThePageView) {
    Place<CNumericField>(5);
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();
    page.SelectOb(object, 0);
    std::vector<std::string> widths;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        win32::DialogPilot general = Shown(*pps);
        // 12 is accepted and 45 refused. The box then shows 12 again, the last accepted width and
        // not the 5 the field started with.
        for (const char* typed : {"12", "45"}) {
            general.setText(IDC_FIELD_WIDTH, typed);
            widths.push_back(general.text(IDC_FIELD_WIDTH));
        }
        sheet.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 12)));
    EXPECT_EQ(widths, (std::vector<std::string>{"12", "12"})) << "45 cells do not fit the 40 of the page";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "The size of the object is invalid.");
    // The size is read from the object's own chunk after OK, so it is the stored field that has to
    // have the 12 cells.
    EXPECT_EQ(dynamic_cast<CFieldRec*>(object->GetChunk())->GetSizeInCells().cx, 12);
}

// A new field drawn with its tool: the size its sheet gave it before OK is
// what the page gets, not the rectangle the drag left. An attribute field
// drawn 8 x 4 cells given width 3, a numeric field drawn 4 wide given 6, a
// message field given 7; a date field drawn 8 x 1 and given Double takes the
// 16 x 2 of its pattern at that size.
TEST_F(FieldSheetTest, ANewFieldKeepsTheSizeItsSheetGaveIt) {
    CPageView& page = Open(400, 200);
    // The controller's address dialog gives the plug-in's first address.
    plugin.edit = [](tagFIELDREC& record) {
        MECPlcDriver driver;
        ASSERT_TRUE(driver.LoadDriver(CString(fieldtest::kPlugin)));
        sTARGSETUP target{};
        uPLCSETUP setup{};
        driver.InitPlcDefaults(&target, nullptr, &setup, &record, 0);
        driver.SetDataFormat(fieldtest::kWordFormat, &record.address);
        driver.FreeDrivers();
    };
    const struct {
        const char* kind;
        UINT tool;
        // In pixels, with 8 to a cell: 8 to 72 is 8 cells wide and 8 to 40 is 4 high. Each
        // expected size differs from the drawn one, so a field that kept its drag rectangle would
        // fail. The tops also differ from case to case, which is how the inserted field is found.
        model::Rect drawn;
        std::function<void(win32::DialogPilot&)> answer;
        model::Size cells;
    } cases[] = {
        {"attribute", kAttributeFieldTool, {8, 8, 72, 40},
         [](win32::DialogPilot& general) { general.setText(IDC_FIELD_WIDTH, "3"); }, {3, 4}},
        {"numeric", kNumericFieldTool, {8, 48, 40, 56},
         [](win32::DialogPilot& general) {
             general.press(IDC_FIELD_BROWSE);
             general.setText(IDC_FIELD_WIDTH, "6");
         },
         {6, 1}},
        {"message", kMsgTextFieldTool, {8, 64, 40, 72},
         [](win32::DialogPilot& general) {
             general.press(IDC_FIELD_BROWSE);
             general.setText(IDC_FIELD_WIDTH, "7");
         },
         {7, 1}},
        {"date", kDateFieldTool, {8, 80, 72, 88},
         [](win32::DialogPilot& text) {
             ::SendMessage(text.dialog(), WM_COMMAND, MAKEWPARAM(ID_SIZE_DOUBLE, 0), 0);
         },
         {16, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptied for each kind, so that exactly one command per drawn field can be required.
        host.ran.clear();
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            win32::DialogPilot first = Shown(*pps);
            c.answer(first);
            sheet.press(IDOK);
        });
        page.SetCurrentTool(c.tool);
        // The move and the release are queued before the button goes down, because the press
        // handler follows the drag to its end before it returns. Queued later, they would come too
        // late for it.
        Queue(WM_MOUSEMOVE, MK_LBUTTON, c.drawn.right, c.drawn.bottom);
        Queue(WM_LBUTTONUP, 0, c.drawn.right, c.drawn.bottom);
        page.OnLButtonDownAt(MK_LBUTTON, c.drawn.left, c.drawn.top);
        // A script still pending would mean that no sheet had opened, and it would then run in the
        // next round's dialog.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the sheet opened";
        ASSERT_EQ(host.ran.size(), 1u) << "the field was inserted";
        EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_OB);
        CFieldRec* inserted = nullptr;
        CObDataChunkVector objects;
        Page().CollectObjects(objects);
        // The view's own object is not used; the page's data is searched for the field with the
        // drawn top edge, so the check covers what was really put on the page.
        for (CObDataChunk* object : objects)
            if (object->GetRect().top == c.drawn.top) inserted = dynamic_cast<CFieldRec*>(object);
        ASSERT_NE(inserted, nullptr);
        const model::Size cells = inserted->GetSizeInCells();
        EXPECT_EQ(cells.cx, c.cells.cx);
        EXPECT_EQ(cells.cy, c.cells.cy);
        // The record's size in characters of the field's font follows.
        const model::Size step = CObDataChunk::GetCharCellSize(inserted->GetRecord()->gridCode);
        EXPECT_EQ(+inserted->GetFieldRecord()->width, c.cells.cx / std::max<LONG>(1, step.cx));
        EXPECT_EQ(+inserted->GetFieldRecord()->height, c.cells.cy / std::max<LONG>(1, step.cy));
    }
    // Checked once for all four fields: neither the sizes nor the references may have raised a
    // message.
    EXPECT_EQ(shown, std::vector<std::string>{});
}

// ---- the panel font size of the text pages --------------------------------------------

// Numeric, date and time fields choose their panel font size on their text
// page; a bargraph shows no characters and offers none.
TEST_F(FieldSheetTest, TheTextPagesOfferTheFontSizeButtonByKind) {
    CFieldNumericOb numericOb;
    CFieldBargraphOb barOb;
    CFieldDateOb dateOb;
    CFieldTimeOb timeOb;
    const struct {
        const char* kind;
        CPavOb& object;
        std::unique_ptr<CFieldRec> field;
        // The text page is the second page for numeric fields and bargraphs but the first one for
        // dates and times.
        int textPage;
        bool offered;
    } cases[] = {
        {"numeric", numericOb, NewField<CNumericField>(5), 1, true},
        {"bargraph", barOb, NewField<CBarGraphField>(2, model::kDisplayBarVertical), 1, false},
        {"date", dateOb, NewField<CDateField>(8), 0, true},
        {"time", timeOb, NewField<CTimeField>(8), 0, true},
    };
    for (const auto& c : cases) {
        // The offered state starts reversed for each case. The bar is checked separately, so a
        // bargraph must have the bar and lack just this one button.
        bool hasBar = false, offered = !c.offered;
        Run(c.object, *c.field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
            pps.SetActivePage(c.textPage);
            CFieldTextPpg* ppg = TextPage(pps);
            ASSERT_NE(ppg, nullptr) << c.kind;
            hasBar = ppg->GetToolBar().GetSafeHwnd() != nullptr;
            offered = FontSizeButtonShown(*ppg);
            if (std::string(c.kind) == "date") PictureAs(sheet, "ObjectPage3426Date.png");
        });
        EXPECT_TRUE(hasBar) << c.kind;
        EXPECT_EQ(offered, c.offered) << c.kind;
    }
}

// Double only where the panel shows double-size characters; the large sizes
// only where the project offers them; the field's size is marked.
TEST_F(FieldSheetTest, TheSizeMenuOffersThePanelsSizesAndMarksTheFields) {
    const WORD flagsBefore = PanelWindow().display.displayFlags;
    // The first two cases differ in the display flag alone and decide whether Double is offered.
    // The last two differ in the size code alone and decide which entry is marked: 1 marks Regular
    // and 4 marks Double.
    const struct {
        WORD displayFlags;
        BYTE sizeCode;
        bool doubleOffered;
        UINT marked;
    } cases[] = {
        {0, 1, false, ID_SIZE_REGULAR},
        {0x0020, 1, true, ID_SIZE_REGULAR},
        {0x0020, 4, true, ID_SIZE_DOUBLE},
    };
    for (const auto& c : cases) {
        PanelWindow().display.displayFlags = c.displayFlags;
        auto field = NewField<CDateField>(8);
        field->GetRecord()->gridCode = c.sizeCode;
        CFieldDateOb object;
        std::vector<UINT> states;
        Run(object, *field, [&](win32::DialogPilot&, CFieldPps& pps) {
            // The menu is loaded on its own and not shown, so the test reads its states and has to
            // destroy it afterwards.
            HMENU bar = TextPage(pps)->LoadFontSizeMenu();
            ASSERT_NE(bar, nullptr);
            // Counts through the four size commands, whose numbers follow one another. The
            // distance from Regular is therefore also the index into the states.
            for (UINT id = ID_SIZE_REGULAR; id <= ID_SIZE_EXTRA_LARGE; ++id)
                states.push_back(GetMenuState(GetSubMenu(bar, 0), id, MF_BYCOMMAND));
            DestroyMenu(bar);
        });
        // Stops here if an entry is missing, because the states are read by index below.
        ASSERT_EQ(states.size(), 4u);
        EXPECT_FALSE(states[0] & MF_GRAYED) << "Regular is always offered";
        EXPECT_EQ((states[1] & MF_GRAYED) == 0, c.doubleOffered) << c.displayFlags;
        EXPECT_TRUE(states[2] & MF_GRAYED) << "the project offers no large sizes";
        EXPECT_TRUE(states[3] & MF_GRAYED);
        for (UINT id = ID_SIZE_REGULAR; id <= ID_SIZE_EXTRA_LARGE; ++id)
            EXPECT_EQ((states[id - ID_SIZE_REGULAR] & MF_CHECKED) != 0, id == c.marked) << id;
    }
    PanelWindow().display.displayFlags = flagsBefore;
}

// On a page view of 40 cells: Double makes a numeric field of 5 characters
// 10 x 2 cells and a date field 16 x 2, and OK stores the size code; a
// numeric field of 25 characters would leave the page, so Double is refused
// and it keeps Regular and its size.
TEST_F(FieldSheetTest, AFontSizeIsStoredOnOkAndRefusedWhenTheFieldWouldLeaveThePage) {
    auto* small = Place<CNumericField>(5);
    // Each field stands at its own height on the page, so the fields do not overlap while they are
    // at Regular size.
    auto* date = Place<CDateField>(8);
    date->SetRectExact({8, 32, 8 + 8 * 8, 40});
    auto* wide = Place<CNumericField>(25);
    wide->SetRectExact({8, 48, 8 + 8 * 25, 56});
    CPageView& page = Open();
    // At Double a character takes 2 by 2 cells: 5 characters become 10 by 2 and 25 would become
    // 50, more than the 40 cells of the page. The refused field keeps code 1 and its 25 by 1.
    const struct {
        CFieldRec* field;
        bool stands;
        int sizeCode;
        model::Size cells;
    } cases[] = {
        {small, true, 4, {10, 2}},
        {date, true, 4, {16, 2}},
        {wide, false, 1, {25, 1}},
    };
    for (const auto& c : cases) {
        CPavOb* object = nullptr;
        // Several fields are on the page, so the object is looked up by its field and not by its
        // position in the list.
        for (CPavOb* candidate : page.GetPageObjects().GetObjects())
            if (candidate->GetChunk() == c.field) object = candidate;
        ASSERT_NE(object, nullptr);
        page.SelectOb(object, 0);
        shown.clear();
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            // The command has to reach the text page, which is the first page for the date and the
            // second for the numeric fields.
            pps->SetActivePage(c.field == date ? 0 : 1);
            // The size menu's command, as the menu below the button sends it.
            ::SendMessage(pps->GetActivePage()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_SIZE_DOUBLE, 0), 0);
            // OK is pressed after a refusal too. The sheet must close normally, and what it stores
            // is the unchanged size.
            sheet.press(IDOK);
        });
        EXPECT_TRUE(page.EditObProperties(object, CPoint(c.field->GetRect().left + 2, c.field->GetRect().top + 2)));
        // Read through the object and not through the case's pointer, so the check is made on the
        // field the object holds after the edit.
        const auto* stored = dynamic_cast<CFieldRec*>(object->GetChunk());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(+stored->GetRecord()->gridCode, c.sizeCode);
        EXPECT_EQ(stored->GetSizeInCells().cx, c.cells.cx);
        EXPECT_EQ(stored->GetSizeInCells().cy, c.cells.cy);
        EXPECT_EQ(shown, c.stands ? std::vector<std::string>{}
                                  : std::vector<std::string>{"The size of the object is invalid."});
    }
}

TEST(FieldTooltips, ShowAtMostSeventyNineCharacters) {
    // A text of 120 characters is cut to 79, which leaves room for the terminating zero in a
    // tooltip buffer of 80. A short text passes unchanged.
    EXPECT_EQ(fields::TooltipText(CString(std::string(120, 'x').c_str())).size(), 79u);
    EXPECT_EQ(fields::TooltipText(CString("D100")), "D100");
}

}  // namespace

// ---- the indirect addressing dialog ---------------------------------------------------------

namespace {

// The controller sheet as the editor runs it, on the test plug-in.
class SheetServices : public fieldsheet::FieldSheetServices {
public:
    // The protocol number is ignored, so every field gets the test plug-in whatever its record
    // asks for.
    BOOL LoadDriverForProtocol(MECPlcDriver& driver, WORD) override { return fieldtest::LoadTestPlugin(driver); }
};

class ControllerSheetHost : public fieldtest::PluginHost {
public:
    // Runs the real controller sheet and passes along the function that adds the range and scaling
    // pages. The services are a member, so they last as long as the host that the sheet was
    // started from.
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND parent) override {
        return fieldref::RunFieldSheet(request, parent, services, &fields::AddRangeAndScalingPages);
    }
    SheetServices services;
};

CFieldPropertySheet* EmbeddedSheet(HWND dialog) {
    // The sheet is a child window of the dialog, so the direct children are walked until one
    // belongs to a sheet object. Null means the dialog has not embedded one.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* sheet = dynamic_cast<CFieldPropertySheet*>(CWnd::FromHandlePermanent(child))) return sheet;
    return nullptr;
}

// The dialog's tree: the selector's item, or its first entry's.
HTREEITEM TreeItem(CTreeCtrl& tree, bool entry) {
    // The selector is the first root item and the entries are its children, so the first child
    // stands for the entry with index 0.
    const HTREEITEM selector = tree.GetNextItem(nullptr, TVGN_ROOT);
    return entry ? tree.GetNextItem(selector, TVGN_CHILD) : selector;
}

}  // namespace

// The dialog embeds the field's controller sheet with its scaling page, and
// its range page when the field's limits are in use; they serve the entries
// only, and what they set reaches the entry.
TEST_F(FieldSheetTest, TheIndirectDialogEditsAnEntrysLimitsAndScaling) {
    ControllerSheetHost controllers;
    // The host is a local object, so the fixture's own is installed again at the end of the test.
    model::SetCurrentFieldKindHost(&controllers);
    // Within this test the name hides the fixture's helper for the active page, which is why the
    // pilots below are made from the page handles directly.
    struct Shown {
        std::vector<std::string> tabs;
        bool range = false, scaling = false;
    };
    // Notes the tabs and whether the range page, 8, and the scaling page, 7, are enabled. It is
    // called once for the selector and once for the entry, so the two states can be compared
    // afterwards.
    const auto look = [](CFieldPropertySheet& sheet, Shown& shown) {
        shown.tabs = win32::tabTexts(::GetDlgItem(sheet.GetSafeHwnd(), AFX_IDC_TAB_CONTROL));
        shown.range = sheet.IsPageEnabled(8) != FALSE;
        shown.scaling = sheet.IsPageEnabled(7) != FALSE;
    };
    const struct {
        const char* name;
        BYTE access;  // bit 0: read/write, the limits are in use
        std::vector<std::string> tabs;
    } cases[] = {{"limits in use", 1, {"Reference", "Range", "Scaling"}}, {"read only", 0, {"Reference", "Scaling"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool limits = c.access != 0;
        auto field = NewField<CNumericField>(5);
        tagFIELDREC& record = *field->GetFieldRecord();
        record.display.access = c.access;
        record.indexFlags |= model::kExtraBlock;
        record.display.minimum = record.display.maximum = 0;  // the selector's range: one entry
        Shown selector, entry;
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
            caption = dialog.caption();
            CFieldPropertySheet* sheet = EmbeddedSheet(dialog.dialog());
            ASSERT_NE(sheet, nullptr);
            CTreeCtrl tree;
            tree.Attach(dialog.control(1079));
            look(*sheet, selector);
            tree.SelectItem(TreeItem(tree, true));
            // The tree window belongs to the dialog. Detaching keeps the local wrapper from
            // destroying it when the script ends.
            tree.Detach();
            // Lets the messages caused by the new selection run, so that the sheet is looked at
            // after it has turned to the entry.
            win32::DialogPilot::settle();
            look(*sheet, entry);
            // A read-only field has no range page to activate, so that case goes straight to the
            // scaling page.
            if (limits) {
                if (!sheet->ActivatePage(8)) return;
                win32::DialogPilot range(sheet->GetActivePage()->GetSafeHwnd());
                range.setText(IDC_RANGE_MIN_EDIT, "5");
                KillFocus(range, IDC_RANGE_MIN_EDIT);
                range.setText(IDC_RANGE_MAX_EDIT, "50");
                KillFocus(range, IDC_RANGE_MAX_EDIT);
            }
            if (!sheet->ActivatePage(7)) return;
            win32::DialogPilot scaling(sheet->GetActivePage()->GetSafeHwnd());
            scaling.setText(IDC_SCALE_A1_EDIT, "3");
            dialog.press(IDOK);
        });
        EXPECT_TRUE(field->EditProperties(nullptr));
        EXPECT_EQ(caption, "Indirect Addressing Fields");
        // The tabs are the same for both tree items; what changes is whether the pages can be
        // used. They are disabled for the selector and enabled for the entry, and the range page
        // needs limits in use as well.
        for (const auto& [item, shown, enabled] : {std::tuple{"selector", &selector, false}, std::tuple{"entry", &entry, true}}) {
            EXPECT_EQ(shown->tabs, c.tabs) << item;
            EXPECT_EQ(shown->range, limits && enabled) << item;
            EXPECT_EQ(shown->scaling, enabled) << item;
        }
        // The selector's limits run from 0 to 0, so there is a single index value and one entry.
        ASSERT_EQ(+record.extraCount, 1);
        const auto entries = model::ExtraRecords(record);
        ASSERT_EQ(entries.size(), 1u);
        if (limits) {
            EXPECT_EQ(+entries[0].display.minimum, 5u);
            EXPECT_EQ(+entries[0].display.maximum, 50u);
        }
        EXPECT_EQ(+entries[0].display.numerator, 3u);
        // The 3 typed for the entry must not reach the selector, whose factor is still 1. Together
        // with the line above, this shows which record the page was editing.
        EXPECT_EQ(+record.display.numerator, 1u) << "the selector keeps its own scaling";
    }
    model::SetCurrentFieldKindHost(&plugin);
}

// An address typed on the plug-in's page retitles the tree item of the
// record it was typed for.
TEST_F(FieldSheetTest, TheIndirectDialogRetitlesTheItemWhoseAddressWasTyped) {
    ControllerSheetHost controllers;
    model::SetCurrentFieldKindHost(&controllers);
    auto field = NewField<CNumericField>(5);
    tagFIELDREC& record = *field->GetFieldRecord();
    record.indexFlags |= model::kExtraBlock;
    record.display.minimum = record.display.maximum = 0;
    const struct {
        bool entry;
        const char* typed;
        const char* title;
    } cases[] = {{false, "DW12", "Selector: DW12"}, {true, "DW30", "0:   DW30"}};
    std::vector<std::string> titles;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        CFieldPropertySheet* sheet = EmbeddedSheet(dialog.dialog());
        ASSERT_NE(sheet, nullptr);
        CTreeCtrl tree;
        tree.Attach(dialog.control(1079));
        for (const auto& c : cases) {
            const HTREEITEM item = TreeItem(tree, c.entry);
            tree.SelectItem(item);
            win32::DialogPilot::settle();
            // Fetched again after each selection, so the pilot works on the dialog that belongs to
            // the current item. The name hides the fixture's member inside this loop.
            const HWND plugin = sheet->GetControllerPage()->GetDriverDialog();
            ASSERT_NE(plugin, nullptr);
            win32::DialogPilot page(plugin);
            page.setText(407, c.typed);  // the address text
            // The address counts as entered when the focus leaves the box. The pending messages
            // are then allowed to run, so that the new title is in place before it is read.
            KillFocus(page, 407);
            win32::DialogPilot::settle();
            titles.emplace_back(tree.GetItemText(item).GetString());
        }
        // Detached before OK closes the dialog, while the tree window still exists.
        tree.Detach();
        dialog.press(IDOK);
    });
    EXPECT_TRUE(field->EditProperties(nullptr));
    model::SetCurrentFieldKindHost(&plugin);
    // Compared first, because a script that ended early would leave fewer titles than cases, and
    // the loop would then check too little.
    ASSERT_EQ(titles.size(), std::size(cases));
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(titles[i], cases[i].title);
}
