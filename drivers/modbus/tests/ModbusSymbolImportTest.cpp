// P32MPLC160's import of a controller's symbol list through the ranges of
// its INI file: the test puts the INI file fixture in the program folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/ProgramFolderFile.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

// Holds copies of the texts, so a tag stays usable after the plug-in's block is freed. Equality
// compares the four texts exactly, and comparing vectors of tags also checks their order.
struct Tag {
    std::string group, name, address, format;
    bool operator==(const Tag&) const = default;
};
// Lets a failed comparison print readable tags instead of raw bytes. It has to stay in the
// namespace of Tag for GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Tag& t) {
    return out << "{" << t.group << ", " << t.name << ", " << t.address << ", " << t.format << "}";
}

// Ids of the two buttons that answer the byte order question.
constexpr int kIntel = 1004, kMotorola = 1005;

class SymbolImport : public ::testing::Test {
protected:
    void SetUp() override {
        // Read in binary so that the line ends reach the program folder unchanged. The file is put
        // there before the driver is loaded.
        std::ifstream ranges(fs::path(PAV_FIXTURES) / "SymbolRanges.ini", std::ios::binary);
        ini.write(std::string(std::istreambuf_iterator<char>(ranges), {}));
        driver.LoadDriverByDllCode(160);
        ASSERT_TRUE(driver.IsValid());
    }
    void TearDown() override {
        driver.FreeDrivers();
        // Drops answers that no dialog used up, for example after a failed import, so they cannot
        // answer a dialog of the next test.
        win32::clearDialogScripts();
    }
    template <typename Proc>
    Proc exportOf(const char* name) {
        // Gives null when the plug-in lacks the export. One test relies on that to show that a
        // member has no import.
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    // Answers the byte order question and picks the model, then reads the text.
    std::vector<Tag> import(const std::string& text, const std::string& model, int byteOrder = kIntel,
                            const char* pictures = nullptr) {
        // Scripts are used in the order they are queued, so the byte order answer must come before
        // the model choice. Both lambdas hold references to this call's arguments, which works
        // because parse opens the dialogs before import returns.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            if (pictures) picture(pilot, std::string(pictures) + "-102.png");
            pilot.press(byteOrder);
        });
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.selection(1002), 0) << "the first model is chosen";
            if (pictures) picture(pilot, std::string(pictures) + "-101.png");
            // An empty model name stands for a user who cancels the model choice.
            if (model.empty()) {
                pilot.press(IDCANCEL);
                return;
            }
            EXPECT_TRUE(pilot.chooseText(1002, model)) << model;
            pilot.press(IDOK);
        });
        return parse(text);
    }
    // Takes the text by value because the export wants a writable buffer. The size passed with it
    // does not count the terminating zero.
    std::vector<Tag> parse(std::string text) {
        uPLCSETUP setup{};
        setup.common.model = 1;
        // Starts at -1 so that a call that never sets the count gives no tags instead of reading
        // the block.
        LONG count = -1;
        auto* block = static_cast<sP32TAG*>(exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt")(
            text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count, 0));
        std::vector<Tag> tags;
        for (LONG i = 0; i < count; ++i) tags.push_back({block[i].group, block[i].name, block[i].address, block[i].formatName});
        // The returned block is the caller's to release with free. Its texts have been copied into
        // the tags by then, and a null block does no harm here.
        std::free(block);
        return tags;
    }
    // Must be called from inside a dialog script, since the window exists only while its dialog is
    // open.
    static void picture(win32::DialogPilot& pilot, const std::string& name) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / name).string()));
    }

    // The INI file fixture, in the program folder in place of the shipped file.
    testsupport::ProgramFolderFile ini{"P32MPLC160.ini"};
    // Declared after the INI file, so it is destroyed first and the file outlives the driver
    // object.
    MECPlcDriver driver;
    win32::MessageBoxSink boxes;
};

