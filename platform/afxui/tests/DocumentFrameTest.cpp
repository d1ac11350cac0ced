// Documents, templates, MDI frames, command routing with update requests,
// the recent-file list, the command line and the file dialog hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "afxui/afxwin.h"
#include "win32ui/application.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

// One log for the handlers of the document, the view, the frame and the application, so a test can
// see which of them took a command. It outlives the single test: clear it before each command
// whose route is checked.
std::vector<std::string>& routeLog() {
    static std::vector<std::string> log;
    return log;
}

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)

public:
    // Counts living objects. The framework creates and deletes the documents itself, so this count
    // is how a test learns that a document was really deleted and not just closed.
    static int alive;
    TestDoc() { ++alive; }
    ~TestDoc() override { --alive; }
    void OnDocCommand() { routeLog().push_back("doc"); }
    // Sets the check mark and leaves the enabled state alone; UpdateRequestsFillTheCommandUi
    // relies on both.
    void OnUpdateDocCommand(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
int TestDoc::alive = 0;
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(101, OnDocCommand)
    ON_UPDATE_COMMAND_UI(101, OnUpdateDocCommand)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)

public:
    static int alive;
    TestView() { ++alive; }
    ~TestView() override { --alive; }
    // Keeps each hint in order of arrival. Opening a view may already add entries, so tests look
    // at the last one and not at the number of them.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int>(hint)); }
    void OnViewCommand(UINT id) { routeLog().push_back("view " + std::to_string(id)); }
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override {
        activations.push_back({activate, activateView, deactiveView});
    }
    // Comparable member by member, so a test can check a whole list of activations at once,
    // including that no extra one arrived.
    struct Activation {
        BOOL activate;
        CView* activated;
        CView* deactivated;
        bool operator==(const Activation&) const = default;
    };
    std::vector<int> hints;
    std::vector<Activation> activations;
    DECLARE_MESSAGE_MAP()
};
int TestView::alive = 0;
// The template is given only RUNTIME_CLASS(TestView) and creates the view through it, which needs
// this macro pair and a constructor without arguments.
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND_RANGE(200, 209, OnViewCommand)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)
};
IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)

class TestMainFrame : public CMDIFrameWnd {
public:
    void OnFrameCommand() { routeLog().push_back("frame"); }
    void OnUpdateFrameCommand(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
// 101 is mapped here as well as in TestDoc, which is what shows that the document is asked before
// the frame. With 101 in one map only, the routing test could not tell the order of the two.
BEGIN_MESSAGE_MAP(TestMainFrame, CMDIFrameWnd)
    ON_COMMAND(101, OnFrameCommand)
    ON_COMMAND(102, OnFrameCommand)
    ON_UPDATE_COMMAND_UI(102, OnUpdateFrameCommand)
END_MESSAGE_MAP()

// A frame whose creation fails after its window was made.
class FailingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(FailingFrame)

public:
    static int alive;
    FailingFrame() { ++alive; }
    ~FailingFrame() override { --alive; }

protected:
    // Returning -1 from the creation handler makes the creation of the window fail, by the rule
    // for WM_CREATE.
    int OnCreate(LPCREATESTRUCT, CCreateContext*) override { return -1; }
};
int FailingFrame::alive = 0;
IMPLEMENT_DYNCREATE(FailingFrame, CFrameWnd)

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("DocumentFrameTest") {}
    void OnAppCommand() { routeLog().push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(103, OnAppCommand)
END_MESSAGE_MAP()

class DocumentFrameTest : public ::testing::Test {
protected:
    // Runs before each test, with a new application and frame every time. The title and
    // FWS_ADDTOTITLE together give captions such as "Main - Sheet1". The fixture has no delete for
    // the frame: the auto-delete flag leaves that to its destruction in TearDown.
    void SetUp() override {
        routeLog().clear();
        frame = new TestMainFrame;
        ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        frame->SetTitle("Main");
        frame->m_bAutoDelete = TRUE;
        app.m_pMainWnd = frame;
        docTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
        // Parts by position, split at newlines: the window title is empty, the document name is
        // "Sheet" (the stem of "Sheet1"), then the name for File New, the filter's name, its
        // extension ".sht", and the two registry names.
        docTemplate->SetDocStrings("\nSheet\nSheet\nSheet Files (*.sht)\n.sht\nSheet.Document\nSheet Document");
        app.AddDocTemplate(docTemplate);
    }
    // Documents are closed while the frame still exists, as their child windows live in it. The
    // application is a member and outlives this function, so its pointer to the frame is cleared.
    // The counts come last, when everything that should be deleted has gone.
    void TearDown() override {
        app.CloseAllDocuments(FALSE);
        if (frame->m_hWnd != nullptr) frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        EXPECT_EQ(TestDoc::alive, 0);
        EXPECT_EQ(TestView::alive, 0);
    }

    TestApp app;
    TestMainFrame* frame = nullptr;
    CMultiDocTemplate* docTemplate = nullptr;
};

TEST_F(DocumentFrameTest, ANewDocumentOpensInAnActiveChildWithItsView) {
    // A null path asks for a new, empty document. Its title is the template's document name and a
    // running number, here "Sheet" and 1.
    CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString("Sheet1"));
    ASSERT_EQ(doc->GetViews().size(), 1u);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), doc->GetViews().front());
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Main - Sheet1"));

    // A null sender leaves no view out of the update. The hint 16 must reach the view unchanged.
    doc->UpdateAllViews(nullptr, 16);
    EXPECT_EQ(static_cast<TestView*>(doc->GetViews().front())->hints.back(), 16);

    // Closing the document takes its frame and view with it.
    doc->OnCloseDocument();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(TestDoc::alive, 0);
    EXPECT_EQ(TestView::alive, 0);
}

