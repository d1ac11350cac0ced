// The symbol file import of P32MPLC220: what a user's file gives as tags,
// and what a broken or hostile file gives (nothing, and the message).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Feeds symbol file texts to the driver's exported parser and checks the tags, the returned block
// and the message boxes that come back. The fixture loads driver 220 before a test and frees it
// afterwards. Its import helper resolves the export, hands it a heap block and copies the returned
// records into Tag values, so tests compare strings that outlive the block. Some tests read a
// sample file from disk, the others build small XML texts inline.
struct Tag {
    std::string group, name, address, format;
};

// Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty string, not an error here.
std::string fixture() {
    std::ifstream in(SOFTPLC_TEST_FILES "/Symbols.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Elements nested `depth` deep, each closed.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

class SymbolImport : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(220);
        // A fatal failure in SetUp keeps the test body from running, so no test looks up an export
        // in a driver that did not load. TearDown still runs.
        ASSERT_TRUE(driver.IsValid());
        setup.common.model = 1;
    }
    void TearDown() override { driver.FreeDrivers(); }

    // The tags of a file; `returned` tells whether the export answered a block.
    std::vector<Tag> import(std::string text, bool* returned = nullptr) {
        auto parse = reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
            GetProcAddress(driver.GetHandle(), "ExpParseCustomTagFileExt"));
        // Ownership works as with realloc: on a non-null result only that result is freed, on null
        // this block is still ours and is freed here.
        void* block = std::malloc(1);
        // Starts at -1 so that the check for 0 after a null result proves that the export wrote
        // the count itself.
        LONG count = -1;
        // The text was taken by value because the export gets a writable pointer. The size leaves
        // out the terminating null.
        void* result = parse(text.data(), &setup, block, static_cast<LONG>(text.size()), &count, 0);
        if (returned) *returned = result != nullptr;
        std::vector<Tag> tags;
        if (result == nullptr) {
            EXPECT_EQ(count, 0);
            std::free(block);
            return tags;
        }
        // The result is read as an array of count records. Their texts are copied into strings
        // before the block is freed.
        const auto* records = static_cast<const sP32TAG*>(result);
        for (LONG i = 0; i < count; ++i)
            tags.push_back({records[i].group, records[i].name, records[i].address, records[i].formatName});
        std::free(result);
        return tags;
    }
    // Gives the first tag of that name and ignores the group. The pointer leads into the caller's
    // vector, so it holds only while that vector lives unchanged.
    const Tag* find(const std::vector<Tag>& tags, const std::string& name) {
        for (const Tag& t : tags)
            if (t.name == name) return &t;
        return nullptr;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
    win32::MessageBoxSink boxes;
};

TEST_F(SymbolImport, GivesOneTagPerVariableElementAndMember) {
    const std::vector<Tag> tags = import(fixture());
    // Values[0] and Values[9] expect the same address text, INT 25, so the elements differ by name
    // only.
    const struct { const char* name; const char* group; const char* address; const char* format; } expected[] = {
        {"Counter", "Application/GVL", "INT 23", "WORD (Bin)"},
        {"Values", "Application/GVL", "INT (20) 22", "WORD (Bin)"},
        {"Values[0]", "Application/GVL", "INT 25", "WORD (Bin)"},
        {"Values[9]", "Application/GVL", "INT 25", "WORD (Bin)"},
        // Type identifiers match exactly: T_1 is no prefix of T_10.
        {"Flag", "Application/GVL", "BOOL 20", "BIT"},
        {"Motor.Axis[2].Speed", "Application/PLC_PRG/Folder", "REAL 46", "REAL"},
        // An enumeration is kept as an INT.
        {"Motor.Mode", "Application/PLC_PRG/Folder", "INT 37", "WORD (Bin)"},
        {"Text", "Application/PLC_PRG/Folder", "STRING (81) 31", "ASCII"},
    };
    for (const auto& e : expected) {
        const Tag* t = find(tags, e.name);
        ASSERT_NE(t, nullptr) << e.name;
        EXPECT_EQ(t->group, e.group) << e.name;
        EXPECT_EQ(t->address, e.address) << e.name;
        EXPECT_EQ(t->format, e.format) << e.name;
    }
    int elements = 0;
    // rfind with position 0 is a prefix test. The bracket keeps the whole-array tag "Values" out
    // of the count.
    for (const Tag& t : tags) elements += t.name.rfind("Values[", 0) == 0;
    EXPECT_EQ(elements, 10);
    EXPECT_EQ(find(tags, "Big"), nullptr) << "LREAL has no area";
    EXPECT_EQ(find(tags, "Motor.Axis"), nullptr) << "an array of structures has no whole-array tag";
    // The sum is 18. An exact total also catches surplus tags, which the lookups by name would
    // pass over.
    EXPECT_EQ(tags.size(), 1u + 1 + 10 + 1 + 3 + 1 + 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SymbolImport, AByteOrderMarkChangesNothing) {
    const std::vector<Tag> plain = import(fixture());
    const std::vector<Tag> marked = import("\xEF\xBB\xBF" + fixture());
    // Must be fatal: the loop uses the index of one vector for both.
    ASSERT_EQ(plain.size(), marked.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].name, marked[i].name);
        EXPECT_EQ(plain[i].address, marked[i].address);
    }
}

