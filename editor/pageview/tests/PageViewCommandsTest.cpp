// The page view's menu commands, routed as the frame routes them: their
// enabling, and the object commands they give the document.
#include "PageViewCommandsFixture.h"
#include "model/pages/SpecialPages.h"
#include "model/pages/BitmapData.h"
#include "model/text/StaticText.h"
#include "pageview/clipboard/PageDropTarget.h"
#include "pageview/clipboard/RawTouchPaste.h"
#include "model/touch/TouchKinds.h"
#include "../fuzz/RawTouchRecords.h"

namespace {

// A zoom step runs a zoom command through the document: the project is
// marked modified and the view follows the command's hint, but no undo step
// is kept; a step that changes nothing runs nothing.
TEST_F(PageViewCommandsTest, ZoomStepsAndTheirLimits) {
    CPageView& page = Open();
    // Zoom commands do not land in host.ran, so Command() passes no hint on; the view follows only
    // because the host tells its observers.
    host.tellObservers = true;
    // Covers the menu and tool bar ids, both limits, and 700, which lies above the upper limit and
    // steps down to 600. Four of the six rows change the zoom.
    const struct {
        int from;
        UINT command;
        int to;
    } steps[] = {{75, 33171, 100}, {75, 32778, 100}, {600, 33171, 600}, {700, 33172, 600}, {50, 32779, 50}, {150, 33172, 100}};
    for (const auto& step : steps) {
        page.SetZoom(step.from);
        // Counted after SetZoom, so that only the command's own effect on the project is measured.
        const int modifications = host.modifications;
        Command(step.command);
        EXPECT_EQ(page.GetMapping().zoom, step.to) << step.from << " by " << step.command;
        EXPECT_EQ(PanelWindow().zoom, step.to) << step.from << " by " << step.command;
        EXPECT_EQ(host.modifications - modifications, step.from == step.to ? 0 : 1) << step.from << " by " << step.command;
    }
    // One broadcast for each row that changed something; the rows at 600 and 50 send none.
    EXPECT_EQ(host.broadcasts, (std::vector<UINT>(4, PAVCMD_ZOOM_CHANGE)));
    EXPECT_TRUE(host.ran.empty()) << "no zoom is an undo step";
    page.SetZoom(600);
    EXPECT_FALSE(State(32778).m_bEnabled) << "the tool bar's zoom-in stops at 600 too";
    EXPECT_FALSE(State(33171).m_bEnabled);
    EXPECT_TRUE(State(33172).m_bEnabled);
    page.SetZoom(50);
    EXPECT_FALSE(State(32779).m_bEnabled);
}

TEST_F(PageViewCommandsTest, SelectAllAlignAndDelete) {
    CNumericField* tall = Field({20, 10, 40, 15}, 1);
    CNumericField* reference = Field({0, 0, 10, 4}, 2);
    CPageView& page = Open();
    // Nothing is selected yet, so there is nothing to delete.
    EXPECT_FALSE(State(32966).m_bEnabled);
    page.SelectOb(ObjectOf(tall), 0);
    EXPECT_FALSE(State(33057).m_bEnabled) << "align needs two";
    // MK_SHIFT adds to the selection, and the object selected last becomes the reference.
    page.SelectOb(ObjectOf(reference), MK_SHIFT);
    EXPECT_TRUE(State(33057).m_bEnabled);
    Command(33057);  // Horiz Center against the last selected
    // The reference spans y 0 to 4 with its middle at 2. The other object is 5 high and moves from
    // top 10 to top 0, keeping its x range.
    EXPECT_EQ(tall->GetRect(), (model::Rect{20, 0, 40, 5}));
    EXPECT_EQ(reference->GetRect(), (model::Rect{0, 0, 10, 4}));

    // Escape drops the selection, so that Select All starts from nothing.
    page.OnKeyDownAt(VK_ESCAPE, 0);
    Command(32769);
    EXPECT_EQ(page.GetPageObjects().GetSelection().GetCount(), 2u);
    // The object of rank 1 is the aligned one, whose corner is now at 20, 0.
    EXPECT_EQ(page.GetCaret(), (model::Point{20, 0})) << "at the first selectable object in drawing order";
    EXPECT_TRUE(State(32966).m_bEnabled);
    Command(32966);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_DELETE_OB_LIST);
    EXPECT_TRUE(page.GetPageObjects().GetObjects().empty());
}

