// The transfer manager's settings ("compar.cfg" and the Options key), its
// USB stick copies and its guard against a second job.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestHost.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "senddlg/CDownMgr.h"
#include "senddlg/SendDlgHost.h"
#include "testsupport/CutWrite.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32/user_settings.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// the size or the contents they expect.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The five line settings in the order in which the settings file holds them: port, parity, baud,
// stop, data. Expected values below are written in this order, so {1, 0, 8, 1, 1} means port code
// 1, parity 0 and baud code 8.
struct Line {
    int port, parity, baud, stop, data;
    bool operator==(const Line&) const = default;
};

Line lineOf(CDownMgr& manager) {
    return {manager.GetPort(), manager.GetParity(), manager.GetBaud(), manager.GetStop(), manager.GetData()};
}

// Builds a settings file as 32-bit integers followed by zeros up to `size`. A size below the 20
// bytes of five fields cuts the last field short, which is how the test of short files gets its 19
// bytes.
std::string settingsFile(const std::vector<int32_t>& fields, std::size_t size) {
    std::string bytes(size, '\0');
    std::memcpy(bytes.data(), fields.data(), std::min(size, fields.size() * 4));
    return bytes;
}

}  // namespace

// The route is state of the link and is shared by every manager in the process. A new manager must
// therefore set it to serial even when the registry says nothing, or the route of an earlier one
// would stay in force.
TEST(DownMgrSettings, NothingStoredGivesTheDefaultsAndTheSerialRoute) {
    TestHost host;
    SetEthAccess(1);  // left by an earlier manager whose panel was on Ethernet
    CDownMgr manager;
    EXPECT_EQ(lineOf(manager), (Line{1, 0, 8, 1, 1}));
    EXPECT_EQ(manager.IsEthernet(), 0);
    EXPECT_EQ(manager.IsUsbDiskUsed(), 0);
    EXPECT_FALSE(TestHost::ethernetRouteChosen());

    // The same for a key that holds no link choice, and again at Init.
    host.setText("USB Disk", "/media/stick/");
    SetEthAccess(1);
    CDownMgr another;
    EXPECT_FALSE(TestHost::ethernetRouteChosen());
    // The constructor has just put the route back to serial, so it is set to Ethernet once more to
    // show that Init resets it too.
    SetEthAccess(1);
    another.Init();
    EXPECT_FALSE(TestHost::ethernetRouteChosen());
}

TEST(DownMgrSettings, OptionsKeyGivesAddressLinkAndUsbDisk) {
    TestHost host;
    host.setNumber("IP Address", 0x0100A8C0);  // 192, 168, 0, 1 from the lowest byte
    host.setNumber("Ethernet Download", 1);
    host.setNumber("Use USB Disk", 0);
    host.setText("USB Disk", "/media/stick/");
    CDownMgr manager;
    const BYTE* ip = manager.IpAddress();
    EXPECT_EQ((std::vector<int>{ip[0], ip[1], ip[2], ip[3]}), (std::vector<int>{192, 168, 0, 1}));
    EXPECT_EQ(manager.IsEthernet(), 1);
    EXPECT_EQ(manager.IsUsbDiskUsed(), 0);
    EXPECT_EQ(std::string(manager.GetUsbDisk()), "/media/stick/");
    EXPECT_TRUE(TestHost::ethernetRouteChosen());
    char address[260] = {};
    // The link keeps the panel's address as text of its own. Reading it back shows that the
    // constructor handed the stored address on and did not only keep it in the manager.
    EthGetCurIPAddress(address);
    EXPECT_STREQ(address, "192.168.0.1");

    host.setNumber("Ethernet Download", 0);
    // The first manager still exists and had chosen Ethernet. The route follows the manager
    // constructed last, here one that reads a 0.
    CDownMgr serial;
    EXPECT_FALSE(TestHost::ethernetRouteChosen());
}

// Each value is stored with the other registry type: text where a number is expected, and a number
// for the disk name. The manager must look at the type, since "1" taken as raw bytes would not be
// the number 1.
TEST(DownMgrSettings, ValuesOfTheWrongTypeAreIgnored) {
    TestHost host;
    host.setText("Ethernet Download", "1");
    host.setText("IP Address", "10.0.0.1");
    host.setNumber("USB Disk", 7);
    host.setText("Use USB Disk", "yes");
    CDownMgr manager;
    EXPECT_EQ(manager.IsEthernet(), 0);
    const BYTE* ip = manager.IpAddress();
    // The bytes are joined with OR, so the result is 0 only when each of the four is 0.
    EXPECT_EQ(ip[0] | ip[1] | ip[2] | ip[3], 0);
    EXPECT_EQ(std::string(manager.GetUsbDisk()), "");
    EXPECT_EQ(manager.IsUsbDiskUsed(), 0);
}

