// The document's commands driven as the menu drives them, with the dialogs
// answered by scripts and the panel side played by a fake link.
#include "ServerTestSupport.h"

#include <opcserver/resource.h>

#include <afx/CMemFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/CFrameWnd.h>
#include <afxui/CommandIds.h>
#include <afxui/MessageMap.h>
#include <win32/memory.h>
#include <win32ui/application.h>
#include <win32ui/clipboard.h>
#include <win32ui/commctrl.h>
#include <win32ui/controls.h>
#include <win32ui/styles.h>
#include <win32ui/window.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace opcservertest;

namespace {

// These tests send the document its menu commands and check the tree, the current group, the
// monitor, the clipboard paste and the messages. Dialogs are answered by scripts queued before the
// command runs, in the order the dialogs will open. FakeLink stands in for the panel: the fixture
// registers it in the shared server state, and the monitor's reads leave their device and tags in
// it for the test to inspect. Those reads run beside the test, so the recorded fields are guarded
// by a mutex, and the monitor must be stopped before the link is taken away.
class FakeLink : public CDeviceLink {
public:
    bool Open(ODevice&) override { return opens; }
    void ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>*) override
    {
        {
            // The inner block frees the mutex before the pause below, so a test asking for the
            // count does not wait out each read.
            std::lock_guard<std::mutex> lock(mutex);
            ++reads;
            lastDevice = &device;
            // Copies the pointers, not the tags: they are good for comparing as long as the tags
            // still exist.
            lastTags.assign(tags.begin(), tags.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int readCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reads;
    }

    // Read without the mutex, so a test sets it before it starts anything that opens the link.
    bool opens = true;
    std::mutex mutex;
    int reads = 0;
    ODevice* lastDevice = nullptr;
    std::vector<OTag*> lastTags;
};

class DocCommandsTest : public DocTest {
protected:
    void SetUp() override
    {
        win32::ensureGuiApplication();
        win32::clearDialogScripts();
        // Registered before the rest of the setup and before a command can make a device, so that
        // opening a panel goes to the fake.
        CServerState::Get().m_pDeviceLink = &link;
        DocTest::SetUp();
        listInstalledPlugins();
    }
    void TearDown() override
    {
        // Comes first, so that the monitor is no longer reading through the link when its pointer
        // is cleared on the next line.
        doc.StopMonitor();
        CServerState::Get().m_pDeviceLink = nullptr;
        // The count lives in the shared state, and a value left by one test would block file
        // changes in the next.
        CServerState::Get().m_nLiveObjects = 0;
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        win32::clearDialogScripts();
    }

    // A failed ASSERT leaves just this helper, not the test that called it; the test carries on
    // with the failure recorded.
    void command(UINT id) { ASSERT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    // Asks the document for the command's state through its update handler, as a menu does before
    // it is shown.
    bool enabled(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&doc, TRUE);
        return ui.m_bEnabled;
    }
    // A new device is given its name and a plug-in: OK waits for one.
    static void answerName(const char* name)
    {
        // The name is copied into the script because the dialog opens after answerName has
        // returned.
        win32::scriptNextDialog([name = std::string(name)](win32::DialogPilot& pilot) {
            pilot.setText(IDC_NAME, name);
            choosePlugin(pilot);
            pilot.press(IDOK);
        });
    }
    static void choosePlugin(win32::DialogPilot& pilot)
    {
        // The result is left unchecked, since answerName runs this for group and tag dialogs as
        // well as for devices.
        pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC937.dll"));
    }

    FakeLink link;
};

TEST_F(DocCommandsTest, theDocumentStringNamesTheFileType)
{
    // The parts between the line breaks are told apart by position, so the empty second one has to
    // stay.
    EXPECT_EQ(ServerString(IDR_MIRNETTYPE),
              "MirNETOPC\n\nMirNETOPC\nMirNET OPC configuration (*.tdb)\n.tdb\nMirNET.Document\nMirNET Document");
}

TEST_F(DocCommandsTest, aDeviceNameThatDiffersOnlyInCaseIsRefusedAndItsNumberIsReused)
{
    answerName("Panel");
    command(ID_NEW_DEVICE);
    answerName("PANEL");
    command(ID_NEW_DEVICE);
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Device Already Exist!"});
    // After a refused device no group is current, not even the device that already has the name.
    EXPECT_EQ(doc.m_pCurrentGroup, nullptr);
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);

    std::string proposed;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        proposed = pilot.text(IDC_NAME);
        choosePlugin(pilot);
        pilot.press(IDOK);
    });
    command(ID_NEW_DEVICE);
    // Panel used number 1, and the refused PANEL gave 2 back; without that the proposal would be
    // Device3.
    EXPECT_EQ(proposed, "Device2");
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 2u);
    // Added last yet found first, as Device2 sorts before Panel.
    EXPECT_EQ(doc.m_Root.m_Groups[0]->m_strName, "Device2");
    EXPECT_EQ(doc.m_pCurrentGroup, doc.m_Root.m_Groups[0].get());
    EXPECT_EQ(doc.m_Root.m_Groups[0]->m_pParent, &doc.m_Root);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocCommandsTest, aDeviceWhosePanelCannotBeReachedIsKeptAfterTheNetworkMessage)
{
    // The link refuses to open, which must bring up the message but not cost the user the new
    // device.
    link.opens = false;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        choosePlugin(pilot);
        pilot.press(IDOK);
    });
    command(ID_NEW_DEVICE);
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Network Error"});
    EXPECT_EQ(doc.m_Root.m_Groups.size(), 1u);
}

