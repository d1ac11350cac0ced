// The VT100 terminal emulation through the driver manager: identity, the
// setup and its dialog, the protocol parameters from "VT100.INI" and the
// special file with the key table.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "testsupport/ProgramFolderFile.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;
using plctest::picture;

// Positions count from the start of the special file, not of the image: V and N, the 12-byte head,
// then record 0 at byte 14.
constexpr std::size_t kKeysAt = 2;           // behind V and N when there are no big characters
constexpr std::size_t kRecordsAt = kKeysAt + 12;

// A Windows folder of the test's own, with or without a VT100.INI; the file
// shipped beside the plug-in is away while a test runs.
class Vt100 : public plctest::MemberFixture {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the shipped file is
    // away for the whole life of the fixture. LocateVt100Ini then ends at the Windows folder.
    testsupport::ProgramFolderFile shipped_{"VT100.INI"};
    void SetUp() override {
        // The process number in the name keeps test programs running side by side out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("vt100-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // Stands in for the Windows folder, so GetWindowsDirectory in the plug-in leads to the
        // file writeIni creates.
        setenv("PAVIMO_WINDIR", folder_.c_str(), 1);
        load(27);
    }
    void TearDown() override {
        // The base class finishes first, while the folder and the variable still exist.
        MemberFixture::TearDown();
        unsetenv("PAVIMO_WINDIR");
        fs::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // plug-in reads it. A second call replaces the earlier file.
    void writeIni(const std::string& text) { std::ofstream(folder_ / "VT100.INI") << text; }

    // The special file of a project whose first setup uses the file or not.
    std::vector<BYTE> specialFile(bool useFile, DWORD& end, std::size_t room = 8000) {
        auto project = std::make_unique<sPROJECT>();
        // A zeroed project has no font name, so no big characters are expected and the key table
        // begins at kKeysAt.
        std::memset(project.get(), 0, sizeof(sPROJECT));
        // Byte 10 of the first setup is the option byte, kOptionsAt in the plug-in.
        project->targetSetup.plcSetup[10] = useFile ? 1 : 0;
        HGLOBAL block = GlobalAlloc(GHND, room);
        auto* image = static_cast<BYTE*>(GlobalLock(block));
        // The file is put at offset 100, not 0, to show that the offset is honoured. The returned
        // end therefore includes these 100 bytes.
        end = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile")(project.get(), image, 100);
        // Copied out before the block is unlocked and freed; element 0 is the first byte of the
        // special file.
        std::vector<BYTE> out(image + 100, image + room);
        GlobalUnlock(block);
        GlobalFree(block);
        return out;
    }
    static std::string pressed(const std::vector<BYTE>& file, std::size_t key) {
        // Record 8, "Key1", starts at 14 + 82 * 8 = 670. The length in its first byte, not a
        // closing zero, ends the sequence.
        const BYTE* record = file.data() + kRecordsAt + 82 * key;
        return std::string(reinterpret_cast<const char*>(record + 2), record[0]);
    }
    static std::string released(const std::vector<BYTE>& file, std::size_t key) {
        // The released sequence lies behind the two lengths and the 40 bytes of the pressed one,
        // at byte 42, with its length in byte 1.
        const BYTE* record = file.data() + kRecordsAt + 82 * key;
        return std::string(reinterpret_cast<const char*>(record + 42), record[1]);
    }
    BYTE optionBits(BYTE useFile) {
        uPLCSETUP setup = setupOf(1);
        setup.bytes[10] = useFile;
        BYTE record[13];
        // Filling with ones makes a cleared bit visible and shows that the other bits of the
        // option byte survive. The 13 bytes reach just to the end of the node word at 11 and 12.
        std::memset(record, 0xFF, sizeof record);
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record, &setup, nullptr);
        return record[5];
    }
    fs::path folder_;
};

TEST_F(Vt100, NamesItselfAsTheTerminalEmulator) {
    // The protocol number given to S5Description.
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 45u);
    EXPECT_EQ(text(1), "45.45.74");
    EXPECT_EQ(text(2), "VT100         ");
    EXPECT_EQ(text(1015), "15");
    EXPECT_TRUE(driver.IsTerminalEmulator());
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    // An assertion, since the size and the bytes below cannot be read without the resource.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(bytes[16], 3);
    EXPECT_EQ(bytes[256], 45);
    EXPECT_EQ(bytes[257], 0x4A);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), "VT100 V4.10");
    EXPECT_EQ(FindResource(driver.GetHandle(), "FIELDREFPPG", RT_DIALOG), nullptr) << "no reference page";
}