TEST_F(PageViewCommandsTest, OrderCommandsFollowTheOverlaps) {
    // The two fields share the strip from x 8 to 40, and the second one lies on top.
    CNumericField* low = Field({0, 0, 40, 8}, 1);
    CNumericField* high = Field({8, 0, 48, 8}, 2);
    Field({200, 100, 240, 108}, 3);  // overlaps nothing
    CPageView& page = Open();
    page.SelectOb(ObjectOf(low), 0);
    // The lower object can only go up and the upper one only down, so the enabled commands swap
    // when the selection changes.
    EXPECT_TRUE(State(33045).m_bEnabled);
    EXPECT_TRUE(State(33046).m_bEnabled);
    EXPECT_FALSE(State(33047).m_bEnabled);
    EXPECT_FALSE(State(33048).m_bEnabled);
    EXPECT_TRUE(State(33076).m_bEnabled);
    page.SelectOb(ObjectOf(high), 0);
    EXPECT_FALSE(State(33046).m_bEnabled);
    EXPECT_TRUE(State(33048).m_bEnabled);
    Command(33048);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB_ZORDER);
    // The command puts the upper object beneath the one it overlapped, so their ranks must now
    // compare the other way round.
    EXPECT_LT(high->GetZOrder(), low->GetZOrder());
    page.SelectOb(page.GetPageObjects().GetObjects().back(), 0);
    EXPECT_FALSE(State(33076).m_bEnabled);
    EXPECT_FALSE(State(33044).m_bEnabled) << "nothing covers it";

    // Select Covered Object steps down through the objects under the click.
    page.OnLButtonDownAt(0, 20, 4);
    // The point 20, 4 lies inside both fields, so the click alone has to choose by drawing order.
    ASSERT_EQ(page.GetFirstSelectedOb()->GetChunk(), low) << "the topmost after the order change";
    EXPECT_TRUE(State(33044).m_bEnabled);
    Command(33044);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), high);
    // Only two objects lie under the point, so the second step finds nothing lower and starts
    // again at the top.
    Command(33044);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), low) << "round to the topmost";
}

TEST_F(PageViewCommandsTest, MovingToAHiddenLayerAsksFirst) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    // Only the active layer (0) shows: layer 1 ("Background Layer") is hidden.
    answer = IDNO;
    // Answering No has to leave both the object and the document's command list alone.
    Command(ID_FIRST_LAYER_ITEM + 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The Layer selected is not visible"), std::string::npos);
    EXPECT_TRUE(host.ran.empty());
    answer = IDYES;
    Command(ID_FIRST_LAYER_ITEM + 1);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB_LAYER);
    // After Yes the record carries the new layer, and the object leaves the selection because its
    // layer does not show.
    EXPECT_EQ(field->GetRecord()->layer, 1);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty()) << "moved out of sight";
    // Undo is played by hand: the command is marked as undone, taken back, and then given to the
    // view as its hint.
    CPavCmd& moved = *host.ran.back();
    moved.SetState(PAVCMD_UNDONE);
    moved.Unexecute();
    page.OnUpdate(nullptr, &moved);
    EXPECT_EQ(field->GetRecord()->layer, 0);
    EXPECT_TRUE(page.HasSingleSelection()) << "undo selects them again";
    Command(ID_FIRST_LAYER_ITEM + 7);  // no such layer
    EXPECT_EQ(host.ran.size(), 1u);
}

// Puts a block of bytes on the clipboard under the format.
void PutOnClipboard(UINT format, const std::string& bytes) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The extra byte takes the nul that c_str() supplies, so each format put here ends in one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    auto* data = static_cast<char*>(GlobalLock(block));
    std::memcpy(data, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
}

