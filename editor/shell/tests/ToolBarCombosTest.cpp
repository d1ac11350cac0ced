// The main tool bars' combo boxes in the started editor: they follow the
// open project and run the document's commands as the user chooses.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "pageview/commands/LayerCmds.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "model/project/MLImp.h"
#include "shell/bars/StatusPanes.h"
#include "shell/bars/ToolBarCombos.h"
#include "win32/messagebox.h"

namespace {

// Each test gets a started frame. A fatal failure in SetUp keeps the test body from running, which
// is why the tests use frame without checking it.
class ToolBarCombosTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        // The hook counts beeps and captures this fixture. The call hands back the hook that was
        // set before, which TearDown needs.
        beepHook = win32::setMessageBeepHook([this](UINT) { ++beeps; });
    }
    void TearDown() override {
        // Put back before the base class tears down, since the counting hook refers to this
        // fixture and must not outlive it.
        win32::setMessageBeepHook(beepHook);
        EditorFixture::TearDown();
    }
    // Finds a combo by the command of its tool bar button. Null when there is no such control and
    // also when it is of another class, so one ASSERT_NE covers both.
    template <typename Combo>
    Combo* combo(UINT command) {
        return dynamic_cast<Combo*>(frame->GetToolBarMgr()->FindButtonControl(command));
    }
    CPavimoDoc* openProject() {
        newProjectThroughWizard("Combos");
        CPavimoDoc* doc = app->GetCurrentDoc();
        frame->UpdateBarsCmdUI();  // the idle update enables the combos
        return doc;
    }
    // The user picks an item of the list.
    static void choose(CComboBox* box, int index) {
        // Setting the selection from code raises no CBN_SELCHANGE, so the notification that a
        // user's pick would cause is sent to the parent by hand. It is sent even when the index is
        // the one already chosen, which the tests of a repeated choice rely on.
        box->SetCurSel(index);
        ::SendMessage(::GetParent(box->m_hWnd), WM_COMMAND, MAKEWPARAM(box->GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box->m_hWnd));
    }
    static CString text(CWnd* window) {
        CString shown;
        window->GetWindowText(shown);
        return shown;
    }
    static std::vector<std::string> items(CComboBox* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->GetCount(); ++i) {
            // CB_GETLBTEXT takes no buffer length, so an item may have at most 255 characters
            // here.
            char item[256] = {};
            box->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            texts.emplace_back(item);
        }
        return texts;
    }

    CString pane(UINT id) {
        CPavimoStatusBar* bar = frame->GetStatusBar();
        // The panes are brought up to date first, so that the text read belongs to the present
        // state and not to an earlier update.
        bar->UpdatePanes(frame);
        return bar->GetPaneText(bar->CommandToIndex(id));
    }

    CMainFrame* frame = nullptr;
    win32::MessageBeepHook beepHook;
    int beeps = 0;
};

