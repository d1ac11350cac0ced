// The General, Range, Scaling, Messages and Frames pages of the field sheets
// set through the X server, a row per control, on a shipped model in one
// start of the editor:
// each field placed from the Insert menu by keyboard and a drag, the rows of
// its sheet given values they did not have with the mouse and the keyboard,
// OK; the project saved; every field's sheet opened again from its context
// menu with every page shown and OKed untouched, one of them changed and left
// with Escape; saved again; then the editor started again on the saved
// project, each sheet shown and OKed untouched, saved once more. Each row's
// value is read from the first save in this process, and the later saves must
// hold the files byte for byte as the rows left them.
//
// A numeric field's OK makes its record the project's default for the next
// new field (of any kind): the bargraph, attribute and message fields are
// placed first, and each later row checks only what its own controls set. The saved project's panel image, opened as a project again,
// holds each row's value too, but for the rows that say why it does not.
#include <gtest/gtest.h>

#include "model/fields/AttributeField.h"
#include "model/fields/BarGraphField.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeMenuField.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../PanelImageFiles.h"
#include "../ShippedModels.h"
#include "../UploadedRecords.h"
#include "PavimoSession.h"
#include "SavedProjectChecks.h"
#include "model/panel/PanelDisplayData.h"
#include "shell/project/ProjectData.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Where a field page's dialog units lie in its sheet's own coordinates.
constexpr double kPageLeft = 15.7, kPageTop = 37.4, kUnitX = 1.74, kUnitY = 1.625;
// The style list's second entry.
constexpr int kSecondStyleX = 75, kSecondStyleY = 91;

int px(double unitsX) { return static_cast<int>(kPageLeft + unitsX * kUnitX + 0.5); }
int py(double unitsY) { return static_cast<int>(kPageTop + unitsY * kUnitY + 0.5); }

// A check box or radio button, clicked on its box.
void tick(realinput::Display& display, realinput::Window sheet, double x, double y) {
    display.click(sheet, px(x + 4), py(y + 5));
}

// An edit's text replaced by typing, the edit clicked at a window's pixel;
// the Tab after it leaves the edit.
void typeAt(realinput::Display& display, realinput::Window window, int x, int y, const std::string& text) {
    display.click(window, x, y);
    display.key("End shift+Home");
    display.type(text);
    display.key("Tab");
}

// The same at a place in the page's dialog units.
void typeOver(realinput::Display& display, realinput::Window sheet, double x, double y, const std::string& text) {
    typeAt(display, sheet, px(x + 8), py(y + 6), text);
    display.sync();
}

// A "...": the address dialog it opens, the address typed, OK.
void giveAddressAt(realinput::Display& display, realinput::Window sheet, double x, double y, const char* reference) {
    display.click(sheet, px(x), py(y));
    pavimoinput::answerAddressDialog(display, sheet, reference);
}

// "..." of the General page.
void giveAddress(realinput::Display& display, realinput::Window sheet, const char* reference) {
    giveAddressAt(display, sheet, 230, 34, reference);
}

using Record = const tagFIELDREC&;

// A packed field read by value.
WORD offsetOf(Record record) { return record.address.common.offset; }

// A reference entry of the field's table, read by value: minimum, maximum,
// A1, A2, B.
tagFIELDREC entryOf(Record record, model::RefRole role) {
    tagFIELDREC entry{};
    const auto table = model::ExtraRecords(record);
    const auto at = static_cast<std::size_t>(role);
    if (at < table.size()) std::memcpy(&entry, &table[at], sizeof entry);
    return entry;
}

// ---- The reference's other sources: a panel variable and an index ----

// The General pages' source radios and the "..." beside the reference.
constexpr double kSourceRadiosY = 13, kVariableRadioX = 133, kIndexRadioX = 209;
constexpr double kReferenceDotsX = 230, kReferenceDotsY = 34;

// The panel variable dialog's Address edit: its page stands where a
// controller's does, the edit a row lower.
constexpr int kVariableAddressX = 175, kVariableAddressY = 128;

// The panel's Parameter Set Select and Recipe Action variables, "PRS" and
// "RAC" with a page number (Password, "PAS", is for ASCII fields only).
constexpr WORD kParameterSetVariable = 2, kRecipeActionVariable = 3;