// Moving the activation between children tells the view that gives way,
// then the view that takes over; activating the active child again tells none.
TEST_F(DocumentFrameTest, ActivatingAnotherChildTellsBothViews) {
    CDocument* first = docTemplate->OpenDocumentFile(nullptr);
    CDocument* second = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    auto* firstView = static_cast<TestView*>(first->GetViews().front());
    auto* secondView = static_cast<TestView*>(second->GetViews().front());
    // The document opened last has the active child, so activating the first one below is a real
    // change. The lists are cleared next because opening the two documents records activations
    // too.
    ASSERT_EQ(frame->MDIGetActive()->GetActiveView(), secondView);
    firstView->activations.clear();
    secondView->activations.clear();

    static_cast<CMDIChildWnd*>(firstView->GetParentFrame())->MDIActivate();
    // Both views are told the same pair, the one that takes over and the one that gives way; only
    // the flag differs, FALSE for the view that loses the activation and TRUE for the one that
    // gains it.
    EXPECT_EQ(secondView->activations, (std::vector<TestView::Activation>{{FALSE, firstView, secondView}}));
    EXPECT_EQ(firstView->activations, (std::vector<TestView::Activation>{{TRUE, firstView, secondView}}));

    static_cast<CMDIChildWnd*>(firstView->GetParentFrame())->MDIActivate();
    EXPECT_EQ(firstView->activations.size(), 1u);
    EXPECT_EQ(secondView->activations.size(), 1u);
}

TEST_F(DocumentFrameTest, CommandsGoToTheViewTheDocumentTheFrameAndTheApplicationInThatOrder) {
    docTemplate->OpenDocumentFile(nullptr);
    struct Case {
        // 205 lies in the view's range 200 to 209, and its handler gets the number itself. 101 is
        // in the maps of both the document and the frame and must stop at the document. 102 gets
        // past the view and the document to the frame, and 103 is known to the application alone.
        UINT id;
        const char* handledBy;
    } cases[] = {{205, "view 205"}, {101, "doc"}, {102, "frame"}, {103, "app"}};
    for (const Case& c : cases) {
        routeLog().clear();
        EXPECT_TRUE(frame->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr)) << c.id;
        // The whole log is compared, so a command that ran a second handler further along the
        // route would fail here too.
        EXPECT_EQ(routeLog(), std::vector<std::string>{c.handledBy}) << c.id;
    }
    EXPECT_FALSE(frame->OnCmdMsg(999, CN_COMMAND, nullptr, nullptr));
    // A WM_COMMAND sent to the frame's window takes the same path.
    routeLog().clear();
    // The low word carries the command and the high word 0 marks a menu choice; no control is
    // named in the last argument.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(207, 0), 0);
    EXPECT_EQ(routeLog(), std::vector<std::string>{"view 207"});
}

