// The page view's View commands and shared settings (grid, crop marks, the
// objects of every layer, the touch objects' font), layers deleted, the
// view's place in its frame, and how it follows languages, pages and
// objects changed by a property sheet.
#include <functional>

#include "PageViewCommandsFixture.h"
#include "model/panel/PanelFile.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/ViewCommandIds.h"
#include "pageview/views/ViewPlacement.h"
#include "win32/ini.h"
#include "testsupport/TempFolder.h"
#include "win32ui/fontdialog.h"

namespace {

using PageViewDisplayCommandsTest = PageViewCommandsTest;

// A command of the document known to the view only by its type number.
class TypedCmd : public CPavCmd {
public:
    // The command counts as executed unless a test says otherwise, so it can be handed to OnUpdate
    // as finished work without anything being run.
    explicit TypedCmd(UINT type, int state = PAVCMD_EXECUTED) : m_type(type) { SetState(state); }
    UINT GetTypeID() const override { return m_type; }

private:
    UINT m_type;
};

// What the page commands need to be made: a current page.
class PageListHost : public PageCmdHost {
public:
    // The page commands are only built on this host, never run through it. So DoCommand and the
    // notifications do nothing, there is no page vector behind it, and only the current page
    // number is kept.
    int DoCommand(CPavCmd*) override { return 0; }
    int GetCurrentPage() const override { return current; }
    void SetCurrentPage(int page) override { current = page; }
    CPageVector* GetPageVector() override { return nullptr; }
    sPROJECT* GetProject() override { return nullptr; }
    void BroadcastCommand(CPavCmd*) override {}
    void NotifyObservers(void*, MvcCommand*) override {}
    void OnCommandExecuted(void*, CPavCmd*, void*, int) override {}
    int current = 1;
};

TEST_F(PageViewDisplayCommandsTest, GridAndCropMarksSwitchForEveryView) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CPageView& page = Open();
    // Starting from 2 makes the last check below meaningful: a switch that turned the grid on with
    // a fixed mode of 1 would pass the check marks but fail there.
    PanelWindow().gridMode = 2;
    EXPECT_EQ(State(ID_SHOW_GRID).m_nCheck, 1);
    Command(ID_SHOW_GRID);
    EXPECT_EQ(PanelWindow().gridMode, 0);
    EXPECT_EQ(State(ID_SHOW_GRID).m_nCheck, 0);
    Command(ID_SHOW_GRID);
    EXPECT_EQ(PanelWindow().gridMode, 2) << "the grid comes back as it was";

    Command(ID_SHOW_CROP_MARKS);
    EXPECT_NE(PanelWindow().editOptions & EDIT_SHOW_CROP_MARKS, 0);
    EXPECT_EQ(State(ID_SHOW_CROP_MARKS).m_nCheck, 1);
    // ObjectOf is asked again for each check instead of keeping its pointer, because ReloadPage
    // makes the view's objects anew and a kept pointer would be stale.
    EXPECT_EQ(ObjectOf(field)->GetCropMarks(), 1);
    page.ReloadPage();
    EXPECT_EQ(ObjectOf(field)->GetCropMarks(), 1) << "objects made anew follow the switch";
    Command(ID_SHOW_CROP_MARKS);
    EXPECT_EQ(ObjectOf(field)->GetCropMarks(), 0);
    EXPECT_TRUE(host.ran.empty()) << "view settings are no project changes";
}

// A hidden, locked layer's objects are drawn while every layer is shown,
// and still cannot be selected.
TEST_F(PageViewDisplayCommandsTest, ShowAllLayersDrawsHiddenLayersButKeepsLocksAndTheSelection) {
    // The flags are assigned, not added to, so the layer ends up locked and nothing else. That
    // also makes it hidden, which is why only one of the two objects is drawn at first.
    host.layers[1].flags = LAYER_LOCKED;
    CNumericField* hidden = Field({0, 0, 40, 8}, 1);
    hidden->GetRecord()->layer = 1;
    CNumericField* shown = Field({0, 16, 40, 24}, 2);
    CPageView& page = Open();
    // Loading the page again makes the view's object lists anew.
    auto drawn = [&] { return page.GetPageObjects().GetDrawn().size(); };
    EXPECT_EQ(drawn(), 1u);
    // Something must be selected before the command runs, or the check for an empty selection
    // below would prove nothing.
    page.SelectOb(ObjectOf(shown), 0);

    Command(ID_SHOW_ALL_LAYERS);
    EXPECT_EQ(PanelWindow().showAllLayers & 1, 1);
    EXPECT_EQ(State(ID_SHOW_ALL_LAYERS).m_nCheck, 1);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty()) << "everything is deselected";
    EXPECT_EQ(drawn(), 2u);
    // Two objects are drawn here but one can be selected: the switch lifts only the hiding, and
    // the lock still keeps its object out of this list.
    EXPECT_EQ(page.GetPageObjects().GetSelectable(), std::vector<CPavOb*>{ObjectOf(shown)})
        << "the locked layer stays locked";

    page.ReloadPage();
    EXPECT_EQ(drawn(), 2u) << "a page loaded again reads the setting too";
    Command(ID_SHOW_ALL_LAYERS);
    EXPECT_EQ(drawn(), 1u);
}