TEST_F(PageViewCommandsTest, PasteTakesObjectsAndTextAtTheCaret) {
    auto* oval = new COvalData();
    oval->SetRectExact({0, 0, 32, 8});
    ASSERT_TRUE(Page().AddObject(&host.services, oval, false, true));
    CPageView& page = Open();
    PutOnClipboard(CF_TEXT, "");
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The empty text put just before still offers CF_TEXT; only emptying the clipboard leaves no
    // format at all.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(State(57637).m_bEnabled) << "an empty clipboard";

    page.SelectOb(ObjectOf(oval), 0);
    // Copy fills the clipboard without running a command, which is why the paste below is the
    // first entry in host.ran.
    Command(57634);
    EXPECT_TRUE(State(57637).m_bEnabled);
    // The click on free space drops the selection and sets the caret where the paste will go.
    page.OnLButtonDownAt(0, 96, 48);
    Command(57637);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_CHUNK_LIST);
    ASSERT_EQ(page.GetPageObjects().GetObjects().size(), 2u);
    // The copied oval began at 0, 0, so this position can only come from the caret.
    EXPECT_EQ(page.GetFirstSelectedOb()->GetRect().TopLeft(), (model::Point{96, 48})) << "at the caret";

    page.OnLButtonDownAt(0, 8, 80);
    PutOnClipboard(CF_TEXT, "AB\r\nCD");
    Command(57637);
    ASSERT_EQ(host.ran.size(), 2u);
    // The longer line has two characters and the field one cell more: 3 cells of 8 give 24 wide,
    // and 2 lines of 8 give 16 high.
    EXPECT_EQ(page.GetFirstSelectedOb()->GetRect().GetSize(), (model::Size{24, 16})) << "3 x 2 cells";

    // Another program's data under an object format: nothing is pasted.
    PutOnClipboard(ObFormatId(ObFormat::Field), std::string("\x05\x00garbage", 9));
    // The format is one the page knows, but its contents cannot be read, so no command runs and
    // the oval, its copy and the text stay the only objects.
    Command(57637);
    EXPECT_EQ(host.ran.size(), 2u);
    EXPECT_EQ(page.GetPageObjects().GetObjects().size(), 3u);
}

// Text offered only in the OEM code page reaches the project in its ANSI
// code page, as the system clipboard converts it for a CF_TEXT reader.
TEST_F(PageViewCommandsTest, OemTextIsPastedInTheAnsiCodePage) {
    CPageView& page = Open();
    // PasteSource answers through two functions, so the test can offer a set of formats that the
    // system clipboard would complete by itself.
    PasteSource oem;
    oem.available = [](UINT format) { return format == CF_OEMTEXT; };
    oem.bytes = [](UINT format) {
        // The last 0 ends the text; any other format gets an empty buffer.
        return format == CF_OEMTEXT ? std::vector<BYTE>{0x8E, 'b', 0x81, 0xE1, 0} : std::vector<BYTE>{};
    };
    page.OnLButtonDownAt(0, 8, 80);
    page.PasteFromSource(oem, {8, 80});
    ASSERT_EQ(host.ran.size(), 1u);
    // The paste did not go through Command(), so the view has to be given the command here before
    // its objects are looked at.
    page.OnUpdate(nullptr, host.ran.back().get());
    ASSERT_EQ(page.GetPageObjects().GetObjects().size(), 1u);
    auto* text = dynamic_cast<CStaticText*>(page.GetPageObjects().GetObjects().front()->GetChunk());
    ASSERT_NE(text, nullptr);
    // 0x8E becomes 0xC4, 0x81 becomes 0xFC, 0xE1 becomes 0xDF, and b stays. The literal is split
    // because b is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(text->GetText(0), "\xC4" "b" "\xFC" "\xDF") << "CP437 Ae, b, ue, sharp s in CP1252";
}