TEST_F(DocumentFrameTest, UpdateRequestsFillTheCommandUi) {
    docTemplate->OpenDocumentFile(nullptr);
    CCmdUI checked;
    checked.m_nID = 101;
    // TRUE asks for the item to be disabled when no handler is found. The document has a command
    // handler and an update handler for 101, so the item stays enabled and gets its check.
    EXPECT_TRUE(checked.DoUpdate(frame, TRUE));
    EXPECT_EQ(checked.m_nCheck, 1);
    EXPECT_TRUE(checked.m_bEnabled);

    CCmdUI disabled;
    disabled.m_nID = 102;
    // With FALSE here the disabling can only come from the frame's update handler, not from a
    // missing one.
    EXPECT_TRUE(disabled.DoUpdate(frame, FALSE));
    EXPECT_FALSE(disabled.m_bEnabled);

    // Nobody answers: disabled only when asked to.
    CCmdUI orphan;
    orphan.m_nID = 998;
    // The order matters: the same object is used twice, and once the second call has disabled it,
    // the first expectation could no longer hold.
    EXPECT_FALSE(orphan.DoUpdate(frame, FALSE));
    EXPECT_TRUE(orphan.m_bEnabled);
    EXPECT_FALSE(orphan.DoUpdate(frame, TRUE));
    EXPECT_FALSE(orphan.m_bEnabled);
}

TEST_F(DocumentFrameTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
    doc->SetModifiedFlag(TRUE);
    // The sink answers message boxes from its queue and keeps their texts, so the answer has to be
    // queued before the call that asks. Cancel makes SaveAllModified fail; No gives up the changes
    // and lets it succeed.
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDCANCEL);
    EXPECT_FALSE(app.SaveAllModified());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Sheet1"), std::string::npos);
    boxes.queueAnswer(IDNO);
    EXPECT_TRUE(app.SaveAllModified());
}

TEST_F(DocumentFrameTest, TheFileDialogOffersTheTemplatesFiltersAndAllFiles) {
    std::vector<std::pair<std::string, std::string>> offered;
    // Takes the place of the dialog on screen: it notes the filters, puts in a chosen name and
    // reports OK, so DoPromptFileName goes on as if a person had picked the file.
    AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        for (const auto& [name, pattern] : dialog.m_filters) offered.emplace_back(name.GetString(), pattern.GetString());
        dialog.m_strFileName = "/nowhere/chosen.sht";
        return IDOK;
    });
    CString chosen;
    EXPECT_TRUE(app.m_pDocManager->DoPromptFileName(chosen, 0, 0, TRUE, nullptr));
    // The presenter is shared beyond this test and refers to the local list, so it is removed
    // before the list goes out of scope.
    AfxSetFileDialogPresenter({});
    EXPECT_EQ(chosen, CString("/nowhere/chosen.sht"));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], (std::pair<std::string, std::string>{"Sheet Files (*.sht)", "*.sht"}));
    EXPECT_EQ(offered[1].second, "*.*");
}

// A document that opens a file of its own when it starts (a template named
// on the command line) keeps that file's path; the next new document of the
// same single-document template starts without one.
class OpeningDoc : public CDocument {
    DECLARE_DYNCREATE(OpeningDoc)

public:
    // The template creates the document by its runtime class, so the test cannot pass it anything;
    // this static carries the path instead. Null means that the document opens nothing itself.
    static const char* opens;
    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return FALSE;
        // Set after the base class has prepared the empty document, so that its preparation cannot
        // wipe the path. FALSE keeps the path out of the recent-file list.
        if (opens != nullptr) SetPathName(opens, FALSE);
        return TRUE;
    }
};
const char* OpeningDoc::opens = nullptr;
IMPLEMENT_DYNCREATE(OpeningDoc, CDocument)

TEST_F(DocumentFrameTest, ANewDocumentKeepsThePathOfTheFileItOpenedItself) {
    auto* single = new CSingleDocTemplate(0, RUNTIME_CLASS(OpeningDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(single);
    OpeningDoc::opens = "/templates/opened.sht";
    CDocument* doc = single->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), CString("/templates/opened.sht"));
    OpeningDoc::opens = nullptr;
    // A single-document template uses its one document again, so the same pointer comes back and
    // the path of the first round must have been cleared from it.
    EXPECT_EQ(single->OpenDocumentFile(nullptr), doc);
    EXPECT_EQ(doc->GetPathName(), CString(""));
}