TEST_F(PageViewDisplayCommandsTest, DeletingLayersTakesTheirObjectsInOneCommand) {
    host.layers.emplace_back(2);
    CNumericField* onTwo = Field({0, 0, 40, 8}, 1);
    // The layer is set in the record before Open, so the view already loads the object as one of
    // layer 2.
    onTwo->GetRecord()->layer = 2;
    CNumericField* onZero = Field({0, 16, 40, 24}, 2);
    CPageView& page = Open();
    // The selected object is the one about to go, so the selection has to drop it together with
    // the object lists.
    page.SelectOb(ObjectOf(onTwo), 0);
    page.DeleteLayers({});
    EXPECT_TRUE(host.ran.empty());

    page.DeleteLayers({2});
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_LAYER_DELETE);
    // The test passes the command to the view itself, and the view's lists are compared only after
    // this update.
    page.OnUpdate(nullptr, host.ran.back().get());
    EXPECT_EQ(page.GetPageObjects().GetObjects(), std::vector<CPavOb*>{ObjectOf(onZero)});
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty());
}

// Runs the font command against a private ini file and a scripted font dialog. Both replace
// process-wide settings, so the constructor keeps the old ones and the destructor puts them back;
// otherwise later tests would go on using a deleted folder and a dead fixture.
class ObjectsFontTest : public PageViewCommandsTest {
protected:
    ObjectsFontTest() : ini_(folder_.path() / "Pavimo.ini") {
        savedIni_ = model::MainIniFileName();
        model::SetMainIniFileName(ini_.string());
        // The presenter captures this fixture, so it must not stay installed after the fixture is
        // gone.
        previousFont_ = win32::setFontDialogPresenter([this](const win32::FontDialogRequest& request) {
            requests.push_back(request);
            // The reply starts as a copy of the requested font, and only the face and the height
            // are changed. It names Tahoma even when chooses is false, which lets a test see
            // whether a cancelled dialog's font is wrongly taken.
            win32::FontDialogAnswer reply{chooses, request.font, 0};
            std::snprintf(reply.font.lfFaceName, sizeof reply.font.lfFaceName, "%s", "Tahoma");
            reply.font.lfHeight = -13;
            return reply;
        });
    }
    ~ObjectsFontTest() override {
        win32::setFontDialogPresenter(previousFont_);
        model::SetMainIniFileName(savedIni_);
    }
    // Reads straight from the temporary file by its path, so it shows what the command stored and
    // not what the panel window holds. Values longer than 159 characters would be cut.
    std::string Ini(const char* key) {
        char value[160] = {};
        GetPrivateProfileString("Touch Font", key, "", value, sizeof value, ini_.string().c_str());
        return value;
    }

    std::vector<win32::FontDialogRequest> requests;
    bool chooses = true;

private:
    // Must stay declared before ini_: members are initialised in this order, and ini_ is built
    // from the folder's path.
    testsupport::TempFolder folder_;
    std::filesystem::path ini_;
    std::string savedIni_;
    win32::FontDialogPresenter previousFont_;
};