TEST_F(PageViewCommandsTest, RightClicksOpenTheObjectOrThePageMenu) {
    Field({0, 0, 40, 8}, 1);
    CNumericField* top = Field({8, 0, 48, 8}, 2);
    CPageView& page = Open();
    // Both fields cover 20, 4, so the one with the higher rank has to win.
    HMENU menu = page.BuildContextMenuAt(CPoint(20, 4));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(page.GetFirstSelectedOb()->GetChunk(), top) << "the topmost object under the click";
    // The caller owns the menu that BuildContextMenuAt returns.
    DestroyMenu(menu);

    // A right click on free space acts like a left click there: the selection goes and the caret
    // moves to the point.
    menu = page.BuildContextMenuAt(CPoint(200, 100));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 3) << "Paste, a separator and Properties";
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty());
    EXPECT_TRUE(page.IsCaretShown());
    EXPECT_EQ(page.GetCaret(), (model::Point{200, 100}));
    DestroyMenu(menu);

    // The page is 40 cells of 8 pixels, 320 wide, so x 390 lies outside it.
    EXPECT_EQ(page.BuildContextMenuAt(CPoint(390, 100)), nullptr) << "beside the page";
}

// The data entry screen's page menu lists its places with their check marks
// where the panel offers them; its items show or hide the old value,
// minimum and maximum, a place shown for the first time in the last column.
TEST_F(PageViewCommandsTest, DataEntryPlacesAreShownAndHiddenFromThePageMenu) {
    env.panel.columns = 40;
    sPROJECT project{};
    // The host keeps only a pointer to this local, so it has to be cleared before the test ends.
    host.services.project = &project;
    auto screen = std::make_unique<CSpecialPageData>(32812);
    sOVLREC record{};
    record.entryRow = 0;
    record.entryColumn = 39;
    // The record counts from 1, so 2 and 40 mean row 1 and column 39. The elements left at zero
    // are places that are not shown.
    record.elements[0] = 2, record.elements[1] = 40;  // the old value at row 1, column 39
    screen->GetDataEntryPlaces().LoadFromOverlay(&record, 40, true);
    // Moving the unique_ptr below does not move the page itself, so this reference stays good.
    CDEntryDataVector& places = screen->GetDataEntryPlaces();
    host.pages.push_back(std::move(screen));
    CPageView& page = Open();
    page.ShowPage(32812);

    HMENU menu = page.BuildContextMenuAt(CPoint(100, 60));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 3) << "a panel that does not list its places";
    DestroyMenu(menu);
    // This bit is what makes the panel list its places; the same click then gives three more
    // items.
    project.targetSetup.features2 = 0x80;
    menu = page.BuildContextMenuAt(CPoint(100, 60));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    const UINT ids[] = {33163, 33164, 33165};
    const bool checked[] = {true, false, false};
    // The places follow the three ordinary items, so they start at position 3. Only the old value
    // was in the record, so only it is checked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetMenuItemID(menu, 3 + i), ids[i]);
        EXPECT_EQ((GetMenuState(menu, 3 + i, MF_BYPOSITION) & MF_CHECKED) != 0, checked[i]) << ids[i];
    }
    DestroyMenu(menu);

    Command(33165);
    // The maximum had no position yet, so showing it has to give it one: row 3 and, with 40
    // columns counted from 0, column 39.
    EXPECT_TRUE(places.at(3)->IsShown());
    EXPECT_EQ(places.at(3)->GetRow(), 3);
    EXPECT_EQ(places.at(3)->GetColumn(), 39) << "the last column of the panel";
    // The old value was shown, so the same kind of command hides it.
    Command(33163);
    EXPECT_FALSE(places.at(1)->IsShown());
    EXPECT_EQ(host.modifications, 2) << "each toggle changes the project's data";
    EXPECT_TRUE(State(33164).m_bEnabled);

    // Another page has no places: nothing changes.
    page.ShowPage(1);
    Command(33164);
    EXPECT_FALSE(places.at(2)->IsShown());
    EXPECT_EQ(host.modifications, 2);
    // The view is destroyed after this function has returned, when project no longer exists.
    host.services.project = nullptr;
}

// A page object whose property dialog moves the copy 8 pixels right and
// answers OK.
class MovingPropertiesOb : public CGenericPavOb {
public:
    using CGenericPavOb::CGenericPavOb;
    // Works on the copy it is given, whatever the answer will be, so the caller alone decides
    // whether the change reaches the real object.
    int EditProperties(CWnd*, CObDataChunk* copy) override {
        model::Rect r = copy->GetRect();
        copy->SetRectExact({r.left + 8, r.top, r.right + 8, r.bottom});
        return answer;
    }
    // 1 is IDOK, so the dialog accepts unless a test says otherwise.
    int answer = 1;
};

