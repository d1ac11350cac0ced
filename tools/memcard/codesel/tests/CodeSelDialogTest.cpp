// The "Update firmware" window over a simulated card and a code folder.
#include <gtest/gtest.h>

#include "RawCardFixture.h"
#include "codesel/CodeSelDialog.h"
#include "codesel/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace cardtest;
using Items = std::vector<std::string>;

// A code file as the card holds it: header with name, compatibility mark and
// version text, then data.
Bytes codeFile(const std::string& name, const std::string& mark, const std::string& version) {
    // With n as the name's length, the name starts at 13, the size at 17 + n, the mark at 23 + n
    // and the version text at 25 + n. The mark therefore has two bytes and the version text
    // eleven, which "  310a 00  " fills exactly. A longer version text would run past the buffer,
    // while shorter texts stay padded with spaces.
    Bytes bytes(36 + name.size(), ' ');
    std::fill(bytes.begin(), bytes.begin() + 13, 0);
    bytes[0] = 1;
    bytes[12] = BYTE(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 13);
    std::fill(bytes.begin() + 13 + std::ptrdiff_t(name.size()), bytes.begin() + 23 + std::ptrdiff_t(name.size()), 0);
    std::copy(mark.begin(), mark.end(), bytes.begin() + 23 + std::ptrdiff_t(name.size()));
    std::copy(version.begin(), version.end(), bytes.begin() + 25 + std::ptrdiff_t(name.size()));
    // The size counts the header and the three data bytes added below. For "FW05" it is 40 + 3 =
    // 43, stored lowest byte first as 2B 00 00 00 from offset 21.
    const DWORD size = DWORD(bytes.size() + 3);
    for (int i = 0; i < 4; ++i) bytes[17 + name.size() + std::size_t(i)] = BYTE(size >> (8 * i));
    bytes.insert(bytes.end(), {1, 2, 3});
    return bytes;
}

// Gives each test a formatted raw card, an empty code folder and a dialog joined to both. Tests
// first add files or card contents and then open the window, because its lists and proposals
// depend on what is there at that time.
class CodeSelection : public WindowlessCardTest {
protected:
    void SetUp() override {
        WindowlessCardTest::SetUp();
        win32::ensureGuiApplication();
        insertFormattedRawCard(16);
        card_.useFAT = false;
        code_ = folder_.path() / "code";
        std::filesystem::create_directories(code_);
        std::filesystem::create_directories(folder_.path() / "panels");
        dialog_.locateSSFDCDevice(&card_);
        // The closing slash matters to the expected results: the chosen files come back as this
        // path with the file name directly behind it.
        dialog_.SetPath((code_.string() + "/").c_str());
    }
    void TearDown() override {
        // A script left over from a test that never opened its window would otherwise drive the
        // next test's dialog.
        win32::clearDialogScripts();
        WindowlessCardTest::TearDown();
    }
    void codeFiles(std::initializer_list<const char*> names) {
        for (const char* name : names) folder_.write("code/" + std::string(name), "code");
    }
    void cardHas(MIRAKCODETYPE kind, const std::string& name, const std::string& mark, const std::string& version) {
        const auto path = folder_.path() / "card.bin";
        writeFile(path, codeFile(name, mark, version));
        card_.DownloadMirakCode(path.c_str(), kind);
    }
    INT_PTR run(const std::function<void(win32::DialogPilot&)>& script) {
        // The script has to be registered before DoModal, which returns only once the window has
        // ended. Holding it by reference is enough, since it is used within this call.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(pilot); });
        return dialog_.DoModal();
    }

    std::filesystem::path code_;
    CCodeSelDialog dialog_;
    win32::MessageBoxSink boxes_;
};