// "Variable", then its "...": the panel variable dialog, the variable's
// address typed, OK.
void chooseVariable(realinput::Display& display, realinput::Window sheet, const char* variable) {
    tick(display, sheet, kVariableRadioX, kSourceRadiosY);
    display.click(sheet, px(kReferenceDotsX), py(kReferenceDotsY));
    const realinput::Window dialog = display.waitForWindow("^Data Field Properties$", 30s);
    ASSERT_NE(dialog, 0u) << "the variable dialog did not open";
    display.activate(dialog);
    typeAt(display, dialog, kVariableAddressX, kVariableAddressY, variable);
    display.screenshot(std::string("variable-") + variable);
    pavimoinput::clickSheetOk(display, dialog);
    ASSERT_TRUE(display.waitForNoWindow("^Data Field Properties$")) << "the variable dialog stays open";
    display.activate(sheet);
}

// Where the indirect addressing dialog's controls lie in its window: the
// selector's address edit on its Reference page, Min and Count under the
// tree, the tree's first entry, OK.
constexpr int kIndirectAddressX = 436, kIndirectAddressY = 113, kIndirectMinX = 84, kIndirectCountX = 194,
              kIndirectRangeY = 357, kFirstEntryX = 138, kFirstEntryY = 50, kIndirectOkX = 550, kIndirectOkY = 388;

// The embedded sheet's Range and Scaling tabs, and where its pages' dialog
// units lie in the indirect addressing dialog.
constexpr int kIndirectTabsY = 19, kIndirectRangeTabX = 359, kIndirectScalingTabX = 420;
constexpr double kIndirectPageLeft = 253.4, kIndirectPageTop = 30.0;

// An edit of the embedded sheet's page, at its place in dialog units, typed over.
void typeOverIndirect(realinput::Display& display, realinput::Window dialog, double x, double y, const std::string& text) {
    typeAt(display, dialog, static_cast<int>(kIndirectPageLeft + (x + 8) * kUnitX + 0.5),
           static_cast<int>(kIndirectPageTop + (y + 6) * kUnitY + 0.5), text);
}

// "Index", then its "...": in the indirect addressing dialog the selector's
// address, Min 2 and Count 3, the first entry's address, its limits 5 to 50
// on the Range page and A1 3 on the Scaling page, OK.
void indexField(realinput::Display& display, realinput::Window sheet) {
    tick(display, sheet, kIndexRadioX, kSourceRadiosY);
    display.click(sheet, px(kReferenceDotsX), py(kReferenceDotsY));
    const realinput::Window dialog = display.waitForWindow("^Indirect Addressing Fields$", 30s);
    ASSERT_NE(dialog, 0u) << "the indirect addressing dialog did not open";
    display.activate(dialog);
    typeAt(display, dialog, kIndirectAddressX, kIndirectAddressY, "HREG400200");
    typeAt(display, dialog, kIndirectMinX, kIndirectRangeY, "2");
    typeAt(display, dialog, kIndirectCountX, kIndirectRangeY, "3");
    display.click(dialog, kFirstEntryX, kFirstEntryY);
    typeAt(display, dialog, kIndirectAddressX, kIndirectAddressY, "HREG400210");
    display.click(dialog, kIndirectRangeTabX, kIndirectTabsY);
    typeOverIndirect(display, dialog, 30, 52, "5");
    typeOverIndirect(display, dialog, 30, 88, "50");
    display.click(dialog, kIndirectScalingTabX, kIndirectTabsY);
    typeOverIndirect(display, dialog, 128, 22, "3");
    display.screenshot("indirect-set");
    display.click(dialog, kIndirectOkX, kIndirectOkY);
    ASSERT_TRUE(display.waitForNoWindow("^Indirect Addressing Fields$")) << "the indirect addressing dialog stays open";
    display.activate(sheet);
}

// The selector at 400200 chooses one of three entries by its values 2 to 4;
// the first entry reads 400210 within 5.0 to 50.0 (the field shows one
// decimal, which its limits count in), its A1 3.
void expectIndexed(Record r) {
    EXPECT_TRUE(model::IsIndexed(r));
    EXPECT_EQ(r.usage, model::kSourceController);
    EXPECT_EQ(offsetOf(r), 40200);
    EXPECT_EQ(model::FieldMinimum(r), 2);
    EXPECT_EQ(model::FieldMaximum(r), 4);
    const auto entries = model::ExtraRecords(r);
    ASSERT_EQ(entries.size(), 3u);
    tagFIELDREC first{};
    std::memcpy(&first, &entries[0], sizeof first);
    EXPECT_EQ(offsetOf(first), 40210);
    EXPECT_EQ(model::FieldMinimum(first), 50);
    EXPECT_EQ(model::FieldMaximum(first), 500);
    const DWORD a1 = first.display.numerator;
    EXPECT_EQ(a1, 3u);
}