TEST_F(DocumentFrameTest, AFrameThatCannotBeCreatedLeavesNoDocumentAndNoFrame) {
    win32::MessageBoxSink boxes;
    auto* single = new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(FailingFrame), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(single);
    // The document exists before its frame is tried, so the failure has to take back both. The
    // count of frames shows that the half-made one was deleted, and the sink shows that the user
    // is told once.
    EXPECT_EQ(single->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(FailingFrame::alive, 0);
    EXPECT_EQ(TestDoc::alive, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().text, "Failed to create empty document.");
}

// A document whose file is its text; a text with "!" fails after writing
// what came before it, as a store that meets a value it cannot write.
class TextDoc : public CDocument {
public:
    std::string text;
    // For "new!" the bytes of "new" are flushed to the archive's file before the exception, so the
    // failing save has really written something. Without the flush they could still sit in the
    // buffer and the test would prove less.
    void Serialize(CArchive& ar) override {
        for (char each : text) {
            if (each == '!') {
                ar.Flush();
                AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
            }
            ar << static_cast<BYTE>(each);
        }
    }
};

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted, because a directory is listed in no particular order and the lists are compared as they
// stand.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The document's save writes what Serialize stores and replaces the file
// only when that is whole: a store that fails leaves the old file as it was,
// and nothing of the attempt beside it. The file keeps its permissions; a
// link stays a link to the file it named.
TEST(DocumentSave, TheFileIsReplacedOnlyByAWholeNewFile) {
    struct Case {
        const char* name;
        std::string text;
        bool throughLink;
        bool saved;
        const char* after;
    };
    const Case cases[] = {
        {"whole", "new contents", false, true, "new contents"},
        {"whole through a link", "new contents", true, true, "new contents"},
        {"store fails", "new contents and then!", false, false, "old contents"},
        {"store fails through a link", "new!", true, false, "old contents"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        testsupport::TempFolder folder;
        const auto file = folder.write("sheet.sht", "old contents");
        // Read and write for the owner and read for the group (0640) differ from the 0644 that a
        // new file gets under the common umask 022, so a replacement that forgot the old
        // permissions shows.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
        const auto saveTo = each.throughLink ? folder.path() / "link.sht" : file;
        if (each.throughLink) std::filesystem::create_symlink(file, saveTo);
        // Taken after the link is made and before the save: any temporary file left behind, or a
        // link that vanished, changes this list.
        const std::vector<std::string> names = namesIn(folder.path());
        win32::MessageBoxSink boxes;
        TextDoc doc;
        doc.text = each.text;
        doc.SetModifiedFlag(TRUE);
        EXPECT_EQ(doc.OnSaveDocument(saveTo.string().c_str()), each.saved ? TRUE : FALSE);
        EXPECT_EQ(contentsOf(file), each.after);
        EXPECT_EQ(namesIn(folder.path()), names);
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);
        if (each.throughLink) EXPECT_TRUE(std::filesystem::is_symlink(saveTo));
        // Only a successful save clears the modified flag; after a failed one the document must
        // still ask to be saved.
        EXPECT_EQ(doc.IsModified(), each.saved ? FALSE : TRUE);
        if (each.saved) {
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown().front().text, "Failed to save document.");
        }
    }
    // A new file gets what the umask leaves of read and write for all, as any new file.
    testsupport::TempFolder folder;
    TextDoc doc;
    doc.text = "first";
    const auto file = folder.path() / "new.sht";
    EXPECT_TRUE(doc.OnSaveDocument(file.string().c_str()));
    EXPECT_EQ(contentsOf(file), "first");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"new.sht"});
    // umask has no call that only reads it: setting it returns the old value, which is put back at
    // once. With 022 the expected permissions are 0666 without 022, which is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(file).permissions() & std::filesystem::perms::mask),
              0666u & ~static_cast<unsigned>(mask));
}

// Save As offers the template's extension as the one a typed name gets, so
// "pad1" is saved as "pad1.sht" and the Open dialog's filter finds it again;
// it proposes the document's title while it is new, and where it lies once
// saved, so the dialog opens in its folder.
TEST_F(DocumentFrameTest, SaveAsGivesATypedNameTheTemplatesExtensionAndProposesWhereTheDocumentLies) {
    CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    testsupport::TempFolder folder;
    const std::string first = (folder.path() / "pad1.sht").string();
    const std::string second = (folder.path() / "pad2.sht").string();
    // The rows build on each other. The first save gives the new document the path of pad1.sht,
    // and the second row expects just that path to be proposed.
    const struct {
        std::string proposed;
        std::string chosen;
    } rows[] = {{doc->GetTitle().GetString(), first}, {first, second}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        // Stays in place if the presenter is never called, so a command that shows no dialog fails
        // with a telling value.
        std::string defaultExtension = "(not asked)";
        std::string proposed = "(not asked)";
        AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
            defaultExtension = dialog.m_strDefExt.GetString();
            proposed = dialog.m_strFileName.GetString();
            dialog.m_strFileName = row.chosen.c_str();
            return IDOK;
        });
        doc->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr);
        AfxSetFileDialogPresenter({});
        EXPECT_EQ(defaultExtension, "sht");
        EXPECT_EQ(proposed, row.proposed);
        EXPECT_EQ(doc->GetPathName(), CString(row.chosen.c_str()));
    }
}

