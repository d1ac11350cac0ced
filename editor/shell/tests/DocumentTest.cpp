// The project document's commands: running, logging, undo and redo with the
// configured levels, the Undo and Redo items, and the project notifications.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "PageDrawing.h"
#include "controllers/KeptProtocolModule.h"
#include "model/panel/PanelFile.h"
#include "model/macros/PrimitiveData.h"
#include "model/macros/PrimitiveDataVector.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/dialogs/LayersDlg.h"
#include "kernel/objects/LayerData.h"
#include "shell/app/Managers.h"
#include "shell/frame/MainFrame.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/frame/Views.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace {

// Checks the document's command history with a small undoable command and an observer that records
// what it is told. Most tests open a project through openProject, which writes the undo setting
// before the editor starts, then run commands and compare the step counts, the menu texts and the
// recorded messages. The later tests follow settings instead: some are written to the program's
// ini file on closing, others are kept in the project's own header file and brought back on
// opening. Observers live on the test's stack, so they must be removed, or the document closed,
// before the test ends.
class EditCmd : public CPavCmd {
public:
    EditCmd(PavCommandHost* doc, const char* label) : m_pDoc(doc) {
        m_bUndoable = 1;
        SetLabelText(label);
    }
    UINT GetTypeID() const override { return 80; }
    // The state is set before the host is told, since observers read it from the command during
    // the call. Unexecute keeps the same order.
    int Execute() override {
        m_nState = PAVCMD_EXECUTED;
        m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
        return 1;
    }
    int Unexecute() override {
        m_nState = PAVCMD_UNDONE;
        m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
        return 1;
    }

private:
    PavCommandHost* m_pDoc;
};

class LabelOnly : public CPavCmd {
public:
    // Sets only the string id and no text, so GetLabel has to look the label up.
    explicit LabelOnly(UINT labelId) { m_nLabelId = labelId; }
    UINT GetTypeID() const override { return 1; }
};

struct Observer : IMvcObserver {
    void OnUpdate(void*, MvcCommand* message) override {
        types.push_back(message->GetTypeID());
        // Messages that are not commands leave no state, so states can be shorter than types and
        // the two must not be matched by index.
        if (auto* command = dynamic_cast<CPavCmd*>(message)) states.push_back(command->GetState());
    }
    std::vector<UINT> types;
    std::vector<int> states;
};

class DocumentTest : public shelltest::EditorFixture {
protected:
    // A null argument leaves the UndoRedoSize entry out, which is a different case from "0". The
    // ini files must be in place before start. The result is null when the editor does not start,
    // so callers check it.
    CPavimoDoc* openProject(const char* undoLevels) {
        std::string ini = "[Pavimo]\n";
        if (undoLevels != nullptr) ini += std::string("UndoRedoSize=") + undoLevels + "\n";
        writeIni("Pavimo32.ini", ini);
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
    // Builds the item's text and state from the document's update handler, without opening a menu.
    // The enabled state is optional.
    CString itemText(CPavimoDoc* doc, UINT id, BOOL* enabled = nullptr) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(doc, FALSE);
        if (enabled != nullptr) *enabled = ui.m_bEnabled;
        return ui.m_strText;
    }
};

TEST_F(DocumentTest, ANewProjectOpensMaximizedAndTellsItsViewsOnce) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    BOOL maximized = FALSE;
    ASSERT_NE(frame->MDIGetActive(&maximized), nullptr);
    EXPECT_TRUE(maximized);
    auto* view = dynamic_cast<CPageView*>(frame->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    // Loaded, then named by the wizard, then zoomed to fit its view when
    // the fit differed from the zoom it had.
    std::vector<LPARAM> hints{PAVCMD_PROJECT_LOAD, PAVCMD_PROJECT_NAME_CHANGED};
    if (std::as_const(*doc).GetFitZoom() != 100) hints.push_back(PAVCMD_ZOOM_CHANGE);
    // Comparing the whole list checks the order as well as the number of hints, so a hint sent
    // twice fails.
    EXPECT_EQ(view->GetHints(), hints);
    // The load notification is not a step that can be undone.
    EXPECT_EQ(doc->PeekUndo(), nullptr);
}