TEST_F(PageViewCommandsTest, PropertiesChangeTheObjectThroughTheDocument) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CPageView& page = Open();
    MovingPropertiesOb object(field, "CFieldNumericOb");
    // The copy is moved even on Cancel, so this catches a dialog that edits the object itself.
    object.answer = IDCANCEL;
    EXPECT_FALSE(page.EditObProperties(&object, CPoint(4, 4)));
    EXPECT_TRUE(host.ran.empty()) << "Cancel changes nothing";
    object.answer = 1;
    EXPECT_TRUE(page.EditObProperties(&object, CPoint(4, 4)));
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_CHANGE_OB);
    // Both x edges have moved by 8, from 0 and 40 to 8 and 48, exactly once although the dialog
    // ran twice.
    EXPECT_EQ(field->GetRect(), (model::Rect{8, 0, 48, 8}));

    page.SelectOb(ObjectOf(field), 0);
    EXPECT_TRUE(State(32975).m_bEnabled);
    page.OnLButtonDblClkAt(0, 200, 100);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty()) << "a double click beside the objects";
    EXPECT_EQ(page.GetCaret(), (model::Point{200, 100}));
    // Without a selection the properties command has no object to work on.
    EXPECT_FALSE(State(32975).m_bEnabled);
}

// Keeps the two ways of being given a target apart, so a test can tell a picker that was opened
// from one that was merely pointed at another view.
class RecordingPicker : public controls::SpecialCharacterPicker {
public:
    void ShowFor(ICharInsertTarget* target) override { targets.push_back(target); }
    void SetTarget(ICharInsertTarget* target) override { handedTo.push_back(target); }
    std::vector<ICharInsertTarget*> targets;
    std::vector<ICharInsertTarget*> handedTo;
};

// The picker types at the caret of the view that asked for it, and turns to
// the page view left when that view goes.
TEST_F(PageViewCommandsTest, TheSpecialCharactersPickerTypesIntoALiveView) {
    RecordingPicker picker;
    // The picker is a local installed globally, so it has to be taken out again at the end of the
    // test.
    controls::SetCurrentSpecialCharacterPicker(&picker);
    CPageView& page = Open();
    // This view is never given a window, and it is the newer of the two; the picker must still
    // follow the view that ran the command.
    auto other = std::make_unique<CPageView>();
    other->SetEditHost(&host);

    Command(32847);
    ASSERT_EQ(picker.targets, std::vector<ICharInsertTarget*>{&page});
    EXPECT_EQ(CPageView::GetCharInsertView(), &page);
    page.OnLButtonDownAt(0, 40, 40);
    page.InsertCharacters("A");
    EXPECT_EQ(host.ran.size(), 1u) << "typed at the caret";

    // The same order as in the fixture's destructor, done early because the test needs to see what
    // happens when the view goes.
    frame.DestroyWindow();
    view.reset();
    EXPECT_EQ(picker.handedTo.back(), other.get()) << "handed over, not shown";
    EXPECT_EQ(picker.targets.size(), 1u);
    EXPECT_EQ(CPageView::GetCharInsertView(), other.get());
    other.reset();
    // With the last view gone there must be no target left to point at.
    EXPECT_EQ(CPageView::GetCharInsertView(), nullptr);
    controls::SetCurrentSpecialCharacterPicker(nullptr);
}

}  // namespace

