// The CSV variable list import of P32MPLC219: the byte order question, the
// key of each variable, groups, arrays, the Motorola formats, and where a
// hostile list ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProconosMember.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Builds variable lists in memory, runs them through the driver's export ExpParseCustomTagFileExt
// and compares the tags that come back. line() writes one record; import() queues the answer to
// the byte order dialog, calls the parser and copies its sP32TAG records into Tag values, with the
// address decoded by keyedOf. An answer has to be queued before the parser runs, because the
// parser itself opens the dialog. The fixture loads driver 219 for each test and frees it
// afterwards, so the export is looked up anew for each parse.
constexpr int kIntel = 1, kMotorola = 2;

struct Tag {
    std::string group, name, address, format;
    KeyedAddress member = {};
};

// One line: name, type text, location, type code, array marker, bounds, element code.
std::string line(const std::string& name, const std::string& type, const std::string& location, int code,
                 const std::string& array = "0", int lower = 0, int upper = 0, int element = 0) {
    // The x columns are fillers. line("abc", "INT", kInput, 3) gives
    // "abc,x,INT,x,%IX0.0.0.000.I,x,3,0,0,0,x,x,0" and a line end, 44 bytes in all.
    return name + ",x," + type + ",x," + location + ",x," + std::to_string(code) + "," + array + "," +
           std::to_string(lower) + "," + std::to_string(upper) + ",x,x," + std::to_string(element) + "\r\n";
}

class ProconosImport : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(219);
        ASSERT_TRUE(driver.IsValid());
        setup.common.model = 1;
    }
    void TearDown() override {
        // Drops an answer left unused, so that it cannot press a button in a later test's dialog.
        win32::clearDialogScripts();
        driver.FreeDrivers();
    }

    // The text is taken by value because the parser gets a writable pointer to it.
    std::vector<Tag> import(std::string text, int answer = kIntel) {
        win32::scriptNextDialog([answer](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Tag import chioce");
            pilot.press(answer);
        });
        auto parse = reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
            GetProcAddress(driver.GetHandle(), "ExpParseCustomTagFileExt"));
        // The parser may hand back another block than the one it was given. With a result only the
        // result is freed; with null the block is still the caller's.
        void* block = std::malloc(1);
        LONG count = -1;
        void* result = parse(text.data(), &setup, block, static_cast<LONG>(text.size()), &count, 0);
        std::vector<Tag> tags;
        if (result == nullptr) {
            std::free(block);
            return tags;
        }
        const auto* records = static_cast<const sP32TAG*>(result);
        for (LONG i = 0; i < count; ++i)
            tags.push_back({records[i].group, records[i].name, records[i].address, records[i].formatName,
                            keyedOf(records[i].plcAddress)});
        // The tags hold their own strings by now, so they outlive the records.
        std::free(result);
        return tags;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

const std::string kInput = "%IX0.0.0.000.I";  // bit 0 of an input byte, 14 characters
const std::string kBit5 = "%QX0.0.0.005.Q";   // bit 5 of an output byte

TEST_F(ProconosImport, MakesATagOfEachVariable) {
    const auto tags = import(line("abc", "INT", kInput, 3) + line("Station1.Speed", "DINT", kInput, 4) +
                             line("Station1.Run", "BOOL", kBit5, 1) +
                             line("Station1.Table", "ARRAY", kInput, 0, "1", 1, 10, 18) +
                             line("Station1.Count", "WORD", kInput, 18));
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[0].member.key, 0xCA6598D0u) << "CRC-32 of the name from 0, not inverted";
    // A name without a dot goes to this group; "Station1.Speed" is split at the dot into group and
    // name.
    EXPECT_EQ(tags[0].group, "Global Variables");
    EXPECT_EQ(tags[0].address, "INT CA6598D0 ");
    EXPECT_EQ(tags[0].member.flags, 0x08) << "an input variable";
    EXPECT_EQ(tags[1].group, "Station1");
    EXPECT_EQ(tags[1].name, "Speed");
    EXPECT_EQ(tags[1].format, "DWORD (Bin)");
    // The digits 005 of the location come out as 6: the member counts bits from 1.
    EXPECT_EQ(tags[2].member.bit, 6);
    EXPECT_EQ(tags[2].member.flags, 0x10) << "an output variable";
    EXPECT_EQ(tags[2].format, "BIT");
    // The line's own type code is 0. The area follows from the element code 18, the code that
    // gives the plain WORD below area 13.
    EXPECT_EQ(tags[3].member.area, 27) << "Word[]";
    EXPECT_EQ(tags[3].member.lower, 1);
    EXPECT_EQ(tags[3].member.upper, 10);
    EXPECT_EQ(tags[3].member.flags & 0x04, 0x04);
    EXPECT_EQ(tags[3].format, "WORD (Bin)");
    // Every line starts afresh: no bounds or array flag from the line before.
    EXPECT_EQ(tags[4].member.area, 13);
    EXPECT_EQ(tags[4].member.flags & 0x04, 0);
    EXPECT_EQ(tags[4].member.upper, 0);
}

