// The page view's commands on the look of the selected objects (colours,
// text alignment, the objects' own commands) and on one selected object
// (its edit, conversion to text, its key macro).
#include "PageViewCommandsFixture.h"
#include "model/text/StaticText.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/OldTouchCellData.h"
#include "pageview/views/ColourButtons.h"
#include "pageview/views/ViewCommandIds.h"
#include "sOLDTOUCHREC.h"

namespace {

// A page object that takes text alignment and the per-object commands: it
// widens its copy by 8 pixels for "Size to Fit", and offers an edit of its
// own that moves the copy down.
class TakingOb : public CGenericPavOb {
public:
    using CGenericPavOb::CGenericPavOb;
    // Of the alignment commands only the right one is named here, although the alignment test
    // sends the left one. A command other than these two gets the answer of CPavOb.
    BOOL CanApplyCommand(UINT command) const override {
        return command == ID_TEXT_ALIGN_RIGHT || command == ID_SIZE_TO_FIT || CPavOb::CanApplyCommand(command);
    }
    // Returning 0 leaves a command unclaimed; 1 says the copy was changed. The work is done on the
    // copy, and the view carries it to the page as a PAVCMD_CHANGE_OB command. The rectangle {0,
    // 0, 40, 8} becomes {0, 0, 48, 8}.
    int OnContextCommand(UINT command, CObDataChunk* copy) override {
        if (command != ID_SIZE_TO_FIT) return 0;
        const model::Rect r = copy->GetRect();
        copy->SetRectExact({r.left, r.top, r.right + 8, r.bottom});
        return 1;
    }
    BOOL OffersEdit() const override { return TRUE; }
    // Top and bottom move together, so the height is kept: {0, 0, 40, 8} gives {0, 8, 40, 16},
    // which the edit test expects on the field itself.
    int EditContents(CWnd*, CObDataChunk* copy) override {
        const model::Rect r = copy->GetRect();
        copy->SetRectExact({r.left, r.top + 8, r.right, r.bottom + 8});
        return 1;
    }
};

class PageViewObjectCommandsTest : public PageViewCommandsTest {
protected:
    // Selects stand-ins of the chunks' objects instead of the view's own.
    void SelectTaking(std::initializer_list<CObDataChunk*> chunks) {
        // A null object clears the whole selection, so a second call starts afresh, and plain
        // objects added beside the earlier ones must be added again.
        view->DeselectOb(nullptr);
        for (CObDataChunk* chunk : chunks) {
            taking.push_back(std::make_unique<TakingOb>(chunk, "Taking"));
            view->GetPageObjects().GetSelection().Add(taking.back().get());
        }
    }
    // Owns what the selection holds as bare pointers. Later calls append and leave the earlier
    // objects alive, and growth of the vector moves the unique_ptrs, not the objects, so the
    // pointers handed out stay valid.
    std::vector<std::unique_ptr<TakingOb>> taking;
};

TEST_F(PageViewObjectCommandsTest, ColoursChangeTheSelectionInOneStep) {
    CNumericField* first = Field({0, 0, 40, 8}, 1);
    CNumericField* second = Field({0, 16, 40, 24}, 2);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(first), 0);
    page.SelectOb(ObjectOf(second), MK_SHIFT);
    EXPECT_FALSE(State(ID_LINE_COLOUR).m_bEnabled) << "only panels with coloured objects";
    // The selection stays as it was and one bit of the panel record changes, so the command's
    // state depends on the panel as well as on the objects.
    PanelWindow().display.displayFlags |= 0x0200;
    EXPECT_TRUE(State(ID_LINE_COLOUR).m_bEnabled);
    EXPECT_FALSE(State(ID_TEXT_COLOUR).m_bEnabled) << "no selected object takes a text colour";

    int refreshes = 0;
    SetColourButtonsRefresher([&] { ++refreshes; });
    page.HandleColourNotification(NC_COLOUR_CHOSEN, ID_LINE_COLOUR, 0x30);
    // Takes the hook off before the counter it captured by reference goes out of scope; the
    // automatic fill further down is therefore not counted.
    SetColourButtonsRefresher({});
    EXPECT_EQ(page.GetLineColor(), 0x30u);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB_LIST);
    CString label;
    host.ran.back()->GetLabel(label);
    EXPECT_STREQ(label, "Change Color ");
    // The record holds a small number instead of the COLORREF: 0x30 is stored as 3 here and 0x50
    // as 5 in the next test, a sixteenth in both cases.
    EXPECT_EQ(first->GetRecord()->colour1, 3);
    EXPECT_EQ(second->GetRecord()->colour1, 3);
    EXPECT_EQ(page.HandleColourNotification(NC_COLOUR_ASKED, ID_LINE_COLOUR, 0), 0x30u);
    EXPECT_EQ(page.HandleColourNotification(NC_COLOUR_ASKED, 33071, 0), 0u) << "not a colour button";

    // The automatic fill is no fill, applied but not kept as the view's colour.
    page.SelectOb(ObjectOf(first), 0);
    page.SelectOb(ObjectOf(second), MK_SHIFT);
    const COLORREF fill = page.GetFillColor();
    page.HandleColourNotification(NC_COLOUR_AUTOMATIC, ID_FILL_COLOUR, 0);
    EXPECT_EQ(page.GetFillColor(), fill);
    EXPECT_EQ(first->GetRecord()->drawMode, 1);
    EXPECT_FALSE(State(ID_FILL_COLOUR).m_bEnabled) << "objects without fill take no fill colour";
    // Undoing the command directly does not tell the view, so the check that follows reads the
    // record and not the view's state.
    host.ran.back()->Unexecute();
    EXPECT_NE(first->GetRecord()->drawMode, 1) << "undone as one step";
}