TEST_F(SymbolImport, ABrokenFileGivesNoTagsAndTellsWhere) {
    // Columns count from 1. In the first case two blanks, the 15 characters of the start tag and
    // "</" put the wrong name at column 20. In the second, 10 + 15 characters end the text, so
    // column 26 is just past it. A null message means that only the start of the text is compared.
    const struct { const char* why; std::string text; const char* message; } cases[] = {
        {"an end tag that closes another element", "<NodeList>\n  <Node name=\"a\"></NodeLis>\n</NodeList>",
         "Unable to parse XML file. Error = 6, line = 2, column = 20"},
        {"a file that ends inside an element", "<NodeList><Node name=\"a\">",
         "Unable to parse XML file. Error = 6, line = 1, column = 26"},
        {"nesting past 64 levels", nested(65), nullptr},
    };
    for (const auto& c : cases) {
        // The cases share one sink, so without this the count of one box would fail from the
        // second case on.
        boxes.clear();
        bool returned = true;
        EXPECT_TRUE(import(c.text, &returned).empty()) << c.why;
        EXPECT_FALSE(returned) << c.why;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.why;
        EXPECT_EQ(boxes.shown()[0].caption, "Error") << c.why;
        if (c.message) EXPECT_EQ(boxes.shown()[0].text, c.message) << c.why;
        else EXPECT_EQ(boxes.shown()[0].text.rfind("Unable to parse XML file. Error = ", 0), 0u) << c.why;
    }
}

TEST_F(SymbolImport, SixtyFourLevelsAreRead) {
    // The tag list is empty here too, as the elements hold no variables. Only the non-null block
    // and the missing message tell this from a refused file.
    bool returned = false;
    EXPECT_TRUE(import(nested(64), &returned).empty());
    EXPECT_TRUE(returned);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SymbolImport, ATypeThatContainsItselfEnds) {
    const std::string text =
        "<r><TypeList><TypeUserDef name=\"T_LOOP\"><E iecname=\"Next\" type=\"T_LOOP\"/>"
        "<E iecname=\"Value\" type=\"T_INT\"/></TypeUserDef>"
        "<TypeSimple name=\"T_INT\" size=\"2\" iecname=\"INT\"/></TypeList>"
        "<NodeList><Node name=\"App\"><Node name=\"GVL\"><Node name=\"Loop\" type=\"T_LOOP\"/></Node></Node></NodeList></r>";
    const std::vector<Tag> tags = import(text);
    EXPECT_FALSE(tags.empty());
    // The self-reference has no natural end, so the length of group and name is what the test
    // holds to a limit.
    for (const Tag& t : tags) EXPECT_LE(t.group.size() + t.name.size() + 1, 255u) << t.name;
}

// Arrays that would visit billions of elements (of a type with no area here)
// end the import; the tags found before them stay.
TEST_F(SymbolImport, AFileThatAsksForTooMuchEndsTheImport) {
    // The bounds span 10,099,999,999,999 elements, far more than 32 bits can count. First and Last
    // have the same type and stand on either side of the huge array.
    const std::string text =
        "<r><TypeList><TypeSimple name=\"T_INT\" size=\"2\" iecname=\"INT\"/>"
        "<TypeSimple name=\"T_LREAL\" size=\"8\" iecname=\"LREAL\"/>"
        "<TypeArray name=\"T_HUGE\" basetype=\"T_LREAL\"><D minrange=\"-9999999999999\" maxrange=\"99999999999\"/>"
        "</TypeArray></TypeList><NodeList><Node name=\"App\"><Node name=\"GVL\">"
        "<Node name=\"First\" type=\"T_INT\"/><Node name=\"Huge\" type=\"T_HUGE\"/>"
        "<Node name=\"Last\" type=\"T_INT\"/></Node></Node></NodeList></r>";
    const std::vector<Tag> tags = import(text);
    // Last would give a tag just as First does, so a count of 1 shows that the import stopped at
    // the array and did not merely skip it.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "First");
}

}  // namespace