TEST_F(CodeSelection, ProposesNewerFilesAndRefusesIncompatibleOnes) {
    cardHas(MIRAKCODE_FIRMWARE, "FW05", "07", "  310a 00  ");
    codeFiles({"firm05-310a00-07.bin", "firm05-309b00-07.bin", "boot05-100a00-08.bin", "boot05-090 00-07.bin",
               "mips05-100 00-07.bin", "mips05-101 00-07.bin"});
    const INT_PTR result = run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Update firmware");
        // The card's text takes the same form as the file texts: 05 from the name FW05, 310a from
        // the version text and 07 from the mark.
        EXPECT_EQ(pilot.text(IDC_VERSION_FIRM), "05/310a-07");
        EXPECT_EQ(pilot.text(IDC_VERSION_BOOT), "-");
        EXPECT_FALSE(pilot.isVisible(IDC_BROWSE)) << "a code folder was given";
        // The card's own version is the newest on disk: nothing proposed.
        EXPECT_EQ(pilot.items(IDC_COMBO_FIRM), (Items{kDoNotUpdate, "05/310a-07", "05/309b-07"}));
        EXPECT_EQ(pilot.selection(IDC_COMBO_FIRM), 0);
        // Not on the card and not required: the newest proposed.
        EXPECT_EQ(pilot.items(IDC_COMBO_MIPS), (Items{kDoNotUpdate, "05/101 -07", "05/100 -07"}));
        EXPECT_EQ(pilot.selection(IDC_COMBO_MIPS), 1);
        // Without a single file of this kind there is nothing to choose, so the list is shown but
        // disabled.
        EXPECT_EQ(pilot.items(IDC_COMBO_MSER), (Items{kDoNotUpdate}));
        EXPECT_FALSE(pilot.isEnabled(IDC_COMBO_MSER));
        // The newest boot file has compatibility 8 against the card's 7.
        EXPECT_EQ(pilot.selection(IDC_COMBO_BOOT), 1);
        EXPECT_EQ(pilot.text(IDC_CODE_MESSAGE), "Selected files are not compatible.");
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "codesel-update-firmware.png").string());
        EXPECT_EQ(win32::findLayoutProblems(pilot.dialog()), std::vector<std::string>{});

        // Leaving the boot code alone removes the conflict, and so does the older boot file with
        // compatibility 07. Update must become available again after either choice, without
        // reopening the window.
        pilot.choose(IDC_COMBO_BOOT, 0);
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        EXPECT_EQ(pilot.text(IDC_CODE_MESSAGE), "");
        pilot.chooseText(IDC_COMBO_BOOT, "05/090 -07");
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        pilot.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Both Update and the exit button end the window with IDOK, so this flag is what tells the
    // caller them apart.
    EXPECT_FALSE(dialog_.exitRequested);
    const std::string folder = code_.string() + "/";
    EXPECT_EQ(std::string(dialog_.getBootFilename().GetString()), folder + "boot05-090 00-07.bin");
    EXPECT_EQ(std::string(dialog_.getFirmwareFilename().GetString()), kDoNotUpdate);
    EXPECT_EQ(std::string(dialog_.getMIPSFilename().GetString()), folder + "mips05-101 00-07.bin");
    EXPECT_EQ(std::string(dialog_.getMSERFilename().GetString()), kDoNotUpdate);
}

// The card holds no code here and the folder only a MIPS file. Update stays disabled although that
// file is offered, so the script has to leave through Cancel.
TEST_F(CodeSelection, RequiredKindsMustEndUpOnTheCard) {
    codeFiles({"mips05-100 00-07.bin"});
    dialog_.SetFlags(0x0C);
    run([&](win32::DialogPilot& pilot) {
        // Required and missing on the card: no "<Do not update>" to choose.
        EXPECT_EQ(pilot.items(IDC_COMBO_MIPS), (Items{"05/100 -07"}));
        EXPECT_EQ(pilot.text(IDC_CODE_MESSAGE), "MIPS service file must be on the SSFDC.");
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "a disabled Update does nothing";
        pilot.press(IDCANCEL);
    });
}