namespace {

// A packed 16 x 8 DIB at 24 bits.
std::vector<BYTE> SmallDib() {
    // 40 bytes of header, then 8 rows of 16 pixels at 3 bytes. A row is 48 bytes, already a
    // multiple of 4, so it needs no padding.
    std::vector<BYTE> dib(40 + 48 * 8, 0x40);
    const DWORD header = 40, width = 16, height = 8, compression = 0;
    const WORD planes = 1, bits = 24;
    // The fields are copied one by one to their places in a BITMAPINFOHEADER.
    std::memcpy(dib.data(), &header, 4);
    std::memcpy(dib.data() + 4, &width, 4);
    std::memcpy(dib.data() + 8, &height, 4);
    std::memcpy(dib.data() + 12, &planes, 2);
    std::memcpy(dib.data() + 14, &bits, 2);
    std::memcpy(dib.data() + 16, &compression, 4);
    // Clears the rest of the header, which still holds the 0x40 fill and would otherwise claim an
    // absurd image size and colour count.
    std::memset(dib.data() + 20, 0, 20);
    return dib;
}

// The archive of one oval as a copy writes it.
std::vector<BYTE> OvalArchive(model::Rect rect) {
    auto* oval = new COvalData();
    oval->SetRectExact(rect);
    std::vector<BYTE> archive = WriteChunkArchive(CObDataChunkVector{oval}, ArchivePanel{8, 8, true});
    // Writing the archive leaves the oval with the caller.
    delete oval;
    return archive;
}

}  // namespace

TEST_F(PageViewCommandsTest, DropsPasteWhatThePageTakesAtTheDropPoint) {
    CPageView& page = Open();
    CPageDropTarget target;
    const CPoint client(40, 24);
    // The expected place goes through the view's own mapping, so the check does not depend on how
    // client and panel points relate.
    const model::Point panel = page.GetMapping().ClientToPanel(model::Point{client.x, client.y});

    COleDataObject objects;
    objects.SetData(ObFormatId(ObFormat::Svg), OvalArchive({0, 0, 32, 8}));
    EXPECT_EQ(target.OnDragEnter(&page, &objects, MK_CONTROL, client), DWORD{DROPEFFECT_NONE})
        << "shapes need a panel that shows bitmaps";
    // Sets bit 7, which is 0x80; the same data over the same point is then accepted.
    PanelWindow().display.displayFlags |= 1u << 7;
    EXPECT_EQ(target.OnDragEnter(&page, &objects, MK_CONTROL, client), DWORD{DROPEFFECT_COPY});
    EXPECT_TRUE(target.OnDrop(&page, &objects, DROPEFFECT_COPY, client));
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_CHUNK_LIST);

    COleDataObject text = COleDataObject::WithText("ABC");
    // The drop comes without a drag before it, so OnDrop has to work out the format and the point
    // by itself.
    EXPECT_TRUE(target.OnDrop(&page, &text, DROPEFFECT_COPY, client));
    ASSERT_EQ(host.ran.size(), 2u);
    // Three characters and one more cell give 4 cells, 32 pixels wide; one line is 8 high.
    EXPECT_EQ(Page().GetDrawingList().back()->GetRect(), (model::Rect{panel.x, panel.y, panel.x + 32, panel.y + 8}))
        << "4 cells, 1 line, at the drop point";

    // Files from the desktop are welcome but paste nothing; short or foreign
    // object data pastes nothing either.
    COleDataObject files(std::vector<std::string>{"/tmp/picture.bmp"});
    EXPECT_EQ(target.OnDragOver(&page, &files, 0, client), DWORD{DROPEFFECT_COPY});
    // The drop is reported as taken although no command runs, so the return value alone does not
    // say that something was pasted.
    EXPECT_TRUE(target.OnDrop(&page, &files, DROPEFFECT_COPY, client));
    std::vector<BYTE> cut = OvalArchive({0, 0, 32, 8});
    // Half an archive begins properly and then breaks off, so the reader has to give up without
    // keeping part of it.
    cut.resize(cut.size() / 2);
    COleDataObject shortData, foreign;
    shortData.SetData(ObFormatId(ObFormat::Svg), cut);
    foreign.SetData(ObFormatId(ObFormat::Field), {0x05, 0x00, 'x', 'y'});
    target.OnDrop(&page, &shortData, DROPEFFECT_COPY, client);
    target.OnDrop(&page, &foreign, DROPEFFECT_COPY, client);
    // Still the two commands of the oval and the text, and no object beyond those two.
    EXPECT_EQ(host.ran.size(), 2u);
    EXPECT_EQ(Page().GetObjectCount(), 2);

    // A drag over a window that is no page view gets no effect.
    CWnd other;
    EXPECT_EQ(target.OnDragOver(&other, &objects, 0, client), DWORD{DROPEFFECT_NONE});
    EXPECT_FALSE(target.OnDrop(&other, &objects, DROPEFFECT_COPY, client));
}