TEST_F(ToolBarCombosTest, TheZoomComboTakesTypedZoomsAndTheBestFit) {
    auto* zoom = combo<CZoomCombo>(33167);
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->IsWindowEnabled()) << "no project, no zoom";
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(zoom->IsWindowEnabled());
    ASSERT_EQ(zoom->GetCount(), 7);
    EXPECT_EQ(zoom->GetItemData(0), 50u);
    EXPECT_EQ(zoom->GetItemData(6), 65535u);
    CString opened;
    // Built from the zoom in use, so the check holds whatever zoom a new project opens with.
    opened.Format("%d%%", PanelWindow().zoom);
    EXPECT_EQ(text(zoom), opened) << "the edit part shows the zoom";

    // Typing: digits and "%" only.
    zoom->SetWindowText("");
    // The count of beeps runs on through the test: the letter makes it 1, the backspace 2.
    zoom->SendMessage(WM_CHAR, 'x');
    EXPECT_EQ(beeps, 1) << "a letter is refused with a beep";
    zoom->SendMessage(WM_CHAR, '\b');
    EXPECT_EQ(beeps, 2) << "so is a control character";
    EXPECT_EQ(text(zoom), CString(""));

    struct Case {
        const char* typed;
        int zoom;
        const char* shown;
    };
    // The order matters, since a refused entry must leave the zoom of the case before it. "0", "%"
    // and "9999" follow 150 and keep 150, while "50x" counts up to its letter and gives 50.
    const Case cases[] = {
        {"75", 75, "75%"},     {"150%", 150, "150%"}, {"0", 150, "150%"},  {"%", 150, "150%"},
        {"9999", 150, "150%"}, {"50x", 50, "50%"},
    };
    for (const Case& c : cases) {
        zoom->SetWindowText(c.typed);
        // SetWindowText passes by the filter for typed characters, which is how "50x" gets into
        // the edit part. Enter then takes the text over.
        zoom->SendMessage(WM_CHAR, '\r');
        EXPECT_EQ(PanelWindow().zoom, c.zoom) << c.typed;
        EXPECT_EQ(text(zoom), CString(c.shown)) << c.typed;
    }

    // "Best Fit" zooms to the fitting zoom, never to its item's 65535.
    choose(zoom, 6);
    EXPECT_EQ(PanelWindow().zoom, doc->GetFitZoom());
    EXPECT_NE(PanelWindow().zoom, 65535);
    choose(zoom, 3);
    EXPECT_EQ(PanelWindow().zoom, 200);
    EXPECT_EQ(text(zoom), CString("200%"));

    doc->OnCloseDocument();
    EXPECT_FALSE(zoom->IsWindowEnabled());
    EXPECT_EQ(text(zoom), CString(""));
}

TEST_F(ToolBarCombosTest, ThePageComboListsThePagesAndRunsOnlyARealChange) {
    auto* pages = combo<CPavPageCombo>(32805);
    ASSERT_NE(pages, nullptr);
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->DoCommand(new CInsertPageCmd(doc, 1)), 0);
    EXPECT_EQ(pages->GetCount(), 2) << "an inserted page is listed";
    // The item data carries the page number, so the checks do not depend on the row in which a
    // page is listed.
    EXPECT_EQ(pages->GetItemData(pages->GetCurSel()), static_cast<DWORD_PTR>(doc->GetCurrentPage()));

    // The length of the undo history shows whether a choice ran a command.
    const std::size_t steps = doc->UndoCount();
    choose(pages, pages->GetCurSel());
    EXPECT_EQ(doc->UndoCount(), steps) << "the current page chosen again runs nothing";
    const int other = pages->GetCurSel() == 0 ? 1 : 0;
    choose(pages, other);
    EXPECT_EQ(doc->GetCurrentPage(), static_cast<int>(pages->GetItemData(other)));

    // While a special page is edited the list holds the nine special pages.
    PanelWindow().editOptions |= EDIT_SPECIAL_PAGE;
    // The list is filled according to the option bit, so it has to be filled again after the bit
    // is set and after it is cleared.
    pages->Fill();
    EXPECT_TRUE(pages->IsSpecialPageMode());
    ASSERT_EQ(pages->GetCount(), 9);
    // The item data are consecutive ids: 32812 to 32820 makes nine.
    EXPECT_EQ(pages->GetItemData(0), 32812u);
    EXPECT_EQ(pages->GetItemData(8), 32820u);
    for (int i = 0; i < 9; ++i) {
        char name[128] = {};
        pages->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        EXPECT_NE(name[0], '\0') << "special page " << i;
    }
    PanelWindow().editOptions &= static_cast<WORD>(~EDIT_SPECIAL_PAGE);
    pages->Fill();
    EXPECT_FALSE(pages->IsSpecialPageMode());
    EXPECT_EQ(pages->GetCount(), 2);

    doc->OnCloseDocument();
    EXPECT_EQ(pages->GetCount(), 0);
}