TEST_F(DocCommandsTest, theFirstSubGroupBecomesCurrentAndTakesTheNextTag)
{
    ODevice* device = addDevice(doc, "Panel");
    // New tags start from the reference the driver keeps for them.
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("TestPlcPlugin.dll"));
    device->m_Params.m_pDriver->m_TagTemplate.m_AddressText = "DW0";
    doc.m_pCurrentGroup = device;
    answerName("G1");
    command(ID_NEW_GROUP);
    ASSERT_EQ(device->m_Groups.size(), 1u);
    OTagGroup* group = device->m_Groups[0].get();
    EXPECT_EQ(doc.m_pCurrentGroup, group);

    // Accepts the proposed name, so the tag becomes Tag1.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    command(ID_NEW_TAG);
    EXPECT_EQ(names(*group), "Tag1 ");
    // The tag lies in the group, but m_pDevice points to the device above it.
    EXPECT_EQ(group->m_Tags[0]->m_pDevice, device);
    EXPECT_TRUE(device->m_Tags.empty());

    // A dotted name and a name that is there already add nothing.
    doc.m_pCurrentGroup = device;
    answerName("a.b");
    command(ID_NEW_GROUP);
    // Differs from G1 just in case, which is enough to count as the same name.
    answerName("g1");
    command(ID_NEW_GROUP);
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Group's Name does not accept Dots!", "Group Already Exist!"}));
    EXPECT_EQ(device->m_Groups.size(), 1u);
    // The current group was set back to the device above; the refused commands still end with the
    // existing subgroup current.
    EXPECT_EQ(doc.m_pCurrentGroup, group);

    // A tag name already in the group gives its number back.
    doc.m_pCurrentGroup = group;
    answerName("TAG1");
    command(ID_NEW_TAG);
    EXPECT_EQ(texts(messages).back(), "Tag Already Exist!");
    // Tag1 used number 1, and the refused TAG1 took 2 and returned it, so 2 is next again.
    EXPECT_EQ(group->m_nNextTagNumber, 2);
}

TEST_F(DocCommandsTest, deletingWhileTheMonitorRunsDoesNothing)
{
    ODevice* device = addDevice(doc, "Panel");
    OTagGroup* group = addGroup(*device, "G");
    addTag(*group, "T");
    doc.m_pCurrentGroup = group;
    command(ID_MONITOR);
    ASSERT_TRUE(doc.IsMonitoring());
    doc.DeleteCurrent();
    EXPECT_EQ(device->m_Groups.size(), 1u);
    // The same command starts and stops the monitor; this second call ends it so that deleting
    // works again.
    command(ID_MONITOR);
    ASSERT_FALSE(doc.IsMonitoring());
    EXPECT_EQ(group->m_nMonitorCount, 0);
    doc.DeleteCurrent();
    EXPECT_TRUE(device->m_Groups.empty());
    EXPECT_EQ(doc.m_pCurrentGroup, nullptr);

    // Deleting a device makes the next device current.
    addDevice(doc, "Second");
    doc.m_pCurrentGroup = device;
    // This frees the device, so the pointer must not be used below; the check goes through the
    // root instead.
    doc.DeleteCurrent();
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
    EXPECT_EQ(doc.m_pCurrentGroup, doc.m_Root.m_Groups[0].get());
}

