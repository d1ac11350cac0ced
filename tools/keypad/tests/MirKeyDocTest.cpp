/*
 * Checks how a keypad document resets its model and how it reports unsaved changes. Both tests
 * reach the model through the reference the document hands out, so state set on either side has to
 * show up on the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diagram/ODCommands.h"
#include "keypad/MirKeyDoc.h"

using namespace keypad;

namespace {

TEST(MirKeyDoc, NewDocumentStartsFromTheDefaultsWithoutComponents) {
    CMirKeyDoc doc;
    CMirKeyModel& model = doc.GetModel();
    // Two settings, the palette, the child list and the modified flag are moved off their defaults
    // first; a reset that did nothing would fail the checks below.
    model.Properties().Set(CMirKeyModel::NumColors, int32_t{2});
    model.Properties().Set(CMirKeyModel::PanelWidth, int32_t{320});
    model.SetColorCount(2);
    auto symbol = std::make_unique<CODMirSymbol>();
    symbol->InitSymbol(6, 2);
    model.AppendChild(std::move(symbol));
    doc.SetModifiedFlag(TRUE);

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::NumColors), 16);
    EXPECT_EQ(model.GetPalette().GetColorCount(), 16);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::PanelWidth), 640);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::PanelHeight), 400);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridHeight), 16);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::AvoidField), 1);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::AssociatedFields), 1);
    EXPECT_EQ(model.ChildCount(), 0u);
    // With no symbols the rectangle comes back inverted, left 1000000 against right -1, which no
    // real symbol can give.
    EXPECT_EQ(model.GetSymbolsRect(diagram::CODViewport{}), (PanelRect{1000000, 1000000, -1, -1}));
    EXPECT_FALSE(doc.IsModified());
}

TEST(MirKeyDoc, AnEditOfTheModelModifiesTheDocument) {
    CMirKeyDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CMirKeyModel& model = doc.GetModel();
    // The edit goes through Do as a command, and the document's own flag is not touched.
    model.Do(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&model},
                                                            CMirKeyModel::Border, int32_t{1}));
    EXPECT_TRUE(doc.IsModified());
    // Clearing the document's own flag does not forget the model's edit.
    doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
