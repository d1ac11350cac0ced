// The value box's property sheet driven as a user would: what it offers and
// what OK stores, undoably. The page is also written as "pages/109.png"
// beside the test to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

using namespace keypad;

namespace {

const diagram::CODViewport kViewport;

// The page of a sheet that holds the control.
HWND pageWith(HWND sheet, int control) {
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
    box->Properties().Set(CSymValue::FontSize, int32_t{3});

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
    EXPECT_EQ(sizeSelection, -1);
    const auto& p = box->Properties();
    EXPECT_EQ(p.GetInt(CSymValue::ValueType), 3);
    EXPECT_EQ(p.GetInt(CSymValue::Alignment), 3);
    // Colours come as the palette gives them, flag byte included.
    EXPECT_EQ(p.GetInt(CSymValue::ForeColor) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(p.GetInt(CSymValue::BackColor) & 0xFFFFFF, 0xC0C0C0);
    // The size it had is not offered: the largest one 3 rows admit.
    EXPECT_EQ(p.GetInt(CSymValue::FontSize), 1);

    // One undoable step per property.
    model.Undo();
    EXPECT_EQ(p.GetInt(CSymValue::FontSize), 3);
    model.Undo();
    EXPECT_EQ(p.GetInt(CSymValue::Alignment), 2);
}

TEST(ValueBoxSheet, HeightsOfEightRowsOfferEverySize) {
    win32::ensureGuiApplication();
    CMirKeyModel model;
    auto* box = static_cast<CSymValue*>(model.AppendChild(std::make_unique<CSymValue>()));
    box->InitSymbol(6, 2);
    const struct {
        int32_t height;
        size_t offered;
    } cases[] = {{16, 1}, {32, 2}, {64, 3}, {128, 4}};
    for (const auto& c : cases) {
        box->SetBounds({0, 0, 48, c.height});
        size_t offered = 0;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            offered = win32::DialogPilot(pageWith(sheet.dialog(), 1045)).items(1045).size();
            sheet.press(IDCANCEL);
        });
        box->ShowProperties({box}, kViewport);
        EXPECT_EQ(offered, c.offered) << c.height;
    }
}

TEST(SymbolSheet, ASymbolWithoutASheetSaysSo) {
    win32::MessageBoxSink boxes;
    CODMirSymbol symbol;
    EXPECT_TRUE(symbol.ShowProperties({&symbol}, kViewport));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Implement property page!");
}

}  // namespace