TEST_F(DocCommandsTest, theMonitorReadsNothingUntilAGroupIsCurrent)
{
    ODevice* device = addDevice(doc, "Panel");
    OTag* tag = addTag(*device, "T");
    doc.m_pCurrentGroup = nullptr;
    EXPECT_TRUE(enabled(ID_MONITOR));
    command(ID_MONITOR);
    // Nothing signals that a read did not happen, so the test gives the running monitor time in
    // which a wrong one would be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(link.readCount(), 0);

    doc.SetCurrentGroup(device);
    // Waits at most 500 times 10 ms, about 5 seconds, and goes on as soon as the first read is
    // counted.
    for (int k = 0; k < 500 && link.readCount() == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(link.readCount(), 0);
    {
        // The monitor is still running and may be writing these fields.
        std::lock_guard<std::mutex> lock(link.mutex);
        EXPECT_EQ(link.lastDevice, device);
        EXPECT_EQ(link.lastTags, std::vector<OTag*>{tag});
    }
    // The current group is counted as monitored while the monitor runs, and stopping must take
    // that back, or the count would stay raised.
    EXPECT_EQ(device->m_nMonitorCount, 1);
    doc.StopMonitor();
    EXPECT_EQ(device->m_nMonitorCount, 0);
}

TEST_F(DocCommandsTest, theMonitorTimerRunsOnTheTagViewWhileTheMonitorRuns)
{
    win32::setManualTimers(true);
    CView view;
    // The timer is attached to a window handle, so the view needs a real window, however plain.
    ASSERT_TRUE(view.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    doc.m_pTagView = &view;
    addDevice(doc, "Panel");
    command(ID_MONITOR);
    EXPECT_TRUE(win32::isTimerActive(view.m_hWnd, ID_MONITOR_TIMER));
    EXPECT_EQ(win32::timerInterval(view.m_hWnd, ID_MONITOR_TIMER), 600u);
    command(ID_MONITOR);
    EXPECT_FALSE(win32::isTimerActive(view.m_hWnd, ID_MONITOR_TIMER));
    // The view is a local object; the document must let go of it before it is destroyed.
    doc.m_pTagView = nullptr;
    view.DestroyWindow();
    win32::setManualTimers(false);
}

TEST_F(DocCommandsTest, theDeviceDialogLeavesTheDocumentLockFreeWhileItIsOpen)
{
    bool lockFree = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // A critical section lets the thread that owns it enter again, so trying from this thread
        // would succeed even if the command held the lock. Another thread gives a true answer.
        std::thread other([&] {
            CRITICAL_SECTION* lock = &CServerState::Get().m_DocumentLock;
            lockFree = TryEnterCriticalSection(lock);
            if (lockFree)
                LeaveCriticalSection(lock);
        });
        // Joined before the dialog is answered, so the attempt falls while the dialog is open and
        // lockFree is final when it is read.
        other.join();
        choosePlugin(pilot);
        pilot.press(IDOK);
    });
    command(ID_NEW_DEVICE);
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(doc.m_Root.m_Groups.size(), 1u);
}

TEST_F(DocCommandsTest, filesStayWhileClientsHoldServerObjects)
{
    addDevice(doc, "Panel");
    const Bytes saved = save();
    // Stands for one server object held by a client; any count above zero would do for the
    // refusals below.
    CServerState::Get().m_nLiveObjects = 1;
    for (UINT id : {UINT(ID_NEW_DEVICE), UINT(ID_NEW_GROUP), UINT(ID_NEW_TAG), UINT(ID_OPTIMIZED_MODE), UINT(ID_IMPORT_CSV)})
        EXPECT_FALSE(enabled(id)) << id;
    // Export changes nothing in the document, so it stays available.
    EXPECT_TRUE(enabled(ID_EXPORT_CSV));
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_FALSE(doc.OnOpenDocument((folder.path() / "saved.tdb").c_str()));
    const std::string refused = "Cannot change files while OPC Clients are connected to this server.";
    EXPECT_EQ(texts(messages), (std::vector<std::string>{refused, refused}));
    EXPECT_EQ(doc.m_Root.m_Groups.size(), 1u);
    // Saving again must give the same bytes, which shows that the refused New and Open touched
    // nothing.
    EXPECT_EQ(save("again.tdb"), saved);
}