TEST(DownMgrSettings, SavedSettingsFileReadsBackWithZerosAfterTheFields) {
    TestHost host;
    {
        // The manager lives in a block of its own because the file is written when it is
        // destroyed, and the test reads the file straight afterwards.
        CDownMgr manager;
        manager.SetPort(3);
        manager.SetParity(2);
        manager.SetBaud(7);
        manager.SetStop(0);
        // The value for "no selection" has to survive the round trip, so the fields must be read
        // back as signed numbers.
        manager.SetData(-1);
    }  // the destructor saves
    const std::string bytes = readAll(fs::path(host.folder()) / "compar.cfg");
    // Five fields of 4 bytes make 20, and 400 bytes of zeros follow them.
    ASSERT_EQ(bytes.size(), 420u);
    EXPECT_EQ(bytes.substr(20), std::string(400, '\0'));
    CDownMgr manager;
    EXPECT_EQ(lineOf(manager), (Line{3, 2, 7, 0, -1}));
}

// A host in the program folder (the editor) keeps the line settings in the
// user's copy: the shipped folder is read-only once installed.
TEST(DownMgrSettings, AProgramFolderHostKeepsItsSettingsInTheUsersCopy) {
    TestHost host;
    const std::string folder = win32::programFolder() + "/";
    // This replaces the identity that TestHost set, and it must happen before a manager is
    // constructed, because the settings path depends on the host's folder.
    senddlg::setHostIdentity(senddlg::HostIdentity{TestHost::kRegistryKey, TestHost::kAppName, folder});
    const fs::path shipped = fs::path(folder) / "compar.cfg";
    const fs::path copy = win32::userCopyOf(shipped.string());
    ASSERT_FALSE(copy.empty());
    ASSERT_FALSE(fs::exists(shipped)) << "the program folder ships no line settings";
    {
        CDownMgr manager;
        manager.SetPort(2);
        manager.SetBaud(6);
    }  // the destructor saves
    // The result is noted first and a stray file is removed before the check reports it. Otherwise
    // one failure would leave the file behind, and the assertion above would stop the following
    // runs.
    const bool shippedWritten = fs::exists(shipped);
    if (shippedWritten) fs::remove(shipped);
    EXPECT_FALSE(shippedWritten) << "the settings were written into the program folder";
    ASSERT_EQ(readAll(copy).size(), 420u);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next manager reads it. The values differ from those saved above, which shows that
    // the copy is really read again.
    std::ofstream(copy, std::ios::binary) << settingsFile({3, 1, 5, 0, 0}, 20);
    {
        CDownMgr manager;
        EXPECT_EQ(lineOf(manager), (Line{3, 1, 5, 0, 0})) << "the user's copy is read";
    }
    EXPECT_FALSE(fs::exists(shipped));
}

// The disk fills up while the line settings are saved over the ones saved
// before: nothing is said (a file that cannot be made is skipped), and the
// earlier file is there byte for byte, with nothing beside it.
TEST(DownMgrSettings, ASaveTheDiskCutsShortLeavesTheSettingsSavedBefore) {
    TestHost host;
    win32::MessageBoxSink boxes;
    testsupport::expectACutWriteKeepsTheFile(
        fs::path(host.folder()) / "compar.cfg",
        [&](const std::string& file, int round) {
            {
                // Each round saves another port, so the new contents can be told from the file
                // saved before. The other four fields stay at their defaults, and the result tells
                // whether the complete new file was written.
                CDownMgr manager;
                manager.SetPort(round + 2);
            }  // the destructor saves
            EXPECT_TRUE(boxes.shown().empty());
            return readAll(file) == settingsFile({round + 2, 0, 8, 1, 1}, 420);
        },
        100);
}

