// The tag import through the test plug-in's parser: the parse entries'
// contract, the appended records and the filter text.
#include <cstdlib>
#include <string>

#include "PluginFixture.h"
#include "mec/MECPlcDriver.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Feeds lines of the form group;name;address to the plug-in's parser and checks the records, their
// count and the question asked about a bad address. The parser hands its records back through a
// block that the caller owns and may pass in again for the next parse. Questions are answered by
// dialog scripts, which have to be queued before parsing starts.
struct TagBlock {
    // The block comes from the C heap, hence free(). Pass a TagBlock by reference: a copy would
    // free the same memory again.
    ~TagBlock() { std::free(tags); }
    void* tags = nullptr;
    // Starts at -1 so that a parse that never writes the count can't pass for one that found 0
    // tags.
    LONG count = -1;
    const sP32TAG& operator[](LONG i) const { return static_cast<const sP32TAG*>(tags)[i]; }
};

}  // namespace

class TagImportTest : public PluginTest {
protected:
    // Hands the parser exactly `length` bytes of the text, as hosts do.
    void parse(TagBlock& block, std::string text, BYTE option = 0) {
        uPLCSETUP setup = setupOf(2);
        ASSERT_TRUE(driver.ExpParseCustomTagFileExt(text.data(), &setup, &block.tags,
                                                    static_cast<LONG>(text.size()), &block.count, option));
    }
};

TEST_F(TagImportTest, RecordsHoldGroupNameAddressAndFormat) {
    // Button 1 skips the one record in question, here "Broken" with its address "?", so "Lamps"
    // becomes record 1.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(1); });
    TagBlock block;
    parse(block, "Drives;Speed;DW12\r\nDrives;Broken;?\nLamps;Lamp;M3");
    ASSERT_EQ(block.count, 2);
    EXPECT_STREQ(block[0].group, "Drives");
    EXPECT_STREQ(block[0].name, "Speed");
    EXPECT_STREQ(block[0].address, "DW12");
    EXPECT_STREQ(block[0].formatName, "WORD(Bin)");
    EXPECT_STREQ(block[1].group, "Lamps");
    EXPECT_STREQ(block[1].address, "M3");
    EXPECT_STREQ(block[1].formatName, "BIT");
    // Everything from byte 805 to the end of the 1437-byte record has to be zero; a failure prints
    // the offset within the record.
    const auto* rest = reinterpret_cast<const BYTE*>(&block[1]) + 805;
    for (int i = 0; i < 1437 - 805; ++i) ASSERT_EQ(rest[i], 0) << 805 + i;
}

TEST_F(TagImportTest, LongTextsAreCutTo254Characters) {
    TagBlock block;
    // The excess of a long field is dropped, not taken as the next field: ";D1" is still found and
    // the line gives one tag.
    parse(block, std::string(300, 'g') + ";" + std::string(300, 'n') + ";D1");
    ASSERT_EQ(block.count, 1);
    EXPECT_EQ(std::string(block[0].group), std::string(254, 'g'));
    EXPECT_EQ(std::string(block[0].name), std::string(254, 'n'));
}

TEST_F(TagImportTest, ParserReadsOnlyTheGivenLength) {
    // The bytes after the stated length belong to no tag.
    TagBlock block;
    std::string text = "G;A;D1\nG;B;D2";
    uPLCSETUP setup = setupOf(2);
    // Six bytes are exactly "G;A;D1"; the line break and the second tag lie beyond them.
    ASSERT_TRUE(driver.ExpParseCustomTagFileExt(text.data(), &setup, &block.tags, 6, &block.count, 0));
    ASSERT_EQ(block.count, 1);
    EXPECT_STREQ(block[0].name, "A");
}

TEST_F(TagImportTest, EveryParseStartsCountingAfreshAndOptionReachesTheParser) {
    TagBlock block;
    parse(block, "G;A;D1\nG;B;D2");
    EXPECT_EQ(block.count, 2);
    parse(block, "G;A;D1\nG;B;D2", 1);
    EXPECT_EQ(block.count, 1);
    // The older entry forwards with option 0.
    uPLCSETUP setup = setupOf(2);
    std::string text = "G;A;D1\nG;B;D2";
    ASSERT_TRUE(driver.ExpParseCustomTagFile(text.data(), &setup, &block.tags, static_cast<LONG>(text.size()),
                                             &block.count));
    EXPECT_EQ(block.count, 2);
}

TEST_F(TagImportTest, NothingToParseKeepsTheBlock) {
    TagBlock block;
    parse(block, "G;A;D1");
    void* before = block.tags;
    parse(block, "");
    EXPECT_EQ(block.tags, before);
    EXPECT_EQ(block.count, 0);
    uPLCSETUP setup = setupOf(2);
    // A null text counts as nothing to parse even with a length of 10: the call succeeds and the
    // block stays where it was.
    ASSERT_TRUE(driver.ExpParseCustomTagFileExt(nullptr, &setup, &block.tags, 10, &block.count, 0));
    EXPECT_EQ(block.tags, before);
}

TEST_F(TagImportTest, FilterTextAndRecordSize) {
    char filters[64] = {};
    ASSERT_TRUE(driver.ExpGetCustomTagFileFilters(filters, sizeof filters));
    EXPECT_STREQ(filters, "Test Tag File (*.tag)|*.tag|");
    // Room for four characters and the terminator, so the text is cut to "Test".
    char shortBuffer[5] = {};
    driver.ExpGetCustomTagFileFilters(shortBuffer, sizeof shortBuffer);
    EXPECT_STREQ(shortBuffer, "Test");
    EXPECT_EQ(driver.GetSizeofP32Tag(), 1437);
}

TEST_F(TagImportTest, TheQuestionSkipsSkipsAllOrStops) {
    const std::string file = "G;A;DW1\nG;Bad1;?\nG;B;DW2\nG;Bad2;?\nG;C;DW3";
    // The file holds tags A, B and C with a bad line after A and after B. Answers 1 then 3 skip
    // Bad1 and stop at Bad2, which keeps A and B: count 2, asked 2. A 0 means that no second
    // script is queued.
    const struct { int first; int second; LONG count; int asked; } cases[] = {
        {1, 1, 3, 2},  // skip each
        {2, 0, 3, 1},  // skip all: asked once
        {3, 0, 1, 1},  // abort: the tags taken so far
        {1, 3, 2, 2},
    };
    for (const auto& c : cases) {
        int asked = 0;
        std::string message;
        for (const int answer : {c.first, c.second}) {
            if (answer == 0) continue;
            // The answer is captured by value because the script runs in parse(), after this loop
            // has ended.
            win32::scriptNextDialog([&, answer](win32::DialogPilot& pilot) {
                ++asked;
                if (message.empty()) message = pilot.text(1003);
                EXPECT_EQ(pilot.caption(), "Import Operation Error");
                if (asked == 1 && answer == 1)
                    win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "TestPlcImportQuestion.png").string());
                pilot.press(answer);
            });
        }
        TagBlock block;
        parse(block, file);
        // Scripts not used up in this case must not answer the questions of the next.
        win32::clearDialogScripts();
        EXPECT_EQ(block.count, c.count) << c.first << c.second;
        EXPECT_EQ(asked, c.asked) << c.first << c.second;
        EXPECT_EQ(message, "'Bad1' has no valid address.");
    }
}