TEST_F(DocCommandsTest, tagsFromTheTagFileLoseTheirDotsWithOneWarning)
{
    ODevice* device = addDevice(doc, "Panel");
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("TestPlcPlugin.dll"));
    auto dictionary = std::make_unique<CP32Dict>();
    dictionary->m_Dictionary = "Plant";
    // Spelled in other letter case than the driver's own file name; the command is still enabled
    // below, so the match ignores case.
    dictionary->m_DllName = "testplcplugin.DLL";
    auto group = std::make_unique<CP32Group>();
    group->m_Dictionary = "Plant";
    group->m_Group = "Line";
    // Thirty dotted names, M.00 to M.29, must bring up one warning between them, not one each.
    for (int k = 0; k < 30; ++k) {
        auto tag = std::make_unique<CP32Tag>();
        char name[16];
        std::snprintf(name, sizeof name, "M.%02d", k);
        tag->m_Tag = name;
        tag->m_Logical_address = "DW12";
        tag->m_Data_Format = "WORD(Bin)";
        group->m_Tags.push_back(std::move(tag));
    }
    dictionary->m_Groups.push_back(std::move(group));
    // Put straight into the device's tag file, so no database has to be read.
    device->m_Params.m_TagFile.m_Dictionaries.push_back(std::move(dictionary));
    doc.m_pCurrentGroup = device;
    ASSERT_TRUE(enabled(ID_NEW_TAG_FROM_PAV32));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // A click on the group's first tag, a Shift click on its last.
        const HWND tree = pilot.control(IDC_TAG_TREE);
        const auto item = [tree](HTREEITEM from, UINT relation) {
            return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
        };
        // The root is the dictionary and its first child is the group; both have to be expanded
        // before their items can be clicked.
        const HTREEITEM group = item(item(nullptr, TVGN_ROOT), TVGN_CHILD);
        ::SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item(nullptr, TVGN_ROOT)));
        ::SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(group));
        HTREEITEM last = item(group, TVGN_CHILD);
        const auto click = [tree](HTREEITEM at, UINT keys) {
            // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it is about
            // to fill, so the handle is written there first.
            RECT rect{};
            *reinterpret_cast<HTREEITEM*>(&rect) = at;
            ::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
            // A point just inside the left edge and halfway down the item's text, so the click
            // lands on this item and not a neighbour.
            const LPARAM point = MAKELPARAM(rect.left + 2, (rect.top + rect.bottom) / 2);
            ::SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
            ::SendMessage(tree, WM_LBUTTONUP, keys, point);
        };
        // This plain click has to come before the Shift click, as it sets the end from which the
        // range is extended.
        click(last, 0);
        while (HTREEITEM next = item(last, TVGN_NEXT))
            last = next;
        ::SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
        // The last tag was scrolled into view first, since an item that is not visible has no
        // rectangle to click in.
        click(last, MK_SHIFT);
        pilot.press(IDOK);
    });
    command(ID_NEW_TAG_FROM_PAV32);
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Dot found in proposed tag name.\nThis charachter is invalid "
                                                        "in OPC tag name and will be replaced with underline"});
    ASSERT_EQ(device->m_Tags.size(), 30u);
    EXPECT_EQ(device->m_Tags[0]->m_strName, "M_00");
    EXPECT_EQ(device->m_Tags[29]->m_strName, "M_29");
    const auto& first = static_cast<const OMirNETDemoTag&>(*device->m_Tags[0]);
    // The tag keeps the dotted name from the tag file beside its new one, so its origin can still
    // be found.
    EXPECT_EQ(first.m_strTagFileTag, "M.00");
    EXPECT_EQ(first.m_strTagFileGroup, "Line");
    EXPECT_EQ(first.m_pDevice, device);
    EXPECT_EQ(first.m_vtDataType, VT_I2);
}