// The fields are taken together or not at all. With 19 bytes four of them are complete, yet the
// expected line is all defaults; 20 bytes are enough. From 5000 bytes only the first 20 count, and
// the rest must not run over the manager's own storage.
TEST(DownMgrSettings, SettingsFilesOfAnyLengthAreReadSafely) {
    struct Case {
        const char* name;
        std::string bytes;
        Line expected;
    };
    const Case cases[] = {
        {"empty", "", {1, 0, 8, 1, 1}},
        {"shorter than the fields", settingsFile({0, 1, 6, 0, 0}, 19), {1, 0, 8, 1, 1}},
        {"just the fields", settingsFile({0, 1, 6, 0, 0}, 20), {0, 1, 6, 0, 0}},
        {"longer than a settings file", settingsFile({2, 2, 7, 1, 0}, 5000), {2, 2, 7, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case brings a new folder, so the file of the previous case, which
        // the manager's destructor has saved again, is not read.
        TestHost host;
        std::ofstream(fs::path(host.folder()) / "compar.cfg", std::ios::binary) << c.bytes;
        CDownMgr manager;
        EXPECT_EQ(lineOf(manager), c.expected);
    }
}

// The copy goes into the folder MIRAK on the stick, which is made when it is missing. A second
// copy under the same name replaces the first.
TEST(DownMgrSettings, UsbStickCopiesStayInsideTheTransferFolder) {
    TestHost host;
    testsupport::TempFolder stick;
    CDownMgr manager;
    // The disk is given with a closing slash, in the form in which the drive list stores it.
    manager.SetUsbDisk((stick.path().string() + "/").c_str());
    const fs::path source = host.folder() + "keypad.bin";
    std::ofstream(source, std::ios::binary) << "first";

    ASSERT_EQ(manager.CopyFileToUsbStick(source.c_str(), "KEYPAD.BIN"), 1);
    EXPECT_EQ(readAll(stick.path() / "MIRAK" / "KEYPAD.BIN"), "first");
    std::ofstream(source, std::ios::binary) << "second";
    ASSERT_EQ(manager.CopyFileToUsbStick(source.c_str(), "KEYPAD.BIN"), 1);
    EXPECT_EQ(readAll(stick.path() / "MIRAK" / "KEYPAD.BIN"), "second");

    // The file comes back as the path of a temporary copy that belongs to the caller, which is why
    // the test removes it.
    CString copy = manager.GetFileFromUsbStick("KEYPAD.BIN");
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(fs::path(copy.GetString()).filename().string().find("kel"), std::string::npos);
    EXPECT_EQ(readAll(copy.GetString()), "second");
    fs::remove(copy.GetString());

    // A name must be a plain file name. Both kinds of separator are refused, as are ".." and the
    // empty name, and the refusal holds in both directions: 0 from the copy to the stick, an empty
    // path from the copy back.
    for (const char* name : {"../escape.bin", "sub/file.bin", "sub\\file.bin", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager.CopyFileToUsbStick(source.c_str(), name), 0);
        EXPECT_TRUE(manager.GetFileFromUsbStick(name).IsEmpty());
    }
    // From inside MIRAK, "../escape.bin" would lead to the root of the stick, so that is where a
    // stray file would show.
    EXPECT_FALSE(fs::exists(stick.path() / "escape.bin"));
}

TEST(DownMgrSettings, FileMissingOnTheStickLeavesNoTemporaryFile) {
    TestHost host;
    testsupport::TempFolder stick;
    testsupport::TempFolder temporary;
    // Temporary files are sent to a folder that only this test uses. If it is empty afterwards,
    // the failed copy left nothing behind.
    setenv("TMPDIR", temporary.path().c_str(), 1);
    CDownMgr manager;
    manager.SetUsbDisk((stick.path().string() + "/").c_str());
    EXPECT_TRUE(manager.GetFileFromUsbStick("MISSING.BIN").IsEmpty());
    EXPECT_TRUE(fs::is_empty(temporary.path()));
    unsetenv("TMPDIR");
}

// Init creates the window hidden, and the manager counts as used while the window is shown. A job
// asked for in that state returns before it opens or creates a file: no message appears, the job
// stays empty and no list file is made.
TEST(DownMgrSettings, DownloadWhileTheWindowIsShownIsIgnored) {
    TestHost host;
    win32::MessageBoxSink boxes;
    CDownMgr manager;
    manager.Init();
    ASSERT_TRUE(manager.TransferWindow().WindowExists());
    EXPECT_EQ(manager.IsUsed(), 0);
    manager.TransferWindow().ShowWindow(SW_SHOW);
    EXPECT_EQ(manager.IsUsed(), 1);
    manager.Download(CString((host.folder() + "missing.bin").c_str()), 6, 1);
    EXPECT_TRUE(boxes.shown().empty());  // not even the missing file is noticed
    EXPECT_EQ(manager.TransferWindow().JobSize(), 0);
    EXPECT_EQ(manager.UploadSSFDCFileProps("list.bin"), 0);
    EXPECT_FALSE(fs::exists(fs::path(host.folder()) / "list.bin"));
    manager.TransferWindow().ShowWindow(SW_HIDE);

    // The same call as before. With the window hidden it gets as far as opening the file, so the
    // missing file is reported now.
    manager.Download(CString((host.folder() + "missing.bin").c_str()), 6, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not download! File with data can not be opened!");
}
