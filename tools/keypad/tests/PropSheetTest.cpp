// The value box's property sheet driven as a user would: what it offers and
// what OK stores, undoably. The page is also written as "pages/109.png"
// beside the test to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fstream>

#include "keypad/MirButton.h"
#include "keypad/MirKeyModel.h"
#include "keypad/PropSheets.h"
#include "keypad/SymValue.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

using namespace keypad;

namespace {

const diagram::CODViewport kViewport;

// The page of a sheet that holds the control.
HWND pageWith(HWND sheet, int control) {
    // GetDlgItem looks only at direct children, so the window returned is the page itself. A page
    // that has no window yet is not found, and the result is then null.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, control) != nullptr) return child;
    return nullptr;
}

TEST(ValueBoxSheet, OffersTheSizesTheHeightAdmitsAndAppliesEveryPropertyUndoably) {
    win32::ensureGuiApplication();
    CMirKeyModel model;  // 16 colours, grid 8 x 16
    auto* box = static_cast<CSymValue*>(model.AppendChild(std::make_unique<CSymValue>()));
    box->InitSymbol(6, 2);
    box->SetBounds({0, 0, 48, 48});  // 3 rows
    // This size needs 8 rows and the box has 3, so the sheet cannot offer the size the box already
    // has.
    box->Properties().Set(CSymValue::FontSize, int32_t{3});

    // The script fills these while the dialog is up; the controls are gone by the time the checks
    // run.
    std::string caption;
    std::vector<std::string> sizes, types;
    int sizeSelection = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        caption = sheet.caption();
        HWND page = pageWith(sheet.dialog(), 1045);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page);
        sizes = pilot.items(1045);
        types = pilot.items(1044);
        sizeSelection = pilot.selection(1045);
        std::filesystem::create_directories("pages");
        win32::renderWindowToPng(page, "pages/109.png");
        pilot.chooseText(1044, "Max");
        pilot.chooseText(1043, "Default");
        pilot.choose(1042, 9);
        sheet.press(IDOK);
    });
    EXPECT_TRUE(box->ShowProperties({box}, kViewport));

    EXPECT_EQ(caption, "Value Box");
    EXPECT_EQ(sizes, (std::vector<std::string>{"Regular", "Double"}));
    EXPECT_EQ(types, (std::vector<std::string>{"Edit", "Old", "Min", "Max"}));
    // No line is selected, since the stored size 3 is not among the two offered.
    EXPECT_EQ(sizeSelection, -1);
    const auto& p = box->Properties();
    // The stored value is the line in the list: "Max" is the fourth type, so 3.
    EXPECT_EQ(p.GetInt(CSymValue::ValueType), 3);
    EXPECT_EQ(p.GetInt(CSymValue::Alignment), 3);
    // Colours come as the palette gives them, flag byte included.
    EXPECT_EQ(p.GetInt(CSymValue::ForeColor) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(p.GetInt(CSymValue::BackColor) & 0xFFFFFF, 0xC0C0C0);
    // The size it had is not offered: the largest one 3 rows admit.
    EXPECT_EQ(p.GetInt(CSymValue::FontSize), 1);

    // One undoable step per property.
    model.Undo();
    // Undo runs backwards through the order in which OK stored the properties: the font size was
    // last and the alignment just before it. Storing another property after these would shift both
    // checks.
    EXPECT_EQ(p.GetInt(CSymValue::FontSize), 3);
    model.Undo();
    EXPECT_EQ(p.GetInt(CSymValue::Alignment), 2);
}

TEST(ValueBoxSheet, HeightsOfEightRowsOfferEverySize) {
    win32::ensureGuiApplication();
    CMirKeyModel model;
    auto* box = static_cast<CSymValue*>(model.AppendChild(std::make_unique<CSymValue>()));
    box->InitSymbol(6, 2);
    // With rows 16 high the boxes have 1, 2, 4 and 8 rows. Each further size needs twice the rows
    // of the one before, so they offer 1, 2, 3 and 4 sizes.
    const struct {
        int32_t height;
        size_t offered;
    } cases[] = {{16, 1}, {32, 2}, {64, 3}, {128, 4}};
    for (const auto& c : cases) {
        box->SetBounds({0, 0, 48, c.height});
        size_t offered = 0;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            offered = win32::DialogPilot(pageWith(sheet.dialog(), 1045)).items(1045).size();
            // Cancel leaves the box as it was, so the next height starts from the same properties.
            sheet.press(IDCANCEL);
        });
        box->ShowProperties({box}, kViewport);
        EXPECT_EQ(offered, c.offered) << c.height;
    }
}

