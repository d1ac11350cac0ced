// The server program started as its main starts it: settings, registration
// runs, service mode and COM starts, the main window's questions, the tag
// list and the device tree, with the configuration they show.
#include <QImage>

#include "opcapp/DeviceView.h"
#include "opcapp/ServerFrame.h"
#include "opcapp/MirNETOPCApp.h"
#include "afxui/SECSplashWnd.h"
#include "opcapp/TagView.h"
#include "opcapp/ViewTexts.h"
#include "opcapp/resource.h"

#include <opcserver/ComServer.h>
#include <opcserver/Doc.h>
#include <opcserver/MachineProfile.h>

#include <opccore/SafeLock.h>
#include <opccore/ServerState.h>

#include <afx/CMemFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/COleDataSource.h>
#include <afxui/CommandIds.h>
#include <opcclient/OpcClient.h>
#include <testsupport/DialogPictures.h>
#include <testsupport/MenuItems.h>
#include <testsupport/TempFolder.h>
#include <thread>
#include <win32/memory.h>
#include <win32/registry.h>
#include <win32/user_settings.h>
#include <win32ui/commctrl.h>
#include <win32ui/messages.h>
#include <win32ui/shellapi.h>
#include <win32ui/testing.h>
#include <win32ui/window.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compared word for word with the message box in both exit tests, so a change of the program's
// wording has to be made here too.
constexpr char kQuestion[] = "OPC Clients are currently connected to this server, Exit anyway?";

