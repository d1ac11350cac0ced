// The card program run in-process over a simulated card: its passes, its
// options, its texts and its exit codes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MirSSFDC.h"
#include "RawCardFixture.h"
#include "RomImage.h"
#include "testsupport/CutWrite.h"
#include "codesel/CodeFiles.h"
#include "memcard/CardProgress.h"
#include "memcard/FatCard.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace cardtest;

struct ProgramRun {
    int code;
    std::string out;
};

// A code or keyboard file: header with name, mark and version text, then data.
Bytes codeFile(const std::string& name, const std::string& mark, const std::string& version) {
    Bytes bytes(36 + name.size(), ' ');
    std::fill(bytes.begin(), bytes.begin() + 13, 0);
    bytes[0] = 1;
    bytes[12] = BYTE(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 13);
    std::fill(bytes.begin() + 13 + std::ptrdiff_t(name.size()), bytes.begin() + 23 + std::ptrdiff_t(name.size()), 0);
    std::copy(mark.begin(), mark.end(), bytes.begin() + 23 + std::ptrdiff_t(name.size()));
    std::copy(version.begin(), version.end(), bytes.begin() + 25 + std::ptrdiff_t(name.size()));
    const DWORD size = DWORD(bytes.size() + 3);
    for (int i = 0; i < 4; ++i) bytes[17 + name.size() + std::size_t(i)] = BYTE(size >> (8 * i));
    bytes.insert(bytes.end(), {1, 2, 3});
    return bytes;
}

// A panel font file of the kind: 2, the subtype, two zero bytes, the body.
Bytes fontFile(BYTE subtype, const std::string& name) {
    Bytes bytes = {2, subtype, 0, 0};
    Bytes head(13, 0);
    head[0] = 1;
    head[12] = BYTE(name.size());
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), name.begin(), name.end());
    Bytes description(21, 0);
    description[10] = 32;  // record size
    description[14] = 4;   // records
    description[19] = 8;
    description[20] = 16;
    bytes.insert(bytes.end(), description.begin(), description.end());
    for (int i = 0; i < 32 * 4; ++i) bytes.push_back(BYTE(i * 7));
    bytes.insert(bytes.end(), {0xC1, 0xC2, 0xC3, 0xC4});
    return bytes;
}

class CardProgram : public RawCardTest {
protected:
    void SetUp() override {
        RawCardTest::SetUp();
        win32::ensureGuiApplication();
        // A progress window that only tells the card operations it is there.
        memcard::setProgressWindowLayer({nullptr, [] {
                                             if (CThreadSync* lock = CMirSSFDCDevice::getSyncObject()) lock->Release();
                                         }});
    }
    void TearDown() override {
        win32::clearDialogScripts();
        memcard::setProgressWindowLayer({});
        memcard::setProgressThreadStarted(false);
        RawCardTest::TearDown();
    }

    ProgramRun run(std::vector<std::string> arguments) {
        memcard::setProgressThreadStarted(false);
        std::vector<const char*> argv{"MirSSFDC"};
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        testing::internal::CaptureStdout();
        const int code = MirSSFDCMain(int(argv.size()), argv.data());
        return {code, testing::internal::GetCapturedStdout()};
    }
    std::string disk(const std::string& name, const Bytes& bytes) {
        const auto path = folder_.path() / name;
        writeFile(path, bytes);
        return path.string();
    }
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.shown()) texts.push_back(box.text);
        return texts;
    }
    void formattedCard() { ASSERT_EQ(run({"/card", "16", "/format"}).code, 0); }

    win32::MessageBoxSink boxes_;
};

TEST_F(CardProgram, WithoutArgumentsOrCardItSaysHowAndWhy) {
    ProgramRun usage = run({});
    EXPECT_EQ(usage.code, -1);
    EXPECT_EQ(usage.out.rfind("Pavimo SSFDC Loader Utility, ", 0), 0u) << usage.out;
    EXPECT_NE(usage.out.find("/wince <filename><type><subtype>[name] Starts Windows CE file download.\n"), std::string::npos);
    EXPECT_NE(usage.out.find("\n\"Notes:\n(*)  Use wildcards to delete more that one file. \n"
                             "(**) Use in combination with  /nochk to force quick formatting.\n"),
              std::string::npos);

    ProgramRun noCard = run({"/info"});
    EXPECT_EQ(noCard.code, SSFDC_CANNOT_ACCESS);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text.rfind("Can not access the SSFDC.", 0), 0u);
    EXPECT_NE(noCard.out.find("Total time used for operation(s) is "), std::string::npos) << "a card error ends normally";
}

