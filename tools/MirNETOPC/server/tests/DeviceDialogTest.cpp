// The device dialog: TCP/IP access or a node on the panel network, the
// double-protocol role and the node number's range; the plug-in list with
// its filter, Refresh and Controller setup, and who keeps which driver
// object; the tag database.
#include "ServerTestSupport.h"
#include "TagDatabaseFixture.h"

#include <opcserver/DocumentDialogs.h>
#include <opcserver/resource.h>

#include <testsupport/DialogPictures.h>
#include <win32/messagebox.h>
#include <afxui/CFileDialog.h>
#include <win32ui/application.h>
#include <win32ui/commctrl.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace opcservertest;

// These tests run the device dialog with scripted input and check what it shows, what it refuses
// and what reaches the device. A script is queued before DoModal, drives the open dialog through a
// pilot and copies what it sees into the test's locals, which are checked once the dialog has
// closed. OK leaves the values in the dialog object, and Apply then carries them to the device, so
// a cancelled dialog leaves the device's parameters and driver object in place. Controller setup
// is the exception: once confirmed it stays with the driver object. The fixture gives each test a
// device with a loaded plug-in.
class DeviceDialogTest : public DocTest {
protected:
    void SetUp() override
    {
        // Scripts wait in a queue outside the fixture, so leftovers of an earlier test are cleared
        // before a dialog can take them.
        win32::ensureGuiApplication();
        win32::clearDialogScripts();
        DocTest::SetUp();
        listInstalledPlugins();
        device = addDevice(doc, "Dev");
        device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("P32MPLC937.dll"));
        // Later tests compare driver objects and run the plug-in's setup, so a plug-in that did
        // not load stops the test here.
        ASSERT_NE(device->m_Params.m_pDriver->m_Module, nullptr);
    }
    void TearDown() override
    {
        // A script still waiting means that a dialog the test expected did not open.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        win32::clearDialogScripts();
    }
    ODevice* device = nullptr;
};

TEST_F(DeviceDialogTest, aDoubleProtocolNodeOpensWithItsRoleAndKeepsTheOneChosen)
{
    device->m_Params.m_strIPAddress = "0.0.0.0";
    // The node word carries the role above the number: 0x1005 is the first role, 0x1000, with node
    // 5.
    device->m_Params.m_nNode = 0x1005;
    bool doubleProtocol = false, first = false, tcpIp = true;
    std::string node;
    // DoModal does not return until the dialog ends, so the script has to be queued first and must
    // itself press a button that closes it.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        doubleProtocol = pilot.isChecked(IDC_DOUBLE_PROTOCOL);
        first = pilot.isChecked(IDC_FIRST_PROTOCOL);
        tcpIp = pilot.isChecked(IDC_TCPIP_ACCESS);
        node = pilot.text(IDC_NODE);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_Device-107.png").string());
        // Choosing the second role replaces 0x1000 with 0x2000 and keeps the number, so 0x1005
        // becomes 0x2005.
        pilot.check(IDC_SECOND_PROTOCOL, true);
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(doubleProtocol);
    EXPECT_TRUE(first);
    EXPECT_FALSE(tcpIp);
    EXPECT_EQ(node, "5");
    EXPECT_EQ(dialog.m_nNode, 0x2005u);
    // OK has set the dialog's own m_nNode; the device takes the value through Apply.
    dialog.Apply();
    EXPECT_EQ(device->m_Params.m_nNode, 0x2005);
}

TEST_F(DeviceDialogTest, withoutDoubleProtocolTheRolesAreDisabledAndDropped)
{
    device->m_Params.m_strIPAddress = "0.0.0.0";
    device->m_Params.m_nNode = 0x3007;  // not a role: the word's top bits are both set
    // Starts as the opposite of what is expected, so the check below also fails if the script does
    // not run.
    bool radiosEnabled = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        radiosEnabled = pilot.isEnabled(IDC_FIRST_PROTOCOL) || pilot.isEnabled(IDC_SECOND_PROTOCOL);
        EXPECT_FALSE(pilot.isChecked(IDC_DOUBLE_PROTOCOL));
        EXPECT_TRUE(pilot.isChecked(IDC_FIRST_PROTOCOL));
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(radiosEnabled);
    // Without double protocol the role bits go and the number stays: 0x3007 becomes 7.
    EXPECT_EQ(dialog.m_nNode, 7u);
}