TEST_F(DocumentTest, TheHistoryKeepsTheConfiguredNumberOfSteps) {
    struct Case {
        const char* levels;
        std::size_t kept;
        BOOL undoEnabled;
    } cases[] = {{nullptr, 1, FALSE}, {"0", 1, FALSE}, {"3", 3, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels ? c.levels : "absent");
        CPavimoDoc* doc = openProject(c.levels);
        ASSERT_NE(doc, nullptr);
        for (const char* label : {"One", "Two", "Three", "Four"}) EXPECT_EQ(doc->DoCommand(new EditCmd(doc, label)), 1);
        EXPECT_EQ(doc->UndoCount(), c.kept);
        BOOL enabled = TRUE;
        const CString text = itemText(doc, ID_EDIT_UNDO_ACTION, &enabled);
        EXPECT_EQ(enabled, c.undoEnabled);
        EXPECT_EQ(text, c.undoEnabled ? CString("&Undo Four\tCtrl+Z") : CString("&Undo\tCtrl+Z"));
        // Ends this editor so that the next case can start one with other settings. GoogleTest
        // calls TearDown once more after the test, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(DocumentTest, UndoAndRedoMoveTheStepAndSetItsState) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    Observer observer;
    doc->AddObserver(&observer);
    auto* first = new EditCmd(doc, "Move Object");
    doc->DoCommand(first);
    // Cleared so that the modified flag seen after the undo was set by the undo and not by the
    // first run.
    doc->SetModifiedFlag(FALSE);
    // Sent to the main window as a menu choice, which also covers the routing from the frame to
    // the document.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_UNDO_ACTION);
    EXPECT_EQ(first->GetState(), PAVCMD_UNDONE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(itemText(doc, ID_EDIT_REDO_ACTION), CString("&Redo Move Object\tCtrl+Y"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_REDO_ACTION);
    EXPECT_EQ(first->GetState(), PAVCMD_EXECUTED);
    // The same command object moves between undo and redo; no copy is made. The states 1, 2, 1
    // stand for run, undone and run again.
    EXPECT_EQ(doc->PeekUndo(), first);
    EXPECT_EQ(observer.states, (std::vector<int>{1, 2, 1}));
    doc->RemoveObserver(&observer);
}

TEST_F(DocumentTest, ANotificationEmptiesTheHistoryAndIsNeverOffered) {
    CPavimoDoc* doc = openProject("5");
    ASSERT_NE(doc, nullptr);
    Observer observer;
    doc->AddObserver(&observer);
    doc->DoCommand(new EditCmd(doc, "One"));
    doc->DoCommand(new EditCmd(doc, "Two"));
    // Leaves one step to undo and one to redo, so the checks below show that the notification
    // clears both sides.
    doc->OnEditUndo();
    EXPECT_EQ(doc->DoCommand(new CProjectNameChangedCmd(doc)), 1);
    EXPECT_EQ(doc->UndoCount(), 0u);
    EXPECT_EQ(doc->RedoCount(), 0u);
    BOOL enabled = TRUE;
    EXPECT_EQ(itemText(doc, ID_EDIT_UNDO_ACTION, &enabled), CString("&Undo\tCtrl+Z"));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(observer.types.back(), static_cast<UINT>(PAVCMD_PROJECT_NAME_CHANGED));

    // Closing tells the observers that the project goes.
    doc->OnCloseDocument();
    EXPECT_EQ(observer.types.back(), static_cast<UINT>(PAVCMD_PROJECT_UNLOAD));
    // The observer is not removed here because the document it was added to is gone.
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
}

TEST_F(DocumentTest, LabelsComeFromTheStringTableOrAreABlank) {
    struct Case {
        UINT id;
        const char* label;
    } cases[] = {{10294, "Action"}, {10274, "Project NameChanged"}, {12345, " "}};
    for (const Case& c : cases) {
        LabelOnly command(c.id);
        CString label;
        command.GetLabel(label);
        EXPECT_EQ(label, CString(c.label));
    }
    // Reading the label needs no document, so null is enough here.
    CProjectNameChangedCmd named(nullptr);
    CString label;
    named.GetLabel(label);
    EXPECT_EQ(label, CString("Project NameChanged"));
}

TEST_F(DocumentTest, DeletingAnInvalidChunkTellsTheObserversFirst) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    Observer observer;
    doc->AddObserver(&observer);
    CDataChunk* place = nullptr;  // an empty place deletes nothing
    EXPECT_EQ(doc->DoCommand(new CDeleteInvalidChunks(doc, &place)), 1);
    // The whole list is compared: exactly one message, even though there is nothing to delete.
    EXPECT_EQ(observer.types, std::vector<UINT>{PAVCMD_REMOVE_DATA_CHUNK});
    doc->RemoveObserver(&observer);
}

// A macro that lost its target leaves its list through the document, which
// tells whoever shows it before the primitive is deleted.
TEST_F(DocumentTest, AnInvalidPrimitiveLeavesItsMacroThroughTheDocument) {
    // The destructor reports through a flag owned by the test, because the primitive cannot be
    // asked once it is deleted. The flag must outlive every list that may hold the primitive.
    struct Primitive : CPrimitiveData {
        explicit Primitive(bool& deleted) : deleted_(deleted) {}
        ~Primitive() override { deleted_ = true; }
        bool& deleted_;
    };
    struct Watcher : IMvcObserver {
        void OnUpdate(void*, MvcCommand* message) override {
            // Takes note of removal messages only, and reads the flag at the moment of the
            // message. That is what proves the order: told first, deleted afterwards.
            if (auto* removed = dynamic_cast<CRemoveDataChunkMsg*>(message)) {
                chunks.push_back(removed->GetChunk());
                aliveWhenTold = !*deleted;
            }
        }
        std::vector<CDataChunk*> chunks;
        bool* deleted = nullptr;
        bool aliveWhenTold = false;
    };
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    bool deleted = false;
    auto* invalid = new Primitive(deleted);
    invalid->SetValid(FALSE);
    CPrimitiveDataVector macro;
    // A valid neighbour, to show that only the invalid primitive goes: two before, one removed,
    // one left.
    macro.Append(new CPrimitiveData);
    macro.Append(invalid);
    Watcher watcher;
    // Must be set before the watcher is added, since OnUpdate follows this pointer without a
    // check.
    watcher.deleted = &deleted;
    doc->AddObserver(&watcher);
    EXPECT_EQ(macro.DeleteInvalid(doc->GetDocServices()), 1);
    doc->RemoveObserver(&watcher);
    EXPECT_EQ(macro.GetCount(), 1);
    ASSERT_EQ(watcher.chunks.size(), 1u);
    // Only the address is compared; the primitive no longer exists at this point.
    EXPECT_EQ(watcher.chunks.front(), invalid);
    EXPECT_TRUE(watcher.aliveWhenTold);
    EXPECT_TRUE(deleted);
}

}  // namespace

namespace {

TEST_F(DocumentTest, AProjectHasItsPanelDisplayModelWhoseSettingsCloseWrites) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetMirakWindow(), nullptr);
    // The new project's page fits its view.
    const int fit = std::as_const(*doc).GetFitZoom();
    EXPECT_EQ(PanelWindow().zoom, fit);
    EXPECT_EQ(PanelWindow().gridSizeX, doc->GetViewSettings().gridSizeX);
    // Changed in memory only. The 2 can reach the ini file solely through the writing done on
    // closing, which is why the file is read after that.
    PanelWindow().gridMode = 2;
    doc->OnCloseDocument();
    const std::string ini = (folder.path() / "Pavimo32.ini").string();
    EXPECT_EQ(GetPrivateProfileInt("Pavimo", "GridMode", -1, ini.c_str()), 2u);
    EXPECT_EQ(GetPrivateProfileInt("Pavimo", "ZoomSize", -1, ini.c_str()), static_cast<UINT>(fit));
    // 9999 is the answer for a missing entry, so this checks that a value was written without
    // fixing which one.
    EXPECT_NE(GetPrivateProfileInt("Panel Setup", "DisplayType", 9999, ini.c_str()), 9999u);
}

