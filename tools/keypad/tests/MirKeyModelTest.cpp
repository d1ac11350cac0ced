/*
 * Exercises the keypad model without any window: its default settings, the snapping of symbols to
 * the grid, the rectangles around them, and how they follow a change of grid. Symbols are placed
 * in pixels, and the model's grid width and height turn those pixels into cells. A grid change
 * takes three steps in a fixed order: store the geometry, change the settings, rescale the
 * symbols. Undoing the settings needs the same steps in the other direction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diagram/ODCommands.h"
#include "keypad/MirKeyModel.h"

using namespace keypad;
using diagram::ODRect;

namespace {

const diagram::CODViewport kViewport;

// The model takes ownership of the symbol; the returned pointer is only borrowed and must not
// outlive the model.
CODMirSymbol* addSymbol(CMirKeyModel& model, ODRect bounds) {
    auto symbol = std::make_unique<CODMirSymbol>();
    symbol->InitSymbol(6, 2);
    symbol->SetBounds(bounds);
    return static_cast<CODMirSymbol*>(model.AppendChild(std::move(symbol)));
}

TEST(MirKeyModel, NewModelHasTheDefaultSettingsInTableOrder) {
    CMirKeyModel model;
    const struct {
        int id;
        int value;
    } defaults[] = {
        {CMirKeyModel::NumColors, 16},      {CMirKeyModel::PanelWidth, 640},
        {CMirKeyModel::PanelHeight, 400},   {CMirKeyModel::GridWidth, 8},
        {CMirKeyModel::GridHeight, 16},     {CMirKeyModel::AvoidField, 1},
        {CMirKeyModel::AssociatedFields, 1}, {CMirKeyModel::Border, 0},
        {CMirKeyModel::BorderFaceColor, 0xC0C0C0}, {CMirKeyModel::BorderShadowColor, 0x505050},
        {CMirKeyModel::BackColor, 0xFFFFFF}, {65559, 0xFFFFFF},
    };
    for (const auto& d : defaults) EXPECT_EQ(model.GetIntProperty(d.id), d.value) << d.id;
    EXPECT_EQ(model.Properties().GetText(CMirKeyModel::KeyboardName), "Keyboard");
    EXPECT_EQ(model.GetPalette().GetColorCount(), 16);
    EXPECT_EQ(model.CountSymbols(), 0);
    EXPECT_FALSE(model.IsModified());

    // Beyond the values, the ids must run without a gap from 65537 to 65568 in storage order, so a
    // new setting in the middle of the table breaks this check.
    const auto& items = model.Properties().Items();
    ASSERT_EQ(items.size(), 32u);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].first, 65537 + static_cast<int>(i));
}

TEST(MirKeyModel, InitializePropertiesUndoesEveryChange) {
    CMirKeyModel model;
    model.Properties().Set(CMirKeyModel::GridWidth, int32_t{32});
    // Removing a setting, not just changing one, shows that the reset also puts back entries that
    // are gone.
    model.Properties().Remove(CMirKeyModel::KeyboardName);
    model.SetColorCount(2);
    model.SetModified(true);
    model.InitializeProperties();
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    EXPECT_EQ(model.Properties().GetText(CMirKeyModel::KeyboardName), "Keyboard");
    EXPECT_EQ(model.GetPalette().GetColorCount(), 16);
    EXPECT_FALSE(model.IsModified());
}

TEST(MirKeyModel, SymbolsRectOfNoSymbolsIsEmptyMarker) {
    CMirKeyModel model;
    // A plain component is a child of the model, yet it counts neither as a symbol nor towards the
    // rectangle.
    model.AppendChild(std::make_unique<diagram::CODComponent>());  // not a keypad symbol
    EXPECT_EQ(model.CountSymbols(), 0);
    EXPECT_EQ(model.GetSymbolsRect(kViewport), (PanelRect{1000000, 1000000, -1, -1}));
}

TEST(MirSymbol, PanelPositionSnapsToTheNearestGridLine) {
    const struct {
        int32_t left;
        int32_t panelLeft;
        int32_t panelX;
    } cases[] = {
        {12, 12, 16},  // 1.5 cells rounds up
        {11, 11, 8},
        {4, 4, 8},     // half a cell rounds away from zero
        {-4, -4, -8},
        {0, 0, 0},
    };
    // GetPanelLeft gives the plain pixel position and GetPanelX the snapped one. With cells 8
    // wide, left 11 is 1.375 cells, which rounds to 1 and gives 8; left -4 is -0.5 cells, which
    // rounds to -1 and gives -8.
    for (const auto& c : cases) {
        CMirKeyModel model;  // grid 8 x 16
        CODMirSymbol* symbol = addSymbol(model, {c.left, 0, c.left + 48, 32});
        EXPECT_EQ(symbol->GetPanelLeft(kViewport), c.panelLeft) << c.left;
        EXPECT_EQ(symbol->GetPanelX(kViewport), c.panelX) << c.left;
    }
}

TEST(MirSymbol, ZeroGridDoesNotDivideByZero) {
    CMirKeyModel model;
    model.Properties().Set(CMirKeyModel::GridWidth, int32_t{0});
    model.Properties().Set(CMirKeyModel::GridHeight, int32_t{0});
    CODMirSymbol* symbol = addSymbol(model, {13, 7, 20, 30});
    // With a zero grid the pixels pass through as if a cell were one pixel: x stays 13, and the
    // height 30 - 7 gives 23 rows.
    EXPECT_EQ(symbol->GetPanelX(kViewport), 13);
    EXPECT_EQ(symbol->GetGridRows(kViewport), 23);
}

TEST(MirKeyModel, SymbolsAndKeypadRect) {
    CMirKeyModel model;
    addSymbol(model, {12, 20, 60, 52});   // snaps to x 16, y 16, 48 x 32
    addSymbol(model, {96, 64, 144, 96});
    EXPECT_EQ(model.CountSymbols(), 2);
    // The rectangle encloses the snapped positions, not the raw bounds: its left is 16 although
    // the first symbol starts at 12. The second symbol already lies on the grid and sets the right
    // and bottom edges, 144 and 96.
    EXPECT_EQ(model.GetSymbolsRect(kViewport), (PanelRect{16, 16, 144, 96}));

    model.Properties().Set(CMirKeyModel::Border, int32_t{1});
    // A border adds one grid cell on each side: 16 - 8 = 8, 16 - 16 = 0, 144 + 8 = 152 and 96 + 16
    // = 112.
    EXPECT_EQ(model.GetKeypadRect(kViewport), (PanelRect{8, 0, 152, 112}));

    // Touching the panel's left edge: the grown rectangle would start at -8.
    CMirKeyModel edge;
    edge.Properties().Set(CMirKeyModel::Border, int32_t{1});
    addSymbol(edge, {0, 32, 48, 64});
    // When the border does not fit on one side it is dropped on all four, not clipped at the left
    // edge alone.
    EXPECT_EQ(edge.GetKeypadRect(kViewport), (PanelRect{0, 32, 48, 64}));
}

TEST(MirKeyModel, GridChangeKeepsSymbolsInGridCellsAndUndoRestoresThem) {
    CMirKeyModel model;
    CODMirSymbol* a = addSymbol(model, {16, 32, 64, 64});
    CODMirSymbol* b = addSymbol(model, {80, 96, 128, 128});

    // Width and height go into one macro, so a single Undo takes back both.
    auto grid = std::make_unique<diagram::CODMacroCommand>();
    grid->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&model},
                                                             CMirKeyModel::GridWidth, int32_t{16}));
    grid->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&model},
                                                             CMirKeyModel::GridHeight, int32_t{32}));
    // The geometry is taken on the grid it was placed on, before the change.
    model.StoreSymbolGeometry(kViewport);
    ASSERT_TRUE(model.Do(std::move(grid)));
    // The arguments pair old with new, width first: 8 to 16, then 16 to 32. Symbol a starts at
    // cell 2, 2 and spans 6 x 2 cells, so it moves to 32, 64 and becomes 96 x 64 pixels.
    model.RescaleSymbols(kViewport, 8, 16, 16, 32);
    EXPECT_EQ(a->GetBounds(), (ODRect{32, 64, 128, 128}));
    EXPECT_EQ(b->GetBounds(), (ODRect{160, 192, 256, 256}));

    // The geometry is stored again while the 16 x 32 grid is still in force. After the Undo the
    // cells would be counted on the wrong grid.
    model.StoreSymbolGeometry(kViewport);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    model.RescaleSymbols(kViewport, 16, 8, 32, 16);
    EXPECT_EQ(a->GetBounds(), (ODRect{16, 32, 64, 64}));
    EXPECT_EQ(b->GetBounds(), (ODRect{80, 96, 128, 128}));
}

TEST(MirKeyModel, RestoreGeometryPutsSymbolsBackOnTheirStoredGrid) {
    CMirKeyModel model;
    CODMirSymbol* stored = addSymbol(model, {13, 20, 60, 50});
    model.StoreSymbolGeometry(kViewport);
    // The symbol is moved far away, so only the stored geometry can bring it back. It returns
    // snapped, not to its raw bounds: left 13 is 1.625 cells and goes to 16, top 20 is 1.25 cells
    // and goes to 16, and the size becomes 6 x 2 cells.
    stored->SetBounds({300, 300, 301, 301});

    // Read from a file that stored no geometry: it keeps where it is.
    auto old = std::make_unique<CODMirSymbol>();
    old->SetBounds({40, 48, 88, 80});
    CODMirSymbol* unstored = static_cast<CODMirSymbol*>(model.AppendChild(std::move(old)));

    model.RestoreSymbolGeometry(kViewport);
    EXPECT_EQ(stored->GetBounds(), (ODRect{16, 16, 64, 48}));
    EXPECT_EQ(unstored->GetBounds(), (ODRect{40, 48, 88, 80}));
}

}  // namespace