TEST_F(DeviceDialogTest, tickingTcpIpOnANodeDeviceOffersTheDefaultAddress)
{
    device->m_Params.m_strIPAddress = "0.0.0.0";
    std::string offered;
    bool addressShown = false, nodeShown = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(IDC_IP_ADDRESS));
        EXPECT_TRUE(pilot.isVisible(IDC_NODE));
        // Ticking the box swaps the node field for the address field at once, so the script can
        // read the new state on the next lines.
        pilot.check(IDC_TCPIP_ACCESS, true);
        offered = pilot.text(IDC_IP_ADDRESS);
        addressShown = pilot.isVisible(IDC_IP_ADDRESS);
        nodeShown = pilot.isVisible(IDC_NODE);
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(offered, "192.168.0.0");
    EXPECT_TRUE(addressShown);
    EXPECT_FALSE(nodeShown);
    EXPECT_EQ(std::string(dialog.m_strIPAddress), "192.168.0.0");
}

TEST_F(DeviceDialogTest, refusedValuesKeepTheDialogOpen)
{
    int beeps = 0;
    // The hook counts beeps so the test can tell a refusal with a sound from one without.
    const auto previous = win32::setMessageBeepHook([&](UINT) { ++beeps; });
    // Of these cases just the TCP/IP one is expected to beep. The refusal of node 300 must hold
    // with and without double protocol, as the role shares a word with the number.
    const struct {
        const char* what;
        bool tcpIp;
        const char* address;
        const char* node;
        bool doubleProtocol;
        bool beeped;
    } cases[] = {
        {"TCP/IP at 0.0.0.0", true, "0.0.0.0", "1", false, true},
        {"node 300", false, nullptr, "300", false, false},
        {"node 300 with double protocol", false, nullptr, "300", true, false},
        {"letters for a node", false, nullptr, "x", false, false},
    };
    for (const auto& c : cases) {
        // The hook keeps counting across cases, so the count restarts for each one.
        beeps = 0;
        bool stayedOpen = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The box is set before the address, because ticking it can put an offered address
            // into that field.
            pilot.check(IDC_TCPIP_ACCESS, c.tcpIp);
            if (c.address)
                pilot.setText(IDC_IP_ADDRESS, c.address);
            pilot.setText(IDC_NODE, c.node);
            pilot.check(IDC_DOUBLE_PROTOCOL, c.doubleProtocol);
            pilot.press(IDOK);
            // Has to be read between the two presses: Cancel ends the dialog whether or not OK was
            // refused.
            stayedOpen = !pilot.ended();
            pilot.press(IDCANCEL);
        });
        CDeviceDialog dialog(device, &doc);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.what;
        EXPECT_TRUE(stayedOpen) << c.what;
        EXPECT_EQ(beeps > 0, c.beeped) << c.what;
    }
    // None of the refused numbers may have reached the device, which still has node 0.
    EXPECT_EQ(device->m_Params.m_nNode, 0);
    // The hook refers to the local counter, so it must not stay installed after the test returns.
    win32::setMessageBeepHook(previous);
}

TEST_F(DeviceDialogTest, aNodeDeviceIsStoredWithoutAnAddress)
{
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(IDC_TCPIP_ACCESS, false);
        pilot.setText(IDC_NODE, "12");
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.Apply();
    EXPECT_EQ(std::string(device->m_Params.m_strIPAddress), "0.0.0.0");
    EXPECT_EQ(device->m_Params.m_nNode, 12);
}

