// The USB stick commands on a real FAT volume: an image that mkfs.fat made,
// mounted through fusefat as the stick the drive choice offers, checked
// afterwards with fsck.fat and read with mdir.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "imagesdialogs/UsbCommands.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

// Runs the USB download and upload commands against a FAT image mounted in a temporary folder,
// with scripted dialogs and queued message box answers in place of a user. The fixture makes and
// mounts the image, points the drive choice at it through an environment variable and puts two
// code files in a firmware folder. Scripts and answers have to be queued before the command that
// uses them. The image is inspected with outside tools only after it is unmounted.
constexpr int kDrives = 6427, kBootList = 6444, kFirmList = 6445;

// The status stays -1 when the command could not be started or did not exit by itself, so a check
// for 0 covers these cases too.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Standard error is merged into the output so that a failed check can print the tool's own
// message. The pipe is read to its end before pclose, otherwise a tool with much output could
// block on a full pipe.
ToolRun runTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A code file of type 70 with compatibility code "AB".
void writeCodeFile(const fs::path& path, const std::string& name) {
    std::string bytes(256, '\0');
    bytes[12] = static_cast<char>(name.size());
    bytes.replace(13, name.size(), name);
    // The fields after the name shift with its length: for "BT70" the length 4 is at byte 12, the
    // name at 13 to 16 and v is 17, which puts "AB" at 27 and 28 and the version at 29 to 33.
    const std::size_t v = 13 + name.size();
    bytes[v + 10] = 'A';
    bytes[v + 11] = 'B';
    bytes.replace(v + 12, 5, "V5.80");
    std::ofstream(path, std::ios::binary) << bytes << std::string(5000, 'c');
}

// The document writes what the image builder would and reads a folder back.
struct FakeUsbDocument : imagesdialogs::UsbDocument {
    // Character 8 of each name is the first letter of its extension, so the three files hold 3000
    // times r, a or x and differ in content.
    bool WriteUsbFiles(const std::string& folder) override {
        written = folder;
        for (const char* name : {"project.rom", "project.app", "project.xrm"})
            std::ofstream(fs::path(folder) / name, std::ios::binary) << std::string(3000, name[8]);
        return true;
    }
    bool ReadFromUsb(const std::string& folder) override {
        read = folder;
        return fs::exists(fs::path(folder) / "project.rom");
    }
    int FirstFirmwareType() override { return firstType; }
    std::string written, read;
    int firstType = 70;
};

class UsbCommandsTest : public ::testing::Test {
protected:
    // A skip or a failed assertion ends the set-up early, but TearDown still runs; mounted_ is set
    // only after a successful mount, so nothing is unmounted that was never mounted.
    void SetUp() override {
        if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "this machine offers no FUSE device to mount the stick";
        image = (folder.path() / "stick.img").string();
        mount = folder.path() / "stick";
        fs::create_directories(mount);
        // The size is in blocks of 1024 bytes, which makes an 8 MiB volume.
        ASSERT_EQ(runTool("mkfs.fat -C " + image + " 8192").status, 0);
        const ToolRun mounted = runTool("fusefat -o rw+ " + image + " " + mount.string());
        ASSERT_EQ(mounted.status, 0) << mounted.output;
        mounted_ = true;
        setenv("PAVIMO_REMOVABLE_VOLUMES", mount.string().c_str(), 1);
        fs::create_directories(firmware());
        writeCodeFile(firmware() / "Boot70-0100-AB.bin", "BT70");
        writeCodeFile(firmware() / "Firm70-0580-AB.bin", "FW70");
    }
    void TearDown() override {
        unsetenv("PAVIMO_REMOVABLE_VOLUMES");
        unmount();
    }
    // Clearing the flag lets a test unmount early and TearDown call this again without effect.
    void unmount() {
        if (mounted_) runTool("fusermount -u " + mount.string());
        mounted_ = false;
    }
    fs::path firmware() const { return folder.path() / "FIRMWARE"; }

    testsupport::TempFolder folder;
    std::string image;
    fs::path mount;
    bool mounted_ = false;
    FakeUsbDocument document;
    win32::MessageBoxSink boxes;
};

TEST_F(UsbCommandsTest, ADownloadWritesTheProjectAndTheChosenCodeFilesOntoTheStick) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Entry 0 is "<Do not update>", so 1 is the first file offered.
        EXPECT_EQ(pilot.selection(kBootList), 1);
        EXPECT_EQ(pilot.selection(kFirmList), 1);
        pilot.press(IDOK);
    });
    imagesdialogs::DownloadToUsb(document, firmware().string(), nullptr, "Pavimo");
    EXPECT_TRUE(boxes.shown().empty()) << "no Mirak folder yet: no question";
    // The empty last part gives the expected path a trailing separator, which the folder passed to
    // the upload lacks.
    EXPECT_EQ(document.written, (mount / "Mirak" / "").string());
    EXPECT_EQ(readAll(mount / "Mirak" / "FIRM.BIN"), readAll(firmware() / "Firm70-0580-AB.bin"));
    EXPECT_EQ(readAll(mount / "Mirak" / "BOOT.BIN"), readAll(firmware() / "Boot70-0100-AB.bin"));
    EXPECT_FALSE(fs::exists(mount / "Mirak" / "MIPS.BIN"));
    // Unmounting first makes sure all writes have reached the image before fsck.fat and mdir open
    // it directly.
    unmount();
    const ToolRun check = runTool("fsck.fat -n " + image);
    EXPECT_EQ(check.status, 0) << check.output;
    const ToolRun listing = runTool("mdir -i " + image + " ::MIRAK");
    for (const char* name : {"project.rom", "project.app", "project.xrm", "FIRM.BIN", "BOOT.BIN"})
        EXPECT_NE(listing.output.find(name), std::string::npos) << name << "\n" << listing.output;
}

TEST_F(UsbCommandsTest, AnExistingFolderIsAskedForAndNoChangesNothing) {
    fs::create_directories(mount / "Mirak");
    std::ofstream(mount / "Mirak" / "old.rom") << "old";
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    boxes.queueAnswer(IDNO);
    imagesdialogs::DownloadToUsb(document, firmware().string(), nullptr, "Pavimo");
    // This must be an ASSERT, as the next line indexes the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Project files in this drive will be deleted. Do you wish to Continue?");
    EXPECT_TRUE(document.written.empty());
    EXPECT_EQ(readAll(mount / "Mirak" / "old.rom"), "old");

    // Yes empties the folder first; a single-file panel gets no code files.
    document.firstType = 56;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    boxes.queueAnswer(IDYES);
    imagesdialogs::DownloadToUsb(document, firmware().string(), nullptr, "Pavimo");
    EXPECT_FALSE(fs::exists(mount / "Mirak" / "old.rom"));
    EXPECT_TRUE(fs::exists(mount / "Mirak" / "project.rom"));
    // The one script queued, for the drive choice, has been used up.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(fs::exists(mount / "Mirak" / "FIRM.BIN"));

    // The upload reads the folder of the chosen stick.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Upload from USB");
        EXPECT_EQ(pilot.items(kDrives).size(), 1u);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(imagesdialogs::UploadFromUsb(document, nullptr));
    EXPECT_EQ(document.read, (mount / "Mirak").string());
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(imagesdialogs::UploadFromUsb(document, nullptr));
}

}  // namespace