std::string readText(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty text, so a missing log shows up as a failed
    // search in the test and not as an error here.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool keyExists(HKEY root, const char* path)
{
    HKEY key = nullptr;
    // Any failure to open counts as absent, a denied access as well as a missing key. The key is
    // closed at once, because a handle left open could get in the way of the later deletion of the
    // key.
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Saves a configuration of one device "Dev" with group "G" holding the tags.
void saveConfiguration(const std::filesystem::path& path, const std::vector<const char*>& tags)
{
    CDoc doc;
    // A failed ASSERT in this helper leaves the helper alone; the calling test runs on and fails
    // later, when it looks for the configuration.
    ASSERT_TRUE(doc.OnNewDocument());
    auto* device = new ODevice;
    device->m_strName = "Dev";
    // The document takes the device over, as the device takes the group and the group its tags;
    // nothing here deletes them.
    ASSERT_TRUE(doc.InsertDevice(device));
    auto* group = new OTagGroup;
    group->m_strName = "G";
    device->AddGroup(group);
    for (const char* name : tags) {
        auto* tag = new OMirNETDemoTag;
        tag->m_strName = name;
        tag->m_vtDataType = VT_I2;
        // The group sorts by name without regard to case, so positions in m_Tags follow the names
        // and not the order of the list: "temp", "flow" ends up with flow at 0 and temp at 1.
        // Tests that use an index rely on this.
        group->AddTagSorted(tag);
    }
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

// Runs the real application object inside the test process, with a temporary folder as its program
// folder. A test writes settings and configurations first, then calls start, works through the
// window and the document, and may call stop to check what the exit left behind. Message boxes go
// to `boxes`, where answers have to be queued before the action that asks.
class OpcAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The server state is one object for the whole process, so a count left by an earlier test
        // would grey out commands or bring up the exit question in this one.
        CServerState::Get().m_nLiveObjects = 0;
        // The program need not exist at this path. Its folder is what matters, because the
        // settings file is written beside it.
        program = folder.path() / "MirNETOPC";
        // With manual timers the splash window's time is up when a test fires the timer, so no
        // test has to wait for it or is surprised by it.
        win32::setManualTimers(true);
    }

    void TearDown() override
    {
        // Ends an application that a failed ASSERT left running; after a test's own stop it does
        // nothing. It comes before the timers and the count are set back, so that the program
        // closes under the conditions it ran with.
        stop();
        win32::setManualTimers(false);
        CServerState::Get().m_nLiveObjects = 0;
    }

    void writeSettings(const std::string& settings)
    {
        // Each call replaces the whole file, so a test passes all its settings at once. The stream
        // is a temporary and closes at the end of the statement, which puts the text on disk
        // before start reads it.
        std::ofstream(folder.path() / "MirNETOPC.ini") << "[Settings]\n" << settings;
    }

    BOOL start(std::vector<std::string> arguments)
    {
        // The strings are kept in the fixture because argv holds pointers into them. They have to
        // be in place before argv is filled and stay unchanged while the application may still
        // look at its command line.
        args = std::move(arguments);
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        // Call stop before a second start: the assignment builds the new application first and
        // destroys the old one afterwards, so two would exist for a moment.
        app = std::make_unique<CMirNETOPCApp>();
        app->SetProgramPath(program.c_str());
        app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
        // A registration run returns FALSE here, yet the object is kept, so that a test can look
        // at its flags and stop can still run ExitInstance.
        const BOOL started = app->InitInstance();
        win32::DialogPilot::settle();
        return started;
    }

    // Follows the order of a real exit: the window goes first, then ExitInstance does its closing
    // work, then the object is destroyed. A window that the test or the program already closed is
    // passed over, because m_pMainWnd is null by then.
    void stop()
    {
        if (!app)
            return;
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
        win32::DialogPilot::settle();
    }

    // Null after stop, in a registration run and once the window has closed. The view helpers
    // below use the result unchecked, so they need a running window.
    CMainFrame* frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    CDoc* doc() const { return CDoc::Current(); }
    CDeviceView* deviceView() const { return dynamic_cast<CDeviceView*>(frame()->m_wndSplitter.GetPane(0, 0)); }
    CTagView* tagView() const { return dynamic_cast<CTagView*>(frame()->m_wndSplitter.GetPane(0, 1)); }

    // The tag list as shown: each row's column texts separated by tabs.
    std::vector<std::string> tagRows() const
    {
        return win32::DialogPilot(frame()->m_wndSplitter.m_hWnd).items(CSplitterWnd::IdFromRowCol(0, 1));
    }
    // Counts the tabs plus one, so a row with 5 tabs has 6 columns. The tests take one off again
    // and so compare the number of the last column, 5 being the Description.
    static long columnCount(const std::string& row) { return std::count(row.begin(), row.end(), '\t') + 1; }
    std::vector<std::string> tagNames() const
    {
        std::vector<std::string> names;
        for (const std::string& row : tagRows())
            names.push_back(row.substr(0, row.find('\t')));
        return names;
    }

    // Whether the command routing of the main window enables the command.
    bool enabled(UINT command) const
    {
        CCmdUI state;
        state.m_nID = command;
        // TRUE makes a command that finds no handler count as disabled, as the menu would show it.
        // The answer depends on the active view, because the routing passes through it.
        state.DoUpdate(frame(), TRUE);
        return state.m_bEnabled;
    }

    // The COM thread offers the class shortly after the start.
    static HRESULT connect(opcclient::Client& client)
    {
        // Tries again just for "class not registered", the answer before the class is on offer: up
        // to 1000 tries 5 ms apart, at least five seconds in all. Any other result, success or
        // failure, ends the loop at once.
        HRESULT connected = REGDB_E_CLASSNOTREG;
        for (int attempt = 0; attempt < 1000 && connected == REGDB_E_CLASSNOTREG; ++attempt) {
            connected = client.Connect(CLSID_MirNETOPC);
            if (connected == REGDB_E_CLASSNOTREG)
                Sleep(5);
        }
        return connected;
    }

    OTagGroup* group(const char* device, const char* name) const
    {
        // Looks at the groups directly below a device, not at nested ones, and gives null when
        // nothing matches. The document owns the result, so it must be looked up again after
        // another configuration is opened or the program is started anew.
        for (auto& d : doc()->m_Root.m_Groups)
            if (d->m_strName == device)
                for (auto& g : d->m_Groups)
                    if (g->m_strName == name)
                        return g.get();
        return nullptr;
    }

    void showGroup(OTagGroup* shown)
    {
        // The current group has to be set before the views are told, since the hint carries no
        // group and the list takes it from the document.
        doc()->SetCurrentGroup(shown);
        doc()->UpdateAllViews(nullptr, kHintTags);
    }

    // Members are destroyed in reverse order, so the folder with its files outlasts the
    // application declared below it.
    testsupport::TempFolder folder;
    std::filesystem::path program;
    std::vector<std::string> args;
    std::unique_ptr<CMirNETOPCApp> app;
    win32::MessageBoxSink boxes;
};

// --- settings and start --------------------------------------------------------------

TEST_F(OpcAppTest, DefaultProjectWinsOverTheRecentListAndExitWritesTheMachineProfile)
{
    const auto recent = folder.path() / "recent.tdb", chosen = folder.path() / "chosen.tdb";
    saveConfiguration(recent, {"A"});
    saveConfiguration(chosen, {"B", "C"});
    // "LogFile=yes" switches the log on, while "TimeInformation=true" counts as off, because a
    // setting is judged by its first character: y, Y or 1. The check of m_bTimeInformation below
    // holds the program to that.
    writeSettings("DefaultProject=" + chosen.string() + "\nLogFile=yes\nTimeInformation=true\n");
    // The log is the user's, beside the user's other data.
    const std::filesystem::path logFile = std::filesystem::path(win32::userDataFolder()) / "MirNETOPC.log";
    // The log lies outside the temporary folder, so one left by an earlier run could satisfy the
    // searches below by itself.
    std::filesystem::remove(logFile);
    {
        // The profile functions find their registry key through the application object, so one is
        // made just for writing. The block ends its life before start creates the real one.
        CMirNETOPCApp writer;
        writer.SetRegistryKey("Quen.MirNETOPC");
        ASSERT_TRUE(WriteMachineProfileString("Recent File List", "File1", recent.c_str()));
        ASSERT_TRUE(WriteMachineProfileInt("Last configuration", "Optimized mode", 1));
    }
    ASSERT_TRUE(start({"-nologo"}));
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(std::string(doc()->GetPathName()), chosen.string());
    EXPECT_FALSE(app->m_bTimeInformation);
    EXPECT_TRUE(CServerState::Get().m_bOptimizedMode.load());
    // Read as on from the profile, then cleared, so that the exit has a changed value to write.
    // The later read uses 7 as its default, which tells a stored 0 from a missing entry.
    CServerState::Get().m_bOptimizedMode = FALSE;
    stop();

    const std::string log = readText(logFile);
    EXPECT_NE(log.find("OPC server executable started"), std::string::npos);
    EXPECT_NE(log.find("OPC server executable terminated"), std::string::npos);
    CMirNETOPCApp reader;
    reader.SetRegistryKey("Quen.MirNETOPC");
    // Opening the default project put it at the head of the list and moved the earlier entry to
    // second place.
    EXPECT_EQ(std::string(GetMachineProfileString("Recent File List", "File1")), chosen.string());
    EXPECT_EQ(std::string(GetMachineProfileString("Recent File List", "File2")), recent.string());
    EXPECT_EQ(GetMachineProfileInt("Last configuration", "Optimized mode", 7), 0u);
}

// Every command the program gives a menu text stands in its menu with that
// text, and the window's command routing reaches a handler for it. Import,
// Export and Reexport CSV have their texts from the document's command
// list, not from the main menu's, which leaves them out; they stand in File.
TEST_F(OpcAppTest, TheMenusHoldEachCommandWithItsTextAndAHandler)
{
    ASSERT_TRUE(start({"-nologo"}));
    const auto items = testsupport::menuItems(::GetMenu(frame()->m_hWnd));
    struct Row {
        const char* menu;
        UINT command;
        const char* text;
    };
    // The command numbers are written out, so a changed identifier fails here even if menu and
    // handler still agree with each other.
    const Row rows[] = {
        {"&File", 57600, "&New\tCtrl+N"},
        {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 57603, "&Save\tCtrl+S"},
        {"&File", 57604, "Save &As..."},
        {"&File", 32806, "Export to XML"},
        {"&File", 32798, "Import CSV"},
        {"&File", 32800, "Export CSV"},
        {"&File", 32802, "Reexport CSV"},
        {"&File", 57665, "E&xit"},
        {"&Add", 32772, "New &Device...\tCtrl+D"},
        {"&Add", 32773, "New &Group...\tCtrl+G"},
        {"&Add", 32774, "New &Tag...\tCtrl+T"},
        {"&Add", 32793, "New &Tag from Pav32 tags..."},
        {"&Add", 32795, "&Multiply...\tCtrl+M"},
        {"&Add", 32794, "Run in optimized mode"},
        {"&Edit", 57635, "Cu&t\tCtrl+X"},
        {"&Edit", 57634, "&Copy\tCtrl+C"},
        {"&Edit", 57637, "&Paste\tCtrl+V"},
        {"&Edit", 32785, "&Delete\tDel"},
        {"&Edit", 32777, "Pr&operties...\tCtrl+P"},
        {"&View", 32771, "&Monitor"},
        {"&View", 59393, "&Status Bar"},
        {"&Help", 32805, "&Contents"},
        {"&Help", 57664, "&About MirNET OPC Server"},
    };
    // The clipboard commands are the tag list's; the others every view's or the frame's.
    frame()->SetActiveView(tagView());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(testsupport::holds(items, row.command, {row.menu, row.text})) << row.command << " is not in the menu";
        // With a handler record passed in, OnCmdMsg just looks the handler up and does not call
        // it. Otherwise the loop would really open dialogs and, at Exit, close the window it is
        // testing.
        AFX_CMDHANDLERINFO handler;
        EXPECT_TRUE(frame()->OnCmdMsg(row.command, CN_COMMAND, nullptr, &handler)) << "no handler for " << row.command;
    }
}

TEST_F(OpcAppTest, AMissingConfigurationStartsAnEmptyOne)
{
    // The named file is never created. The program is expected to start with an empty document and
    // without a message box, so a vanished project does not hold up a start that nobody watches.
    writeSettings("DefaultProject=" + (folder.path() / "gone.tdb").string() + "\nTimeInformation=Yes\n");
    ASSERT_TRUE(start({"-nologo"}));
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(doc()->m_Root.m_Groups.empty());
    EXPECT_TRUE(app->m_bTimeInformation);
    EXPECT_TRUE(boxes.shown().empty());
    // With time information on the list has its two time columns.
    auto* device = new ODevice;
    device->m_strName = "Dev";
    ASSERT_TRUE(doc()->InsertDevice(device));
    auto* tag = new OMirNETDemoTag;
    tag->m_strName = "T";
    device->AddTagSorted(tag);
    // A device is itself a group and can hold tags directly, so it can be listed like one.
    showGroup(device);
    ASSERT_EQ(tagRows().size(), 1u);
    // Seven against the five expected without time information: the two time columns make the
    // difference.
    EXPECT_EQ(columnCount(tagRows().at(0)) - 1, 7);
}