TEST_F(SymbolImport, ThePlugInAnnouncesItsImport) {
    // Filled with 9 so that the zeros expected in the last four words prove the plug-in wrote
    // them.
    DWORD words[5] = {9, 9, 9, 9, 9};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(words));
    EXPECT_EQ(words[0], 3872u);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(words[i], 0u);
    const auto validation = exportOf<BOOL (*)()>("ExpUseCustomTagValidation");
    ASSERT_NE(validation, nullptr);
    EXPECT_EQ(validation(), TRUE);
    char filter[128] = {};
    exportOf<decltype(&ExpGetCustomTagFileFilters)>("ExpGetCustomTagFileFilters")(filter, sizeof filter);
    EXPECT_STREQ(filter, "CoDeSys Tag File (*.sym)|*.sym|Pavimo Tag Files (*.sym)|*.sym|");
    // The first member is released before another is loaded, and the earlier export pointers must
    // not be used after this.
    driver.FreeDrivers();
    driver.LoadDriverByDllCode(166);
    ASSERT_TRUE(driver.IsValid());
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpUseCustomTagValidation"), nullptr) << "only the TCP member imports";
}

TEST_F(SymbolImport, CoDeSysSymbolsMapThroughTheRanges) {
    // A line holds name, type, area with position, and a last number. The array, the position
    // 1000, area 3 and the two cut lines give no tag. The two nameless lines are kept under names
    // numbered from 1.
    const std::string symbols =
        "; PLC_PRG\r\n"
        "Flag:BOOL:0 35:0\r\n"
        "Count:DWORD:0 8:0\r\n"
        "Speed:INT:0 10:0\r\n"
        "Low:BYTE:0 7:0\r\n"
        "Level:REAL:0 16:0\r\n"
        "Start:BOOL:2 3:1\r\n"
        "Sensor:BOOL:1 17:0\r\n"
        ":INT:0 12:0\r\n"
        ":WORD:0 14:0\r\n"
        "Table:ARRAY [0..3] OF INT:0 20:0\r\n"
        "Far:INT:0 1000:0\r\n"
        "Lost:INT:3 2:0\r\n"
        "Short:INT:0\r\n"
        "Cut:INT:0 \r\n";
    // For BOOL the position counts bits: 35 is two registers of 16 and 3 left over, so register 3,
    // bit 03. For the other memory types it counts bytes: Speed at 10 is 10 / 2 + 1 = register 6.
    // Low at 7 is register 4 with remainder 1, hence the ending .1.
    const std::vector<Tag> intel = {
        {"Memory", "Flag", "HREG400003.03", "BIT"},
        {"Memory", "Count", "HREG400005", "DBLE WORD(Bin)"},
        {"Memory", "Speed", "HREG400006", "WORD(Bin)"},
        {"Memory", "Low", "HREG400004.1", "BYTE(Bin)"},
        {"Memory", "Level", "HREG400009", "FLOAT"},
        {"Output", "Start", "OUTP2", "BIT"},
        {"Input", "Sensor", "INP100002", "BIT"},
        {"Memory", "Unspecified Tag Name 1", "HREG400007", "WORD(Bin)"},
        {"Memory", "Unspecified Tag Name 2", "HREG400008", "WORD(Bin)"},
    };
    EXPECT_EQ(import(symbols, "CODESYS PLC", kIntel, "P32MPLC160"), intel);
    // The other byte order turns the 32-bit formats into their INV forms and swaps the byte index,
    // so Low moves from .1 to .0. The registers stay the same.
    const std::vector<Tag> motorola = {
        {"Memory", "Count", "HREG400005", "INV DBLE WORD(Bin)"},
        {"Memory", "Low", "HREG400004.0", "BYTE(Bin)"},
        {"Memory", "Level", "HREG400009", "INV FLOAT"},
    };
    // The lines end in a lone carriage return here, which must separate them as well as the usual
    // pair does.
    EXPECT_EQ(import("Count:DINT:0 8:0\rLow:SINT:0 7:0\rLevel:REAL:0 16:0\r", "CODESYS PLC", kMotorola), motorola);
    EXPECT_TRUE(boxes.shown().empty());
}