TEST(DocumentStrings, PartsAreSplitAtNewlines) {
    CMultiDocTemplate docTemplate(0, nullptr, nullptr, nullptr);
    // An empty part and a missing one both give FALSE: the document name is the empty second part,
    // and the registry type name lies beyond the fifth and last part.
    docTemplate.SetDocStrings("Pavimo\n\nProject\nProjects (*.ppr)\n.ppr");
    CString text;
    EXPECT_TRUE(docTemplate.GetDocString(text, CDocTemplate::windowTitle));
    EXPECT_EQ(text, CString("Pavimo"));
    EXPECT_FALSE(docTemplate.GetDocString(text, CDocTemplate::docName));
    EXPECT_TRUE(docTemplate.GetDocString(text, CDocTemplate::filterExt));
    EXPECT_EQ(text, CString(".ppr"));
    EXPECT_FALSE(docTemplate.GetDocString(text, CDocTemplate::regFileTypeName));
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesUpToTheLimitAndKeptInTheProfile) {
    {
        CWinApp app("RecentFilesTest");
        app.SetRegistryKey("Quen");
        // With a limit of 2 the list goes a; b, a; A, b; c, A. Paths are compared without regard
        // to case, the newer spelling replaces the older one, and b drops off the end.
        app.LoadStdProfileSettings(2);
        app.AddToRecentFileList("/p/a.ppr");
        app.AddToRecentFileList("/p/b.ppr");
        app.AddToRecentFileList("/P/A.PPR");
        app.AddToRecentFileList("/p/c.ppr");
        ASSERT_EQ(app.GetRecentFiles().size(), 2u);
        EXPECT_EQ(app.GetRecentFiles()[0], CString("/p/c.ppr"));
        EXPECT_EQ(app.GetRecentFiles()[1], CString("/P/A.PPR"));
        app.ExitInstance();
    }
    CWinApp again("RecentFilesTest");
    again.SetRegistryKey("Quen");
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1"), CString("/p/c.ppr"));
    // The larger limit shows that only two entries were stored, not that a third was hidden by the
    // limit.
    again.LoadStdProfileSettings(6);
    EXPECT_EQ(again.GetRecentFiles().size(), 2u);
}

TEST(CommandLine, FlagsAndTheFileToOpen) {
    struct Case {
        std::vector<const char*> args;
        int command;
        const char* file;
        BOOL embedded;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, "", FALSE},
        {{"x.ppr"}, CCommandLineInfo::FileOpen, "x.ppr", FALSE},
        {{"/Embedding"}, CCommandLineInfo::FileNew, "", TRUE},
        {{"-p", "y.ppr"}, CCommandLineInfo::FilePrint, "y.ppr", FALSE},
        {{"a.ppr", "b.ppr"}, CCommandLineInfo::FileOpen, "a.ppr", FALSE},
        // An absolute path is no flag.
        {{"/tmp/x.ppr"}, CCommandLineInfo::FileOpen, "/tmp/x.ppr", FALSE},
    };
    for (const Case& c : cases) {
        CWinApp app("CommandLineTest");
        CCommandLineInfo info;
        // The arguments come without the program's name in front. Of several files the first one
        // counts, as "a.ppr" before "b.ppr" shows.
        app.ParseCommandLine(info, static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, CString(c.file));
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    }
}

// A press in a pane of a split frame makes that pane the frame's active
// view, so the frame's menu and keys reach its commands.
TEST(ViewActivation, APressInAViewMakesItTheFramesActiveView) {
    win32::ensureGuiApplication();
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CView left;
    CView right;
    ASSERT_TRUE(left.CreateChild(&frame, &frame, CRect(0, 0, 150, 200), AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(right.CreateChild(&frame, &frame, CRect(150, 0, 300, 200), AFX_IDW_PANE_FIRST + 1));
    frame.SetActiveView(&left);
    // The left view is active at the start, so each of the three presses has to move the
    // activation to the other pane.
    for (CView* pressed : {&right, &left, &right}) {
        QWidget* widget = win32::widgetOfWindow(pressed->m_hWnd);
        ASSERT_NE(widget, nullptr);
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        win32::DialogPilot::settle();
        EXPECT_EQ(frame.GetActiveView(), pressed);
    }
    // The frame lets go of its active view before the views are destroyed, and the views go before
    // their parent. All three are locals, so they are taken down by hand here.
    frame.SetActiveView(nullptr);
    right.DestroyWindow();
    left.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