TEST_F(OpcAppTest, OpeningAnotherConfigurationKeepsTheWindowAndAsksToSaveChanges)
{
    const auto first = folder.path() / "first.tdb", second = folder.path() / "second.tdb";
    saveConfiguration(first, {"A"});
    saveConfiguration(second, {"X", "Y"});
    writeSettings("DefaultProject=" + first.string() + "\n");
    ASSERT_TRUE(start({"-nologo"}));
    CMainFrame* shown = frame();
    CDoc* document = doc();
    document->SetModifiedFlag();
    // The answer is queued first because the question comes up inside OpenDocumentFile. No means
    // the changes are dropped and the opening goes on; the modified flag set above is what brings
    // the question up.
    boxes.queueAnswer(IDNO);
    ASSERT_EQ(app->OpenDocumentFile(second.c_str()), document);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // The frame and the document object are reused for the new configuration, but the devices and
    // groups in it are new, hence the fresh lookup by name below.
    EXPECT_EQ(frame(), shown);
    EXPECT_EQ(std::string(document->GetPathName()), second.string());
    showGroup(group("Dev", "G"));
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(std::string(deviceView()->GetTreeCtrl().GetItemText(deviceView()->GetTreeCtrl().GetRootItem())), "Dev");
}

// --- registration runs ----------------------------------------------------------------

TEST_F(OpcAppTest, RegistrationSwitchesEndTheRunWithoutAWindow)
{
    // Either switch character and any letter case must work. The run ends with FALSE from
    // InitInstance, and start passes that on.
    for (const char* word : {"-RegServer", "/regserver"}) {
        ASSERT_FALSE(start({word})) << word;
        EXPECT_TRUE(app->m_bRegistrationRun);
        EXPECT_EQ(frame(), nullptr);
        EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}")) << word;
        stop();
    }
    HKEY key = nullptr;
    // Both profile keys are created by hand, so that their absence after the unregistering run
    // proves a deletion and not just that nothing ever wrote them.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Quen.MirNETOPC\\MirNETOPC", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Quen.MirNETOPC\\MirNETOPC", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // The checks come after stop, because ExitInstance is the step that could write the profile
    // again after the keys were removed.
    ASSERT_FALSE(start({"-UnregServer"}));
    stop();
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "Quen.MirNETOPC"));
    // The exit of an unregistering run does not write the profile back.
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\Quen.MirNETOPC"));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, "Software\\Quen.MirNETOPC"));
}

// --- service mode and COM starts ----------------------------------------------------------

TEST_F(OpcAppTest, ServiceModeStartsHiddenInTheTray)
{
    // The word has to stand first and without a dash. "-Embedding" is what COM adds when it starts
    // a server, so both flags are set in this run.
    ASSERT_TRUE(start({"servmode", "-Embedding"}));
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(app->m_bServiceMode);
    EXPECT_TRUE(app->m_bStartedByCom);
    EXPECT_FALSE(IsWindowVisible(frame()->m_hWnd));
    EXPECT_EQ(SECSplashWnd::Current(), nullptr);
    // Kept as a plain handle, because the frame object is gone after stop, when the last check
    // asks for the icon once more.
    const HWND window = frame()->m_hWnd;
    EXPECT_EQ(win32::ui::trayIconTip(window, WM_TRAYNOTIFY).value_or("none"), "MirNET OPC server");
    // The tray shows icon 220 at 16 x 16, which the frame destroyed after handing it over.
    const QImage trayPicture = win32::ui::trayIconPicture(window, WM_TRAYNOTIFY);
    EXPECT_EQ(trayPicture.size(), QSize(16, 16));
    // The centre is compared with a corner: an icon that was lost before it was copied would give
    // one colour throughout.
    EXPECT_NE(trayPicture.pixel(8, 8), trayPicture.pixel(0, 0)) << "a picture, not a blank";

    // A click brings the window back and takes the icon away; a new task
    // bar finds the icon there again.
    SendMessage(window, WM_TRAYNOTIFY, WM_TRAYNOTIFY, WM_RBUTTONDOWN);
    EXPECT_FALSE(IsWindowVisible(window));
    // WM_TRAYNOTIFY serves as both the message and the icon's number, and the mouse action comes
    // in the last parameter. The right button left the window hidden; the left one shows it.
    SendMessage(window, WM_TRAYNOTIFY, WM_TRAYNOTIFY, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(win32::ui::trayIconTip(window, WM_TRAYNOTIFY));
    // The shell sends this broadcast when its task bar starts anew and has lost its icons. The
    // frame is expected to add its icon again, even though the window is visible at this point.
    win32::ui::announceTaskbarCreated();
    win32::DialogPilot::settle();
    EXPECT_TRUE(win32::ui::trayIconTip(window, WM_TRAYNOTIFY));
    // Minimising hides the window in the tray again.
    SendMessage(window, WM_TRAYNOTIFY, WM_TRAYNOTIFY, WM_LBUTTONDOWN);
    // The message is sent directly, so the window is not really minimised; what is tested is how
    // the frame answers it in service mode.
    SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(win32::ui::trayIconTip(window, WM_TRAYNOTIFY));
    stop();
    EXPECT_FALSE(win32::ui::trayIconTip(window, WM_TRAYNOTIFY));
}

TEST_F(OpcAppTest, ADashBeforeServmodeIsNoServiceMode)
{
    // The first eight characters are "-servmod", which is not the word, so the run is an ordinary
    // one with a visible window and no tray icon.
    ASSERT_TRUE(start({"-servmode", "-nologo"}));
    EXPECT_FALSE(app->m_bServiceMode);
    EXPECT_FALSE(app->m_bStartedByCom);
    EXPECT_TRUE(IsWindowVisible(frame()->m_hWnd));
    EXPECT_FALSE(win32::ui::trayIconTip(frame()->m_hWnd, WM_TRAYNOTIFY));
}

TEST_F(OpcAppTest, ARunStartedByComEndsWithTheLastObject)
{
    ASSERT_TRUE(start({"-Embedding"}));
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(SECSplashWnd::Current(), nullptr);
    // A COM start shows the window as an icon, unlike service mode, which hides it altogether.
    EXPECT_TRUE(IsIconic(frame()->m_hWnd));
    {
        opcclient::Client client;
        ASSERT_EQ(connect(client), S_OK);
        OPCHANDLE handle = 0;
        DWORD revised = 0;
        ASSERT_EQ(client.AddGroup(u"G", 100, &handle, &revised), S_OK);
        win32::DialogPilot::settle();
        // The server object and its one group make two. While any object lives, New and Open are
        // disabled, since they would take the configuration away from under the client.
        EXPECT_EQ(CServerState::Get().m_nLiveObjects, 2);
        EXPECT_FALSE(enabled(ID_FILE_NEW));
        EXPECT_FALSE(enabled(ID_FILE_OPEN));
        ASSERT_EQ(client.RemoveGroup(handle), S_OK);
    }
    // The client went out of scope at the brace above and let go of the server object, which
    // brought the count to zero. The window closes once the queue has been worked off by settle.
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, 0);
    win32::DialogPilot::settle();
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    MSG message{};
    // PM_REMOVE also takes the quit message out of the queue, where it would otherwise wait for
    // the next test that runs in this process.
    EXPECT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// --- the main window -------------------------------------------------------------------

TEST_F(OpcAppTest, ExitAsksOnlyWhileClientsHoldObjects)
{
    ASSERT_TRUE(start({"-nologo"}));
    EXPECT_TRUE(enabled(ID_FILE_NEW));
    // The count is set by hand, without a client, so the question can be tested apart from COM.
    CServerState::Get().m_nLiveObjects = 1;
    EXPECT_FALSE(enabled(ID_FILE_NEW));
    boxes.queueAnswer(IDNO);
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, kQuestion);
    EXPECT_EQ(boxes.shown()[0].caption, "MirNETOPC");
    ASSERT_NE(frame(), nullptr);
    boxes.queueAnswer(IDNO);
    // Windows uses the low four bits of a system command for itself, so the 3 added here has to be
    // masked off by the frame before it compares with SC_CLOSE. Without the mask this close would
    // slip past the question.
    SendMessage(frame()->m_hWnd, WM_SYSCOMMAND, SC_CLOSE | 3, 0);
    EXPECT_EQ(boxes.shown().size(), 2u);
    ASSERT_NE(frame(), nullptr);
    boxes.queueAnswer(IDYES);
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);

    // Back to zero before the second run, in which the same command must end the program without a
    // question.
    CServerState::Get().m_nLiveObjects = 0;
    stop();
    boxes.clear();
    ASSERT_TRUE(start({"-nologo"}));
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(OpcAppTest, ToolbarTipsAndTheIdleTextComeFromTheStringTable)
{
    ASSERT_TRUE(start({"-nologo"}));
    const struct {
        UINT command;
        const char* tip;
    } cases[] = {{ID_NEW_DEVICE, "new Device"}, {ID_NEW_GROUP, "new Group"}, {ID_NEW_TAG, "new Tag"},
                 {ID_EDIT_CUT, "Cut"},           {ID_EDIT_COPY, "Copy"},        {ID_EDIT_PASTE, "Paste"}};
    for (const auto& c : cases) {
        // The two requests differ in their last argument and must give the same text, for the tip
        // as well as for the other form.
        EXPECT_EQ(std::string(frame()->m_wndToolBar.RequestToolTip(c.command, FALSE, FALSE)), c.tip);
        EXPECT_EQ(std::string(frame()->m_wndToolBar.RequestToolTip(c.command, FALSE, TRUE)), c.tip);
    }
    EXPECT_EQ(std::string(frame()->m_wndStatusBar.GetPaneText(0)), "Ready");
}