// Closing hands the project's plug-in on as the next new project's, but a
// close with no plug-in name kept (no driver loaded) must leave the default
// in place, or the next new project would start without a plug-in.
TEST_F(DocumentTest, ClosingKeepsTheNewProjectPluginUnlessItHasNoName) {
    const struct {
        const char* kept;
        const char* targetLib;
    } cases[] = {
        {"P32MPLC014.DLL", "P32MPLC014.DLL"},
        {"", "P32MPLC160.DLL"},
        {"\nP32MPLC014.DLL", "P32MPLC160.DLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // Written anew for each case, so the name stored by the case before cannot pass for the
        // default.
        writeIni("Pavimo32.ini", "[Pavimo]\nTargetLib=P32MPLC160.DLL\n");
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard();
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        // Set after the project is open and before it closes, because closing is what reads the
        // name.
        controllers::KeptFirstProtocolModule().SetFileName(c.kept);
        doc->OnCloseDocument();
        const std::string ini = (folder.path() / "Pavimo32.ini").string();
        char value[260] = {};
        GetPrivateProfileString("Pavimo", "TargetLib", "(none)", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, c.targetLib);
        TearDown();
    }
}

// The program folder holds a character and a graphic panel model that the
// model file reader understands, beside the user settings file.
TEST(ShippedPanels, ACharacterAndAGraphicModelAreInThePanelsFolder) {
    // Needs no running editor: the files are read straight from the program folder.
    const std::filesystem::path panels = std::filesystem::path(win32::programFolder()) / "Panels";
    EXPECT_TRUE(std::filesystem::exists(panels / "userset.dat"));
    const struct {
        const char* file;
        const char* name;
        int displayType;
    } models[] = {{"MK40.dat", "MK40", 1}, {"MG320.dat", "MG320", 12}};
    for (const auto& m : models) {
        model::CPanelFile file((panels / m.file).string());
        // A missing entry becomes an empty text here and -1 below, so it fails the comparison
        // instead of the test reading an empty optional.
        EXPECT_EQ(file.GetString("ModelName", model::CPanelFile::kModel).value_or(""), m.name);
        EXPECT_EQ(file.GetInt("DisplayCode", model::CPanelFile::kDisplay).value_or(-1), m.displayType);
    }
}

}  // namespace

