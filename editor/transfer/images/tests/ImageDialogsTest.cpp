// The ROM options dialogs, the USB drive choice and the USB firmware
// selection as a user drives them, with their pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "images/FirmwareFiles.h"
#include "afxui/CFileDialog.h"
#include "imagesdialogs/ProjectFileDialogs.h"
#include "imagesdialogs/RomOptionsDialogs.h"
#include "imagesdialogs/UsbDialogs.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32ui/dialog.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

constexpr int kFlashTypes = 261, kFirmware = 272, kProjectOnly = 265, kProtocolOnly = 266, kBoth = 268;
constexpr int kDrives = 6427;
constexpr int kBootList = 6444, kFirmList = 6445, kMipsList = 6446, kMserList = 6447, kMessage = 6448;

std::string Picture(const char* name) { return (testsupport::dialogPictureFolder() / name).string(); }

class RomOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("DISPLAYS32.INI", "[ExternalMem]\nFlash 1024=1,2\nFlash512=0,0,00\n");
        write("Pavimo32.ini", "[PanelCapabilities]\n4.50=1,2,3\n4.60b=1,2\n5=3\n");
        files = {(folder.path() / "DISPLAYS32.INI").string(), (folder.path() / "Pavimo32.ini").string()};
    }
    void write(const char* name, const std::string& text) { std::ofstream(folder.path() / name) << text; }

    testsupport::TempFolder folder;
    imagesdialogs::RomOptionsFiles files;
};

TEST_F(RomOptionsDialogTest, TheFlashFileOptionsNeedAUsableFlashTypeOnlyForBoth) {
    sROMOPTIONS options{0, ROM_PROJECT_ONLY, 0};
    imagesdialogs::CRomOptionsDialog dialog(files);
    dialog.SetOptions(&options);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Flash File Options");
        EXPECT_EQ(pilot.items(kFlashTypes), (std::vector<std::string>{"Flash 1024", "Flash512"}));
        EXPECT_EQ(pilot.selection(kFlashTypes), 0);
        EXPECT_EQ(pilot.selection(kFirmware), 2) << "the last version is proposed";
        EXPECT_TRUE(pilot.isChecked(kProjectOnly));
        EXPECT_FALSE(pilot.isEnabled(kFlashTypes));
        pilot.check(kBoth, true);
        EXPECT_TRUE(pilot.isEnabled(kFlashTypes));
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        // A flash type of zeros and commas only keeps OK off.
        pilot.choose(kFlashTypes, 1);
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.choose(kFlashTypes, 0);
        pilot.choose(kFirmware, 1);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Images-2304.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(options.romSize, 1048576u);
    EXPECT_EQ(options.contents, ROM_BOTH);
    EXPECT_EQ(options.firmwareVersion, 0x043C6200u);
}

TEST_F(RomOptionsDialogTest, RomSelectionStoresTheChoicesAndCancelClearsThem) {
    sROMOPTIONS options{77, ROM_PROJECT_ONLY, 0};
    imagesdialogs::RomSelectionRequest request{&options, files};
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(kBoth));
        pilot.choose(kFlashTypes, 1);
        pilot.check(kProtocolOnly, true);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Images-ROM_SELECTION.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(imagesdialogs::ShowRomSelectionDialog(nullptr, nullptr, request), IDOK);
    EXPECT_EQ(options.romSize, 524288u) << "a name without a blank";
    EXPECT_EQ(options.contents, ROM_PROTOCOL_ONLY);
    EXPECT_EQ(options.firmwareVersion, 0x05050000u);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(imagesdialogs::ShowRomSelectionDialog(nullptr, nullptr, request), 0);
    EXPECT_EQ(options.romSize, 0u);
    EXPECT_EQ(options.contents, 0u);
}