// A frame whose client area is given: the tree gets a third, the list the rest.
// Its creation makes no client; the test makes it once the size is known.
class SizedFrame : public CMainFrame {
public:
    BOOL MakeClient(CCreateContext* context) {
        // The flag lets the override below through to the real client creation. Until then the
        // frame exists with its final size but without a splitter, because the widths are worked
        // out when the client is made.
        making_ = true;
        return OnCreateClient(nullptr, context);
    }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override {
        // TRUE tells the frame's creation that all went well although nothing was built; FALSE
        // would make Create fail.
        return making_ ? CMainFrame::OnCreateClient(cs, context) : TRUE;
    }

private:
    bool making_ = false;
};

TEST_F(OpcAppTest, TheSplitterGivesTheTreeAThirdOfTheWidth)
{
    SizedFrame sized;
    ASSERT_TRUE(sized.Create(nullptr, "sized", WS_POPUP, CRect(0, 0, 301, 200)));
    CRect client;
    sized.GetClientRect(&client);
    // A popup style without a border leaves the whole 301 pixels to the client area. The exact
    // width matters, as the column widths below are worked out from it.
    ASSERT_EQ(client.Width(), 301);
    CCreateContext context;
    ASSERT_TRUE(sized.MakeClient(&context));
    int current = 0, ideal = 0;
    sized.m_wndSplitter.GetColumnInfo(0, current, ideal);
    // 301 / 3 is 100 with the fraction cut off. The list is given 200, so the two add up to one
    // pixel less than the client area.
    EXPECT_EQ(ideal, 100);
    sized.m_wndSplitter.GetColumnInfo(1, current, ideal);
    EXPECT_EQ(ideal, 200);
    sized.DestroyWindow();
}

TEST_F(OpcAppTest, TheSplashGoesWithAKeyThatNeverReachesTheFrameOrAfterItsTime)
{
    // No "-nologo" this time, so the splash window appears.
    ASSERT_TRUE(start({}));
    ASSERT_NE(SECSplashWnd::Current(), nullptr);
    MSG key{frame()->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    // TRUE means the key was used up: it dismisses the splash and does not reach the frame as
    // well. Once the splash is gone, the same key passes through, as the last check of this test
    // shows.
    EXPECT_TRUE(app->PreTranslateMessage(&key));
    win32::DialogPilot::settle();
    EXPECT_EQ(SECSplashWnd::Current(), nullptr);
    stop();

    ASSERT_TRUE(start({}));
    SECSplashWnd* splash = SECSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    // Timer 1 limits the splash to three seconds. It is fired by hand here because the fixture has
    // put the timers under manual control.
    EXPECT_EQ(win32::timerInterval(splash->m_hWnd, 1), 3000u);
    ASSERT_TRUE(win32::fireTimer(splash->m_hWnd, 1));
    win32::DialogPilot::settle();
    EXPECT_EQ(SECSplashWnd::Current(), nullptr);
    MSG later{frame()->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(app->PreTranslateMessage(&later));
}

// --- the tag list ---------------------------------------------------------------------------

TEST_F(OpcAppTest, TagListShowsTheGroupsTagsWithValuesAndCounts)
{
    const auto path = folder.path() / "config.tdb";
    saveConfiguration(path, {"Beta", "alpha", "Gamma"});
    writeSettings("DefaultProject=" + path.string() + "\n");
    ASSERT_TRUE(start({"-nologo"}));
    OTagGroup* g = group("Dev", "G");
    ASSERT_NE(g, nullptr);
    showGroup(g);
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
    EXPECT_EQ(columnCount(tagRows().at(0)) - 1, 5);
    // Without time information there are no time columns, so the "Unknown" of a tag that was never
    // updated must not appear.
    EXPECT_EQ(tagRows()[0].find("Unknown"), std::string::npos);

    // Values with their qualities, as the monitor's timer refreshes them.
    OTag& beta = *g->m_Tags[1];
    beta.m_vtDataType = VT_BOOL;
    beta.m_Value.vt = VT_BOOL;
    // VARIANT_TRUE is -1; the list shows "On" for any value but 0. The quality 0x40 adds
    // "(uncertain)".
    beta.m_Value.boolVal = -1;
    beta.m_nQuality = 0x40;
    SendMessage(tagView()->m_hWnd, WM_TIMER, ID_MONITOR_TIMER, 0);
    EXPECT_NE(tagRows()[1].find("\tOn (uncertain)\t"), std::string::npos) << tagRows()[1];

    // A group thread's refresh reaches the list through the window's queue.
    beta.m_Value.boolVal = 0;
    beta.m_nQuality = 0xC0;
    // The thread is joined before the list is read, so the old text can stay only if the update
    // was handed to the window's queue. A direct update from the thread would already show "Off".
    // The settle that follows lets the queued update run.
    std::thread([&] { doc()->UpdateAllViews(nullptr, 3); }).join();
    EXPECT_NE(tagRows()[1].find("\tOn (uncertain)\t"), std::string::npos) << "touched off the GUI thread";
    win32::DialogPilot::settle();
    EXPECT_NE(tagRows()[1].find("\tOff\t"), std::string::npos) << tagRows()[1];

    // "Name" twice: up, then down; "Description" after "Name": up.
    tagView()->SortByColumn(0);
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
    tagView()->SortByColumn(0);
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"Gamma", "Beta", "alpha"}));
    // The descriptions run against the names: alpha z, Beta y, Gamma x. Sorting them upwards
    // therefore gives Gamma, Beta, alpha. The indexes still mean alpha, Beta, Gamma here although
    // the list was just shown the other way round: sorting changes the list and not the group's
    // order.
    g->m_Tags[0]->m_strDescription = "z";
    g->m_Tags[1]->m_strDescription = "y";
    g->m_Tags[2]->m_strDescription = "x";
    // A third sort by name turns upwards again, so the following sort by description has a
    // different order to change.
    tagView()->SortByColumn(0);
    tagView()->SortByColumn(5);
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"Gamma", "Beta", "alpha"}));

    // The panes are refreshed by an explicit call, as the test does not run the program's message
    // loop with its idle work.
    frame()->UpdateBars();
    EXPECT_EQ(std::string(frame()->m_wndStatusBar.GetPaneText(1)), "G has 3 Tags");
    auto* empty = new OTagGroup;
    empty->m_strName = "Empty";
    g->AddGroup(empty);
    showGroup(empty);
    frame()->UpdateBars();
    EXPECT_TRUE(tagRows().empty());
    EXPECT_EQ(std::string(frame()->m_wndStatusBar.GetPaneText(1)), "Empty has 0 Tags");
}