TEST_F(PageViewCommandsTest, APictureDropBecomesABitmapNamedByTheBrowsersRecord) {
    CPageView& page = Open();
    CPageDropTarget target;
    COleDataObject picture;
    picture.SetData(CF_DIB, SmallDib());
    // Zeroed first, so that the bytes after the name have a known value when the whole record is
    // handed over.
    sPAVDIBINFO info{};
    std::strcpy(info.name, "GAUGE_FACE");
    const auto* record = reinterpret_cast<const BYTE*>(&info);
    picture.SetData(DibInfoFormatId(), std::vector<BYTE>(record, record + sizeof info));
    EXPECT_EQ(target.OnDragOver(&page, &picture, 0, CPoint(8, 8)), DWORD{DROPEFFECT_NONE}) << "no bitmaps here";
    // A drop can arrive even after the drag was refused, so OnDrop has to check the panel again.
    target.OnDrop(&page, &picture, DROPEFFECT_COPY, CPoint(8, 8));
    EXPECT_TRUE(host.ran.empty());

    PanelWindow().display.displayFlags |= 1u << 7;  // the panel shows bitmaps
    // A true-colour panel takes the picture as it is.
    env.panel.colour = true;
    env.panel.colourBits = 24;
    // The flag is set here as well as in the panel window above, since the two are separate
    // settings.
    env.panel.displayFlags |= 0x0080;
    EXPECT_EQ(target.OnDragOver(&page, &picture, 0, CPoint(8, 8)), DWORD{DROPEFFECT_COPY});
    EXPECT_TRUE(target.OnDrop(&page, &picture, DROPEFFECT_COPY, CPoint(8, 8)));
    // If no command ran, the failure shows the last message box, which may say why.
    ASSERT_EQ(host.ran.size(), 1u) << (shown.empty() ? "" : shown.back());
    auto* bitmap = dynamic_cast<CBitmapData*>(Page().GetDrawingList().back());
    ASSERT_NE(bitmap, nullptr);
    // The record's ten characters are cut to eight.
    EXPECT_EQ(bitmap->GetBitmapName(), "GAUGE_FA");
    EXPECT_EQ(bitmap->GetDibSize(), (model::Size{16, 8}));

    COleDataObject damaged;
    std::vector<BYTE> cut = SmallDib();
    // 30 bytes are fewer than the 40 of the header, so not even the picture's size can be trusted.
    cut.resize(30);
    damaged.SetData(CF_DIB, cut);
    target.OnDrop(&page, &damaged, DROPEFFECT_COPY, CPoint(8, 8));
    EXPECT_EQ(host.ran.size(), 1u);
}