// The field reads the panel variable of that number.
void expectVariable(Record r, WORD variable, WORD number) {
    const WORD area = r.address.common.area;
    EXPECT_EQ(r.usage, model::kSourcePanelVariable);
    EXPECT_EQ(area, variable);
    EXPECT_EQ(offsetOf(r), number);
}

struct ControlRow {
    int page;  // 0 General, 1 the text page, 2 Range, 3 Scaling
    const char* control;
    std::function<void(realinput::Display&, realinput::Window)> set;
    std::function<void(Record, CObDataChunk&, const CPanelDisplayData&)> expect;
    // Why the panel image does not carry it, where it does not.
    const char* notDownloaded = nullptr;
};

struct FieldRow {
    const char* kind;
    std::vector<const char*> insertKeys;  // the Insert menu's item by its keys
    const char* className;
    std::vector<ControlRow> controls;
    bool needsPictures = false;  // offered only where the model shows pictures
    // Eight cells wide: a character panel's two rows of forty hold no two
    // of them beside the others.
    bool needsPixelPlacing = false;
};

// The Range page's Constant and Reference radios and "...", and the
// Scaling page's, of the Min, Max, A1, A2 and B rows.
constexpr double kMinRadiosY = 39, kMaxRadiosY = 75, kMinEditY = 52;
constexpr double kA1Y = 22, kBY = 70;
constexpr double kRangeConstantX = 30, kRangeReferenceX = 78, kRangeDotsX = 151;
constexpr double kScaleConstantX = 26, kScaleReferenceX = 74, kScaleDotsX = 230;

constexpr BYTE kFixedPoint = 0x01, kSigned = 0x04, kBaseBits = 0x18, kScaling = 0x20;
constexpr BYTE kDecimalBase = 2 << 3, kHexBase = 3 << 3;