TEST_F(OpcAppTest, MultiplySkipsNamesTheGroupHolds)
{
    const struct {
        std::vector<const char*> held;
        std::vector<std::string> after;
    } cases[] = {
        {{"T"}, {"T", "T08", "T09", "T10"}},
        {{"T", "t09"}, {"T", "T08", "t09", "T10"}},
    };
    // Every round writes over the same file and starts the program anew, so no tag of the previous
    // round is left. The stop at the end has to come before the next start.
    for (const auto& c : cases) {
        const auto path = folder.path() / "config.tdb";
        saveConfiguration(path, c.held);
        writeSettings("DefaultProject=" + path.string() + "\n");
        ASSERT_TRUE(start({"-nologo"}));
        OTagGroup* g = group("Dev", "G");
        showGroup(g);
        tagView()->m_pCurrentTag = g->m_Tags[0].get();
        // Starts at 8, with two places, for three numbers: T08, T09 and T10. In the second case
        // "t09" already stands in the group, so T09 is left out, whatever the case, and no T11 is
        // made in its place.
        tagView()->MultiplyCurrentTag("T", 8, 2, 3);
        std::vector<std::string> names;
        for (const auto& tag : g->m_Tags)
            names.push_back(std::string(tag->m_strName));
        EXPECT_EQ(names, c.after);
        // The list must show the group's own order, with the new tags sorted in and not added at
        // the end.
        EXPECT_EQ(tagNames(), names);
        EXPECT_TRUE(doc()->IsModified());
        stop();
    }
}

TEST_F(OpcAppTest, ASelectionHoldingAnOpcItemIsNotDragged)
{
    const auto path = folder.path() / "config.tdb";
    saveConfiguration(path, {"A", "B"});
    writeSettings("DefaultProject=" + path.string() + "\n");
    ASSERT_TRUE(start({"-nologo"}));
    OTagGroup* g = group("Dev", "G");
    showGroup(g);
    CListCtrl& list = tagView()->GetListCtrl();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(tagView()->SelectedTags().size(), 2u);
    // A count above zero says that an OPC client holds an item on this tag. One such tag is enough
    // to stop the drag of the whole selection, since a move would take the tag away from that
    // client.
    g->m_Tags[1]->m_nItemCount = 1;
    EXPECT_FALSE(tagView()->BeginDrag());
    EXPECT_EQ(g->m_Tags.size(), 2u);
    // No real item stands behind the count, so it is set back before the configuration is taken
    // down.
    g->m_Tags[1]->m_nItemCount = 0;
}

// --- the device tree ----------------------------------------------------------------------

class DeviceTreeTest : public OpcAppTest {
protected:
    // Starts the program on a saved configuration with two groups under one device: G, the listed
    // one, with flow at index 0 and temp at index 1, and the empty Target. Drops, pastes and node
    // conversions then have a source and a target.
    void SetUp() override
    {
        OpcAppTest::SetUp();
        const auto path = folder.path() / "config.tdb";
        saveConfiguration(path, {"temp", "flow"});
        writeSettings("DefaultProject=" + path.string() + "\n");
        ASSERT_TRUE(start({"-nologo"}));
        source = group("Dev", "G");
        target = new OTagGroup;
        target->m_strName = "Target";
        // The device takes the new group over. `target` and `source` are plain pointers into the
        // document and hold until their group is deleted or the program stops.
        doc()->m_Root.m_Groups[0]->AddGroup(target);
        showGroup(source);
    }

    // The tag list's bytes for the source group's tags, as a drag carries them.
    std::vector<BYTE> dragged(std::vector<OMirNETDemoTag*> tags)
    {
        std::unique_ptr<COleDataSource> data = tagView()->MakeDataSource(tags);
        // ASSERT cannot be used in a function that returns a value, so a null here is reported and
        // the next line would still use it.
        EXPECT_NE(data, nullptr);
        const HGLOBAL block = data->GetGlobalData(doc()->m_nClipboardFormat);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
        // The bytes are copied out because the block belongs to the data source, which goes when
        // this function returns. The size is the block's, as GlobalSize gives it.
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
        return copy;
    }
    // The index follows the sorted order: 0 is flow and 1 is temp, until a test renames, adds or
    // removes tags.
    OMirNETDemoTag* sourceTag(int k) { return static_cast<OMirNETDemoTag*>(source->m_Tags[k].get()); }

    // The controller node word of a tag's field record (byte 89, unaligned).
    static BYTE* nodeWord(OTag& tag)
    {
        return reinterpret_cast<BYTE*>(&static_cast<OMirNETDemoTag&>(tag).m_Reference.m_FieldRecord) + 89;
    }
    // Byte 89 is an odd place for a two-byte word, so it is written and read with memcpy and not
    // through a WORD pointer.
    static void setNode(OTag& tag, WORD node) { std::memcpy(nodeWord(tag), &node, sizeof node); }
    static WORD node(OTag& tag)
    {
        WORD value = 0;
        std::memcpy(&value, nodeWord(tag), sizeof value);
        return value;
    }

    OTagGroup* source = nullptr;
    OTagGroup* target = nullptr;
};