TEST_F(ObjectsFontTest, ANewFontIsStoredOnlyWhenTheObjectsTakeIt) {
    Open();
    // The fixture gives this answer to the message box that follows the font dialog; the dialog
    // itself is accepted, since chooses is still true.
    answer = IDNO;
    Command(ID_OBJECTS_FONT);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_STREQ(requests[0].font.lfFaceName, "Arial") << "no touch font yet";
    EXPECT_EQ(requests[0].flags & CF_INITTOLOGFONTSTRUCT, static_cast<DWORD>(CF_INITTOLOGFONTSTRUCT));
    EXPECT_EQ(shown, std::vector<std::string>{"Do you want to convert all Objects to new font?"});
    EXPECT_TRUE(host.touchFonts.empty());
    EXPECT_EQ(Ini("FaceName"), "") << "No discards the choice, the settings included";

    // The answer is still No, but the stored name becomes Arial, the font in the request, although
    // the reply carried Tahoma.
    chooses = false;
    Command(ID_OBJECTS_FONT);
    EXPECT_EQ(Ini("FaceName"), "Arial") << "Cancel keeps the font the dialog started from";

    chooses = true;
    answer = IDYES;
    Command(ID_OBJECTS_FONT);
    // One entry after three commands: neither the refused nor the cancelled round reached the
    // host.
    EXPECT_EQ(host.touchFonts, std::vector<std::string>{"Tahoma"});
    EXPECT_STREQ(PanelWindow().touchFont.faceName, "Tahoma");
    EXPECT_TRUE(PanelWindow().touchFontValid);
    EXPECT_EQ(Ini("FaceName"), "Tahoma");
    // The first number is the height of -13 that the presenter put into its reply.
    EXPECT_EQ(Ini("LFData"), "-13,6,0,0,0,0,0,0,0,2,1,1,1");
    Command(ID_OBJECTS_FONT);
    EXPECT_STREQ(requests.back().font.lfFaceName, "Tahoma") << "the dialog starts from the project's font";
}

TEST(ViewPlacementTest, TheViewTakesThePageSizeCentredInItsFrame) {
    // The first page leaves 100 pixels each way, so 50 on each side. At 500 x 200 the height
    // becomes 200 + 16 = 216 and the top (300 - 216) / 2 = 42, while the width is held to the
    // frame's 400. At 300 x 400 the same sum gives 316 wide and 42 at the left. A page too large
    // both ways fills the frame.
    const struct {
        model::Size page, frame;
        model::Rect placed;
    } cases[] = {
        {{300, 200}, {400, 300}, {50, 50, 350, 250}},
        // Too wide: the height grows by the horizontal bar.
        {{500, 200}, {400, 300}, {0, 42, 400, 258}},
        // Too high: the width grows by the vertical bar.
        {{300, 400}, {400, 300}, {42, 0, 358, 300}},
        {{900, 900}, {400, 300}, {0, 0, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcViewPlacement(c.page, c.frame, {16, 16}), c.placed) << c.page.cx << " x " << c.page.cy;
}

TEST_F(PageViewDisplayCommandsTest, AZoomChangePlacesTheViewAgain) {
    CPageView& page = Open();
    // The command carries nothing but its type, so the new zoom has to be in the panel window
    // before the update.
    PanelWindow().zoom = 50;
    TypedCmd zoom(PAVCMD_ZOOM_CHANGE);
    page.OnUpdate(nullptr, &zoom);
    CRect client;
    page.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 160) << "40 columns of 8 pixels at 50 %";
    EXPECT_EQ(client.Height(), 64);
}

// The view takes the zoomed page's size, centred in its frame, when it is
// first shown and again whenever it loads or shows a page, whose height may
// differ (a special page has the panel's rows only).
TEST_F(PageViewDisplayCommandsTest, TheViewIsPlacedForEveryPageItShows) {
    CPageView& page = Open();
    CRect frameClient;
    frame.GetClientRect(&frameClient);
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the frame's own
    // before it can be compared.
    const auto placement = [&] {
        CRect placed;
        page.GetWindowRect(&placed);
        frame.ScreenToClient(&placed);
        return placed;
    };
    // The page is 320 pixels wide, 40 columns of 8. In a frame 200 high, for example, 16 rows
    // would start at 36, 12 rows at 52 and 8 rows at 68.
    const auto centred = [&](int rows) {
        const int top = std::max(0, (static_cast<int>(frameClient.Height()) - rows * 8) / 2);
        const int left = (static_cast<int>(frameClient.Width()) - 320) / 2;
        return CRect(left, top, left + 320, top + rows * 8);
    };
    // Unless the frame is higher than the tallest page used here, the different row counts could
    // not all be centred between top and bottom.
    ASSERT_GT(frameClient.Height(), 16 * 8);
    EXPECT_EQ(placement(), centred(16)) << "after the first update";
    const struct {
        const char* name;
        int rows;
        std::function<void()> show;
    } cases[] = {
        {"another page shown", 8, [&] { page.ShowPage(2); }},
        {"the page loaded again", 12, [&] { page.ReloadPage(); }},
    };
    for (const auto& c : cases) {
        // The count is changed before the page is shown, and differs from the one before (16, 8,
        // 12), so a placement left over from the previous page fails.
        CurrentPageRowCount() = c.rows;
        c.show();
        EXPECT_EQ(placement(), centred(c.rows)) << c.name;
        EXPECT_EQ(page.GetVisibleRect().Height(), c.rows * 8) << c.name;
    }
}

TEST_F(PageViewDisplayCommandsTest, LanguageHintsRefreshTheObjects) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    PanelWindow().editLanguage = 2;
    TypedCmd change(9);
    page.OnUpdate(nullptr, &change);
    EXPECT_EQ(ObjectOf(field)->GetLanguage(), 2);
    EXPECT_TRUE(page.GetPageObjects().GetSelection().IsEmpty());

    // The chunk is moved behind the view's back; the view's object has its own rectangle and
    // catches up only with the update below.
    field->SetRectExact({8, 0, 48, 8});
    TypedCmd insert(10);
    page.OnUpdate(nullptr, &insert);
    EXPECT_EQ(ObjectOf(field)->GetRect(), (model::Rect{8, 0, 48, 8})) << "every object reads its chunk again";
}