TEST(RomFileFilterTest, EachTypeHasItsFilter) {
    std::string filter;
    EXPECT_EQ(imagesdialogs::LoadFileFilter(2, 0, filter), std::strlen("EPROM file\t*.rom\t"));
    EXPECT_EQ(filter, std::string("EPROM file\0*.rom\0", 17));
    imagesdialogs::LoadFileFilter(3, 1, filter);
    EXPECT_EQ(filter, std::string("Network file (*.net)\0*.net\0", 27));
    imagesdialogs::LoadFileFilter(6, 0, filter);
    EXPECT_EQ(filter.substr(0, 16), "Icon file(*.ico)");
}

TEST(UsbDriveDialogTest, TheMountedRemovableVolumesAreOffered) {
    setenv("PAVIMO_REMOVABLE_VOLUMES", "/media/stick1:/media/stick2/", 1);
    imagesdialogs::CSelectUSBDriveDlg dialog(10461);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Download USB Files");
        EXPECT_EQ(pilot.items(kDrives), (std::vector<std::string>{"/media/stick1/", "/media/stick2/"}));
        EXPECT_EQ(pilot.selection(kDrives), 0);
        pilot.choose(kDrives, 1);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Images-647.png")));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetDrive(), "/media/stick2/");
    EXPECT_EQ(imagesdialogs::UsbFolderOf(dialog.GetDrive()), "/media/stick2/Mirak");
    unsetenv("PAVIMO_REMOVABLE_VOLUMES");
}

// A code file: its header name ("BT72", "FW70" ...) and version block.
void writeCodeFile(const std::filesystem::path& path, const std::string& name, const char code[2], const char* version) {
    std::vector<char> bytes(256, 0);
    bytes[12] = static_cast<char>(name.size());
    std::memcpy(bytes.data() + 13, name.data(), name.size());
    char* v = bytes.data() + 13 + name.size();
    v[10] = code[0];
    v[11] = code[1];
    std::memcpy(v + 12, version, std::min<std::size_t>(std::strlen(version), 11));
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

class UpdateFirmwareDialogTest : public ::testing::Test {
protected:
    std::filesystem::path firmware() const { return folder.path() / "FIRMWARE"; }
    testsupport::TempFolder folder;
};

TEST_F(UpdateFirmwareDialogTest, AType72BootAdmitsOnlyTheType70FilesOfItsCode) {
    std::filesystem::create_directories(firmware());
    writeCodeFile(firmware() / "Boot72-0100-AB.bin", "BT72", "AB", "V1.00.01");
    writeCodeFile(firmware() / "Firm70-0580-AB.bin", "FW70", "AB", "V5.80.12");
    writeCodeFile(firmware() / "Firm70-0590-CD.bin", "FW70", "CD", "V5.90.00");
    writeCodeFile(firmware() / "Firm70-0600-AB.BIN", "FW70", "AB", "V6.00.00");  // upper-case extension
    writeCodeFile(firmware() / "Mips72-0100-CD.bin", "MC72", "CD", "V1.00");
    imagesdialogs::CUpdateFwDlg dialog((folder.path() / "stick").string(), firmware().string(), 72);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Update Firmware to USB");
        EXPECT_EQ(pilot.items(kBootList), (std::vector<std::string>{"<Do not update>", "72/1000-B-1"}));
        EXPECT_EQ(pilot.items(kFirmList), (std::vector<std::string>{"<Do not update>", "70/5801-B-2"}));
        EXPECT_EQ(pilot.items(kMipsList), (std::vector<std::string>{"<Do not update>", "72/100-D"}));
        EXPECT_FALSE(pilot.isVisible(kMserList));
        // The last entry of each list is proposed: boot AB with MIPS CD.
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        EXPECT_EQ(pilot.text(kMessage), "Selected files are not  compatible!");
        pilot.choose(kMipsList, 0);
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        EXPECT_EQ(pilot.text(kMessage), "");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), Picture("Images-649.png")));
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const auto& chosen = dialog.GetChosenFiles();
    EXPECT_EQ(chosen[images::CODE_BOOT], "Boot72-0100-AB.bin");
    EXPECT_EQ(chosen[images::CODE_FIRM], "Firm70-0580-AB.bin");
    EXPECT_EQ(chosen[images::CODE_MIPS], "");
}