TEST_F(CardProgram, FormatsAndDescribesTheCard) {
    formattedCard();
    ProgramRun info = run({"/info", "/boot", "never-read.bin"});
    EXPECT_EQ(info.code, 0);
    for (const char* line : {"Blocks:       1024\n", "Block size:   16384\n", "Formatted:    Yes\n", "Bad blocks:   0\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    EXPECT_TRUE(boxTexts().empty()) << "the run ends after /info";

    EXPECT_EQ(run({"/sm", "/format", "/nochk"}).code, 0);
    info = run({"/info"});
    EXPECT_NE(info.out.find("Formatted:    Yes (SmartMedia)\n"), std::string::npos) << info.out;
}

TEST_F(CardProgram, FaultyCommandLinesFailWithTheirReason) {
    formattedCard();
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string box;
    };
    const Case cases[] = {
        {{"/xyz"}, -1, "Unknown command '/xyz' is found.\n"},
        {{"/data/x.bin"}, -1, "Unknown command '/data/x.bin' is found.\n"},
        {{"/boot"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '/boot' option missing."},
        {{"/wince", "f.bin", "6"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '6' option missing."},
        {{"/dump"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Missing name of the file for the '-dump' command."},
        {{"/pathcode"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '/pathcode' option missing."},
        {{"/boot", "/info"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '/boot' option missing."},
        {{"/dump", "/info"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Missing name of the file for the '-dump' command."},
        {{"/delproj"}, SSFDC_NO_PROJECT, "Project file does not exists."},
        {{"/boot", "/no/such/file.bin"}, SSFDC_DISK_FILE_ERROR, "Disk file IO system error: "},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.code, c.code) << c.arguments[0];
        ASSERT_EQ(boxes_.shown().size(), 1u) << c.arguments[0];
        EXPECT_EQ(boxes_.shown()[0].text.substr(0, c.box.size()), c.box);
    }
}

TEST_F(CardProgram, AnUnformattedCardIsNeitherDumpedNorRead) {
    insertCard(16);
    EXPECT_EQ(run({"/dump", path("list.txt")}).code, SSFDC_NOT_FORMATTED);
    EXPECT_EQ(run({"/uplrom", path("p.rom")}).code, SSFDC_NOT_FORMATTED);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"The SSFDC card is not formatted. Can not dump the contents.",
                                                    "The SSFDC card is not formatted. Can not upload ROM file."}));
    EXPECT_EQ(run({"/kbd"}).out.substr(0, 1), "\n");
}

TEST_F(CardProgram, GeneralFilesGoToTheWinCEArea) {
    formattedCard();
    const std::string file = disk("a.bin", Bytes(300, 0x41));
    const ProgramRun down = run({"/down", file, "5", "/xyz", "/diswcedlg"});
    EXPECT_EQ(down.code, -1) << "the download is done, then the unknown command ends the run";
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unknown command '/xyz' is found.\n"});
    EXPECT_EQ(run({"/uplwince", path("back.bin"), "5", "1"}).code, 0);
    const Bytes back = readFile(path("back.bin"));
    EXPECT_GE(back.size(), 300u);
    EXPECT_TRUE(std::equal(back.end() - 300, back.end(), Bytes(300, 0x41).begin()));

    const ProgramRun missing = run({"/down", path("none*.bin"), "5", "/diswcedlg"});
    EXPECT_EQ(missing.code, 0);
    EXPECT_NE(missing.out.find("File not found: " + path("none*.bin") + "\n"), std::string::npos) << missing.out;
}

TEST_F(CardProgram, KeyboardsOnTheCard) {
    formattedCard();
    EXPECT_EQ(run({"/kbd"}).out.substr(0, 14), "No keyboard.\n\n");
    EXPECT_EQ(run({"/diswcedlg", "/wince", disk("k.kbd", codeFile("NAME", "00", "  105")), "6", "3"}).code, 0);
    EXPECT_EQ(run({"/kbd"}).out.substr(0, 17), "6 3\t\"NAME\"\t1-05\n\n");
}

TEST_F(CardProgram, FontsAndTheProjectImage) {
    formattedCard();
    disk("base-l.rom", fontFile(3, "LARGE"));
    disk("base-d.rom", fontFile(2, "DOUBLE"));
    const std::string base = path("base");
    const std::string rom = disk("p.rom", romimage::build(romimage::RomLayout{}).all());
    auto fontsOnCard = [&] {
        boxes_.clear();
        EXPECT_EQ(run({"/uplfont", path("up")}).code, 0);
        return 3 - int(boxes_.shown().size());  // each missing kind is reported
    };

    EXPECT_EQ(run({"/font", base}).code, 0);
    ASSERT_EQ(boxes_.shown().size(), 1u) << "only the missing extra-large font is reported";
    EXPECT_EQ(boxes_.shown()[0].text.rfind("Disk file IO system error: ", 0), 0u);
    EXPECT_EQ(readFile(path("up-l.rom")).size(), 0u);
    EXPECT_EQ(fontsOnCard(), 2);
    EXPECT_EQ(readFile(path("up-l.rom")), fontFile(3, "LARGE"));

    EXPECT_EQ(run({"/font", base, "/rom", rom}).code, 0);
    EXPECT_EQ(fontsOnCard(), 2) << "fonts written in the same run stay";
    EXPECT_EQ(run({"/rom", rom}).code, 0);
    EXPECT_EQ(fontsOnCard(), 0) << "a ROM image alone replaces the fonts";
    EXPECT_EQ(run({"/uplrom", path("back.rom")}).code, 0);
}

TEST_F(CardProgram, TemporaryFilesAreRemovedWithoutAShell) {
    formattedCard();
    disk("t;x-l.rom", fontFile(3, "LARGE"));
    disk("t;x-d.rom", fontFile(2, "DOUBLE"));
    const std::string base = path("t;x");
    const ProgramRun result = run({"/dfab", "/font", base});
    EXPECT_EQ(result.code, 0);
    for (const char* suffix : {"-l.rom", "-d.rom", "-xl.rom"}) {
        EXPECT_NE(result.out.find("Removing temporary file: " + base + suffix + "\n"), std::string::npos) << result.out;
        EXPECT_FALSE(std::filesystem::exists(base + suffix));
    }
}

TEST_F(CardProgram, RawImagesWithoutARangeTakeTheWholeCard) {
    formattedCard();
    EXPECT_EQ(run({"/uplraw", path("all.img")}).code, 0);
    EXPECT_EQ(readFile(path("all.img")).size(), 1024u * 16384u);
    EXPECT_EQ(run({"/uplraw", path("tail.img"), "1000"}).code, 0);
    EXPECT_EQ(readFile(path("tail.img")).size(), 24u * 16384u);
    EXPECT_EQ(run({"/uplraw", path("two.img"), "10:2"}).code, 0);
    EXPECT_EQ(readFile(path("two.img")).size(), 2u * 16384u);
}

TEST_F(CardProgram, AnInconsistentCardIsReformattedOnlyWhenTheUserAgrees) {
    formattedCard();
    card_.initSSFDC(0);
    card_.checkCard();
    {
        auto damaged = header();
        *damaged->at(memcard::mirfs::H_WCE_PRESENT) = 1;  // a WinCE directory that is not there
        damaged->StoreHeader();
    }
    ASSERT_FALSE(card_.CheckWCEHeaderIntegrity());
    boxes_.queueAnswer(IDNO);
    EXPECT_EQ(run({"/info"}).code, -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "Inconsistency has been found with the card's contents. Do you want to proceed with the formatting procedure?");
    EXPECT_EQ(boxes_.shown()[0].type & MB_TYPEMASK, UINT(MB_YESNO));

    boxes_.clear();
    EXPECT_EQ(run({"/uplraw", path("first.img"), "0:1"}).code, 0);
    EXPECT_TRUE(boxes_.shown().empty()) << "raw transfers are not asked";

    boxes_.queueAnswer(IDYES);
    const ProgramRun agreed = run({"/info"});
    EXPECT_EQ(agreed.code, 0);
    EXPECT_NE(agreed.out.find("Formatted:    Yes\n"), std::string::npos);
    EXPECT_TRUE(card_.CheckWCEHeaderIntegrity());
}

TEST_F(CardProgram, CommandsConsumeTheirParametersAndGoOn) {
    formattedCard();
    struct Case {
        std::vector<std::string> arguments;
        std::string printed;
    };
    const Case cases[] = {
        {{"/types", "/ver"}, "Boot version:         -\n"},
        {{"/verbose", "/checkcardfs"}, "Card files OK\n"},
        {{"/wcefs", "20", "70", "0", "/kbd"}, "No keyboard.\n"},
        {{"/card", "16", "/port", "888", "/flagcode", "3", "/nochk", "/fullchk", "/ver"}, "MIPS service version: -\n"},
        {{"/delfont", "/info"}, ""},
        {{"/unformat", "/info"}, ""},
        {{"/info"}, "Formatted:    No\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.code, 0) << c.arguments[0];
        EXPECT_NE(result.out.find(c.printed), std::string::npos) << c.arguments[0] << "\n" << result.out;
        EXPECT_EQ(result.out.find("Blocks:"), c.arguments[0] == "/info" ? result.out.find("Blocks:") : std::string::npos)
            << c.arguments[0] << " ends the run";
    }
}

// Callers append "/silent" to any command line: an argument that begins with
// "/" is never taken as a number or a card name, and a required one that is
// missing ends the run with 4119.
TEST_F(CardProgram, ArgumentsBeginningWithASlashAreNeverValues) {
    formattedCard();
    const Bytes data(100, 0x42);
    const std::string file = disk("Long File Name.dat", data);
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string printedOrBox;
    };
    const Case cases[] = {
        {{"/diswcedlg", "/wcefs", "/ver"}, 0, "Boot version:"},
        {{"/diswcedlg", "/wcefs", "20", "/ver"}, 0, "Boot version:"},
        {{"/diswcedlg", "/wince", file, "64", "0", "/ver"}, 0, "Boot version:"},
        {{"/diswcedlg", "/wince", file, "64", "/x"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '64' option missing."},
        {{"/uplwince", path("u.bin"), "64", "/x"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '64' option missing."},
        {{"/card", "/x", "/info"}, SSFDC_NOT_ENOUGH_PARAMETERS, "Parameter of the '/card' option missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        boxes_.clear();
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.code, c.code);
        if (c.code == 0) {
            EXPECT_NE(result.out.find(c.printedOrBox), std::string::npos) << "the option after it ran\n" << result.out;
            EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown()[0].text;
        } else {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{c.printedOrBox});
        }
    }

    // The name is not "/silent": the file gets the name of an unnamed download.
    ASSERT_EQ(run({"/diswcedlg", "/wince", file, "64", "0", "/silent"}).code, 0);
    EXPECT_EQ(run({"/upl", path("back.bin"), "WinCE Image generic name"}).code, 0);
    EXPECT_EQ(readFile(path("back.bin")), data);
}

TEST_F(CardProgram, ADownloadByNameNeverReplacesTheProjectImage) {
    formattedCard();
    ASSERT_EQ(run({"/sm", "/format", "/nochk"}).code, 0);
    card_.initSSFDC(0);
    card_.checkCard();
    card_.SetUseFAT();
    ASSERT_TRUE(card_.IsFormatted(true));
    ASSERT_EQ(CFatCard(&card_).FatMakeDir("MIRAK"), FAT_OK);
    {
        CFatCard project(&card_);
        ASSERT_EQ(project.FatOpen("MIRAK\\PROJECT.APP", FAT_CREATE), FAT_OK);
        ASSERT_EQ(project.FatWrite("project", 7), 7);
        ASSERT_EQ(project.FatClose(), FAT_OK);
    }
    const std::string other = disk("b.bin", Bytes(64, 0x55));
    EXPECT_EQ(run({"/diswcedlg", "/wince", other, "80", "0", "MIRAK\\PROJECT.APP"}).code, SSFDC_NAME_OCCUPIED);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"File name is already occupied."});
    CFatCard project(&card_);
    ASSERT_EQ(project.FatOpen("MIRAK\\PROJECT.APP", FAT_READ), FAT_OK);
    char kept[16] = {};
    EXPECT_EQ(project.FatRead(kept, sizeof kept), 7);
    EXPECT_EQ(std::string(kept), "project");
}

// A general download of a type that has no FAT name for its subtype (type 5
// is named only for subtype 0, and /down gives subtype 1) is refused as a
// kind the card does not take, not reported as a failed write.
TEST_F(CardProgram, AFatCardRefusesATypeItHasNoNameFor) {
    formattedCard();
    ASSERT_EQ(run({"/sm", "/format", "/nochk"}).code, 0);
    const std::string data = disk("m.dat", Bytes(64, 0x55));
    EXPECT_EQ(run({"/diswcedlg", "/down", data, "5"}).code, SSFDC_UNKNOWN_WCE_TYPE);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unknown type of WCE file."});
    card_.initSSFDC(0);
    card_.checkCard();
    card_.SetUseFAT();
    CFatCard written(&card_);
    EXPECT_NE(written.FatOpen("MIRAK\\WCE.BIN", FAT_READ), FAT_OK);
    EXPECT_NE(written.FatOpen("m.dat", FAT_READ), FAT_OK);
}

// An upload that fails leaves no file behind, partial or empty.
TEST_F(CardProgram, AFailedUploadLeavesNoFile) {
    formattedCard();
    ssfdc::setFailingReadPages({102 * 32});  // the third block of the range below
    EXPECT_EQ(run({"/uplraw", path("part.img"), "100:4"}).code, SSFDC_READ_PROBLEM);
    ssfdc::setFailingReadPages({});
    EXPECT_FALSE(std::filesystem::exists(path("part.img")));

    ASSERT_EQ(run({"/sm", "/format", "/nochk"}).code, 0);
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"/uplboot", path("boot.bin")}, SSFDC_READ_PROBLEM, {"boot.bin"}},
        {{"/uplrom", path("p.rom")}, SSFDC_NO_APPLICATION, {"p.rom"}},
        {{"/uplwince", path("w.bin"), "6", "3"}, SSFDC_WCE_NOT_FOUND, {"w.bin"}},
        {{"/uplfont", path("f")}, 0, {"f-d.rom", "f-l.rom", "f-xl.rom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(run(c.arguments).code, c.code);
        for (const std::string& name : c.files) EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    }
}

// A progress window that comes up only after the run has ended (a failure
// found at once, a slow window) still finds the flag it releases, though
// the run's device is gone by then.
TEST_F(CardProgram, AProgressWindowSlowerThanAFailedRunReleasesItsFlagSafely) {
    formattedCard();
    // The window takes the flag as it starts and releases it when it is up.
    memcard::setProgressWindowLayer({nullptr, [] {
                                         CThreadSync* lock = CMirSSFDCDevice::getSyncObject();
                                         std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                         if (lock) lock->Release();
                                     }});
    // The run's wait for the window runs out at once, as a loaded machine
    // can make it run out.
    CThreadSync::SetSleeper([](unsigned) {});
    ssfdc::setFailingReadPages({102 * 32});
    EXPECT_EQ(run({"/uplraw", path("part.img"), "100:4"}).code, SSFDC_READ_PROBLEM);
    ssfdc::setFailingReadPages({});
    CThreadSync::SetSleeper({});
    while (memcard::progressThreadRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A contents listing that the disk cuts short (a file-size limit of the
// process) leaves the file that was there byte for byte, with nothing beside
// it, and the listing goes to standard output instead.
TEST_F(CardProgram, AListingTheDiskCutsShortLeavesTheFileThatWasThere) {
    formattedCard();
    const std::string rom = disk("p.rom", romimage::build(romimage::RomLayout{}).all());
    const auto listings = folder_.path() / "listings";
    std::filesystem::create_directory(listings);
    testsupport::expectACutWriteKeepsTheFile(
        listings / "list.html",
        [&](const std::string& file, int round) {
            const ProgramRun listed = run({"/dump", file});
            // The next round lists a card with a project, written while the disk has room.
            if (round == 0) EXPECT_EQ(run({"/rom", rom}).code, 0);
            EXPECT_EQ(listed.code, 0);
            return listed.out.find("Block") == std::string::npos;
        },
        48);
}

TEST_F(CardProgram, AnOptionsSuffixReplacesTheSimulatedBadBlocks) {
    formattedCard();
    const std::string rom = disk("p.rom", romimage::build(romimage::RomLayout{}).all());
    EXPECT_EQ(run({"/rom:900:901", rom}).code, 0);
    EXPECT_EQ(simulated_bad_blocks, (std::set<unsigned>{900, 901}));
    EXPECT_EQ(run({"/rom", rom}).code, 0);
    EXPECT_TRUE(simulated_bad_blocks.empty());
}

class CodeDownload : public CardProgram {
protected:
    void SetUp() override {
        CardProgram::SetUp();
        formattedCard();
        std::filesystem::create_directories(folder_.path() / "code");
        writeFile(folder_.path() / "code" / "boot05-100a00-07.bin", codeFile("BT05", "07", "  100a 00  "));
    }
    ProgramRun runCode(const std::function<void(win32::DialogPilot&)>& script) {
        win32::scriptNextDialog(script);
        return run({"/pathcode", path("code"), "/code", "/ver"});
    }
};

TEST_F(CodeDownload, TheChosenCodeFilesAreWritten) {
    const ProgramRun result = runCode([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.out.find("Boot version:         05/100a-07\n"), std::string::npos) << result.out;
}

TEST_F(CodeDownload, DoNotUpdateWritesNothingAndCancelEndsTheProgram) {
    ProgramRun result = runCode([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.out.find("Boot version:         -\n"), std::string::npos) << result.out;
    result = runCode([](win32::DialogPilot& pilot) { pilot.press(4); });
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out.find("Boot version:"), std::string::npos);
}

TEST_F(CardProgram, SilentRunsInformOnTheErrorStream) {
    formattedCard();
    testing::internal::CaptureStderr();
    const ProgramRun result = run({"/xyz", "/silent"});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.code, -1);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_NE(errors.find("Unknown command '/xyz' is found."), std::string::npos) << errors;

    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"/delproj", "/silent"}).code, SSFDC_NO_PROJECT);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Project file does not exists."), std::string::npos);
    EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace

namespace {

// A card formatted with a FAT volume keeps it when a ROM file comes: the
// application and the project become its files and the card's other files
// stay.
TEST_F(CardProgram, AFatCardTakesTheRomFileAmongItsFiles) {
    formattedCard();
    ASSERT_EQ(run({"/sm", "/format", "/nochk"}).code, 0);
    card_.initSSFDC(0);
    card_.checkCard();
    card_.SetUseFAT();
    ASSERT_EQ(CFatCard(&card_).FatMakeDir("MIRAK"), FAT_OK);
    {
        CFatCard other(&card_);
        ASSERT_EQ(other.FatOpen("MIRAK\\KEYS.KBD", FAT_CREATE), FAT_OK);
        ASSERT_EQ(other.FatWrite("keys", 4), 4);
        ASSERT_EQ(other.FatClose(), FAT_OK);
    }
    const std::string rom = disk("p.rom", romimage::build(romimage::RomLayout{}).all());
    EXPECT_EQ(run({"/rom", rom, "/silent"}).code, 0);
    card_.initSSFDC(0);
    card_.checkCard();
    card_.SetUseFAT();
    EXPECT_TRUE(card_.IsFormatted(true));
    for (const char* name : {"MIRAK\\KEYS.KBD", "MIRAK\\PROJECT.APP", "MIRAK\\PROJECT.ROM"}) {
        CFatCard file(&card_);
        EXPECT_EQ(file.FatOpen(name, FAT_READ), FAT_OK) << name;
    }
}

}  // namespace