TEST_F(ProconosImport, MotorolaByteOrderTakesTheSwappedFormats) {
    const auto tags = import(line("a.i", "INT", kInput, 3) + line("a.r", "REAL", kInput, 10) +
                             line("a.d", "UDINT", kInput, 8) + line("a.b", "BYTE", kInput, 17), kMotorola);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0].format, "WORD (Inv)");
    EXPECT_EQ(tags[1].format, "REAL (Inv)");
    EXPECT_EQ(tags[2].format, "DWORD (Inv)");
    // A single byte has no order to swap, so this format stays the same under Motorola.
    EXPECT_EQ(tags[3].format, "BYTE (Bin)");
}

TEST_F(ProconosImport, SkipsLinesItCannotAddress) {
    // Each line has one defect only: the array has the valid type code 3, so its element code 25
    // alone must rule it out.
    const struct { const char* why; std::string line; } cases[] = {
        {"a type code without an area", line("a.x", "LWORD", kInput, 5)},
        {"a type code of 20 or more", line("a.x", "INT", kInput, 20)},
        {"an array of an element code of 20 or more", line("a.x", "ARRAY", kInput, 3, "1", 0, 3, 25)},
        {"an empty name", line("", "INT", kInput, 3)},
        {"a name longer than its field", line("a." + std::string(300, 'n'), "INT", kInput, 3)},
    };
    // The good line behind each bad one shows that the import goes on after skipping.
    for (const auto& c : cases) {
        const auto tags = import(c.line + line("a.after", "INT", kInput, 3));
        ASSERT_EQ(tags.size(), 1u) << c.why;
        EXPECT_EQ(tags[0].name, "after") << c.why;
    }
}

TEST_F(ProconosImport, ALocationOfAnotherLengthEndsTheList) {
    // The heading's location column holds "Location", 8 characters instead of 14, so the list ends
    // before its first variable.
    EXPECT_TRUE(import("Name,x,Type,x,Location,x,Code\r\n" + line("a.b", "INT", kInput, 3)).empty());
    // "%IX0" has 4 characters. The valid a.d after it must not appear either.
    const auto tags = import(line("a.b", "INT", kInput, 3) + line("a.c", "INT", "%IX0", 3) + line("a.d", "INT", kInput, 3));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "b");
}

TEST_F(ProconosImport, ReadingStopsAtTheGivenLength) {
    const std::string text = line("a.b", "INT", kInput, 3) + line("a.c", "INT", kInput, 3);
    // The parser is called directly here, since import() passes the full length.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(kIntel); });
    auto parse = reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
        GetProcAddress(driver.GetHandle(), "ExpParseCustomTagFileExt"));
    void* block = std::malloc(1);
    LONG count = -1;
    std::string copy = text;
    // Both lines have 44 bytes, so 44 + 10 = 54 are offered: the whole first line and "a.c,x,INT,"
    // of the second, which breaks off before its location.
    void* result = parse(copy.data(), &setup, block, static_cast<LONG>(text.size() / 2 + 10), &count, 0);
    EXPECT_EQ(count, 1);
    std::free(result);
}

}  // namespace
