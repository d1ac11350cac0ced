// The trend buffers of the started editor: the trend window tool of a
// project without buffers offers their dialog, whose OK puts the buffers
// into the project and takes the tool; the project manager's "Trend
// Buffers" command edits copies of them; the buffers survive a save.
#include <filesystem>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/TrendBufferVector.h"

#include "TouchProjectFixture.h"
#include "model/panel/PanelDisplayData.h"
#include "model/touch/TrendWndData.h"
#include "pageview/views/PageView.h"
#include "trends/TrendWindowOb.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "trends/TrendBufConfigDlg.h"
#include "trends/TrendIds.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Both numbers are command ids: this one is compared with the view's current tool, the next one is
// sent to the main window as WM_COMMAND.
constexpr UINT kTrendWindowTool = 32995;
constexpr UINT kTrendBuffersCommand = 32994;

// Shared base for the tests here. Each dialog or message box opens inside the call under test, so
// its script or answer has to be queued before that call; queued afterwards, it would come too
// late.
class TrendBuffersCommandTest : public shelltest::TouchProjectFixture {
protected:
    // Gives null for a null document, for one without views and for a first view that is no
    // CPageView, so a single ASSERT_NE in the caller covers all three.
    static CPageView* ViewOf(CPavimoDoc* doc) {
        return doc && !doc->GetViews().empty() ? dynamic_cast<CPageView*>(doc->GetViews().front()) : nullptr;
    }
    // Inserts a buffer in the dialog, gives it a panel variable and confirms.
    static void InsertAndConfirm(win32::DialogPilot& pilot, const char* variable) {
        // The insert comes first, because the variable set below belongs to the buffer it creates.
        pilot.pressToolbarButton(IDC_TB_TOOLBAR, ID_TREND_BUF_INSERT);
        CWnd* dialog = CWnd::FromHandle(pilot.dialog());
        auto* config = dynamic_cast<CTrendBufConfigDlg*>(dialog);
        // A failing ASSERT needs a void function and leaves only this helper; the calling test
        // goes on.
        ASSERT_NE(config, nullptr);
        // The variable's controls sit on the sheet's first page, a window of its own, so they need
        // a second pilot. OK is pressed through the outer pilot, since it belongs to the dialog.
        win32::DialogPilot general(config->GetSheet()->GetPage(0)->GetSafeHwnd());
        general.check(IDC_TBG_VARIABLE, true);
        general.setText(IDC_TBG_VARIABLE_COMBO, variable);
        pilot.press(IDOK);
    }
    // Refers into the document's own chunks and copies nothing. Call it again with the new
    // document after a project has been closed and reopened.
    CTrendBufferVector& Buffers(CPavimoDoc* doc) { return doc->GetChunks()->trendBuffers; }
    // The panel's trend memory chosen in the setup: room for the buffers.
    static void GiveTrendMemory() {
        // Without a current panel model nothing is set and no failure is reported.
        if (CPanelDisplayData* panel = model::CurrentPanelModel()) panel->trendMemoryKb = 16;
    }

    // Records the boxes shown and hands out queued answers. The record grows until clear() is
    // called, so a test that counts boxes after earlier steps must clear it first.
    win32::MessageBoxSink boxes;
    shelltest::FileDialogAnswer files;
};

TEST_F(TrendBuffersCommandTest, YesToDefiningBuffersOpensTheDialogAndItsOkTakesTheTrendWindowTool) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CPageView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    GiveTrendMemory();

    // First round: Yes in the box, Cancel in the dialog. The project must stay without buffers, so
    // that the second call below asks the same question again.
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    view->OnTrendWindowTool();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Before trend you have to define trend buffer.\nDo you want to create trend buffer now?");
    EXPECT_EQ(boxes.shown()[0].caption, "Pavimo") << "a box without a caption of its own bears the program's name";
    EXPECT_EQ(boxes.shown()[0].type, static_cast<UINT>(MB_YESNO)) << "Yes and No, Yes the default";
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "Yes opened the dialog";
    EXPECT_TRUE(Buffers(doc).Buffers().empty());
    EXPECT_NE(view->GetCurrentTool(), kTrendWindowTool) << "Cancel leaves the tool";

    boxes.queueAnswer(IDYES);
    std::string caption;
    // The script runs during OnTrendWindowTool, so the captured caption is filled by the time it
    // is compared.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        InsertAndConfirm(pilot, "Temp");
    });
    view->OnTrendWindowTool();
    EXPECT_EQ(caption, "Configure Trend Buffers");
    ASSERT_EQ(Buffers(doc).Buffers().size(), 1u);
    EXPECT_EQ(Buffers(doc).Buffers()[0]->GetName(), "New Buffer");
    EXPECT_EQ(view->GetCurrentTool(), kTrendWindowTool);
    EXPECT_EQ(doc->GetChunks()->variables.GetUseCount("Temp"), 1) << "the buffer's variable is counted";
}