TEST_F(DeviceDialogTest, theTagDatabaseIsChosenAmongExistingMdbFiles)
{
    device->m_Params.m_TagFile.m_Path = "old.mdb";
    BOOL open = FALSE;
    std::string extension;
    DWORD flags = 0;
    std::vector<std::pair<std::string, std::string>> filters;
    // The presenter takes the place of the file dialog: it notes how the dialog was set up, fills
    // in a path and answers OK.
    const auto previous = AfxSetFileDialogPresenter([&](CFileDialog& shown) -> INT_PTR {
        open = shown.m_bOpenFileDialog;
        extension = shown.m_strDefExt.GetString();
        flags = shown.m_dwFlags;
        for (const auto& [name, pattern] : shown.m_filters)
            filters.emplace_back(name.GetString(), pattern.GetString());
        shown.m_strFileName = "/data/plant.mdb";
        return IDOK;
    });
    std::string before, after;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        before = pilot.text(IDC_TAG_DATABASE);
        // The presenter answers within this press, so the field already holds the new path when it
        // is read on the next line.
        pilot.press(IDC_BROWSE_TAG_DATABASE);
        after = pilot.text(IDC_TAG_DATABASE);
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    AfxSetFileDialogPresenter(previous);
    EXPECT_EQ(before, "old.mdb");
    EXPECT_EQ(after, "/data/plant.mdb");
    EXPECT_TRUE(open);
    EXPECT_EQ(extension, "mdb");
    ASSERT_FALSE(filters.empty());
    EXPECT_EQ(filters[0], (std::pair<std::string, std::string>{"Pavimo's Tags database Files (*.mdb)", "*.mdb"}));
    // The flag has the file dialog itself refuse a name that does not exist.
    EXPECT_NE(flags & OFN_FILEMUSTEXIST, 0u);
    dialog.Apply();
    EXPECT_EQ(std::string(device->m_Params.m_TagFile.m_Path), "/data/plant.mdb");
}

// OK with a database path takes the device's tag file from it; a path that
// names no database keeps the copy the device had.
TEST_F(DeviceDialogTest, applyingATagDatabaseReadsTheDevicesTagFileFromIt)
{
    const std::string path = mdbtest::makeTagDatabase(folder);
    // The rows hang together by their keys: 'Site' ties the group to its dictionary, and 4 ties
    // the tag to the group.
    mdbtest::runSql(path, R"(
INSERT INTO DictionaryTable VALUES ('Site', 'Modbus RTU', 'TestPlcPlugin.dll', 'Generic', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (4, 'Site', 'Boilers');
INSERT INTO TagTable VALUES (4, 'Pressure', 'DW40', 'WORD(Bin)', 'bar');
)");
    // No such file is created, so loading from this path has to fail.
    const std::string gone = (folder.path() / "gone.mdb").string();
    // The order matters: the good path fills the tag file first, so the second round can show that
    // a failed load keeps the copy already there.
    for (const std::string& typed : {path, gone}) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(IDC_TAG_DATABASE, typed.c_str());
            pilot.press(IDOK);
        });
        CDeviceDialog dialog(device, &doc);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        dialog.Apply();
        const CPav32TagFile& file = device->m_Params.m_TagFile;
        // The path follows what was typed even when nothing could be loaded from it; m_LoadFailed
        // tells the two apart.
        EXPECT_EQ(std::string(file.m_Path), typed);
        EXPECT_EQ(bool(file.m_LoadFailed), typed == gone);
        ASSERT_EQ(file.m_Dictionaries.size(), 1u) << typed;
        ASSERT_EQ(file.m_Dictionaries[0]->m_Groups.size(), 1u) << typed;
        EXPECT_EQ(std::string(file.m_Dictionaries[0]->m_Groups[0]->m_Tags.at(0)->m_Tag), "Pressure") << typed;
    }
}