TEST_F(DeviceTreeTest, CutTagsArePastedIntoAnotherGroup)
{
    frame()->SetActiveView(tagView());
    CListCtrl& list = tagView()->GetListCtrl();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting rows in code does not make a current tag, so it is set by hand. Cut then takes the
    // two selected tags and not just this one.
    tagView()->m_pCurrentTag = source->m_Tags[0].get();
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_TRUE(source->m_Tags.empty());
    // The target has to be the listed group before the paste, as that is where the tags go.
    showGroup(target);
    ASSERT_TRUE(enabled(ID_EDIT_PASTE));
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_EDIT_PASTE, 0);
    // The pasted tags come back sorted by name, and without a question, because the target held no
    // tag of the same name.
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"flow", "temp"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DeviceTreeTest, PropertiesRenameATagUnlessTheNameIsTakenAndDeleteRemovesIt)
{
    frame()->SetActiveView(tagView());
    OTag* temp = source->m_Tags[1].get();
    ASSERT_EQ(std::string(temp->m_strName), "temp");
    tagView()->m_pCurrentTag = temp;
    // A tag without an address cannot be confirmed.
    bool stayedOpen = false;
    // The script has to be in place before the command is sent: the dialog is modal, and
    // SendMessage returns only after it has ended. OK must leave it open here, and Cancel then
    // closes it so that the test can go on.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.press(IDOK);
        stayedOpen = !pilot.ended();
        pilot.press(IDCANCEL);
    });
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_PROPERTIES, 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You must define valid reference for this tag !");
    boxes.clear();
    // Gives the tag an address directly, so that the dialog's check passes and the following
    // attempts turn on the name alone.
    static_cast<OMirNETDemoTag*>(temp)->m_Reference.m_AddressText = "DW12";
    static_cast<OMirNETDemoTag*>(temp)->m_Reference.m_IsNew = 0;
    const auto rename = [&](const char* name) {
        win32::scriptNextDialog([name](win32::DialogPilot& pilot) {
            pilot.setText(IDC_NAME, name);
            pilot.press(IDOK);
        });
        SendMessage(frame()->m_hWnd, WM_COMMAND, ID_PROPERTIES, 0);
    };
    // "FLOW" clashes with the existing "flow", since names are compared without regard to case.
    // One message box comes up, the name stays, and the document must not count as changed.
    rename("FLOW");
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(std::string(temp->m_strName), "temp");
    EXPECT_FALSE(doc()->IsModified());
    rename("Pressure");
    EXPECT_EQ(std::string(temp->m_strName), "Pressure");
    // The renamed tag is the same object, so `temp` still points to it, and "Pressure" sorts after
    // "flow" at index 1, the row selected next.
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"flow", "Pressure"}));
    EXPECT_TRUE(doc()->IsModified());

    tagView()->GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    tagView()->m_pCurrentTag = temp;
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_EDIT_DELETE, 0);
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"flow"}));
    // The deleted tag was the current one. The view has to clear its pointer, or later commands
    // would work on freed memory.
    EXPECT_EQ(tagView()->m_pCurrentTag, nullptr);
}

// The Delete key the Edit menu names deletes what the active view has
// chosen: the chosen tag of the tag list, then the group of the tree.
TEST_F(DeviceTreeTest, TheDeleteKeyDeletesTheActiveViewsChoice)
{
    frame()->SetActiveView(tagView());
    tagView()->GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    tagView()->m_pCurrentTag = source->m_Tags[1].get();
    // The key goes through PreTranslateMessage, where the frame looks up its shortcuts. TRUE means
    // it was turned into a command, which the active view then carries out.
    MSG press{tagView()->m_hWnd, WM_KEYDOWN, VK_DELETE, 0, 0, {}};
    EXPECT_TRUE(frame()->PreTranslateMessage(&press)) << "Delete is no shortcut";
    EXPECT_EQ(tagNames(), (std::vector<std::string>{"flow"}));

    frame()->SetActiveView(deviceView());
    press.hwnd = deviceView()->m_hWnd;
    EXPECT_TRUE(frame()->PreTranslateMessage(&press));
    // SetUp made G the current group, so that is what the tree deletes. From here on `source`
    // points to a group that is gone.
    EXPECT_EQ(group("Dev", "G"), nullptr) << "the tree's group stays";
}

TEST_F(DeviceTreeTest, DroppedTagsAreCopiedIntoTheTarget)
{
    const std::vector<BYTE> bytes = dragged({sourceTag(0), sourceTag(1)});
    // The listed group is where the dragged tags come from, so a drop onto it is refused and
    // nothing is doubled.
    EXPECT_FALSE(deviceView()->DropTags(bytes, source)) << "onto the listed group";
    EXPECT_EQ(source->m_Tags.size(), 2u);
    EXPECT_TRUE(deviceView()->DropTags(bytes, target));
    ASSERT_EQ(target->m_Tags.size(), 2u);
    // A copied tag has to point to the device of its new group, not to the one it came from; its
    // reads and writes go through that pointer.
    EXPECT_EQ(target->m_Tags[0]->m_pDevice, target->GetDevice());
}

TEST_F(DeviceTreeTest, CancelOnTheFirstOfTwoMovedTagsLeavesBoth)
{
    // The clash differs from "flow" in case alone. Flow is the first tag of the list, so the
    // question comes before anything has been added.
    auto* clash = new OMirNETDemoTag;
    clash->m_strName = "FLOW";
    target->AddTagSorted(clash);
    std::string caption;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        pilot.press(IDCANCEL);
    });
    // Cancel ends the whole drop and not just the tag asked about: temp has no clash and still
    // must not arrive. The one tag left in the target is the clash itself.
    EXPECT_FALSE(deviceView()->DropTags(dragged({sourceTag(0), sourceTag(1)}), target));
    EXPECT_EQ(caption, "Copying Tag");
    EXPECT_EQ(target->m_Tags.size(), 1u);
    EXPECT_EQ(source->m_Tags.size(), 2u);
}