TEST_F(ToolBarCombosTest, TheLayerComboFollowsTheActiveLayerAndItsDeletion) {
    auto* layers = combo<CPavLayerCombo>(32971);
    ASSERT_NE(layers, nullptr);
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(items(layers), (std::vector<std::string>{"Layer 1", "Background Layer"}));
    choose(layers, 1);
    // The background layer in row 1 has the number 1 and "Layer 1" has 0, so row and number happen
    // to agree here.
    EXPECT_EQ(EditorLayerState().currentLayer, 1u);

    // The active layer deleted: the first one left becomes active.
    ASSERT_NE(doc->DoCommand(new CLayerDeleteCmd(doc, 1, {1})), 0);
    EXPECT_EQ(items(layers), (std::vector<std::string>{"Layer 1"}));
    EXPECT_EQ(EditorLayerState().currentLayer, 0u);
    EXPECT_EQ(layers->GetCurSel(), 0);

    // Number 5 in row 0 keeps row and layer number apart in the checks below. The current layer is
    // still 0, which this list does not hold.
    ASSERT_NE(doc->DoCommand(new CConfigureLayersCmd(doc, CLayerList{CLayerData(5, "Five", LAYER_SHOWN)})), 0);
    EXPECT_EQ(items(layers), (std::vector<std::string>{"Five"}));
    EXPECT_EQ(layers->GetCurSel(), 0) << "an active layer not listed selects the first";
    choose(layers, 0);
    EXPECT_EQ(EditorLayerState().currentLayer, 5u);
    ASSERT_NE(doc->DoCommand(new CLayerDeleteCmd(doc, 1, {5})), 0);
    EXPECT_EQ(layers->GetCount(), 0);
    EXPECT_EQ(EditorLayerState().currentLayer, 0u) << "no layers left";
}

TEST_F(ToolBarCombosTest, AOneLanguageProjectShowsDefaultInADisabledLanguageCombo) {
    auto* languages = combo<CPavLangCombo>(32970);
    ASSERT_NE(languages, nullptr);
    EXPECT_FALSE(languages->IsWindowEnabled());
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    // openProject has already run the update that enables the other combos; a single language must
    // leave this one disabled.
    EXPECT_FALSE(languages->IsWindowEnabled());
    EXPECT_EQ(items(languages), std::vector<std::string>{"Default"});
    EXPECT_EQ(languages->GetCurSel(), 0);
}

TEST_F(ToolBarCombosTest, ChoosingALanguageMakesItCurrentAndThePagesFollow) {
    auto* languages = combo<CPavLangCombo>(32970);
    ASSERT_NE(languages, nullptr);
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CMLImp* table = doc->GetTextTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->EnableLanguages());
    // Position -1 adds the language at the end: the combo then lists "First" before "Second".
    ASSERT_TRUE(table->InsertLanguage(-1, "Second", 0));
    ASSERT_TRUE(table->RenameLanguage(0, "First"));
    frame->UpdateBarsCmdUI();  // two languages: the combo takes part
    ASSERT_TRUE(languages->IsWindowEnabled());
    EXPECT_EQ(items(languages), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(languages->GetCurSel(), 0);

    const std::size_t steps = doc->UndoCount();
    choose(languages, 1);
    // The choice has to arrive in two places, the text table and the panel window that the pages
    // are edited in.
    EXPECT_EQ(table->GetCurrentLanguage(), 1);
    EXPECT_EQ(PanelWindow().editLanguage, 1);
    EXPECT_EQ(doc->UndoCount(), steps + 1) << "Select Language is one step of the history";
    EXPECT_EQ(languages->GetCurSel(), 1);
    choose(languages, 1);
    EXPECT_EQ(table->GetCurrentLanguage(), 1) << "the current language chosen again changes nothing";
    EXPECT_EQ(pane(ID_PANE_LANGUAGE), CString("Second"));
}

}  // namespace