TEST_F(DeviceDialogTest, theListShowsDoubleProtocolPluginsWithTheDevicesSelected)
{
    std::vector<std::string> files;
    int selected = -1;
    bool ok = false, listEnabled = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        files = listedPluginFiles(pilot);
        selected = pilot.selection(IDC_PLUGIN_LIST);
        ok = pilot.isEnabled(IDOK);
        listEnabled = pilot.isEnabled(IDC_PLUGIN_LIST);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_Device-107-plugins.png").string());
        pilot.press(IDOK);
    });
    // Kept as a plain pointer to compare identity after Apply; the device goes on owning the
    // object.
    CDeviceDriver* own = device->m_Params.m_pDriver.get();
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The order of the rows is not under test, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"P32MPLC014.dll", "P32MPLC107.dll", "P32MPLC214.dll", "P32MPLC937.dll"}));
    ASSERT_GE(selected, 0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(listEnabled);
    dialog.Apply();
    EXPECT_EQ(device->m_Params.m_pDriver.get(), own) << "the same plug-in keeps the same driver object";
    EXPECT_TRUE(texts(messages).empty());
}

// Another plug-in chosen becomes the device's only with OK; Cancel leaves the
// device its own driver object and setup.
TEST_F(DeviceDialogTest, anotherPluginTakesEffectOnlyThroughOk)
{
    CDeviceDriver* own = device->m_Params.m_pDriver.get();
    // A value other than the plug-in's starting node number, which is 3, so a setup that was reset
    // or replaced would differ from the copy taken next.
    own->m_Setup.common.nodeId = 9;
    const uPLCSETUP before = own->m_Setup;
    // Cancel has to come first: the OK round gives the device another driver object, after which
    // the pointer in own may no longer be used.
    for (const INT_PTR end : {IDCANCEL, IDOK}) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ASSERT_TRUE(pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC014.dll")));
            // A second change drops the object the first one made.
            ASSERT_TRUE(pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC107.dll")));
            // Coming back to the first choice must give a working driver again, although the
            // object made for it earlier has been dropped.
            ASSERT_TRUE(pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC014.dll")));
            EXPECT_TRUE(pilot.isEnabled(IDOK));
            pilot.press(static_cast<int>(end));
        });
        CDeviceDialog dialog(device, &doc);
        ASSERT_EQ(dialog.DoModal(), end);
        if (end == IDCANCEL) {
            EXPECT_EQ(device->m_Params.m_pDriver.get(), own);
            // The same object is not enough; its setup must also be unchanged, byte for byte.
            EXPECT_EQ(std::memcmp(&own->m_Setup, &before, sizeof before), 0);
            continue;
        }
        dialog.Apply();
        ASSERT_NE(device->m_Params.m_pDriver, nullptr);
        EXPECT_EQ(std::string(device->m_Params.m_pDriver->m_DllName), "P32MPLC014.dll");
        EXPECT_NE(device->m_Params.m_pDriver->m_Module, nullptr);
    }
}