TEST_F(Vt100, ANewSetupIsModelOneAtNodeTenAndTheDialogKeepsIt) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model, node = setup.common.nodeId;
    EXPECT_EQ(model, 1);
    EXPECT_EQ(setup.bytes[0], 0x16);
    EXPECT_EQ(node, 10);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 45);
    EXPECT_EQ(target->protocolVersionMinor, 45);
    EXPECT_EQ(target->protocolVersion, 0xA4);

    // A node other than 10, so that the 10 found afterwards must have come from applySetup.
    setup.common.nodeId = 77;
    // The script has to be in place before DoPlc opens the dialog; it runs while DoPlc is waiting
    // in it.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "VT100 Setup");
        // The model table has three entries, but the first has an empty text; the list shows
        // "AG90" and "CPU 945".
        EXPECT_EQ(pilot.items(518).size(), 2u);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pilot.dialog(), 518))) << "the model is fixed";
        pilot.check(544, true);
        picture(pilot.dialog(), "P32MPLC027-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    const WORD after = setup.common.nodeId;
    EXPECT_EQ(after, 10);
    // Ticking box 544 has set bit 0 of the option byte.
    EXPECT_EQ(setup.bytes[10] & 1, 1);
}

TEST_F(Vt100, TheControllerStringNamesTheTerminalAndItsModel) {
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    // Setup byte 1 holds the model. It starts as 2, so the 1 expected at the end can only come
    // from converting "VT100-AG90" back.
    project->targetSetup.plcSetup[1] = 2;
    char stored[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(stored, project.get());
    EXPECT_STREQ(stored, "VT100-CPU 945");
    exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project")("VT100-AG90", project.get());
    EXPECT_EQ(project->targetSetup.plcSetup[1], 1);
}

TEST_F(Vt100, OptionBitsComeFromAValidFileOnly) {
    // "yes" counts by its first letter and "No" does not, so with the option on 0x02 is set and
    // 0x01 stays clear.
    writeIni("[VT100]\nIdentifier=VT100\nDisableMenu=yes\nDisableAutoRepeat=No\n");
    EXPECT_EQ(optionBits(0) & 0x03, 0) << "the option is off";
    EXPECT_EQ(optionBits(0) & 0xFC, 0xFC) << "the other bits are kept";
    EXPECT_EQ(optionBits(1) & 0x03, 0x02);
    // Both options are on here, so a result of 0 shows that the whole file was refused for its
    // identifier.
    writeIni("[VT100]\nIdentifier=vt100\nDisableMenu=1\nDisableAutoRepeat=1\n");
    EXPECT_EQ(optionBits(1) & 0x03, 0) << "the identifier's case counts";

    uPLCSETUP setup = setupOf(2);
    setup.common.nodeId = 12;
    // Bytes 4 to 7 are read as one number; any value but 0 becomes 1 in record byte 0.
    setup.bytes[4] = 1;
    BYTE record[13] = {};
    // The 5 in the upper half must survive while model 2 puts a 1 into the lower half.
    record[1] = 0x50;
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                        nullptr);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 0x51);
    EXPECT_EQ(record[10], 2);
    // The node word is stored low byte first, so 12 stands here and the "node set" bit would go
    // into byte 12.
    EXPECT_EQ(record[11], 12);
    // Starts out zeroed, so the model and the compatibility value checked below must come from the
    // record.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                        nullptr);
    const WORD model = back.common.model;
    EXPECT_EQ(model, 2);
    EXPECT_EQ(back.bytes[4], 1);
}

TEST_F(Vt100, TheKeyTableTakesTheFileOnlyWhenTheOptionIsOn) {
    // "Enter" mixes digit cases, "Key1" changes both sequences, and the arrow keys are left out to
    // check their defaults.
    writeIni("[VT100]\nIdentifier=VT100\n[Pressed]\nEnter=~0d~0A\nKey1=one\n[Released]\nKey1=~1b[x\n");
    DWORD end = 0;
    auto file = specialFile(false, end);
    // 2 bytes for V and N, 12 for the head and 73 * 82 = 5986 for the records make 6000.
    EXPECT_EQ(end, 100u + 6000u);
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + kKeysAt)), "Keys-xxyyzz");
    EXPECT_EQ(pressed(file, 1), "\x1B[D");
    EXPECT_EQ(pressed(file, 5), "\r");
    EXPECT_EQ(pressed(file, 8), "1");
    // Record 72 is the last one, so this also confirms the length and order of the key list.
    EXPECT_EQ(pressed(file, 72), "?");
    EXPECT_EQ(released(file, 8), "");

    file = specialFile(true, end);
    EXPECT_EQ(pressed(file, 5), "\r\n") << "lower-case digits decode as upper-case ones";
    EXPECT_EQ(pressed(file, 8), "one");
    EXPECT_EQ(released(file, 8), "\x1B[x");
    EXPECT_EQ(pressed(file, 1), "\x1B[D") << "keys the file lacks keep their defaults";
}

