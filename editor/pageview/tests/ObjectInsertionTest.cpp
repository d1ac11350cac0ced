/*
 * Tests how objects come into being on a page: finding the kind for a tool or chunk, creating its
 * editor object, working out a rectangle and running the insertion through the host. The insertion
 * tests share a target built from the page's current objects, and check both the page and the
 * commands the host has run. Sizes are computed from a cell of 6 x 8 pixels unless a case gives
 * its own.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "model/fields/NumericFields.h"
#include "pageview/commands/ObjectInsertion.h"
#include "model/text/StaticText.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "win32ui/testing.h"
#include "win32/messagebox.h"

namespace {

TEST(ObjectKindTable, ToolsAndChunkClassesFindTheirRows) {
    // Two rows share this tool number, so the order of the table decides which one is found.
    EXPECT_STREQ(FindKindByTool(32782)->chunkClass, "CTTFMsgTextField") << "the first of the two rows";
    EXPECT_EQ(FindKindByTool(TOOL_SELECTION_CURSOR), nullptr);
    EXPECT_EQ(ObjectKindTable().size(), 31u);
    CNumericField field;
    ASSERT_NE(FindKindOfChunk(field), nullptr);
    EXPECT_STREQ(FindKindOfChunk(field)->editorClass, "CFieldNumericOb");
    TestObject unknown;
    EXPECT_EQ(CreateEditorObject(&unknown), nullptr) << "a class without a row gets no editor object";
}

TEST(GenericPageObject, HitTestsItsRectangleAndLinesTheirPixel) {
    CNumericField field;
    field.SetRectExact({10, 10, 20, 18});
    std::unique_ptr<CPavOb> object = CreateEditorObject(&field);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->HitTest({10, 10}));
    // The right edge is exclusive: the field covers x from 10 to 19, so 20 misses. The rectangle
    // tested next overlaps it in the single pixel 19, 17.
    EXPECT_FALSE(object->HitTest({20, 10}));
    EXPECT_TRUE(object->IntersectsRect({19, 17, 30, 30}));
    field.SetRectExact({10, 30, 40, 30});  // a horizontal line
    // The field was changed behind the editor object's back, so the object is updated before the
    // next hit test. The line has zero height, yet it can be hit on its own row 30.
    object->UpdateFromData();
    EXPECT_TRUE(object->HitTest({25, 30}));
    EXPECT_FALSE(object->HitTest({25, 31}));
    std::unique_ptr<CPavOb> other = CreateEditorObject(&field);
    EXPECT_GT(other->GetId(), object->GetId());
}

class ObjectInsertionTest : public PageEditTest {
protected:
    // Collects the objects anew, so call it again after an insertion to have the page's present
    // contents.
    PasteTarget Target() {
        pageObjects.clear();
        Page().CollectObjects(pageObjects);
        return PasteTarget{&host, 1, {pageObjects, {0, 0, 240, 128}, false, nullptr}, {6, 8}, {6, 8}, false,
                           false, {}};
    }
    // A member because the target goes on using this list after Target has returned; the object
    // limit test refills it through that link.
    CObDataChunkVector pageObjects;
};

TEST_F(ObjectInsertionTest, EnterOnAnEmptySpotMakesAFourByOneNumericField) {
    // Four columns by one row from 12, 16 gives 12 + 4 * 6 = 36 and 16 + 8 = 24.
    const model::Rect rect = EnterFieldRect({12, 16}, {}, {6, 8}, std::nullopt);
    EXPECT_EQ(rect, (model::Rect{12, 16, 36, 24}));
    // The new object takes its layer from this global state, which is set back to 0 so that it
    // doesn't reach other tests.
    EditorLayerState().currentLayer = 1;
    ASSERT_TRUE(InsertObjectAtRect(Target(), rect, TOOL_NUMERIC_FIELD, 1));
    EditorLayerState().currentLayer = 0;
    CObDataChunkVector all;
    Page().CollectObjects(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(dynamic_cast<CNumericField*>(all[0]), nullptr);
    EXPECT_EQ(all[0]->GetRect(), rect);
    EXPECT_EQ(all[0]->GetRecord()->layer, 1);

    // A rectangle that is already there is used as it is, and a given size replaces four by one:
    // 12 + 2 * 6 = 24 and 16 + 3 * 8 = 40.
    EXPECT_EQ(EnterFieldRect({12, 16}, {0, 0, 30, 16}, {6, 8}, std::nullopt), (model::Rect{0, 0, 30, 16}));
    EXPECT_EQ(EnterFieldRect({12, 16}, {}, {6, 8}, model::Size{2, 3}), (model::Rect{12, 16, 24, 40}));
}

TEST_F(ObjectInsertionTest, CancellingTheFitQuestionInsertsNothing) {
    win32::MessageBoxPresenter previous =
        win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDCANCEL; });
    // The rectangle ends at 252, beyond the page width of 240, which brings up the question.
    EXPECT_FALSE(InsertObjectAtRect(Target(), {228, 16, 252, 24}, TOOL_NUMERIC_FIELD, 1));
    win32::setMessageBoxPresenter(previous);
    EXPECT_EQ(Page().GetObjectCount(), 0);
    EXPECT_TRUE(host.ran.empty());
}

TEST_F(ObjectInsertionTest, TextsPastedOrTypedBecomeTextObjects) {
    struct Case {
        const char* text;
        model::Rect rect;
    };
    // The rectangles are one column wider than the longest line: 3 * 6 = 18 for two characters and
    // 4 * 6 = 24 for three. The line break gives the first text two rows, 16 pixels.
    for (const Case& c : {Case{"AB\r\nCD", {0, 0, 18, 16}}, Case{"ABC", {30, 0, 54, 8}}}) {
        ASSERT_TRUE(PasteTextAsObject(Target(), c.text, {c.rect.left, c.rect.top}, 2, 1)) << c.text;
        auto* insert = dynamic_cast<CInsertObCmd*>(host.ran.back().get());
        ASSERT_NE(insert, nullptr);
        auto* text = dynamic_cast<CTTFText*>(insert->GetChunk());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetRect(), c.rect) << c.text;
        EXPECT_EQ(text->GetText(1), c.text);
    }
    ASSERT_TRUE(InsertTypedText(Target(), {60, 16, 66, 24}, "Q", 1, 0));
    EXPECT_EQ(Page().GetObjectCount(), 3);

    win32::MessageBoxSink sink;
    PasteTarget full = Target();
    // The limit is judged by the length of the list. The entries are null, so the refusal has to
    // come before any of them is used.
    pageObjects.assign(2000, nullptr);
    EXPECT_FALSE(InsertTypedText(full, {60, 32, 66, 40}, "Q", 1, 0));
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].text, "Can not place the Object. Panel supports maximum of  2000  Objects in a page.");
}

// On graphic panels only a side of zero grows, and if both are zero only the height does. On
// character panels a side shorter than a cell grows to the minimum in cells: 3 * 8 = 24 turns
// 8..12 into 8..32. A side of one full cell stays, even below that minimum.
TEST(DrawnObjectSize, ZeroSidesAndSidesBelowACellGetTheirSize) {
    const struct {
        const char* name;
        DrawnSizeRules rules;
        model::Rect drawn, sized;
    } cases[] = {
        {"graphic, zero height", {true, false, {8, 8}, {8, 8}, {1, 1}}, {8, 8, 48, 8}, {8, 8, 48, 16}},
        {"graphic, zero width", {true, false, {1, 1}, {8, 8}, {1, 1}}, {8, 8, 8, 40}, {8, 8, 9, 40}},
        {"graphic, the height first", {true, false, {8, 8}, {8, 8}, {1, 1}}, {8, 8, 8, 8}, {8, 8, 8, 16}},
        {"graphic line stays thin", {true, true, {8, 8}, {8, 8}, {1, 1}}, {8, 8, 48, 8}, {8, 8, 48, 8}},
        {"graphic, no zero side", {true, false, {8, 8}, {8, 8}, {1, 1}}, {8, 8, 10, 11}, {8, 8, 10, 11}},
        // On character panels an object's minimum is counted in cells.
        {"character, below a cell", {false, false, {8, 16}, {8, 16}, {3, 1}}, {8, 16, 12, 20}, {8, 16, 32, 32}},
        {"character, a cell or more", {false, false, {8, 16}, {8, 16}, {3, 1}}, {8, 16, 16, 48}, {8, 16, 16, 48}},
        {"character, lower than a row", {false, false, {6, 8}, {6, 8}, {1, 1}}, {12, 8, 36, 12}, {12, 8, 36, 16}},
        {"character, narrower than a column", {false, false, {6, 8}, {6, 8}, {1, 1}}, {12, 8, 15, 24}, {12, 8, 18, 24}},
        // Lines are not normalised: a side is a length whichever way it was drawn.
        {"character line drawn leftwards", {false, true, {6, 8}, {6, 8}, {1, 1}}, {120, 8, 12, 8}, {120, 8, 12, 16}},
        {"character line drawn upwards", {false, true, {6, 8}, {6, 8}, {1, 1}}, {12, 24, 12, 0}, {12, 24, 18, 0}},
        {"character line, short leftwards", {false, true, {6, 8}, {6, 8}, {1, 1}}, {20, 8, 18, 8}, {20, 8, 14, 16}},
        {"character line, short upwards", {false, true, {6, 8}, {6, 8}, {1, 1}}, {12, 24, 12, 20}, {12, 24, 18, 16}},
    };
    // Lines grow in the direction they were drawn: from 20 to 18 is 2 pixels leftwards, so the end
    // moves to 20 - 6 = 14.
    for (const auto& c : cases) EXPECT_EQ(SizeDrawnRect(c.drawn, c.rules), c.sized) << c.name;
}

}  // namespace