// The plug-in of a device with tags or groups cannot change; its controller
// setup can, and once it is confirmed the device's own tags are converted
// again, not those of its groups. A cancelled setup converts nothing.
TEST_F(DeviceDialogTest, aDeviceWithTagsKeepsItsPluginAndSetupReconvertsItsOwnTags)
{
    constexpr int kSetupSlaveId = 517;  // the test plug-in's node number edit
    // The checks below rely on this starting value: 3 must survive the cancelled setup and become
    // 9 after the confirmed one.
    ASSERT_EQ(device->m_Params.m_pDriver->m_Setup.common.nodeId, 3);
    OMirNETDemoTag* own = addTag(*device, "Own");
    OMirNETDemoTag* inGroup = addTag(*addGroup(*device, "G"), "Deep");
    // Cancel comes first because a confirmed setup stays with the driver; after the OK round the
    // node number would no longer be 3.
    for (const int setupEnd : {IDCANCEL, IDOK}) {
        for (OMirNETDemoTag* tag : {own, inGroup}) {
            // Each round starts from the driver's template, whose m_IsNew is 1. A conversion sets
            // it to 0, which shows whether a tag was converted in this round.
            tag->m_Reference = device->m_Params.m_pDriver->m_TagTemplate;
            ASSERT_EQ(tag->m_Reference.m_IsNew, 1);
        }
        bool listEnabled = true, setupShown = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            listEnabled = pilot.isEnabled(IDC_PLUGIN_LIST);
            // Queued while the device dialog is already running, so the next dialog to open, the
            // controller setup, takes this script. Queued any earlier it would stand in line with
            // the device dialog's own.
            win32::scriptNextDialog([&](win32::DialogPilot& setup) {
                setupShown = true;
                if (setupEnd == IDOK)
                    win32::renderWindowToPng(
                        setup.dialog(),
                        (testsupport::dialogPictureFolder() / "MirNETOPC_Device-107-ControllerSetup.png").string());
                // The cancelled round types 8, a number that neither result allows, so a value
                // kept by mistake would show up in the last check.
                setup.setText(kSetupSlaveId, setupEnd == IDOK ? "9" : "8");
                setup.press(setupEnd);
            });
            pilot.press(IDC_CONTROLLER_SETUP);
            // The device dialog is cancelled in both rounds, so whatever changes below comes from
            // the setup dialog alone.
            pilot.press(IDCANCEL);
        });
        CDeviceDialog dialog(device, &doc);
        ASSERT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(listEnabled);
        EXPECT_TRUE(setupShown);
        EXPECT_EQ(own->m_Reference.m_IsNew, setupEnd == IDOK ? 0 : 1) << "converted again only after OK";
        EXPECT_EQ(inGroup->m_Reference.m_IsNew, 1) << "a group's tags are left alone";
        // The confirmed setup stays with the driver object although the
        // device dialog was cancelled.
        EXPECT_EQ(device->m_Params.m_pDriver->m_Setup.common.nodeId, setupEnd == IDOK ? 9 : 3);
    }
}

TEST_F(DeviceDialogTest, aPluginThatIsNotInstalledIsNamedAndOkWaitsForAnother)
{
    // This name is not among the listed plug-ins, so the dialog opens with no row selected and OK
    // disabled.
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("P32MPLC555.dll"));
    bool okAtStart = true, okAfterChoice = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        okAtStart = pilot.isEnabled(IDOK);
        EXPECT_EQ(pilot.selection(IDC_PLUGIN_LIST), -1);
        pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC937.dll"));
        okAfterChoice = pilot.isEnabled(IDOK);
        pilot.press(IDOK);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAfterChoice);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Can't load driver P32MPLC555.dll.");
    // The type also carries the button bits; the mask leaves the icon to compare.
    EXPECT_EQ(messages.shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    dialog.Apply();
    EXPECT_EQ(std::string(device->m_Params.m_pDriver->m_DllName), "P32MPLC937.dll");
}

// Refresh scans the program folder; a plug-in the registry listed but the
// folder does not hold is dropped, and OK waits for another choice.
TEST_F(DeviceDialogTest, refreshDropsAPluginTheFolderDoesNotHold)
{
    std::vector<std::string> after;
    bool ok = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The plug-in about to disappear is selected first, so Refresh has to drop the selection
        // as well as the row.
        ASSERT_TRUE(pilot.choose(IDC_PLUGIN_LIST, pluginRow(pilot, "P32MPLC214.dll")));
        pilot.press(IDC_REFRESH_PLUGINS);
        after = listedPluginFiles(pilot);
        ok = pilot.isEnabled(IDOK);
        EXPECT_EQ(pilot.selection(IDC_PLUGIN_LIST), -1);
        pilot.press(IDCANCEL);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(std::find(after.begin(), after.end(), "P32MPLC214.dll"), after.end());
    EXPECT_FALSE(ok);
    EXPECT_NE(device->m_Params.m_pDriver, nullptr) << "Cancel keeps the device's own";
}

}  // namespace