TEST_F(Vt100, AnInvalidFileIsReportedAndTheDefaultsAreWritten) {
    writeIni("[VT100]\nIdentifier=VT10\n[Pressed]\nKey1=one\n");
    std::vector<std::string> shown;
    // The presenter catches the message instead of a box that waits for an answer.
    win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    DWORD end = 0;
    const auto file = specialFile(true, end);
    // Reset before the first assertion that can leave the test; otherwise the presenter would keep
    // a reference to the local list after its end.
    win32::setMessageBoxPresenter(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "No valid VT100.INI file found.");
    EXPECT_EQ(end, 6100u);
    EXPECT_EQ(pressed(file, 8), "one") << "the located file is still read";
}

TEST_F(Vt100, LongSequencesAreCutAndAShortImageIsLeftAlone) {
    // 43 characters are the most the 44-byte read buffer returns, so the cut to 40 seen below is
    // made by the key record. In "~zz~4" the first tilde has no digits behind it and the second
    // only one.
    writeIni("[VT100]\nIdentifier=VT100\n[Pressed]\nKey1=" + std::string(43, 'x') + "\nKey2=~zz~4\n");
    DWORD end = 0;
    auto file = specialFile(true, end);
    EXPECT_EQ(pressed(file, 8), std::string(40, 'x'));
    EXPECT_EQ(pressed(file, 9), "~zz~4") << "a tilde without two hexadecimal digits stands for itself";
    // Behind offset 100 only 4900 bytes remain for the 6000 needed.
    file = specialFile(false, end, 5000);
    EXPECT_EQ(end, 0u) << "the image has no room for the key table";
}

// The big characters of the project's font come from the Displays32.ini
// beside the plug-in: a copy of it is loaded from a folder with one of ours.
class Vt100BigCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vt100-big-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        char program[MAX_PATH] = {};
        GetModuleFileName(nullptr, program, sizeof program);
        // The plug-in looks for Displays32.ini beside its own module, so loading this copy makes
        // it read the one the test writes into the folder.
        fs::copy_file(fs::path(program).parent_path() / "P32MPLC027.so", folder_ / "P32MPLC027.so",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The special file's length, with the bytes it starts with.
    DWORD put(const char* characterSet, const char* bitmapFont, std::vector<BYTE>& head) {
        HMODULE module = LoadLibrary((folder_ / "P32MPLC027.so").c_str());
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves.
        EXPECT_NE(module, nullptr);
        if (module == nullptr) return 0;
        auto putFile = reinterpret_cast<decltype(&ExpPutSpecialFile)>(GetProcAddress(module, "ExpPutSpecialFile"));
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        // The two font name fields of the project. The texts are copied without their closing
        // zeros; the cleared project supplies them.
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 494, characterSet, std::strlen(characterSet));
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 734, bitmapFont, std::strlen(bitmapFont));
        HGLOBAL block = GlobalAlloc(GHND, 8000);
        auto* image = static_cast<BYTE*>(GlobalLock(block));
        const DWORD end = putFile(project.get(), image, 0);
        // Twelve bytes hold the ten of the "BIG" list and the first two letters of the key table's
        // head.
        head.assign(image, image + 12);
        GlobalUnlock(block);
        GlobalFree(block);
        FreeLibrary(module);
        return end;
    }
    fs::path folder_;
};

TEST_F(Vt100BigCharacters, AWholeListIsPassedOnAndAShortOneIsNot) {
    // "BIG" is complete with N = 2. "SHORT" claims three entries but has numbers for one. The
    // semicolon in "GROUPS" splits the numbers into two groups, where one is required.
    std::ofstream(folder_ / "Displays32.ini") << "[BIG Font]\nVT100BigChar=5,2,1,2,3,4,5,6,7,8\n"
                                                  "[SHORT Font]\nVT100BigChar=5,3,1,2,3,4\n"
                                                  "[GROUPS Font]\nVT100BigChar=5,1;1,2,3,4\n";
    std::vector<BYTE> head;
    // Ten bytes of big characters in place of two, then the 5998 of the key table.
    EXPECT_EQ(put("BIG", "SHORT", head), 6008u);
    EXPECT_EQ(head, (std::vector<BYTE>{5, 2, 1, 2, 3, 4, 5, 6, 7, 8, 'K', 'e'}));
    EXPECT_EQ(put("", "BIG", head), 6008u) << "without a character set the bitmap font names the section";
    // "BIG" stays as the bitmap font to show that it steps in for an empty character set name, not
    // for a list that is missing or refused.
    for (const char* invalid : {"SHORT", "GROUPS", "NONE"}) {
        EXPECT_EQ(put(invalid, "BIG", head), 6000u) << invalid;
        EXPECT_EQ(head[0], 0) << invalid;
        EXPECT_EQ(head[1], 0) << invalid;
        EXPECT_EQ(head[2], 'K') << invalid;
    }
}

}  // namespace