TEST_F(DeviceTreeTest, ADamagedTagListChangesNothing)
{
    std::vector<BYTE> bytes = dragged({sourceTag(0), sourceTag(1)});
    // Each case has to be refused as a whole. Half of the bytes may still hold a complete first
    // tag, and even that must not be added. With FF FF at the start, the list claims far more tags
    // than its bytes can hold, so the count cannot be trusted without checking the length.
    const struct {
        const char* what;
        std::vector<BYTE> data;
    } cases[] = {
        {"empty", {}},
        {"cut short", std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
        {"huge count", [&] {
             std::vector<BYTE> b = bytes;
             b[0] = 0xFF;
             b[1] = 0xFF;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(deviceView()->DropTags(c.data, target)) << c.what;
        EXPECT_TRUE(target->m_Tags.empty()) << c.what;
    }
}

TEST_F(DeviceTreeTest, NodeConversionChangesTheTagsOfTheFromNode)
{
    ODevice* device = static_cast<ODevice*>(doc()->m_Root.m_Groups[0].get());
    auto* third = new OMirNETDemoTag;
    third->m_strName = "level";
    target->AddTagSorted(third);
    setNode(*source->m_Tags[0], 3);
    setNode(*source->m_Tags[1], 4);
    setNode(*target->m_Tags[0], 3);
    // The conversion runs through the device's groups: flow in G and level in Target stand at node
    // 3 and move to 5, temp at node 4 stays, which makes two. A second run finds nothing at node 3
    // and returns 0.
    EXPECT_EQ(deviceView()->ConvertNodes(*device, 3, 5), 2);
    EXPECT_EQ(node(*source->m_Tags[0]), 5);
    EXPECT_EQ(node(*source->m_Tags[1]), 4);
    EXPECT_EQ(node(*target->m_Tags[0]), 5);
    EXPECT_EQ(deviceView()->ConvertNodes(*device, 3, 5), 0);
}

TEST_F(DeviceTreeTest, TheNodeCommandReportsHowManyTagsItChanged)
{
    auto* device = static_cast<ODevice*>(doc()->m_Root.m_Groups[0].get());
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("TestPlcPlugin.dll"));
    // Builds the node list that a driver's setup holds: three records of 64 bytes with the node
    // number at byte 36 of each, so bytes 36, 100 and 164 become 3, 4 and 5. GHND clears the rest.
    const HGLOBAL list = GlobalAlloc(GHND, 3 * 64);
    auto* nodes = static_cast<BYTE*>(GlobalLock(list));
    for (int k = 0; k < 3; ++k)
        nodes[k * 64 + 36] = static_cast<BYTE>(3 + k);
    // Unlocked before it is handed over, because the setup stores the handle and its users lock it
    // for themselves. The count has to match the records in the block.
    GlobalUnlock(list);
    device->m_Params.m_pDriver->m_Setup.common.nodeCount = 3;
    device->m_Params.m_pDriver->m_Setup.common.nodeList = list;
    auto* third = new OMirNETDemoTag;
    third->m_strName = "level";
    target->AddTagSorted(third);
    setNode(*source->m_Tags[0], 3);
    setNode(*source->m_Tags[1], 3);
    setNode(*third, 4);

    frame()->SetActiveView(deviceView());
    // With the tree active and a device as the current group, the Multiply command stands for the
    // node conversion; in the tag list it multiplies a tag.
    doc()->m_pCurrentGroup = device;
    EXPECT_TRUE(enabled(ID_MULTIPLY));
    std::vector<std::string> choices;
    const auto convert = [&] {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The choices are read while the dialog is open, as its controls are gone afterwards.
            // They show the nodes in two digits, so "05" is the text to pick for node 5, while the
            // node to convert from is typed in freely.
            choices = pilot.items(IDC_TO_NODE);
            pilot.setText(IDC_FROM_NODE, "3");
            pilot.chooseText(IDC_TO_NODE, "05");
            pilot.press(IDOK);
        });
        SendMessage(frame()->m_hWnd, WM_COMMAND, ID_MULTIPLY, 0);
    };
    convert();
    EXPECT_EQ(choices, (std::vector<std::string>{"03", "04", "05"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "2 tag(s) changed");
    EXPECT_EQ(node(*source->m_Tags[0]), 5);
    EXPECT_EQ(node(*third), 4);
    // The plug-in converted the changed tags again: their texts name the node.
    EXPECT_EQ(std::string(sourceTag(0)->m_Reference.GetAddressText()).rfind("Node 5::", 0), 0u);
    EXPECT_EQ(std::string(third->m_Reference.GetAddressText()).find("Node"), std::string::npos);
    EXPECT_TRUE(doc()->IsModified());
    // The same conversion again: the tags from node 3 now stand at 5, so nothing matches. The
    // number of boxes stays at one, the one from the first run.
    convert();
    EXPECT_EQ(boxes.shown().size(), 1u) << "a conversion that changes nothing says nothing";
}

TEST_F(DeviceTreeTest, TheTreeShowsDevicesAndGroupsAndTheDeviceTip)
{
    CTreeCtrl& tree = deviceView()->GetTreeCtrl();
    // The hint for an opened configuration makes the tree build its items anew, so handles taken
    // before this call would no longer be good.
    doc()->UpdateAllViews(nullptr, kHintOpened);
    const HTREEITEM device = tree.GetRootItem();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(std::string(tree.GetItemText(device)), "Dev");
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetChildItem(device))), "G");
    // The pointer resting on a device shows its tip; on a group, none.
    EXPECT_EQ(win32::treeInfoTip(tree.m_hWnd, device), "Controller:\tNetwork Client\nAddress:\t192.168.0.0:6917");
    EXPECT_EQ(win32::treeInfoTip(tree.m_hWnd, tree.GetChildItem(device)), "");

    // A device outside the document and without a driver, so the controller shows as question
    // marks.
    ODevice tipped;
    tipped.m_Params.m_strIPAddress = "0.0.0.0";
    tipped.m_Params.m_nNode = 0x1005;
    EXPECT_EQ(std::string(opcapp::DeviceTipText(tipped)),
              "Controller:\t?????\nNode number:\t5\nDouble protocol:\tFirst node");
    tipped.m_Params.m_strIPAddress = "10.0.0.7";
    // With a real address the node number is left out, but the top bits of 0x2001 still add the
    // line for the second node.
    tipped.m_Params.m_nNode = 0x2001;
    tipped.m_Params.m_TagFile.m_Path = "plant.mdb";
    EXPECT_EQ(std::string(opcapp::DeviceTipText(tipped)),
              "Controller:\t?????\nAddress:\t10.0.0.7:6917\nDouble protocol:\tSecond node\nPav32 tag file:\tplant.mdb");
}

TEST_F(DeviceTreeTest, PicturesOfTheMainWindowAndTheAboutBox)
{
    doc()->UpdateAllViews(nullptr, kHintOpened);
    showGroup(source);
    // A fixed size keeps the picture comparable from run to run; the bars and the queue are
    // brought up to date before it is taken.
    frame()->SetWindowPos(nullptr, 0, 0, 640, 400, SWP_NOZORDER);
    frame()->UpdateBars();
    win32::DialogPilot::settle();
    const auto pictures = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(frame()->m_hWnd, (pictures / "MirNETOPC_Main.png").string()));
    bool rendered = false;
    std::string version;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        version = pilot.text(IDC_ABOUT_VERSION);
        // The picture is taken inside the script, while the modal box is on the screen; OK then
        // closes it and lets SendMessage return.
        rendered = win32::renderWindowToPng(pilot.dialog(), (pictures / "MirNETOPC_About.png").string());
        pilot.press(IDOK);
    });
    SendMessage(frame()->m_hWnd, WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(rendered);
    EXPECT_EQ(version, "MirNETOPC Version 3.15.01.07");
}

}  // namespace

// --- a client's whole visit -------------------------------------------------------------------

namespace {

// A panel holding one value per tag name; a value written is the one it
// reports from then on.
class HeldValuesPanel : public CDeviceLink {
public:
    bool Open(ODevice&) override { return true; }
    void ReadTags(ODevice&, OTagList& tags, const std::atomic<LONG>*) override
    {
        std::lock_guard guard(m_lock);
        // The panel's own lock is taken first and the protocol lock second. Code that needs both
        // has to keep this order, or two threads could wait for each other.
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, "test", __LINE__);
        for (OTag* tag : tags) {
            // Values are held by the bare tag name, so "T" serves the item "Dev.G.T". A tag
            // without a held value keeps its old value and quality.
            const auto found = m_values.find(std::string(tag->m_strName));
            if (found == m_values.end())
                continue;
            // Cleared before the type is overwritten, since a string held by the old value would
            // otherwise never be freed.
            VariantClear(&tag->m_Value);
            tag->m_Value.vt = VT_I2;
            tag->m_Value.iVal = found->second;
            tag->m_nQuality = kQualityGood;
        }
    }
    bool WriteTag(ODevice&, OTag& tag, const VARIANT& value) override
    {
        // A refused type leaves the held value as it was.
        if (value.vt != VT_I2)
            return false;
        std::lock_guard guard(m_lock);
        m_values[std::string(tag.m_strName)] = value.iVal;
        return true;
    }
    void Set(const char* name, SHORT value)
    {
        std::lock_guard guard(m_lock);
        m_values[name] = value;
    }
    SHORT Get(const char* name)
    {
        std::lock_guard guard(m_lock);
        // Asking for a name that was never set adds it with the value 0.
        return m_values[name];
    }

private:
    // Guards the map, as the test calls Set and Get from its own thread while the server may read
    // and write tags from others.
    std::mutex m_lock;
    std::map<std::string, SHORT> m_values;
};