// The Date and Time sheets have no General, Range or format page (their
// text or TrueType layout page and the attributes page only): no rows here.
const FieldRow kFields[] = {
    {"Bargraph",
     {"alt+i", "m", "Up", "Return"},
     "CBarGraphField",
     {
         {0, "Reference \"...\"", [](auto& d, auto s) { giveAddress(d, s, "HREG400040"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(offsetOf(r), 40040); }},
         {0, "Style: Horizontal", [](auto& d, auto s) { d.click(s, kSecondStyleX, kSecondStyleY); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.displayType, model::kDisplayBarHorizontal); }},
         {0, "Unsigned", [](auto& d, auto s) { tick(d, s, 179, 77); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.flags & kSigned, 0); }},
         {2, "Max", [](auto& d, auto s) { typeOver(d, s, 30, 88, "500"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMaximum(r), 500); }},
         {3, "A2", [](auto& d, auto s) { typeOver(d, s, 128, 46, "2"); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_NE(r.display.flags & kScaling, 0);
              const DWORD a1 = r.display.numerator, a2 = r.display.denominator;
              EXPECT_EQ(a1 * 2, a2) << "A1 1 and A2 2 in one encoding";
          }},
     }},
    {"Attribute",
     {"alt+i", "a", "Return"},
     "CAttributeField",
     {
         {0, "Reverse", [](auto& d, auto s) { tick(d, s, 101, 68); },
          [](Record, CObDataChunk& o, auto&) {
              auto* field = dynamic_cast<CAttributeField*>(&o);
              ASSERT_NE(field, nullptr);
              EXPECT_TRUE(field->IsReverse());
              EXPECT_FALSE(field->IsBlink());
              EXPECT_FALSE(field->IsHighlight());
          }},
         {0, "Width", [](auto& d, auto s) { typeOver(d, s, 40, 58, "5"); },
          [](Record r, CObDataChunk& o, auto&) {
              EXPECT_EQ(o.GetSizeInCells().cx, 5);
              EXPECT_EQ(r.width, 5);
          }},
         {0, "Height", [](auto& d, auto s) { typeOver(d, s, 40, 74, "2"); },
          [](Record r, CObDataChunk& o, auto&) {
              EXPECT_EQ(o.GetSizeInCells().cy, 2);
              EXPECT_EQ(r.height, 2);
          }},
     }},
    {"Message",
     {"alt+i", "m", "Return"},
     "CTTFMsgTextField",
     {
         {0, "Reference \"...\"", [](auto& d, auto s) { giveAddressAt(d, s, 230, 35, "HREG400042"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(offsetOf(r), 40042); }},
         {0, "Unsigned", [](auto& d, auto s) { tick(d, s, 101, 79); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.flags & kSigned, 0); }},
         {0, "Read/Write", [](auto& d, auto s) { tick(d, s, 176, 79); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.access & 1, 1); }},
         {2, "Messages", [](auto& d, auto s) { typeOver(d, s, 190, 18, "3"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMaximum(r) - model::FieldMinimum(r), 2); }},
         {2, "Min", [](auto& d, auto s) { typeOver(d, s, 152, 6, "4"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMinimum(r), 4); }},
     }},
    {"Numeric/ASCII, reference and range",
     {"ctrl+i"},
     "CNumericField",
     {
         {0, "Reference \"...\"", [](auto& d, auto s) { giveAddress(d, s, "HREG400123"); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_EQ(offsetOf(r), 40123);
              EXPECT_EQ(r.usage, model::kSourceController);
          }},
         {0, "Width", [](auto& d, auto s) { typeOver(d, s, 40, 58, "6"); },
          [](Record r, CObDataChunk& o, auto&) {
              EXPECT_EQ(o.GetSizeInCells().cx, 6);
              EXPECT_EQ(r.width, 6);
          }},
         {0, "Unsigned", [](auto& d, auto s) { tick(d, s, 179, 77); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.flags & kSigned, 0); }},
         {2, "Read/Write", [](auto& d, auto s) { tick(d, s, 90, 14); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.access & 1, 1); }},
         {2, "Min", [](auto& d, auto s) { typeOver(d, s, 30, 52, "10"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMinimum(r), 10); }},
         {2, "Max", [](auto& d, auto s) { typeOver(d, s, 30, 88, "1500"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMaximum(r), 1500); }},
     }},
    // The limits of the field before stay with an ASCII field, which shows
    // none; the panel image carries no limits for it.
    {"Numeric/ASCII, ASCII style",
     {"ctrl+i"},
     "CNumericField",
     {
         {0, "Style: ASCII", [](auto& d, auto s) { d.click(s, kSecondStyleX, kSecondStyleY); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.displayType, model::kDisplayAscii); }},
         {0, "Maximum kept", [](auto&, auto) {},
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMaximum(r), 1500); },
          "an ASCII field's panel record holds no limits"},
     }},
    {"Recipe Menu",
     {"ctrl+r"},
     "CRecipeMenuField",
     {
         {0, "Blink", [](auto& d, auto s) { tick(d, s, 101, 14); },
          [](Record, CObDataChunk& o, auto&) { EXPECT_TRUE(dynamic_cast<CFieldRec&>(o).IsBlink()); }},
         {0, "Highlight", [](auto& d, auto s) { tick(d, s, 101, 26); },
          [](Record, CObDataChunk& o, auto&) { EXPECT_TRUE(dynamic_cast<CFieldRec&>(o).IsHighlight()); }},
         // The sheet shows the record's width and height again.
         {0, "Width", [](auto& d, auto s) { typeOver(d, s, 45, 55, "6"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.width, 6); }},
         {0, "Height", [](auto& d, auto s) { typeOver(d, s, 45, 71, "2"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.height, 2); }},
         // A new menu is reverse and shows the record numbers: a click
         // turns the one off, Space the other (reached with Tab past the
         // size edits).
         {0, "Reverse", [](auto& d, auto s) { tick(d, s, 101, 38); },
          [](Record, CObDataChunk& o, auto&) { EXPECT_FALSE(dynamic_cast<CFieldRec&>(o).IsReverse()); }},
         {0, "Show Record Numbers", [](auto& d, auto) { d.key("Tab Tab Tab space"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.displayType, 0); }},
     }},
    // The numeric field before left the default unsigned.
    {"Dynamic Graphics",
     {"alt+i", "g", "Return"},
     "CDynGraphicField",
     {
         {0, "Reference \"...\"", [](auto& d, auto s) { giveAddress(d, s, "HREG400030"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(offsetOf(r), 40030); }},
         {0, "Signed", [](auto& d, auto s) { tick(d, s, 179, 65); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_NE(r.display.flags & kSigned, 0); }},
         {2, "Number of Frames", [](auto& d, auto s) { typeOver(d, s, 175, 25, "3"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMaximum(r) - model::FieldMinimum(r), 2); }},
         {2, "Minimum Value", [](auto& d, auto s) { typeOver(d, s, 175, 7, "5"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(model::FieldMinimum(r), 5); }},
         // Not kept: the speed only paces the page's own animation, and
         // "Resample on Resize" marks the field's pictures, which a new
         // field has none of.
     },
     true},
    {"Numeric/ASCII, hexadecimal",
     {"ctrl+i"},
     "CNumericField",
     {
         // Back from the ASCII style the numeric field before left the default.
         {0, "Style: Numeric",
          [](auto& d, auto s) {
              d.click(s, kSecondStyleX, kSecondStyleY);
              d.key("Up");
          },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.displayType, model::kDisplayNumeric); }},
         {0, "Hexadecimal", [](auto& d, auto s) { tick(d, s, 101, 77); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_EQ(r.display.flags & kBaseBits, kHexBase);
              EXPECT_EQ(r.display.flags & kSigned, 0) << "a hexadecimal field is unsigned";
              EXPECT_NE(r.hostByte & model::kLeadingZeros, 0) << "a hexadecimal field shows its leading zeros";
          }},
     }},
    {"Numeric/ASCII, fixed point and scaling",
     {"ctrl+i"},
     "CNumericField",
     {
         // The field before took the hexadecimal base, which it hands on.
         {0, "Decimal", [](auto& d, auto s) { tick(d, s, 101, 65); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_EQ(r.display.flags & kBaseBits, kDecimalBase);
              EXPECT_NE(r.display.flags & kSigned, 0) << "a decimal field is signed";
          }},
         {0, "Fixed point", [](auto& d, auto s) { tick(d, s, 7, 100); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_NE(r.display.flags & kFixedPoint, 0); }},
         {0, "Placement", [](auto& d, auto s) { typeOver(d, s, 118, 99, "1"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(r.display.decimals, 1); }},
         // Leading zeros of a hexadecimal field stay set; the box is live on
         // a decimal field only where the panel shows them.
         {0, "Show leading Zeros", [](auto& d, auto s) { tick(d, s, 7, 118); },
          [](Record r, CObDataChunk&, const CPanelDisplayData& panel) {
              EXPECT_EQ((r.hostByte & model::kLeadingZeros) != 0, panel.fieldLeadingZeros == 0)
                  << "a live box turns them off";
          }},
         {3, "A1", [](auto& d, auto s) { typeOver(d, s, 128, 22, "2"); }, nullptr},
         {3, "A2", [](auto& d, auto s) { typeOver(d, s, 128, 46, "4"); }, nullptr},
         {3, "B", [](auto& d, auto s) { typeOver(d, s, 128, 70, "1"); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_NE(r.display.flags & kScaling, 0);
              const DWORD a1 = r.display.numerator, a2 = r.display.denominator, b = r.display.offset;
              EXPECT_EQ(a1 * 2, a2) << "A1 2 and A2 4 in one encoding";
              EXPECT_NE(b, 0u);
          }},
     }},
    // Read/write and scaled, as the field before left the default.
    {"Numeric/ASCII, limit and scaling references",
     {"ctrl+i"},
     "CNumericField",
     {
         {2, "Min: Reference", [](auto& d, auto s) { tick(d, s, kRangeReferenceX, kMinRadiosY); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_TRUE(model::IsRoleInUse(r, model::RefRole::Minimum));
              const WORD count = r.extraCount;
              EXPECT_EQ(count, model::kReferenceRecords);
          }},
         {2, "Min \"...\"",
          [](auto& d, auto s) { giveAddressAt(d, s, kRangeDotsX, kMinEditY + 6, "HREG400050"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(offsetOf(entryOf(r, model::RefRole::Minimum)), 40050); }},
         {2, "Max: Reference, then Constant",
          [](auto& d, auto s) {
              tick(d, s, kRangeReferenceX, kMaxRadiosY);
              tick(d, s, kRangeConstantX, kMaxRadiosY);
          },
          [](Record r, CObDataChunk&, auto&) { EXPECT_FALSE(model::IsRoleInUse(r, model::RefRole::Maximum)); }},
         {3, "A1: Reference", [](auto& d, auto s) { tick(d, s, kScaleReferenceX, kA1Y); },
          [](Record r, CObDataChunk&, auto&) {
              EXPECT_TRUE(model::IsRoleInUse(r, model::RefRole::A1));
              const DWORD a1 = r.display.numerator;
              EXPECT_EQ(a1, 1u) << "a reference keeps the neutral factor behind it";
          }},
         {3, "A1 \"...\"", [](auto& d, auto s) { giveAddressAt(d, s, kScaleDotsX, kA1Y + 6, "HREG400060"); },
          [](Record r, CObDataChunk&, auto&) { EXPECT_EQ(offsetOf(entryOf(r, model::RefRole::A1)), 40060); }},
         {3, "B: Reference, then Constant",
          [](auto& d, auto s) {
              tick(d, s, kScaleReferenceX, kBY);
              tick(d, s, kScaleConstantX, kBY);
          },
          [](Record r, CObDataChunk&, auto&) { EXPECT_FALSE(model::IsRoleInUse(r, model::RefRole::B)); }},
     }},
    // The Date and Time sheets have no General, Range or format page (their
    // text or TrueType layout page and the attributes page only): placed,
    // OKed untouched and reopened with the others.
    {"Date", {"ctrl+d"}, "CDateField", {}, false, true},
    {"Time", {"ctrl+t"}, "CTimeField", {}, false, true},
    // ---- The reference's other sources. The numeric field with a panel
    // variable comes last: its record becomes the default of new fields.
    {"Numeric/ASCII, index",
     {"ctrl+i"},
     "CNumericField",
     {
         {0, "Index \"...\"", [](auto& d, auto s) { indexField(d, s); },
          [](Record r, CObDataChunk&, auto&) { expectIndexed(r); }},
     }},
    {"Bargraph, panel variable",
     {"alt+i", "m", "Up", "Return"},
     "CBarGraphField",
     {
         {0, "Variable \"...\"", [](auto& d, auto s) { chooseVariable(d, s, "PRS3"); },
          [](Record r, CObDataChunk&, auto&) { expectVariable(r, kParameterSetVariable, 3); }},
     }},
    {"Numeric/ASCII, panel variable",
     {"ctrl+i"},
     "CNumericField",
     {
         {0, "Variable \"...\"", [](auto& d, auto s) { chooseVariable(d, s, "RAC7"); },
          [](Record r, CObDataChunk&, auto&) { expectVariable(r, kRecipeActionVariable, 7); }},
     }},
};

class FieldSheetsInputTest : public shelltest::EditorFixture,
                             public ::testing::WithParamInterface<shelltest::ShippedModel> {
protected:
    QRect page_;
    realinput::Geometry client_;

    // The page as the screen shows it, the pointer moved off it first.
    void findPage(realinput::Display& display, realinput::Window project) {
        client_ = display.geometry(project);
        display.moveTo(project, 5 - client_.x, 980 - client_.y);
        display.sync();
        const auto shot = display.screenshot("page-found");
        page_ = pavimoinput::shownPage(QImage(QString::fromStdString(shot.string())));
        ASSERT_FALSE(page_.isEmpty()) << "no page on " << shot;
    }

    // The fields the model offers, in the order they are placed.
    std::vector<const FieldRow*> fields_;

    void chooseFields(const shelltest::ShippedModel& model) {
        for (const FieldRow& field : kFields)
            if ((!field.needsPictures || model.pictures) && (!field.needsPixelPlacing || model.pixelGraphics))
                fields_.push_back(&field);
        // A character panel shows two rows; a graphic page of forty
        // characters gives each field eight of them.
        columns_ = model.pixelGraphics ? 5 : 6;
        rows_ = model.pixelGraphics ? 3 : 2;
    }

    int columns_ = 6, rows_ = 2;

    // The field's own place on the page, in the project window's coordinates:
    // one cell of the grid.
    QRect cellOf(int index) const {
        const int w = page_.width() / columns_, h = page_.height() / rows_;
        const int x = page_.left() + (index % columns_) * w - client_.x,
                  y = page_.top() + (index / columns_) * h - client_.y;
        return QRect(x + 4, y + 4, w / 2, h / 3);
    }

    // Where the first numeric field lies among those placed.
    int firstNumeric() const {
        for (std::size_t index = 0; index < fields_.size(); ++index)
            if (std::string(fields_[index]->className) == "CNumericField") return static_cast<int>(index);
        return 0;
    }

    static realinput::Window sheetShown(realinput::Display& display) {
        const realinput::Window sheet = display.waitForWindow("Properties$", 30s);
        if (sheet == 0) return 0;
        realinput::Geometry last{-1, -1, 0, 0};
        realinput::Display::waitUntil([&] {
            display.sync();
            const realinput::Geometry now = display.geometry(sheet);
            const bool settled = now.x == last.x && now.y == last.y;
            last = now;
            return settled;
        });
        display.activate(sheet);
        return sheet;
    }

    static bool ok(realinput::Display& display, realinput::Window sheet) {
        pavimoinput::clickSheetOk(display, sheet);
        return display.waitForNoWindow("Properties$", 30s);
    }

    // The field's sheet from its context menu.
    realinput::Window openSheetOf(realinput::Display& display, realinput::Window project, int index) {
        const QRect cell = cellOf(index);
        display.activate(project);
        display.click(project, cell.left() + 8, cell.top() + 5, 3);
        display.sync();
        display.key("r");
        return sheetShown(display);
    }

    // Each field's sheet opened, its pages shown, OK.
    void okEverySheetUntouched(realinput::Display& display, realinput::Window project, const std::string& step) {
        for (std::size_t index = 0; index < fields_.size(); ++index) {
            const realinput::Window sheet = openSheetOf(display, project, static_cast<int>(index));
            ASSERT_NE(sheet, 0u) << step << ": no sheet for " << fields_[index]->kind;
            for (int page = 0; page < 4; ++page) display.key("ctrl+Next");
            display.screenshot(step + "-" + std::to_string(index));
            ASSERT_TRUE(ok(display, sheet)) << step << ": " << fields_[index]->kind;
        }
    }

    // Saved and kept; a project that OK left unchanged is saved after its
    // fields were moved a grid step right and back, as Save writes a changed
    // project only.
    fs::path save(realinput::Display& display, realinput::Window project, const fs::path& from,
                  const std::string& step) {
        display.activate(project);
        if (display.title(project).find('*') == std::string::npos) {
            std::cout << step << ": the sheets left the project unchanged\n";
            pavimoinput::clickOnScreen(display, project, page_.right() - 4, page_.bottom() - 4);
            display.key("ctrl+a");
            display.key("Right");
            display.key("Left");
        }
        return pavimoinput::saveAndKeep(display, project, from, folder.path(), step);
    }

    void place(realinput::Display& display, realinput::Window project, int index, const FieldRow& field) {
        display.activate(project);
        for (const char* key : field.insertKeys) display.key(key);
        const QRect cell = cellOf(index);
        display.drag(project, cell.left(), cell.top(), cell.right(), cell.bottom());
        const realinput::Window sheet = sheetShown(display);
        ASSERT_NE(sheet, 0u) << "no sheet";
        int shown = 0;
        for (const ControlRow& row : field.controls) {
            for (; shown < row.page; ++shown) display.key("ctrl+Next");
            display.sync();
            row.set(display, sheet);
            if (HasFatalFailure()) return;
        }
        display.screenshot(std::string("set-") + std::to_string(index));
        ASSERT_TRUE(ok(display, sheet)) << "OK does not close the sheet";
    }

    // Each row's value in the fields of the open document's first page; in a
    // project opened from a panel image, the rows the image carries.
    void expectRowsIn(CPavimoDoc* doc, bool downloaded) {
        ASSERT_TRUE(doc != nullptr && doc->GetPageVector()->FindPage(1) != nullptr) << "no first page";
        CObDataChunkVector chunks;
        doc->GetPageVector()->FindPage(1)->CollectObjects(chunks);
        std::sort(chunks.begin(), chunks.end(), [](CObDataChunk* a, CObDataChunk* b) {
            return a->GetRecord()->objectNumber < b->GetRecord()->objectNumber;
        });
        ASSERT_EQ(chunks.size(), fields_.size());
        const CPanelDisplayData& panel = *doc->GetPanelModelChunk();
        for (std::size_t index = 0; index < fields_.size(); ++index) {
            const FieldRow& field = *fields_[index];
            CObDataChunk& object = *chunks[index];
            ASSERT_STREQ(object.GetRuntimeClass()->m_lpszClassName, field.className) << field.kind;
            const tagFIELDREC* record = dynamic_cast<CFieldRec&>(object).GetFieldRecord();
            ASSERT_NE(record, nullptr);
            for (const ControlRow& row : field.controls) {
                if (downloaded && row.notDownloaded) {
                    std::cout << field.kind << ": " << row.control << " is not downloaded: " << row.notDownloaded
                              << "\n";
                    continue;
                }
                SCOPED_TRACE(std::string(field.kind) + ": " + row.control + (downloaded ? ", as downloaded" : ""));
                if (row.expect) row.expect(*record, object, panel);
            }
        }
    }

    void expectRows(const fs::path& project) {
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr) << project << " does not open";
        expectRowsIn(doc, false);
        doc->OnCloseDocument();
    }

    // The saved project as a download carries it: its panel image, as the
    // panel keeps it, opened again as a project.
    void expectDownloadedRows(const fs::path& project) {
        CPavimoDoc* panel = pavimoinput::openAsDownloaded(*app, project, folder.path() / "downloaded" / "Panel.ROM");
        ASSERT_NE(panel, nullptr);
        expectRowsIn(panel, true);
        panel->SetModifiedFlag(FALSE);
        panel->OnCloseDocument();
    }
};