TEST_F(PageViewDisplayCommandsTest, PageHintsShowThePageTheCommandMeant) {
    Field({0, 0, 40, 8}, 1);
    auto* onTwo = new CNumericField;
    onTwo->SetRectExact({0, 16, 40, 24});
    ASSERT_TRUE(Page(2).AddObject(&host.services, onTwo, false, true));
    CPageView& page = Open();
    PageListHost pages;

    // The current page of the host is 1 when the command is made, and that is the page an undo has
    // to return to.
    CSelectPageCmd select(&pages, 2);
    // The states are set by hand, because the view only looks at a command already done or undone
    // and this host has no pages to run it on.
    select.SetState(PAVCMD_EXECUTED);
    page.OnUpdate(nullptr, &select);
    EXPECT_EQ(page.GetPageShown(), 2);
    EXPECT_NE(ObjectOf(onTwo), nullptr);
    select.SetState(PAVCMD_UNDONE);
    page.OnUpdate(nullptr, &select);
    EXPECT_EQ(page.GetPageShown(), 1) << "undo shows the page shown before";

    CInsertPageCmd insert(&pages, 1);
    insert.SetState(PAVCMD_EXECUTED);
    page.OnUpdate(nullptr, &insert);
    EXPECT_EQ(page.GetPageShown(), 2) << "the page inserted after the first";

    // This command names no page, so the view has to ask the host which page is current now.
    TypedCmd remove(PAVCMD_DELETE_PAGE);
    page.OnUpdate(nullptr, &remove);
    EXPECT_EQ(page.GetPageShown(), host.GetCurrentPageNumber());
}

TEST_F(PageViewDisplayCommandsTest, TrackersFollowAnObjectItsSheetChanged) {
    CNumericField* field = Field({0, 0, 40, 8}, 1);
    CNumericField* other = Field({0, 16, 40, 24}, 2);
    CPageView& page = Open();
    page.SelectOb(ObjectOf(field), 0);
    field->SetRectExact({0, 0, 80, 16});
    CObChangedMsg changed(&host, field);
    page.OnUpdate(nullptr, &changed);
    EXPECT_EQ(page.GetSelectionBounds(), (model::Rect{0, 0, 80, 16}));

    // If the update took this object into the selection, the bounds would reach down to 24 instead
    // of ending at 16.
    other->SetRectExact({0, 16, 80, 24});
    CObChangedMsg unselected(&host, other);
    page.OnUpdate(nullptr, &unselected);
    EXPECT_EQ(page.GetSelectionBounds(), (model::Rect{0, 0, 80, 16})) << "an object not selected is left";
    EXPECT_TRUE(host.ran.empty());
}

TEST_F(PageViewDisplayCommandsTest, APanelFontWithAFileIsBuiltAgain) {
    CPageView& page = Open();
    PanelWindow().fontFile[0] = '\0';
    ::SendMessage(page.m_hWnd, MirakFontMessage(), 0, 0);
    EXPECT_TRUE(host.panelFontRebuilds.empty());
    std::snprintf(PanelWindow().fontFile, sizeof PanelWindow().fontFile, "%s", "PANEL.FNT");
    ::SendMessage(page.m_hWnd, MirakFontMessage(), 0, 0);
    PanelWindow().display.displayFlags |= 0x0010;
    ::SendMessage(page.m_hWnd, MirakFontMessage(), 0, 0);
    // Three messages give two entries: the first came while no font file was named. The flag set
    // before the third turns its value to true.
    EXPECT_EQ(host.panelFontRebuilds, (std::vector<bool>{false, true})) << "the font bitmap where graphic files show";
}

}  // namespace