TEST_F(PageViewObjectCommandsTest, TheColourButtonsReachTheViewThroughTheirNotification) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    // The notification header has to come first in the structure, because WM_NOTIFY passes one
    // pointer that is read as the header before the code tells what follows. SendMessage returns
    // after the handling, so a local variable lives long enough.
    NMCOLOURBUTTON chosen{{nullptr, ID_FILL_COLOUR, NC_COLOUR_CHOSEN}, 0x50};
    ::SendMessage(page.m_hWnd, WM_NOTIFY, ID_FILL_COLOUR, reinterpret_cast<LPARAM>(&chosen));
    EXPECT_EQ(page.GetFillColor(), 0x50u);
    EXPECT_EQ(field->GetRecord()->colour3, 5);
    NMCOLOURBUTTON asked{{nullptr, ID_FILL_COLOUR, NC_COLOUR_ASKED}, 0};
    // The question carries 0 as its colour; the view's fill colour comes back as the result of the
    // message.
    EXPECT_EQ(::SendMessage(page.m_hWnd, WM_NOTIFY, ID_FILL_COLOUR, reinterpret_cast<LPARAM>(&asked)), 0x50);
}

TEST_F(PageViewObjectCommandsTest, TextAlignmentIsCheckedWhenEveryTakerHasIt) {
    CNumericField* text = Field({0, 0, 40, 8}, 1);
    CNumericField* other = Field({0, 16, 40, 24}, 2);
    Open();
    view->SelectOb(ObjectOf(other), 0);
    EXPECT_FALSE(State(ID_TEXT_ALIGN_LEFT).m_bEnabled) << "no selected object takes alignment";

    SelectTaking({text});
    // A mixed selection: one object that takes alignment is enough to enable the command, and the
    // plain field beside it does not block it.
    view->GetPageObjects().GetSelection().Add(ObjectOf(other));
    EXPECT_TRUE(State(ID_TEXT_ALIGN_LEFT).m_bEnabled);
    Command(ID_TEXT_ALIGN_LEFT);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB_TEXT_ALIGN);
    EXPECT_EQ(text->GetRecord()->alignment, TEXT_ALIGN_LEFT);

    // Selects the pair anew after the command, so the check marks are read from a fresh object
    // over the changed record.
    SelectTaking({text});
    view->GetPageObjects().GetSelection().Add(ObjectOf(other));
    EXPECT_EQ(State(ID_TEXT_ALIGN_LEFT).m_nCheck, 1) << "the object that does not take it is not asked";
    EXPECT_EQ(State(ID_TEXT_ALIGN_CENTER).m_nCheck, 0);
}

TEST_F(PageViewObjectCommandsTest, EachObjectAppliesItsCommandAsItsOwnStep) {
    CNumericField* first = Field({0, 0, 40, 8}, 1);
    CNumericField* second = Field({0, 16, 40, 24}, 2);
    Open();
    view->SelectOb(ObjectOf(first), 0);
    EXPECT_FALSE(State(ID_SIZE_TO_FIT).m_bEnabled);
    SelectTaking({first, second});
    EXPECT_TRUE(State(ID_SIZE_TO_FIT).m_bEnabled);
    view->OnCmdMsg(ID_SIZE_TO_FIT, CN_COMMAND, nullptr, nullptr);
    // Two objects give two commands, each undone by itself, unlike a colour change, which covers
    // the whole selection with one command.
    ASSERT_EQ(host.ran.size(), 2u);
    EXPECT_EQ(host.ran[0]->GetTypeID(), PAVCMD_CHANGE_OB);
    EXPECT_EQ(first->GetRect(), (model::Rect{0, 0, 48, 8}));
    EXPECT_EQ(second->GetRect(), (model::Rect{0, 16, 48, 24}));
}