// The same dialog object runs twice, with the exit button first: the second run shows that
// exitRequested does not survive from an earlier one.
TEST_F(CodeSelection, ButtonsEndTheWindow) {
    EXPECT_EQ(run([](win32::DialogPilot& pilot) { pilot.press(IDC_CODE_EXIT); }), IDOK);
    EXPECT_TRUE(dialog_.exitRequested);
    EXPECT_EQ(run([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); }), IDCANCEL);
    EXPECT_FALSE(dialog_.exitRequested);
}

// The image is removed only after SetUp has formatted the card, so the failure falls into DoModal.
// No script is queued to close the window: the exception itself has to end it and carry the error
// code out.
TEST_F(CodeSelection, ACardErrorEndsTheWindowAndReachesTheCaller) {
    std::filesystem::remove(image_);
    EXPECT_EQ(cardError([&] { dialog_.DoModal(); }), SSFDC_CANNOT_ACCESS);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

TEST_F(CodeSelection, ADescriptionFileNarrowsTheOfferedFiles) {
    codeFiles({"boot05-100 00-07.bin", "boot06-100 00-07.bin", "firm05-100 00-07.bin", "firm06-100 00-07.bin",
               "mips12-100 00-07.bin", "mips05-100 00-07.bin", "mser13-100 00-07.bin", "mser05-100 00-07.bin"});
    // Types=5 leads to the key Boot005, whose numbers narrow the other lists by position: 5 for
    // the firmware, 12 for MIPS and 13 for MSER. Boot files are narrowed to type 5 itself.
    folder_.write("panels/panel.dat", "[Firmware]\nTypes=5\nBoot005=5,12,13\n");
    dialog_.SetDat("panel.dat");
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_COMBO_BOOT), (Items{kDoNotUpdate, "05/100 -07"}));
        EXPECT_EQ(pilot.items(IDC_COMBO_FIRM), (Items{kDoNotUpdate, "05/100 -07"}));
        EXPECT_EQ(pilot.items(IDC_COMBO_MIPS), (Items{kDoNotUpdate, "12/100 -07"}));
        EXPECT_EQ(pilot.items(IDC_COMBO_MSER), (Items{kDoNotUpdate, "13/100 -07"}));
        pilot.press(IDCANCEL);
    });

    // With only two of the three numbers the line counts for none of the lists. Even firm05 and
    // mips12, which the numbers name, are not offered after the boot file is chosen.
    folder_.write("panels/two.dat", "[Firmware]\nTypes=5\nBoot005=5,12\n");
    CCodeSelDialog narrow;
    narrow.locateSSFDCDevice(&card_);
    narrow.SetPath((code_.string() + "/").c_str());
    narrow.SetDat("two.dat");
    // The run helper opens only the fixture's dialog, so this separate one gets its script
    // directly.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.choose(IDC_COMBO_BOOT, 1);
        for (const int id : {IDC_COMBO_FIRM, IDC_COMBO_MIPS, IDC_COMBO_MSER}) {
            EXPECT_EQ(pilot.items(id), (Items{kDoNotUpdate})) << id;
            EXPECT_FALSE(pilot.isEnabled(id)) << id;
        }
        pilot.press(IDCANCEL);
    });
    narrow.DoModal();

    // A description file without boot types is no description file.
    folder_.write("panels/empty.dat", "[Firmware]\n");
    CCodeSelDialog plain;
    plain.locateSSFDCDevice(&card_);
    plain.SetPath((code_.string() + "/").c_str());
    plain.SetDat("empty.dat");
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Both boot types are offered again. Their versions are equal, so the higher type comes
        // first.
        EXPECT_EQ(pilot.items(IDC_COMBO_BOOT), (Items{kDoNotUpdate, "06/100 -07", "05/100 -07"}));
        pilot.press(IDCANCEL);
    });
    plain.DoModal();
}

}  // namespace