// Reads the item from the device; the value, or -1 when the read failed.
int readFromDevice(IOPCSyncIO* sync, OPCHANDLE item)
{
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    if (sync->Read(OPC_DS_DEVICE, 1, &item, &states, &errors) != S_OK)
        return -1;
    // The value is taken out before the variant is cleared and the arrays, which the server
    // allocated and the caller has to free, are given back. -1 stands for a failure, so the tests
    // use other numbers as values.
    const int value = errors[0] == S_OK && states[0].vDataValue.vt == VT_I2 ? states[0].vDataValue.iVal : -1;
    VariantClear(&states[0].vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
    return value;
}

}  // namespace

TEST_F(OpcAppTest, AClientReadsAndWritesATagOfTheDefaultConfigurationThenTheServerEnds)
{
    HeldValuesPanel panel;
    panel.Set("T", 21);
    // The server state keeps a plain pointer to this local panel. It has to be set to null before
    // the test returns, and after the last access by a group.
    CServerState::Get().m_pDeviceLink = &panel;
    const auto path = folder.path() / "plant.tdb";
    saveConfiguration(path, {"T"});
    writeSettings("DefaultProject=" + path.string() + "\n");
    // This run writes the class into the registry and ends at once; the second run is the one that
    // serves the client.
    ASSERT_FALSE(start({"-RegServer"}));
    stop();

    ASSERT_TRUE(start({"-Embedding"}));
    ASSERT_NE(frame(), nullptr);
    {
        // The block ends the client's life before the checks below, and with it the last object
        // that keeps the server running.
        opcclient::Client client;
        ASSERT_EQ(connect(client), S_OK);
        OPCHANDLE groupHandle = 0;
        DWORD revised = 0;
        ASSERT_EQ(client.AddGroup(u"G", 100, &groupHandle, &revised), S_OK);
        IUnknown* group = nullptr;
        ASSERT_EQ(client.Server()->GetGroupByName(u"G", IID_IOPCItemMgt, &group), S_OK);
        // The interface was asked for as IID_IOPCItemMgt, so the pointer already is one and the
        // cast needs no further query.
        auto* items = static_cast<IOPCItemMgt*>(group);
        std::u16string id = u"Dev.G.T";
        OPCITEMDEF def{};
        // The definition points into `id`, so that string has to live until AddItems has returned.
        def.szItemID = id.data();
        def.bActive = TRUE;
        def.hClient = 1;
        OPCITEMRESULT* results = nullptr;
        HRESULT* errors = nullptr;
        ASSERT_EQ(items->AddItems(1, &def, &results, &errors), S_OK);
        // The server's handle is copied out before the result array is freed; the reads and writes
        // below name the item by it.
        OPCHANDLE item = results[0].hServer;
        CoTaskMemFree(results);
        CoTaskMemFree(errors);

        IOPCSyncIO* sync = nullptr;
        ASSERT_EQ(items->QueryInterface(IID_IOPCSyncIO, reinterpret_cast<void**>(&sync)), S_OK);
        // A device read goes to the panel and not to the cache, so 21 is what was set above,
        // whether or not the group has polled yet.
        EXPECT_EQ(readFromDevice(sync, item), 21);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_I2;
        value.iVal = 33;
        HRESULT* writeErrors = nullptr;
        ASSERT_EQ(sync->Write(1, &item, &value, &writeErrors), S_OK);
        EXPECT_EQ(writeErrors[0], S_OK);
        CoTaskMemFree(writeErrors);
        // Checked at the panel first, then by a second device read, so the write is shown to have
        // reached the device and not just the tag's stored value.
        EXPECT_EQ(panel.Get("T"), 33);
        EXPECT_EQ(readFromDevice(sync, item), 33);
        // Both interfaces are let go before the group is removed; a reference left over would keep
        // the live count above zero and the server running.
        sync->Release();
        items->Release();
        ASSERT_EQ(client.RemoveGroup(groupHandle), S_OK);
    }
    win32::DialogPilot::settle();
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    CServerState::Get().m_pDeviceLink = nullptr;
}

TEST_F(OpcAppTest, ExitingWhileAClientPollsStopsTheGroupsBeforeTheConfigurationGoes)
{
    HeldValuesPanel panel;
    panel.Set("T", 5);
    CServerState::Get().m_pDeviceLink = &panel;
    const auto path = folder.path() / "plant.tdb";
    saveConfiguration(path, {"T"});
    writeSettings("DefaultProject=" + path.string() + "\n");
    ASSERT_FALSE(start({"-RegServer"}));
    stop();

    ASSERT_TRUE(start({"-nologo"}));
    {
        opcclient::Client client;
        ASSERT_EQ(connect(client), S_OK);
        OPCHANDLE groupHandle = 0;
        DWORD revised = 0;
        // An update rate of 10 ms keeps the group polling the panel while the exit is under way,
        // the very overlap this test is about.
        ASSERT_EQ(client.AddGroup(u"G", 10, &groupHandle, &revised), S_OK);
        IUnknown* group = nullptr;
        ASSERT_EQ(client.Server()->GetGroupByName(u"G", IID_IOPCItemMgt, &group), S_OK);
        auto* items = static_cast<IOPCItemMgt*>(group);
        std::u16string id = u"Dev.G.T";
        OPCITEMDEF def{};
        def.szItemID = id.data();
        def.bActive = TRUE;
        def.hClient = 1;
        OPCITEMRESULT* results = nullptr;
        HRESULT* errors = nullptr;
        ASSERT_EQ(items->AddItems(1, &def, &results, &errors), S_OK);
        const OPCHANDLE item = results[0].hServer;
        CoTaskMemFree(results);
        CoTaskMemFree(errors);
        win32::DialogPilot::settle();

        // Yes: the groups stop and let their items go, then the window closes.
        boxes.queueAnswer(IDYES);
        SendMessage(frame()->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, kQuestion);
        // The window is gone although the client still holds its server object, its group and an
        // interface. The groups had to stop first, because their items point to tags that go with
        // the configuration.
        EXPECT_EQ(app->m_pMainWnd, nullptr);

        // The client still holds its group; its calls find no items to serve.
        IOPCSyncIO* sync = nullptr;
        ASSERT_EQ(items->QueryInterface(IID_IOPCSyncIO, reinterpret_cast<void**>(&sync)), S_OK);
        OPCITEMSTATE* states = nullptr;
        HRESULT* readErrors = nullptr;
        const HRESULT read = sync->Read(OPC_DS_DEVICE, 1, const_cast<OPCHANDLE*>(&item), &states, &readErrors);
        // The call still lands in a living group object, but its items were let go, so it has to
        // fail in an orderly way and not touch the freed tags.
        EXPECT_NE(read, S_OK);
        // A failed read may or may not have handed out arrays, so each is freed just when there is
        // one.
        if (states)
            CoTaskMemFree(states);
        if (readErrors)
            CoTaskMemFree(readErrors);
        sync->Release();
        items->Release();
        // The result is not checked, as the server has already shut down its groups; the call is
        // there to let the client's hold go.
        client.RemoveGroup(groupHandle);
    }
    win32::DialogPilot::settle();
    // Reset only after settle, when the client has gone and the queue is empty, and before the
    // panel goes out of scope.
    CServerState::Get().m_pDeviceLink = nullptr;
}
