/*
 * Runs the page editor's object commands (insert, paste, delete, move, change) against a test page
 * and compares the page before Execute, after it and after Unexecute. The fixture's host ties the
 * pieces together: commands reach the page, its key macro list and the services through it, and it
 * counts modifications and logs removed chunks for the tests to read. Ownership of a chunk follows
 * its place, so raw pointers are left to the page while a chunk is on it and to the command once
 * it has been taken off. Later tests add state beside the page, namely the key macros of buttons
 * and the current multi-page recipe, which undo and redo must keep in step with the objects.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "afx/CString.h"
#include "model/text/StaticText.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/fields/NumericFields.h"
#include "model/touch/OldTouchCellData.h"
#include "modelservices/FieldKindHost.h"
#include "pageview/commands/ObjectCmds.h"
#include "win32/messagebox.h"

namespace {

// Records the texts of message boxes while it lives.
class ShownMessages {
public:
    // The presenter captures this, so the object has to stay where it was built until the
    // destructor runs. Answering IDOK lets the code that asked carry on without a real dialog.
    ShownMessages() {
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            texts.push_back(request.text);
            return IDOK;
        });
    }
    // Puts back whichever presenter was active before, so nested instances must end in reverse
    // order of creation.
    ~ShownMessages() { win32::setMessageBoxPresenter(previous_); }
    std::vector<std::string> texts;

private:
    win32::MessageBoxPresenter previous_;
};

class ObjectCmdsTest : public PageEditTest {
protected:
    // Tests start on a pixel-addressed panel; the bitmap test turns this off for itself.
    ObjectCmdsTest() { env.panel.pixelAddressed = true; }
};

// Inserting renumbers the whole page densely: ranks 5, 9 and 12 become 1, 2 and 3, and the new
// object gets 4. Undo therefore has to remember the old sparse ranks, since removing the new
// object alone would leave 1, 2, 3.
TEST_F(ObjectCmdsTest, AnInsertedObjectComesOnTopAndUndoRestoresEveryRank) {
    TestObject* a = Add({0, 0, 6, 8}, 0, 5);
    TestObject* b = Add({0, 0, 6, 8}, 0, 9);
    TestObject* c = Add({0, 0, 6, 8}, 0, 12);
    auto* fresh = Make({0, 0, 6, 8});
    auto insert = std::make_unique<CInsertObCmd>(&host, fresh, 1);
    CString label;
    insert->GetLabel(label);
    EXPECT_STREQ(label, "Insert Object");

    insert->Execute();
    EXPECT_EQ(Ranks({a, b, c, fresh}), (std::vector<LONG>{1, 2, 3, 4}));
    EXPECT_EQ(Page().GetDrawingList().back(), fresh) << "drawn last";
    insert->Unexecute();
    EXPECT_EQ(Page().FindObject(fresh->GetNumber()), nullptr);
    EXPECT_EQ(Ranks({a, b, c}), (std::vector<LONG>{5, 9, 12}));
    insert.reset();  // deletes the chunk it holds off the page
}

// The old object keeps rank 1, and p and q follow as 2 and 3 in the order of the vector. The count
// of 3 is the old object plus these two.
TEST_F(ObjectCmdsTest, PastedChunksKeepTheirOrderAboveTheRest) {
    TestObject* old = Add({0, 0, 6, 8}, 0, 1);
    auto* p = Make({0, 0, 6, 8});
    auto* q = Make({0, 0, 6, 8});
    auto* entry = MakeDataEntry();
    CInsertChunkListCmd paste(&host, CObDataChunkVector{p, q, entry}, 1);
    CString label;
    paste.GetLabel(label);
    EXPECT_STREQ(label, "Insert Objects");
    paste.Execute();
    EXPECT_EQ(Ranks({old, p, q}), (std::vector<LONG>{1, 2, 3}));
    EXPECT_EQ(Page().GetObjectCount(), 3) << "data-entry chunks are not pasted";

    // A paste with nothing in it reports itself as not undoable, even before it is executed.
    CInsertChunkListCmd nothing(&host, CObDataChunkVector{}, 1);
    EXPECT_EQ(nothing.IsUndoable(), 0);
}

TEST_F(ObjectCmdsTest, DeletionUndoesUnlessAKeyMacroNamedTheObject) {
    TestObject* a = Add({0, 0, 6, 8}, 0, 1);
    TestObject* b = Add({6, 0, 12, 8}, 0, 2);
    {
        // The inner block ends the command after its undo, when a and b are back on the page. They
        // must outlive it, because b is deleted again below.
        CDeleteObListCmd remove(&host, 1, CObDataChunkVector{a, b});
        CString label;
        remove.GetLabel(label);
        EXPECT_STREQ(label, "Delete Objects");
        remove.Execute();
        EXPECT_EQ(Page().GetObjectCount(), 0);
        EXPECT_EQ(remove.IsUndoable(), 1);
        remove.Unexecute();
        EXPECT_EQ(Page().GetObjectCount(), 2);
        EXPECT_EQ(Ranks({a, b}), (std::vector<LONG>{1, 2}));
    }
    // The host now reports a key macro that refers to b by number. The deletion still goes ahead,
    // but it can't be undone.
    host.keyReferences = {b->GetNumber()};
    auto remove = std::make_unique<CDeleteObListCmd>(&host, 1, CObDataChunkVector{b});
    remove->Execute();
    EXPECT_EQ(remove->IsUndoable(), 0);
    remove.reset();  // owns the deleted chunk

    auto* entry = MakeDataEntry();
    ASSERT_TRUE(Page().AddObject(&host.services, entry, false, true));
    // A data-entry chunk is passed over by the deletion: the command has nothing to undo, and the
    // same pointer is still found on the page afterwards.
    CDeleteObListCmd onlyEntries(&host, 1, CObDataChunkVector{entry});
    EXPECT_EQ(onlyEntries.IsUndoable(), 0);
    onlyEntries.Execute();
    EXPECT_EQ(Page().FindObject(entry->GetNumber()), entry);
}

// One refused object blocks the whole selection. With dx -2 the text alone could go from 20 to 18,
// but the bitmap would start at -2, so neither moves and one message is shown. With dx -1 the
// bitmap ends at -1, the text at 19, and no message appears.
TEST_F(ObjectCmdsTest, ABitmapMayLeaveThePageByOnePixelOnly) {
    env.panel.pixelAddressed = false;
    TestObject* text = Add({20, 20, 26, 28});
    TestObject* bitmap = Add({0, 0, 16, 16}, 0, 0, 1, OBTYPE_BITMAP);
    struct Case {
        LONG dx;
        bool moves;
    };
    for (const Case c : {Case{-2, false}, Case{-1, true}}) {
        ShownMessages shown;
        // Both rectangles are set afresh so that a case doesn't depend on how the one before it
        // ended.
        text->SetRectExact({20, 20, 26, 28});
        bitmap->SetRectExact({0, 0, 16, 16});
        // The same dx for the left and right edges shifts the object without changing its width.
        CMoveObListCmd move(&host, 1, CObDataChunkVector{text, bitmap}, EdgeOffsets{c.dx, 0, c.dx, 0});
        EXPECT_EQ(move.Execute(), c.moves ? 1 : 0) << c.dx;
        EXPECT_EQ(bitmap->GetRect().left, c.moves ? c.dx : 0) << c.dx;
        EXPECT_EQ(text->GetRect().left, c.moves ? 20 + c.dx : 20) << "the whole selection stays " << c.dx;
        EXPECT_EQ(shown.texts, c.moves ? std::vector<std::string>{}
                                       : std::vector<std::string>{kBitmapOutsidePageText});
        if (c.moves) {
            move.Unexecute();
            EXPECT_EQ(bitmap->GetRect(), (model::Rect{0, 0, 16, 16}));
        }
    }
}

// A numeric field that is resized must keep room for the digit "9" in its
// own font (here 7 x 12 pixels); a move, or another kind, is not measured.
TEST_F(ObjectCmdsTest, AResizedFieldKeepsRoomForOneDigit) {
    // Stands in for the font measurement with a fixed 7 x 12 answer and logs the measured texts.
    // The log is mutable because the interface method is const.
    struct DigitHost : model::FieldKindHost {
        std::optional<model::TextExtent> MeasureTrueTypeText(const model::LogFontBytes&,
                                                             std::string_view text) const override {
            measured.emplace_back(text);
            return model::TextExtent{7, 12};
        }
        mutable std::vector<std::string> measured;
    } digits;
    model::SetCurrentFieldKindHost(&digits);
    // Serves as a scope guard, not as an owner: the deleter leaves the stack object digits alone
    // and only clears the current host. It also runs when an ASSERT leaves the test early, and it
    // is declared after digits so that the pointer is cleared before digits is destroyed.
    const std::unique_ptr<DigitHost, void (*)(DigitHost*)> restore(&digits,
                                                                    [](DigitHost*) { model::SetCurrentFieldKindHost(nullptr); });
    auto* field = new CNumericField;
    field->SetRectExact({0, 0, 16, 16});
    ASSERT_TRUE(Page().AddObject(&host.services, field, false, true));
    TestObject* other = Add({40, 0, 56, 16});
    // The field is 16 x 16. Taking 9 off the width leaves 7, which just fits the digit; taking 10
    // leaves 6 and is refused. Taking 5 off the height leaves 11, below 12, and is refused too.
    // The last object shrinks to 6 x 6 and still passes, because it is not a numeric field.
    const struct {
        const char* name;
        CObDataChunk* object;
        EdgeOffsets offsets;
        int result;
    } cases[] = {
        {"as wide as the digit", field, {0, 0, -9, 0}, 1},
        {"narrower", field, {0, 0, -10, 0}, 0},
        {"lower", field, {0, 0, 0, -5}, 0},
        {"a move", field, {2, 2, 2, 2}, 1},
        {"another kind", other, {0, 0, -10, -10}, 1},
    };
    for (const auto& c : cases) {
        const model::Rect before = c.object->GetRect();
        CMoveObListCmd resize(&host, 1, CObDataChunkVector{c.object}, c.offsets);
        EXPECT_EQ(resize.Execute(), c.result) << c.name;
        // Only an executed resize is undone; a refused one must have left the rectangle as it was.
        // Either way the next case starts from 16 x 16 again.
        if (c.result) resize.Unexecute();
        EXPECT_EQ(c.object->GetRect(), before) << c.name;
    }
    // The three entries come from the first three cases, including the two refused ones. The move
    // and the other kind add none.
    EXPECT_EQ(digits.measured, (std::vector<std::string>(3, "9"))) << "only resized fields are measured";
}

// There are two offsets for three objects: a takes the first, b the second, and c reuses the
// second. The offset {0, 0, 6, 8} shifts only the right and bottom edges, so b grows from 6 x 8 to
// 12 x 16.
TEST_F(ObjectCmdsTest, OffsetsApplyPerObjectAndTheLastServesTheRest) {
    TestObject* a = Add({0, 0, 6, 8});
    TestObject* b = Add({10, 0, 16, 8});
    TestObject* c = Add({20, 0, 26, 8});
    CMoveObListCmd move(&host, 1, CObDataChunkVector{a, b, c},
                        {EdgeOffsets{1, 1, 1, 1}, EdgeOffsets{0, 0, 6, 8}}, -1);
    move.Execute();
    EXPECT_EQ(a->GetRect(), (model::Rect{1, 1, 7, 9}));
    EXPECT_EQ(b->GetRect(), (model::Rect{10, 0, 22, 16})) << "resized";
    EXPECT_EQ(c->GetRect(), (model::Rect{20, 0, 32, 16}));

    // A drag from inside the selection in mode 0 only moves.
    CMoveObListCmd drag(&host, 1, CObDataChunkVector{a}, {EdgeOffsets{2, 3, 9, 9}}, 0, true);
    // By now a is at {1, 1, 7, 9}. The left and top offsets 2 and 3 also apply to the right and
    // bottom, giving 7 + 2 = 9 and 9 + 3 = 12; the 9s in the offset are ignored.
    drag.Execute();
    EXPECT_EQ(a->GetRect(), (model::Rect{3, 4, 9, 12}));
}

TEST_F(ObjectCmdsTest, ChangesApplyEditedCopiesAndUndo) {
    TestObject* a = Add({0, 0, 6, 8});
    // The edited copy lives on the stack and is passed by address. The command carries its
    // contents over to a, which stays the object on the page.
    TestObject edited(10, 6, {30, 30, 42, 38});
    edited.Record().payload = 77;
    CChangeObListCmd change(&host, 1, CObDataChunkVector{a}, CObDataChunkVector{&edited});
    change.Execute();
    EXPECT_EQ(DWORD{a->Record().payload}, 77u);
    EXPECT_EQ(a->GetRect(), (model::Rect{30, 30, 42, 38}));
    change.Unexecute();
    EXPECT_EQ(DWORD{a->Record().payload}, 0u);
    EXPECT_EQ(a->GetRect(), (model::Rect{0, 0, 6, 8}));
}

// The page number 9 has no page behind it. Execute still returns 1, so the result doesn't tell
// whether anything was inserted; the unchanged modification count does.
TEST_F(ObjectCmdsTest, AMissingPageIsLeftAlone) {
    auto* orphan = Make({0, 0, 6, 8});
    CInsertObCmd insert(&host, orphan, 9);
    EXPECT_EQ(insert.Execute(), 1);
    EXPECT_EQ(host.modifications, 0);
    // The chunk never reached a page, so the test has to free it.
    delete orphan;
}

}  // namespace

namespace {

// A change is written into the live object instead of swapping in the edited one. Pointers to the
// object, such as the one held here, stay valid through change and undo.
TEST_F(ObjectCmdsTest, AChangeKeepsTheObjectAndUndoes) {
    TestObject* object = Add({0, 0, 6, 8});
    TestObject edited(10, 6, {12, 8, 30, 16});
    edited.CopyNumbers(*object);
    edited.SetRectExact({12, 8, 30, 16});
    edited.Record().payload = 9;
    CChangeObCmd change(&host, 1, nullptr, object, &edited);
    change.Execute();
    EXPECT_EQ(Page().FindObject(object->GetNumber()), object) << "the live object stays";
    EXPECT_EQ(DWORD{object->Record().payload}, 9u);
    EXPECT_EQ(change.GetChangedObject(), object);
    change.Unexecute();
    EXPECT_EQ(DWORD{object->Record().payload}, 0u);
    EXPECT_EQ(object->GetRect(), (model::Rect{0, 0, 6, 8}));
}

TEST_F(ObjectCmdsTest, TypingIntoANewTextBelongsToItsInsertion) {
    auto* text = new CTTFText;
    text->SetNumber(CObDataChunk::GetFreeObjectNumber(&host.services, 50));
    text->SetRectExact({0, 0, 12, 8});
    CInsertObCmd insert(&host, text, 1);
    // Without a change command there is nothing to merge, and the call just reports false.
    EXPECT_FALSE(MergeTypedTextIntoInsert(nullptr, &insert, &host));
    insert.Execute();

    CTTFText typed;
    typed.CopyNumbers(*text);
    typed.GetRecord()->alignment = 3;
    const int before = host.modifications;
    // The test never frees this change, so it relies on a successful merge to take the command
    // over. The merge also applies the change, since the alignment is checked without an Execute
    // call.
    ASSERT_TRUE(MergeTypedTextIntoInsert(&insert, new CChangeObCmd(&host, 1, nullptr, text, &typed), &host));
    EXPECT_EQ(text->GetRecord()->alignment, 3) << "the inserted text took the typing";
    EXPECT_EQ(host.modifications, before + 1);

    // Only the first change after the insert is merged.
    CChangeObCmd again(&host, 1, nullptr, text, &typed);
    // This change is a stack object, which works because a refused merge leaves it with the
    // caller.
    EXPECT_FALSE(MergeTypedTextIntoInsert(&insert, &again, &host));
    insert.Unexecute();
    EXPECT_EQ(Page().FindObject(text->GetNumber()), nullptr) << "undoing the insert takes the typed text away";
}

}  // namespace

namespace {

// Generic command buttons that start key macros kept in the page's list.
class ObjectKeyMacroCmdsTest : public ObjectCmdsTest {
protected:
    // Dereferences the host's answer, so the page has to have a key macro list.
    CMacroKeyDataVector& Keys(int page = 1) { return *host.GetPageKeyMacros(page); }
    // A button starting the macro of user key `code`, which the page's list
    // holds; not yet on a page.
    COldTouchCellData* MakeButton(WORD code, int page = 1) {
        // The button stores the bare code, while the list stores it combined with
        // KEY_CODE_USER_BASE. HasKey combines them the same way, so the two helpers have to agree.
        auto* button = new COldTouchCellData;
        button->SetDefaults();
        button->SetRectExact({0, 0, 16, 16});
        button->SetNumber(CObDataChunk::GetFreeObjectNumber(&host.services, model::NextChunkNumber()));
        button->GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
        button->GetButtonRecord().keyCode = code;
        button->SetOwningKeyList(&Keys(page));
        Keys(page).Append(new CMacroKeyData(static_cast<WORD>(code | KEY_CODE_USER_BASE)));
        return button;
    }
    COldTouchCellData* AddButton(WORD code) {
        COldTouchCellData* button = MakeButton(code);
        // An ASSERT can't be used here, because it returns without a value and this method returns
        // a pointer.
        EXPECT_TRUE(Page().AddObject(&host.services, button, false, true));
        return button;
    }
    bool HasKey(WORD code, int page = 1) {
        return Keys(page).FindKey(static_cast<WORD>(code | KEY_CODE_USER_BASE), FALSE) != nullptr;
    }
};

TEST_F(ObjectKeyMacroCmdsTest, InsertsTakeTheirMacrosAwayOnUndoAndBackOnRedo) {
    auto insert = std::make_unique<CInsertObCmd>(&host, MakeButton(4), 1);
    insert->Execute();
    EXPECT_TRUE(HasKey(4));
    insert->Unexecute();
    EXPECT_FALSE(HasKey(4));
    insert->Execute();
    EXPECT_TRUE(HasKey(4)) << "a redo gives the button its macro back";

    CInsertChunkListCmd paste(&host, CObDataChunkVector{MakeButton(5), MakeButton(6)}, 1);
    paste.Execute();
    paste.Unexecute();
    EXPECT_FALSE(HasKey(5));
    EXPECT_FALSE(HasKey(6));
    EXPECT_TRUE(HasKey(4)) << "other buttons keep their macros";
    paste.Execute();
    EXPECT_TRUE(HasKey(5));
    EXPECT_TRUE(HasKey(6));
    // The three are the macros 4, 5 and 6. A redo that appended a macro still in the list would
    // raise the count.
    EXPECT_EQ(Keys().Keys().size(), 3u) << "each macro once";
}

TEST_F(ObjectKeyMacroCmdsTest, ADeletedButtonsMacroComesBackWithANewId) {
    COldTouchCellData* button = AddButton(7);
    TestObject* other = Add({20, 0, 26, 8});
    {
        // The command ends right after its undo, so the checks below also show that the restored
        // macro doesn't go away with it.
        CDeleteObListCmd remove(&host, 1, CObDataChunkVector{button, other});
        remove.Execute();
        EXPECT_FALSE(HasKey(7));
        remove.Unexecute();
    }
    ASSERT_TRUE(HasKey(7));
    EXPECT_NE(Keys().FindKey(7 | KEY_CODE_USER_BASE, FALSE)->GetNumber(), 0u);
    // The button has to resolve to the very entry in the list, not to an equal copy.
    EXPECT_EQ(button->GetKeyMacro(), Keys().FindKey(7 | KEY_CODE_USER_BASE, FALSE));
}

TEST_F(ObjectKeyMacroCmdsTest, AButtonThatStopsStartingItsMacroGetsItBackOnUndo) {
    COldTouchCellData* button = AddButton(3);
    COldTouchCellData edited(*button);
    // Clearing the action while the key code stays is enough for the change to take macro 3 off
    // the page.
    edited.GetButtonRecord().action = 0;
    CChangeObCmd change(&host, 1, nullptr, button, &edited);
    change.Execute();
    EXPECT_FALSE(HasKey(3));
    ASSERT_EQ(host.removedChunks.size(), 1u) << "the observers drop the macro's node";
    change.Unexecute();
    EXPECT_TRUE(HasKey(3));
    EXPECT_EQ(button->GetKeyMacro(), Keys().FindKey(3 | KEY_CODE_USER_BASE, FALSE));

    // A button given a macro by its edit loses it again on undo.
    auto* plain = new COldTouchCellData;
    plain->SetRectExact({20, 0, 36, 16});
    ASSERT_TRUE(Page().AddObject(&host.services, plain, false, true));
    COldTouchCellData withMacro(*plain);
    withMacro.GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
    withMacro.GetButtonRecord().keyCode = 9;
    withMacro.SetOwningKeyList(&Keys());
    // The macro is already in the list before the command exists. Undo must still take it out, as
    // the plain button had none, and redo must restore it.
    Keys().Append(new CMacroKeyData(9 | KEY_CODE_USER_BASE));
    CChangeObCmd give(&host, 1, nullptr, plain, &withMacro);
    give.Execute();
    give.Unexecute();
    EXPECT_FALSE(HasKey(9));
    give.Execute();
    EXPECT_TRUE(HasKey(9)) << "the redo gives it back";
}

// The edited copy is left identical, so only the handling of the macro is tested. Its number is
// set to 4242 between undo and redo; the redo has to keep that number and not bring back an
// earlier one or add a second entry.
TEST_F(ObjectKeyMacroCmdsTest, ARedoneChangeTakesTheIdThePageHoldsThen) {
    COldTouchCellData* button = AddButton(2);
    COldTouchCellData edited(*button);
    CChangeObCmd change(&host, 1, nullptr, button, &edited);
    change.Execute();
    change.Unexecute();
    CMacroKeyData* held = Keys().FindKey(2 | KEY_CODE_USER_BASE, FALSE);
    ASSERT_NE(held, nullptr);
    held->SetNumber(4242);
    change.Execute();
    ASSERT_TRUE(HasKey(2));
    EXPECT_EQ(Keys().FindKey(2 | KEY_CODE_USER_BASE, FALSE)->GetNumber(), 4242u);
    EXPECT_EQ(Keys().Keys().size(), 1u);
}

TEST_F(ObjectCmdsTest, ARecipeFieldChangedAwayAndBackLeavesTheMultiPageRecipeAsItWas) {
    CMultiPageRecipeData recipes;
    recipes.AddPage(1);
    recipes.AddPage(2);
    CMultiPageRecipeData* saved = model::CurrentMultiPageRecipe();
    // The current recipe is global, so the earlier one is saved above and put back at the end.
    model::SetCurrentMultiPageRecipe(&recipes);
    auto* field = new CNumericField;
    field->Init();
    field->SetRectExact({0, 0, 40, 8});
    field->GetFieldRecord()->usage = RECIPE_VALUE_SOURCE;
    ASSERT_TRUE(Page().AddObject(&host.services, field, false, true));
    std::unique_ptr<CObDataChunk> edited(field->Clone());
    auto* editedField = dynamic_cast<CFieldRec*>(edited.get());
    ASSERT_NE(editedField, nullptr);
    // The clone needs a record of its own; with a shared one, clearing the usage below would
    // already alter the live field before the command ran.
    ASSERT_NE(editedField->GetFieldRecord(), field->GetFieldRecord());
    editedField->GetFieldRecord()->usage = 0;
    {
        // The field is the only recipe field on page 1, so changing its usage drops page 1 and
        // leaves page 2. The block ends the command while the test's recipe is still the current
        // one.
        CChangeObCmd change(&host, 1, nullptr, field, edited.get());
        change.Execute();
        EXPECT_EQ(recipes.GetPages(), std::vector<int>{2}) << "the page has no recipe parameter left";
        change.Unexecute();
        EXPECT_TRUE(recipes.HasPage(1));
        EXPECT_EQ(field->GetFieldRecord()->usage, RECIPE_VALUE_SOURCE);
    }
    model::SetCurrentMultiPageRecipe(saved);
}

}  // namespace