// A panel model that allows two trend windows a page: below it a new
// window's sheet opens with its pages; a third is refused with the limit.
TEST_F(TrendBuffersCommandTest, APageWithAsManyTrendWindowsAsThePanelAllowsRefusesANewOne) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CPageView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    // The limit of 2 enters through a model description file, so the number expected in the
    // refusal at the end is the one read from here.
    const std::filesystem::path model = folder.write("TRENDS2.INI", "[Attributes]\nMaxTrendWindowsOnPage=2\n");
    CPanelDisplayData panel;
    ASSERT_TRUE(panel.ReadModelDescriptionFile(model.string(), 600, TRUE));
    panel.GetRecord()->firmwareMajor = 6;
    // The replacement model is a local object, so the earlier pointer is kept to be put back
    // before this test ends.
    CPanelDisplayData* previous = model::CurrentPanelModel();
    model::SetCurrentPanelModel(&panel);
    CDocumentChunks* chunks = doc->GetChunks();
    // Makes a window 100 wide and 60 high with its left edge at the given position. The caller
    // owns the result until a page's AddObject takes it; the windows tried through CTrendWindowOb
    // are deleted by hand.
    const auto newWindow = [](int at) {
        auto* window = new CTrendWndData;
        window->SetDefaults();
        window->SetRectExact({at, 16, at + 100, 76});
        return window;
    };
    std::vector<std::string> tabs;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        // FromHandlePermanent finds only a window object already attached to the handle, which the
        // cast needs. If the dialog is no property sheet, the list of tabs stays empty and the
        // comparison below fails.
        auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        if (pps)
            for (int i = 0; i < pps->GetPageCount(); ++i) tabs.push_back(pps->GetPage(i)->GetCaption().GetString());
        sheet.press(IDCANCEL);
    });
    CTrendWindowOb second(newWindow(16));
    // The page holds no trend window yet, so the sheet opens. InitNew returns false because the
    // script cancels, which makes the collected tabs the real proof that nothing was refused.
    EXPECT_FALSE(second.InitNew(view));
    EXPECT_EQ(tabs, (std::vector<std::string>{"Y - Axis", "X- Axis", "Layout", "Attributes"}));
    delete second.GetChunk();
    // Fills the page to its limit with windows spanning 16 to 116 and 126 to 226, which do not
    // overlap.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, newWindow(16 + 110 * i), false, false));
    // Drops whatever was shown so far, so the count of one below stands for the refusal alone.
    boxes.clear();
    CTrendWindowOb third(newWindow(16));
    // No dialog script is queued here: the refusal has to come as a message box before any sheet
    // opens.
    EXPECT_FALSE(third.InitNew(view));
    delete third.GetChunk();
    // Restored ahead of the checks, because a failing ASSERT below returns at once and would leave
    // the current model pointing at the local panel.
    model::SetCurrentPanelModel(previous);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Can not place the Trend. Panel supports maximum of  2 trend windows on a page for this panel");
}

// Adds a bool parameter to the fixture, so the same test runs on both kinds of project while
// keeping the helpers above.
class TrendBuffersSaveTest : public TrendBuffersCommandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrendBuffersSaveTest, TheProjectCommandEditsCopiesAndTheBuffersSurviveASave) {
    CPavimoDoc* doc = NewProject(GetParam());
    ASSERT_NE(doc, nullptr);
    GiveTrendMemory();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { InsertAndConfirm(pilot, "Level"); });
    // SendMessage returns only after the command has been handled, dialog included, so the list
    // can be checked right away.
    app->m_pMainWnd->SendMessage(WM_COMMAND, kTrendBuffersCommand);
    ASSERT_EQ(Buffers(doc).Buffers().size(), 1u);
    // The pointer is kept, not the name: after the cancelled edit the very same object must still
    // be in the list, and an equal copy in its place would fail the comparison.
    CTrendBufferData* kept = Buffers(doc).Buffers()[0];

    // Cancel after an insert changes nothing of the project's list.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(IDC_TB_TOOLBAR, ID_TREND_BUF_INSERT);
        pilot.press(IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kTrendBuffersCommand);
    ASSERT_EQ(Buffers(doc).Buffers().size(), 1u);
    EXPECT_EQ(Buffers(doc).Buffers()[0], kept);

    const std::filesystem::path project = folder.path() / "projects" / "Trends.ppr";
    // The answer stands ready before the save asks for a path and is cleared afterwards, so no
    // later file dialog picks it up.
    files.answer = project.string();
    doc->OnFileSaveAs();
    files.answer.clear();
    // Ends the use of the old document and of the buffer pointer kept from its list; doc is
    // fetched anew from the application before it is used again.
    doc->OnCloseDocument();
    app->OpenDocumentFile(project.string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Buffers(doc).Buffers().size(), 1u) << "the buffer survives the save";
    EXPECT_EQ(Buffers(doc).Buffers()[0]->GetName(), "New Buffer");
    // The variable is addressed by the offset of its field in the buffer record, so this checks
    // that the sampled variable itself came back from the file.
    EXPECT_EQ(Buffers(doc).Buffers()[0]->GetVariableName(offsetof(sTRENDBUFREC, sampledName)), "Level");
}

INSTANTIATE_TEST_SUITE_P(CharacterAndGraphicPanels, TrendBuffersSaveTest, ::testing::Values(false, true));

}  // namespace