namespace {

// The page is shown at the zoom the project was saved with, whatever zoom
// the project shown before had: the header's "ZoomSize" where it lies in
// 50..800, else 100.
TEST_F(DocumentTest, AProjectOpensAtTheZoomItWasSavedWith) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    const int fit = PanelWindow().zoom;
    // View > Zoom In, as the menu sends it.
    app->m_pMainWnd->SendMessage(WM_COMMAND, 33171);
    const int zoomed = PanelWindow().zoom;
    // If zooming in changed nothing, a reopened project that merely fitted its page again would
    // pass the checks below.
    ASSERT_NE(zoomed, fit);
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CPageView* view = shelltest::pageViewOf(doc);
    ASSERT_NE(view, nullptr);
    // The zoom is held in two places, the panel display model and the view's mapping, and both
    // must follow the project.
    EXPECT_EQ(PanelWindow().zoom, zoomed);
    EXPECT_EQ(view->GetMapping().zoom, zoomed);
    // Copied before the close, as the document's path cannot be asked for afterwards.
    const std::string header = doc->GetPathName().GetString();
    doc->OnCloseDocument();

    // The limits themselves are accepted: 50 and 800 are shown as stored, while 30 and 900 give
    // 100. Each value out of range follows a case with another zoom (250 before 30, 800 before
    // 900), so a zoom left over from the previous project would be noticed.
    const struct {
        const char* stored;  // nullptr: no "ZoomSize"
        int shown;
    } cases[] = {{"250", 250}, {"30", 100}, {"800", 800}, {"900", 100}, {"50", 50}, {nullptr, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        // A null value makes WritePrivateProfileString remove the entry, which sets up the case
        // with no stored zoom.
        WritePrivateProfileString("Prj_Summary\\Grid", "ZoomSize", c.stored, header.c_str());
        app->OpenDocumentFile(header.c_str());
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        view = shelltest::pageViewOf(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(PanelWindow().zoom, c.shown);
        EXPECT_EQ(view->GetMapping().zoom, c.shown);
        doc->OnCloseDocument();
    }
}

// "Only Show Active Layer" of the Layers dialog is kept with the project as
// the zoom is: a save writes the choice the user left, and an open brings
// back the project's choice whatever the project shown before had.
TEST_F(DocumentTest, AProjectKeepsItsOnlyShowActiveLayerChoice) {
    CPavimoDoc* doc = openProject("3");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(EditorLayerState().onlyActive) << "on for a new project";
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PROJECT_LAYERS);
    CLayersDlg* layers = g_pProjectMgr->GetLayersDialog();
    ASSERT_NE(layers, nullptr);
    // CheckDlgButton changes the box without sending a notification, so the click message must
    // follow by hand for the dialog to take over the choice.
    layers->CheckDlgButton(IDC_ONLY_ACTIVE_LAYER, BST_UNCHECKED);
    layers->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ONLY_ACTIVE_LAYER, BN_CLICKED),
                        reinterpret_cast<LPARAM>(layers->GetDlgItem(IDC_ONLY_ACTIVE_LAYER)->m_hWnd));
    ASSERT_FALSE(EditorLayerState().onlyActive);
    const std::string header = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(header.c_str()));
    doc->OnCloseDocument();
    // The default of -1 keeps a missing entry apart from a stored 0.
    EXPECT_EQ(GetPrivateProfileInt("Prj_Summary\\Layers\\LayerInfo", "HideInActiveLayer", -1, header.c_str()), 0);
    EditorLayerState().onlyActive = true;  // as the project shown before left it
    app->OpenDocumentFile(header.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(EditorLayerState().onlyActive) << "the saved choice comes back";
    doc->OnCloseDocument();

    // Without an entry the choice is on, as for a new project.
    const struct {
        const char* stored;  // nullptr: no "HideInActiveLayer"
        bool onlyActive;
    } cases[] = {{"1", true}, {"0", false}, {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        WritePrivateProfileString("Prj_Summary\\Layers\\LayerInfo", "HideInActiveLayer", c.stored, header.c_str());
        // Set to the opposite of the expected value before each open, so only the opening itself
        // can make the check pass.
        EditorLayerState().onlyActive = !c.onlyActive;
        app->OpenDocumentFile(header.c_str());
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(EditorLayerState().onlyActive, c.onlyActive);
        doc->OnCloseDocument();
    }
}

}  // namespace