TEST(PageDropEffects, FollowThePanelsCapabilities) {
    struct Case {
        std::vector<UINT> formats;
        PanelCapabilities panel;
        // The dyn format needs bit 0x10 of this word; a panel with bitmaps alone does not get it.
        WORD capabilityWord;
        DROPEFFECT effect;
    };
    PanelCapabilities plain, bitmaps, touch, graphic;
    // Three panels show bitmaps and two of them add one ability each, so a differing result points
    // to that ability.
    bitmaps.bitmaps = touch.bitmaps = graphic.bitmaps = true;
    touch.touchScreen = true;
    graphic.graphicPanel = true;
    const UINT dyn = ObFormatId(ObFormat::Dyn), touchCells = ObFormatId(ObFormat::TouchCell);
    const UINT svg = ObFormatId(ObFormat::Svg), group = ObFormatId(ObFormat::Group);
    const Case cases[] = {
        {{CF_HDROP}, plain, 0, DROPEFFECT_COPY},
        {{group}, plain, 0, DROPEFFECT_COPY},
        {{CF_DIB}, plain, 0, DROPEFFECT_NONE},
        {{CF_DIB}, bitmaps, 0, DROPEFFECT_COPY},
        {{dyn}, bitmaps, 0, DROPEFFECT_NONE},
        {{dyn}, bitmaps, 0x10, DROPEFFECT_COPY},
        {{touchCells}, bitmaps, 0, DROPEFFECT_NONE},
        {{touchCells}, touch, 0, DROPEFFECT_COPY},
        {{svg}, bitmaps, 0, DROPEFFECT_NONE},
        {{svg}, graphic, 0, DROPEFFECT_COPY},
        {{}, graphic, 0xFFFF, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        // Plays the clipboard's part: a format is available when the case lists it. The last case
        // lists none, and even a word with every bit set gives no effect.
        const auto available = [&](UINT format) { return std::count(c.formats.begin(), c.formats.end(), format) > 0; };
        EXPECT_EQ(PageDropEffect(available, c.panel, c.capabilityWord), c.effect)
            << "format " << (c.formats.empty() ? 0 : c.formats[0]) << ", word " << c.capabilityWord;
    }
}

namespace {

// The bytes on the clipboard as they are, with no end mark added.
void PutExactlyOnClipboard(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // No nul is added, so a reader finds no end mark beyond the bytes given and must go by the
    // block's length.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
}

}  // namespace

// The test panel with a touch screen, which touch objects need, in use
// while it lives.
class TouchPanel : public FakePanel {
public:
    explicit TouchPanel(FakePanel& usual) : usual_(usual) {
        // Copies the usual panel's settings once, so changes made to that panel afterwards are not
        // seen here.
        static_cast<FakePanel&>(*this) = usual;
        model::SetCurrentPanelDescription(this);
    }
    // Puts the usual panel back, which therefore has to outlive this object.
    ~TouchPanel() override { model::SetCurrentPanelDescription(&usual_); }
    bool HasTouchScreen() const override { return true; }

private:
    FakePanel& usual_;
};

TEST_F(PageViewCommandsTest, TheOlderRawBufferPastesItsTouchObjectsOneCommandEach) {
    env.panel.charWidth = 8;
    env.editor.previous = {8, 8};
    // Created after the character width is set, because the panel copies its settings on
    // construction.
    TouchPanel touchPanel(env.panel);
    CPageView& page = Open();
    const WORD push = model::kTouchPushButton;

    PutOnClipboard(kRawTouchCellFormat, RawStandaloneTouchSection(RawTouchRecord(push, 0, 0, "GO")));
    // The record says 0, 0, so the position 16, 8 found below can come only from the caret.
    page.SetCaret(16, 8);
    Command(57637);
    ASSERT_EQ(host.ran.size(), 1u) << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_OB);
    EXPECT_EQ(Page().GetDrawingList().back()->GetRect().TopLeft(), (model::Point{16, 8})) << "a single one at the caret";

    // Two records, then a kind without a class: reading stops there.
    const std::string two = RawTouchRecord(push, 0, 4, "A") + RawTouchRecord(push, 8, 4, "B");
    // The block announces three records, but the third has a kind with no class, so only the first
    // two can become objects.
    PutOnClipboard(kRawTouchCellFormat, RawPageTouchBlock(3, two + RawWord(0x7777) + std::string(90, 'x')));
    Command(57637);
    // One command from the single object and one for each of the two records.
    EXPECT_EQ(host.ran.size(), 3u);

    // A record whose text runs past the buffer, and a buffer too short for a count.
    std::string cut = RawPageTouchBlock(1, RawTouchRecord(push, 0, 8, "LONG"));
    // Takes off the last byte and makes the new last one a letter, so the text has no end inside
    // the buffer.
    cut.pop_back();
    cut.back() = 'X';
    // A section whose length claims more than the block holds, and the guessed
    // older form of a leading count word.
    std::string overlong = RawPageTouchBlock(1, RawTouchRecord(push, 0, 8, "ABC"));
    overlong[84 + 4 + 2 + 4 + 3] = '\x7F';
    const std::string countFirst = RawWord(1) + RawTouchRecord(push, 0, 8, "OLD");
    for (const std::string& bad : {cut, std::string("\x01", 1), overlong, countFirst}) {
        // The helper without an end mark is needed here, since an added nul would give the cut
        // text the very end it is meant to lack.
        PutExactlyOnClipboard(kRawTouchCellFormat, bad);
        Command(57637);
    }
    // None of the four buffers may run a command, not even for part of its contents.
    EXPECT_EQ(host.ran.size(), 3u);
}