TEST_F(DocCommandsTest, pastedTagsWithTakenNamesAreRenamedOverwrittenSkippedOrCancelled)
{
    ODevice* device = addDevice(doc, "Panel");
    for (const char* name : {"A", "B", "C", "D"}) {
        auto* tag = addTag(*device, name);
        tag->m_strDescription = "old";
        tag->m_Reference.m_AddressText = "DW1";
    }
    doc.m_pCurrentGroup = device;

    std::vector<std::unique_ptr<OMirNETDemoTag>> pasted;
    // x.y clashes with nothing but has a dot; a to d match existing tags except for case; E is new
    // and comes after the tag whose dialog is cancelled.
    for (const char* name : {"x.y", "a", "b", "c", "d", "E"}) {
        pasted.push_back(std::make_unique<OMirNETDemoTag>());
        pasted.back()->m_strName = name;
        pasted.back()->m_strDescription = "pasted";
        pasted.back()->m_Reference.m_AddressText = "DW9";
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreObjectList(ar, pasted);
        // Closing flushes the archive into the memory file; a length taken before that could be
        // too small.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the buffer over to the caller, which is why it is freed once it has been
    // copied.
    BYTE* bytes = file.Detach();
    // The clipboard takes movable memory, so the bytes are copied out of the file's buffer into
    // such a block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    std::memcpy(GlobalLock(block), bytes, length);
    GlobalUnlock(block);
    std::free(bytes);
    const UINT format = RegisterClipboardFormat("MirNETOPC");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // From here the block belongs to the clipboard and is not freed by the test.
    SetClipboardData(format, block);
    CloseClipboard();
    ASSERT_TRUE(enabled(ID_EDIT_PASTE));

    // Renamed to the name it has or to a dotted one, the tag is asked about again.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDC_RENAME); });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_NAME, "A.2");
        pilot.press(IDC_RENAME);
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_NAME, "A2");
        pilot.press(IDC_RENAME);
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDC_OVERWRITE); });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDC_SKIP); });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    // The six scripts are used up like this: a keeps its name and is asked about again, A.2 is
    // refused for its dot, A2 is accepted; b overwrites, c is skipped, d cancels. E is then not
    // pasted, although its name is free.
    command(ID_EDIT_PASTE);

    EXPECT_EQ(names(*device), "A A2 b C D ");
    // One message is for the pasted x.y, which is left out, and one for the name A.2 typed in the
    // dialog.
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Tag Name does not Accept Dots!", "Tag Name does not Accept Dots!"}));
    auto description = [&](const char* name) {
        return std::string(doc.FindTagByPath(CString("Panel.") + name, nullptr)->m_strDescription);
    };
    EXPECT_EQ(description("A2"), "pasted");
    EXPECT_EQ(description("A"), "old");
    EXPECT_EQ(description("B"), "pasted");
    EXPECT_EQ(description("C"), "old");
    EXPECT_EQ(description("D"), "old");
    // Overwriting takes the tag's own fields, not its controller reference.
    auto* b = static_cast<OMirNETDemoTag*>(doc.FindTagByPath("Panel.B", nullptr));
    EXPECT_EQ(b->m_Reference.GetAddressText(), "DW1");
    // The overwritten tag takes over the pasted spelling too, and the path Panel.B still finds it,
    // as the lookup ignores case.
    EXPECT_EQ(b->m_strName, "b");
    EXPECT_EQ(doc.FindTagByPath("Panel.A2", nullptr)->m_pDevice, device);
}

TEST_F(DocCommandsTest, aDamagedClipboardTagListIsRefused)
{
    ODevice* device = addDevice(doc, "Panel");
    doc.m_pCurrentGroup = device;
    const BYTE bytes[] = {0x02, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00, 'O', 'M', 'i'};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof bytes);
    std::memcpy(GlobalLock(block), bytes, sizeof bytes);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormat("MirNETOPC"), block);
    CloseClipboard();
    // Pasting has to end with one message and leave the device without tags, not with some of the
    // list added.
    command(ID_EDIT_PASTE);
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Unexpected file format."});
    EXPECT_TRUE(device->m_Tags.empty());
}

}  // namespace