TEST_F(PageViewObjectCommandsTest, EditRunsOnlyForAnObjectWithAnEditOfItsOwn) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    Open();
    view->SelectOb(ObjectOf(field), 0);
    EXPECT_FALSE(State(ID_EDIT_OBJECT).m_bEnabled);
    SelectTaking({field});
    EXPECT_TRUE(State(ID_EDIT_OBJECT).m_bEnabled);
    view->OnCmdMsg(ID_EDIT_OBJECT, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(field->GetRect(), (model::Rect{0, 8, 40, 16}));
}

TEST_F(PageViewObjectCommandsTest, ConvertToTextNeedsACharacterShapeFirst) {
    CNumericField* field = Field({0, 40, 40, 48}, 1);
    auto* rect = new CCharRectData;
    rect->SetRectExact({0, 0, 24, 24});
    ASSERT_TRUE(Page().AddObject(&host.services, rect, false, true));
    // Noted before the conversion, which puts an object of another class under the same number.
    // The lookups afterwards go by this number, and the old pointer is not used again once the
    // command has run.
    const DWORD number = rect->GetNumber();
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    page.SelectOb(ObjectOf(rect), MK_SHIFT);
    Command(ID_CONVERT_TO_TEXT);
    EXPECT_TRUE(host.ran.empty()) << "the first selected object is a field";

    // The same two objects in the other order: the one selected first decides whether the
    // conversion runs.
    page.SelectOb(ObjectOf(rect), 0);
    page.SelectOb(ObjectOf(field), MK_SHIFT);
    Command(ID_CONVERT_TO_TEXT);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_NE(dynamic_cast<CTTFText*>(Page().FindObject(number)), nullptr);
    EXPECT_NE(ObjectOf(Page().FindObject(number)), nullptr) << "the view shows the new text";
}

TEST_F(PageViewObjectCommandsTest, LocateMacroShowsTheTouchKeysMacroInTheTree) {
    auto* key = new COldTouchCellData;
    key->SetRectExact({0, 0, 32, 32});
    key->GetButtonRecord().action = OLDTOUCH_ACTION_MACRO;
    key->GetButtonRecord().keyCode = 5;
    ASSERT_TRUE(Page().AddObject(&host.services, key, false, true));
    CNumericField* field = Field({0, 40, 40, 48}, 1);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    EXPECT_FALSE(State(ID_LOCATE_MACRO).m_bEnabled);

    page.SelectOb(ObjectOf(key), 0);
    EXPECT_TRUE(State(ID_LOCATE_MACRO).m_bEnabled);
    // Without a key list the command stays enabled, but there is nothing to search, so the user
    // gets the message for an undefined macro.
    key->SetOwningKeyList(nullptr);
    Command(ID_LOCATE_MACRO);
    EXPECT_EQ(shown, std::vector<std::string>{kUndefinedMacroText});

    CMacroKeyDataVector keys;
    // The touch key's record holds the bare code 5, while the macro carries it combined with
    // KEY_CODE_USER_BASE; the search has to bridge the two. The tree is then given the macro's
    // number, 77, and not its key code.
    auto* macro = new CMacroKeyData(5 | KEY_CODE_USER_BASE);
    macro->SetNumber(77);
    keys.Keys().push_back(macro);
    key->SetOwningKeyList(&keys);
    Command(ID_LOCATE_MACRO);
    EXPECT_EQ(host.selectedNodes, std::vector<int>{77});
    EXPECT_EQ(shown.size(), 1u);
    // The key stays on the page after this test's local list is gone, so it must let go of the
    // list first.
    key->SetOwningKeyList(nullptr);
}

TEST_F(PageViewObjectCommandsTest, TheCoveredObjectItemsSelectTheirObject) {
    CNumericField* low = Field({0, 0, 40, 8}, 1);
    CNumericField* middle = Field({8, 0, 48, 8}, 2);
    Field({16, 0, 56, 8}, 3);
    CPageView& page = Open();
    // The point (20, 4) lies in all three fields, which start at x = 0, 8 and 16. Building the
    // menu also makes the view remember the covered objects, so the item commands below work after
    // the menu is destroyed. Offset 0 is the lowest field and offset 1 the middle one.
    HMENU menu = page.BuildContextMenuAt(CPoint(20, 4));
    ASSERT_NE(menu, nullptr);
    DestroyMenu(menu);
    Command(ID_FIRST_COVERED_ITEM + 1);
    EXPECT_EQ(page.GetPageObjects().GetSelection().GetObjects(), std::vector<CPavOb*>{ObjectOf(middle)});
    Command(ID_FIRST_COVERED_ITEM);
    EXPECT_EQ(page.GetFirstSelectedOb(), ObjectOf(low));
    Command(ID_FIRST_COVERED_ITEM + 3);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty()) << "past the list: nothing but the deselection";
    Command(ID_FIRST_GROUP_MEMBER_ITEM);
    EXPECT_TRUE(host.ran.empty()) << "no group was clicked";
}

}  // namespace