TEST_F(UpdateFirmwareDialogTest, Type70OffersItsOwnFilesAndAMissingFolderOnlyDoNotUpdate) {
    std::filesystem::create_directories(firmware());
    writeCodeFile(firmware() / "Boot70-0100-AB.bin", "BT70", "AB", "V1.00");
    writeCodeFile(firmware() / "Firm70-0580-CD.bin", "FW70", "CD", "V5.80");
    writeCodeFile(firmware() / "Firm71-0580-AB.bin", "FW71", "AB", "V5.80");
    {
        imagesdialogs::CUpdateFwDlg dialog("", firmware().string(), 70);
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.items(kFirmList).size(), 2u);
            // Changing the firmware list to a file of another code than the
            // boot's disables Update; "<Do not update>" enables it again.
            EXPECT_FALSE(pilot.isEnabled(IDOK));
            pilot.choose(kFirmList, 0);
            EXPECT_TRUE(pilot.isEnabled(IDOK));
            pilot.choose(kFirmList, 1);
            EXPECT_FALSE(pilot.isEnabled(IDOK));
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    win32::MessageBoxSink boxes;
    imagesdialogs::CUpdateFwDlg dialog("", (folder.path() / "none").string(), 70);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        for (int list : {kBootList, kFirmList, kMipsList}) EXPECT_EQ(pilot.items(list), std::vector<std::string>{"<Do not update>"});
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Problem in finding the files");
    for (const std::string& file : dialog.GetChosenFiles()) EXPECT_EQ(file, "");
}

// The open dialog of the project files: its filter and extension, and the
// type a tag file's choice opens as.
struct RecordingLoader : images::ProjectFileLoader {
    bool LoadProjectFile(int type, const std::string& path, void*) override {
        loaded.emplace_back(type, path);
        return true;
    }
    void ShowError(const std::string& text, UINT) override { errors.push_back(text); }
    std::vector<std::pair<int, std::string>> loaded;
    std::vector<std::string> errors;
};

TEST(ProjectFileDialogTest, TheChosenFileIsLoadedAsItsType) {
    testsupport::TempFolder folder;
    for (const char* name : {"Net.net", "Tags.utg", "Icon.ico"}) std::ofstream(folder.path() / name) << "x";
    std::string answer;
    std::vector<std::string> extensions;
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        extensions.push_back(dialog.m_strDefExt.GetString());
        if (answer.empty()) return IDCANCEL;
        dialog.m_strFileName = answer.c_str();
        return IDOK;
    });
    RecordingLoader loader;
    EXPECT_FALSE(imagesdialogs::OpenProjectFileDialog(loader, nullptr, 3, nullptr));
    answer = (folder.path() / "Net.net").string();
    EXPECT_TRUE(imagesdialogs::OpenProjectFileDialog(loader, nullptr, 3, nullptr));
    char element[MAX_PATH] = "";
    answer = (folder.path() / "Tags.UTG").string();
    std::filesystem::rename(folder.path() / "Tags.utg", answer);
    EXPECT_TRUE(imagesdialogs::OpenProjectFileDialog(loader, nullptr, 6, element));
    EXPECT_EQ(std::string(element), answer);
    answer = (folder.path() / "Icon.ico").string();
    EXPECT_TRUE(imagesdialogs::OpenProjectFileDialog(loader, nullptr, 6, element));
    AfxSetFileDialogPresenter(previous);
    EXPECT_EQ(extensions, (std::vector<std::string>{"net", "net", "utg", "utg"}));
    ASSERT_EQ(loader.loaded.size(), 3u);
    EXPECT_EQ(loader.loaded[0].first, 3);
    EXPECT_EQ(loader.loaded[1].first, 6);
    EXPECT_EQ(loader.loaded[2].first, 7) << "not a tag file: the icon type";
    EXPECT_TRUE(loader.errors.empty());
}

}  // namespace