using pavimoinput::expectSameFiles;

TEST_P(FieldSheetsInputTest, EachControlsValueIsSavedShownAgainAndLeftAsItWasByOkAndCancel) {
    const shelltest::ShippedModel& model = GetParam();
    chooseFields(model);
    testsupport::TempFolder projects;
    fs::path set, untouched, reopened;
    {
        const pavimoinput::KeptEditorSettings settings;
        {
            realinput::Display display;
            realinput::Program pavimo = display.start("Pavimo");
            const realinput::Window project = pavimoinput::newProject(display, projects.path());
            ASSERT_NE(project, 0u) << "the new project did not open";
            ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, model.listPosition));
            display.activate(project);
            findPage(display, project);
            if (HasFatalFailure()) return;
            for (std::size_t index = 0; index < fields_.size(); ++index) {
                SCOPED_TRACE(fields_[index]->kind);
                place(display, project, static_cast<int>(index), *fields_[index]);
                if (HasFatalFailure()) {
                    display.screenshot("failed-" + std::to_string(index));
                    return;
                }
            }
            set = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "set");

            okEverySheetUntouched(display, project, "again");
            if (HasFatalFailure()) return;
            // A width typed and left with Escape.
            const realinput::Window sheet = openSheetOf(display, project, firstNumeric());
            ASSERT_NE(sheet, 0u);
            typeOver(display, sheet, 40, 58, "5");
            display.key("Escape");
            ASSERT_TRUE(display.waitForNoWindow("Properties$", 30s)) << "Escape leaves the sheet open";
            untouched = save(display, project, projects.path(), "untouched");
            display.activate(project);
            display.key("alt+F4");
            ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        }
        {
            realinput::Display display;
            realinput::Program pavimo = display.start("Pavimo", {(projects.path() / "Demo.ppr").string()});
            const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
            ASSERT_NE(project, 0u) << "the saved project did not open";
            display.sync();
            findPage(display, project);
            if (HasFatalFailure()) return;
            okEverySheetUntouched(display, project, "reopened");
            if (HasFatalFailure()) return;
            reopened = save(display, project, projects.path(), "reopened");
            display.activate(project);
            display.key("alt+F4");
            ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        }
    }
    expectSameFiles(set, untouched, "the sheets OKed untouched and one cancelled");
    const bool reopenedSame = expectSameFiles(set, reopened, "the sheets OKed untouched in another start of the editor");

    shipProgramFolder();
    ASSERT_TRUE(start());
    expectRows(set);
    expectDownloadedRows(set);
    // The fields of the project the other start saved, one by one, which
    // name the field where its file differs (an archive in memory holds the
    // heap places of a field's reference table, which differ between loads).
    if (reopenedSame) return;
    const auto first = shelltest::pageRecords(*app, set), again = shelltest::pageRecords(*app, reopened);
    ASSERT_EQ(again.size(), first.size());
    for (const auto& [number, record] : first) {
        const auto found = again.find(number);
        ASSERT_NE(found, again.end()) << record.className << " " << number << " is gone";
        const std::vector<BYTE>&a = record.whole, &b = found->second.whole;
        if (a == b) continue;
        std::ostringstream bytes;
        for (std::size_t at = 0, shown = 0; at < std::min(a.size(), b.size()) && shown < 8; ++at)
            if (a[at] != b[at]) bytes << " " << at << ": " << int(a[at]) << " -> " << int(b[at]), ++shown;
        ADD_FAILURE() << record.className << " " << number << " differs (sizes " << a.size() << " and " << b.size()
                      << "), at" << bytes.str();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, FieldSheetsInputTest,
                         ::testing::Values(shelltest::kMC640, shelltest::kMK40, shelltest::kMG320, shelltest::kMC800),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