// The key sheet over a key whose code the list holds, and over one whose
// code it does not.
TEST(KeySheet, TheKeyCodeListNamesTheKeyAndApplyStoresEveryProperty) {
    win32::ensureGuiApplication();
    const auto codes = std::filesystem::temp_directory_path() / ("keypad-codes-" + std::to_string(::getpid()) + ".txt");
    // A line holds a code and a name, and the code may be hexadecimal or decimal: 0x1234 is the
    // 4660 expected below.
    std::ofstream(codes) << "0x1234 F1\n13 Enter\n";
    CMirKeyModel model;
    auto* key = static_cast<CMirButton*>(model.AppendChild(std::make_unique<CMirButton>()));
    key->InitSymbol(48, 32);
    key->SetBounds({0, 0, 48, 32});

    const struct {
        int32_t code;
        int selected;
        const char* shown;
        bool pick;
        int32_t stored;
        const char* label;
    } cases[] = {
        {13, 1, "13", true, 4660, "F1"},  // picking F1 names the key after it
        {77, -1, "", false, 77, "Ok"},    // no entry: the key keeps its code
    };
    // Both cases use the same key, so its code and label are set again each time; the first case
    // has changed them.
    for (const auto& c : cases) {
        key->Properties().Set(CMirButton::KeyCode, c.code);
        key->Properties().Set(CMirButton::Label, std::string("Ok"));
        std::vector<std::string> names;
        int selected = 0;
        std::string shown, label, picked;
        // The sheet is built after the properties are set, and it gets its code file before
        // DoModal opens the page.
        CMirButtonPropSheet sheet({key}, kViewport);
        sheet.GetPage().m_keyCodesFile = codes;
        win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
            win32::DialogPilot page(pageWith(dialog.dialog(), 1036));
            names = page.items(1036);
            selected = page.selection(1036);
            shown = page.text(1068);
            label = page.text(1032);
            if (c.pick) {
                page.choose(1036, 0);
                picked = page.text(1068);
                std::filesystem::create_directories("pages");
                win32::renderWindowToPng(page.dialog(), "pages/106.png");
            }
            page.setText(1064, "x.ico");
            page.chooseText(1034, "Right");
            dialog.press(IDOK);
        });
        sheet.DoModal();

        EXPECT_EQ(names, (std::vector<std::string>{"F1", "Enter"}));
        // Code 77 is not in the list, so nothing is selected and the code field is blank. OK must
        // then keep 77 and not store a code read from the blank field.
        EXPECT_EQ(selected, c.selected) << c.code;
        EXPECT_EQ(shown, c.shown) << c.code;
        EXPECT_EQ(label, "Ok") << "the stored label is shown";
        if (c.pick) EXPECT_EQ(picked, "4660");
        const auto& p = key->Properties();
        EXPECT_EQ(p.GetInt(CMirButton::KeyCode), c.stored);
        EXPECT_EQ(p.GetText(CMirButton::Label), c.label);
        EXPECT_EQ(p.GetText(CMirButton::Picture), "x.ico");
        EXPECT_EQ(p.GetInt(CMirButton::HorzAlign), 2);
        EXPECT_EQ(p.GetInt(CMirButton::FaceColor) & 0xFFFFFF, 0xC0C0C0);
        // The script never touches the font, so this is the font the key has when nobody chooses
        // one.
        EXPECT_EQ(p.GetFont(CMirButton::LabelFont)->faceName, "MS Sans Serif");
        EXPECT_EQ(p.GetFont(CMirButton::LabelFont)->pointSize, 16);
    }
    std::filesystem::remove(codes);
}

TEST(SymbolSheet, ASymbolWithoutASheetSaysSo) {
    win32::MessageBoxSink boxes;
    CODMirSymbol symbol;
    // The call reports true although no sheet opens; the message is the only sign of it, and the
    // sink records it.
    EXPECT_TRUE(symbol.ShowProperties({&symbol}, kViewport));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Implement property page!");
}

}  // namespace