// The driver and file names of the double-protocol plug-ins the program
// ships show whole in the plug-in list: their columns are at least as wide as
// the list itself makes a column that fits its texts in its own font, and no
// cell text is wider than its column. The narrow columns keep what is left.
TEST_F(DeviceDialogTest, theListShowsTheDriverAndFileNamesWhole)
{
    // One plug-in entry as it is put in the registry: file name, project code and driver name.
    struct Shipped {
        const char* dll;
        BYTE code;
        const char* name;
    };
    // The trailing spaces are part of the names and count towards the width the list has to give
    // them.
    constexpr Shipped kShipped[] = {
        {"P32MPLC094.DLL", 94, "A-B DeviceNet  "}, {"P32MPLC015.DLL", 15, "A-B DH-485  "},
        {"P32MPLC937.DLL", 60, "MirNET Demo"},     {"P32MPLC214.DLL", 214, "Memory  "},
    };
    CPlcInfoList installed;
    for (const Shipped& entry : kShipped) {
        auto* info = new CPlcInfo;
        info->SetDLLName(entry.dll);
        info->SetProjectCode(entry.code);
        info->SetName(entry.name);
        info->SetVersion("3.01", entry.code);
        info->SetDLLVersion("3.01.0");
        // The list shows double-protocol plug-ins, so an entry without this mark would be filtered
        // out and the row count would fall short.
        info->SetDProto(1);
        installed.AddTail(info);
    }
    // Saved before the dialog is made, so that it lists these four plug-ins instead of the ones
    // the fixture set up.
    ASSERT_TRUE(installed.SaveToRegistry());
    // These two columns must also be as wide as the list's own fit; the others just must not cut
    // their texts.
    constexpr int kNameColumns[] = {0, 2};
    int rows = 0, columns = 0;
    std::vector<std::string> cut;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND list = GetDlgItem(pilot.dialog(), IDC_PLUGIN_LIST);
        rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        // LVM_GETCOLUMN fails for an index past the last column, so the loop ends with the count:
        // 0 to 3 succeed, 4 fails, and columns is 4.
        for (LVCOLUMN column{}; column.mask = LVCF_WIDTH,
                                SendMessage(list, LVM_GETCOLUMN, columns, reinterpret_cast<LPARAM>(&column));)
            ++columns;
        // Taken before LVM_SETCOLUMNWIDTH below changes the columns, so these are the widths the
        // dialog itself chose.
        std::vector<int> widths;
        for (int column = 0; column < columns; ++column)
            widths.push_back(static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0)));
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_Device-107-names.png").string());
        const HDC dc = GetDC(list);
        // GetTextExtentPoint32 measures with the font selected into the device context, so the
        // list's own font has to go in first.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                char text[128] = {};
                LVITEM item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessage(list, LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
                SIZE extent{};
                GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
                // A text exactly as wide as its column still counts as whole.
                if (extent.cx > widths[static_cast<std::size_t>(column)])
                    cut.push_back(std::string(text) + " (" + std::to_string(extent.cx) + " pixels) in column " +
                                  std::to_string(column) + " of " + std::to_string(widths[static_cast<std::size_t>(column)]));
            }
        // The old font goes back in before the device context is released, so the list's font is
        // not left selected in it.
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        for (const int column : kNameColumns) {
            // The list works out the width itself here, including the margins that a bare text
            // measurement leaves out. A column can therefore pass the check above and fail this
            // one.
            SendMessage(list, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
            const int fitting = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0));
            if (widths[static_cast<std::size_t>(column)] < fitting)
                cut.push_back("column " + std::to_string(column) + " of " +
                              std::to_string(widths[static_cast<std::size_t>(column)]) + " pixels, fitting its texts " +
                              std::to_string(fitting));
        }
        pilot.press(IDCANCEL);
    });
    CDeviceDialog dialog(device, &doc);
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, static_cast<int>(std::size(kShipped)));
    EXPECT_EQ(columns, 4);
    // Compared with an empty list rather than by size, so a failure prints each text or column
    // that did not fit.
    EXPECT_EQ(cut, std::vector<std::string>{});
}