// Near at byte 10 lands on register 65535. Past lies ten bytes or five registers further, at
// 65540, and is left out while Near is kept.
TEST_F(SymbolImport, DamagedOrForeignRangesGiveNoTags) {
    // One line in each of the two file syntaxes, so the empty result does not depend on which one
    // a model expects.
    const std::string symbols = "Speed:INT:0 10:0\r\nMotor\t%MW10\tINT\t\r\n";
    for (const char* model : {"OVERLAP", "BROKEN", "OTHER"}) EXPECT_TRUE(import(symbols, model).empty()) << model;
    EXPECT_TRUE(import(symbols, "").empty()) << "the model choice cancelled";
    // A reference past its area is no address the plug-in would read back.
    EXPECT_EQ(import("Near:INT:0 10:0\r\nPast:INT:0 20:0\r\n", "HIGH"),
              (std::vector<Tag>{{"Memory", "Near", "HREG465535", "WORD(Bin)"}}));
    EXPECT_TRUE(boxes.shown().empty()) << "none of these is told";
}

TEST_F(SymbolImport, SchneiderVariablesNeedTheirModelsName) {
    // Columns are split by tabs, and the fourth one does not show up in the tags. X10 has no %M or
    // %MW in front and is passed over.
    const std::string variables =
        "Motor\t%MW10\tINT\tconveyor\r\n"
        "Lamp\t%M5\tEBOOL\t\r\n"
        "Total\t%MW20\tDINT\t\r\n"
        "Level\t%MW30\tREAL\t\r\n"
        "Other\tX10\tINT\t\r\n";
    // Word numbers are not halved as byte positions are. With this model's range %MW10 becomes
    // register 111 and %MW20 becomes 121, a constant shift of 101, while %M5 becomes output 6.
    EXPECT_EQ(import(variables, "SCHNEIDER"), (std::vector<Tag>{
                                                  {"Global Variables", "Motor", "HREG400111", "WORD(Bin)"},
                                                  {"Global Variables", "Lamp", "OUTP6", "BIT"},
                                                  {"Global Variables", "Total", "HREG400121", "DBLE WORD(Bin)"},
                                                  {"Global Variables", "Level", "HREG400131", "FLOAT"},
                                              }));
}

// The digit added to 256 letters makes names of 257 characters. Skipping the first and then
// answering skip all leaves Kept and Last, and the message counts 3, including the name that was
// never asked about. Abort gives no tags and no count message.
TEST_F(SymbolImport, LongNamesAreAskedAboutAndCounted) {
    const std::string longName(256, 'N');
    const std::string symbols = longName + "1:INT:0 2:0\r\nKept:INT:0 4:0\r\n" + longName + "2:INT:0 6:0\r\n" +
                                longName + "3:INT:0 8:0\r\nLast:INT:0 10:0\r\n";
    // {answer to the first question, tags, count message}
    const struct { int answer; std::vector<std::string> names; const char* message; } cases[] = {
        {1, {"Kept", "Last"}, "3 Tags not imported due to long name"},  // skip, then skip all
        {3, {}, nullptr},                                                // abort
    };
    for (const auto& c : cases) {
        // Both cases share one sink, so the first case's message has to go before the second is
        // checked.
        boxes.clear();
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(kIntel); });
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.text(1003), "\"" + longName + "1\"");
            if (c.answer == 1) picture(pilot, "P32MPLC160-103.png");
            pilot.press(c.answer);
        });
        // Only the skipping case reaches a second long name. A script queued for the abort would
        // stay pending and fail the check below.
        if (c.answer == 1) win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(2); });
        std::vector<std::string> names;
        for (const Tag& tag : parse(symbols)) names.push_back(tag.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "skip all asks no more";
        if (c.message == nullptr) {
            EXPECT_TRUE(boxes.shown().empty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].caption, "Tag Names to long");
    }
}

TEST_F(SymbolImport, AMissingIniFileIsToldOnce) {
    // Removed after SetUp has written it and loaded the driver, so the plug-in finds the file
    // missing only when it imports.
    std::remove(ini.path().c_str());
    for (int run = 0; run < 2; ++run) {
        // Only the byte order is answered, since without the file no model dialog opens. The
        // second run must give no tags again but add no second message.
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(kIntel); });
        EXPECT_TRUE(parse("Speed:INT:0 10:0\r\n").empty());
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "INI file \"P32MPLC160.ini\" not found in Pavimo directory.\nInvalid project parameters can appear.");
    EXPECT_EQ(boxes.shown()[0].caption, "Error");
}

}  // namespace
