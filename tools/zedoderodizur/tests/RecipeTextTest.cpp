// The recipe text files: item file and "r_" file from a panel's recipes and
// back into its image, and the card and stick form with its hexadecimal
// field description.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdio>
#include <iterator>

#include "LargeRecipeData.h"
#include "Recipe.h"
#include "testsupport/CutWrite.h"
#include "zedoderodizur/resource.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Gives short templates, so that a test can write out the whole message it expects. Messages pile
// up over the calls, and a test that compares the full list after several imports has to clear it
// first.
class RecordingUi : public RecipeTextUi {
public:
    std::string LoadText(unsigned id) override {
        switch (id) {
        case IDS_RECIPE_NO_FORMAT: return "no format";
        case IDS_RECIPE_PAGE_EXPECTED: return "Line %d: Error - #Page excepted";
        case IDS_RECIPE_QUOTED_VALUE: return "Line %d, column %d: quoted";
        case IDS_RECIPE_NOT_A_NUMBER: return "Line %d, column %d: not a number";
        default: return "Line %d: sets %d, should be %d";
        }
    }
    void Show(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call reads it. An existing file is replaced.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RecipeText : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("recipe-text-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Page 7: a word at 0 (fixed point, 2 decimals) and bit 1 of byte 2, three
    // data sets of 3 bytes.
    static void describe(CRecipe& recipe) {
        // Fills in by hand what a panel's description would give, so the page, its items and the
        // totals at the end have to agree with each other. The order of the items is the order of
        // the lines in the item file and of the columns in the "r_" file.
        auto word = std::make_unique<CRecipeItemDescription>();
        word->typeCode = kRecipeWord;
        word->subFormat = 1;
        word->displayFormat = 2;
        word->decimals = 2;
        // Equal numerator and denominator leave the value unscaled, so only the two decimals
        // change the text: 1234 becomes 12.34.
        word->numerator = word->denominator = 1;
        word->name = "Speed";
        auto bit = std::make_unique<CRecipeItemDescription>();
        bit->typeCode = kRecipeBit;
        // For a bit, the sub-format is the bit number: 1 means the mask 0x02 in the byte at the
        // offset below.
        bit->subFormat = 1;
        bit->displayFormat = 0x30;
        bit->offset = 2;
        bit->numerator = bit->denominator = 1;
        recipe.m_items[7].push_back(std::move(word));
        recipe.m_items[7].push_back(std::move(bit));
        auto page = std::make_unique<CRecipePage>();
        page->pageNumber = 7;
        // Two bytes of the word and one byte that holds the bit. Three sets of this size make the
        // nine bytes of data below.
        page->setSize = 3;
        page->SetSetCount(3);
        // The words are stored low byte first and read without a sign: D2 04 is 1234 or 12.34, 01
        // 00 is 0.01 and FF FF is 655.35. The third byte of each set gives the bits 1, 0 and 1.
        page->data = {0xD2, 0x04, 0x02, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x02};
        // Where the page's data starts in the image; the import test finds the data at this byte
        // 26.
        page->dataOffset = 12 + 14;
        recipe.m_pages[7] = std::move(page);
        recipe.m_pageCount = 1;
        recipe.m_highestPage = 7;
        recipe.m_largestSetSize = 3;
    }

    fs::path folder;
    RecordingUi ui;
};

TEST_F(RecipeText, ExportWritesItemAndTransposedFilesWithCrLf) {
    CRecipe recipe;
    describe(recipe);
    recipe.SetSeparator(";");
    const fs::path items = folder / "items.csv";
    ASSERT_TRUE(recipe.ExportCsv(items.string(), ui));
    // The bit has no name, which leaves an empty column. Dropping it would move its values one
    // data set to the left.
    EXPECT_EQ(readText(items),
              "#Page 07;Item;DS1;DS2;DS3\r\n"
              "WORD;Speed;12.34;0.01;655.35\r\n"
              "BIT;;1;0;1\r\n");
    // The same table with rows and columns exchanged: each item becomes a column and each data set
    // a line. The name line ends in a separator because the last item has no name.
    EXPECT_EQ(readText(folder / "r_items.csv"),
              "#Page 07;WORD;BIT\r\n"
              "Item;Speed;\r\n"
              "DS1;12.34;1\r\n"
              "DS2;0.01;0\r\n"
              "DS3;655.35;1\r\n");
}

// The item file is written but its companion "r_" file is refused (the disk
// fills up in between): the export says so and answers that it failed, for
// the panel's recipes as for a large panel's, whose upload then says it failed.
TEST_F(RecipeText, AnExportWhoseSecondFileIsRefusedFails) {
    CRecipe recipe;
    describe(recipe);
    recipe.SetSeparator(";");
    const std::vector<std::uint8_t> panelFile(64, 0);
    struct Row {
        const char* what;
        std::function<bool(const std::string& path)> write;
    };
    const Row rows[] = {
        {"panel", [&](const std::string& path) { return recipe.ExportCsv(path, ui); }},
        {"large", [&](const std::string& path) { return recipe.ExportLargeCsv(path, ui, {}, panelFile); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The export into "whole" runs without a limit and gives the sizes and the content that
        // the one into "cut" is measured against.
        const fs::path whole = folder / row.what / "whole", cut = folder / row.what / "cut";
        fs::create_directories(whole);
        fs::create_directories(cut);
        ASSERT_TRUE(row.write((whole / "items.csv").string()));
        // The size of the item file becomes the limit, so that file just fits and the longer
        // companion does not. For the panel's recipes that is 69 bytes against 71.
        const std::size_t first = fs::file_size(whole / "items.csv");
        ASSERT_GT(fs::file_size(whole / "r_items.csv"), first) << "the companion must be the larger file";
        ui.messages.clear();
        bool written = true;
        {
            // The limit holds only inside this block. It has to be gone before the checks below,
            // whose own output may go to a file.
            testsupport::FileSizeLimit full(first);
            // Without a working limit both files would be written and the test would prove nothing
            // about the refusal.
            ASSERT_TRUE(full.active());
            written = row.write((cut / "items.csv").string());
        }
        EXPECT_FALSE(written) << "a refused companion file was answered as written";
        EXPECT_EQ(readText(cut / "items.csv"), readText(whole / "items.csv"));
        // One message, and it names the companion, not the path the caller passed in.
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Can't open file " + (cut / "r_items.csv").string()});
    }
}

// A spreadsheet's reader takes the item file as rows of columns.
TEST_F(RecipeText, PythonsCsvReaderSplitsTheItemFile) {
    CRecipe recipe;
    describe(recipe);
    recipe.SetSeparator(";");
    const fs::path items = folder / "items.csv";
    ASSERT_TRUE(recipe.ExportCsv(items.string(), ui));
    // Prints each row as its number of columns, a colon and the columns joined by "/", with "|"
    // between rows. newline='' hands the CR LF to the csv reader unchanged.
    const std::string command = "python3 -c \"import csv,sys; "
                                "print('|'.join(str(len(r)) + ':' + '/'.join(r) for r in "
                                "csv.reader(open(sys.argv[1], newline=''), delimiter=';')))\" '" +
                                items.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    // Reads one byte less than the buffer holds; the count returned, not a closing zero, sets the
    // length of the string compared below.
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    // pclose waits for the command and returns its status, so a missing python3 or an error in the
    // script stops the test here.
    ASSERT_EQ(::pclose(pipe), 0);
    // Five columns in every row. The "//" after BIT is its empty name, kept as a column of its
    // own.
    EXPECT_EQ(std::string(buffer, got),
              "5:#Page 07/Item/DS1/DS2/DS3|5:WORD/Speed/12.34/0.01/655.35|5:BIT//1/0/1\n");
}

TEST_F(RecipeText, ImportGivesTheImageBackWithItsChecksum) {
    CRecipe recipe;
    describe(recipe);
    const fs::path items = folder / "items.csv";
    ASSERT_TRUE(recipe.ExportCsv(items.string(), ui));
    const Bytes before = recipe.m_pages[7]->data;
    // Lines read with or without the CR.
    std::string text = readText(items);
    std::erase(text, '\r');
    writeText(items, text);
    // Cleared so that the values compared below can only have come from the text file.
    recipe.m_pages[7]->data.assign(9, 0);
    ASSERT_TRUE(recipe.ImportCsv(items.string(), ui));
    EXPECT_EQ(recipe.m_pages[7]->data, before);
    // 26 bytes stand before the data, the same sum as the data offset set in describe(), and
    // nothing follows the nine data bytes.
    ASSERT_EQ(recipe.m_image.size(), 12u + 14 + 9);
    EXPECT_EQ(Bytes(recipe.m_image.begin() + 26, recipe.m_image.end()), before);
    // The checksum covers the data bytes only, modulo 256: they add up to 729, which leaves 0xD9.
    // The byte after it holds the complement, 0x26.
    std::uint8_t sum = 0;
    for (std::uint8_t b : before) sum = std::uint8_t(sum + b);
    EXPECT_EQ(recipe.m_image[4], sum);
    EXPECT_EQ(recipe.m_image[5], std::uint8_t(~sum));
    EXPECT_EQ(recipe.m_image[21], 26);  // data offset of page 7
}

TEST_F(RecipeText, PanelFileIsBuiltFromTheTextFile) {
    CRecipe recipe(true);
    describe(recipe);
    const fs::path items = folder / "items.csv";
    ASSERT_TRUE(recipe.ExportCsv(items.string(), ui));
    const Bytes data = recipe.m_pages[7]->data;
    ASSERT_TRUE(recipe.BuildPanelFile(items.string(), ui));
    // The data starts at byte 33 and two more bytes follow it, so the comparison below leaves both
    // ends out.
    ASSERT_EQ(recipe.m_panelFile.size(), 33u + 9 + 2);
    EXPECT_EQ(Bytes(recipe.m_panelFile.begin() + 33, recipe.m_panelFile.end() - 2), data);
    // One data set where the page has three, and no line for the bit: a text that does not fit
    // gives no panel file.
    writeText(items, "#Page 07,Item,DS1\nWORD,,1\n");
    EXPECT_FALSE(recipe.BuildPanelFile(items.string(), ui));
}

TEST_F(RecipeText, ImportRefusesUndescribedPagesAndShortLines) {
    const fs::path items = folder / "items.csv";
    const char* texts[] = {"#Page 08,Item,DS1\nWORD,,1\nBIT,,1\n", "#Page 07,Item,DS1,DS2\nWORD,,1,2\nBIT,,1\n",
                           "#Page 07,Item,DS1\nWORD,,1\n", "no page here\n"};
    for (const char* text : texts) {
        // A new recipe for each text, so that nothing a refused import leaves behind can decide
        // the next case.
        CRecipe recipe;
        describe(recipe);
        writeText(items, text);
        EXPECT_FALSE(recipe.ImportCsv(items.string(), ui)) << text;
    }
    CRecipe recipe;
    describe(recipe);
    EXPECT_FALSE(recipe.ImportCsv((folder / "missing.csv").string(), ui));
    // Only the last message is looked at, because the texts refused above may have left theirs in
    // the list.
    EXPECT_EQ(ui.messages.back(), (folder / "missing.csv").string() + " was not found.");
}

// A file written with another separator than the one set would give every
// page no data sets; the panel would lose its recipes.
TEST_F(RecipeText, ImportRefusesAFileOfAnotherSeparator) {
    // Written with the separator a new recipe starts with, the comma, and read below with ";". The
    // header line then holds no separator at all and counts as a single column, hence 0 sets.
    CRecipe written;
    describe(written);
    const fs::path items = folder / "items.csv";
    ASSERT_TRUE(written.ExportCsv(items.string(), ui));
    CRecipe recipe;
    describe(recipe);
    recipe.SetSeparator(";");
    const Bytes before = recipe.m_pages[7]->data;
    EXPECT_FALSE(recipe.ImportCsv(items.string(), ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Line 1: sets 0, should be 3"});
    // The refusal comes before anything is stored: the page keeps its values and no image is
    // built.
    EXPECT_EQ(recipe.m_pages[7]->data, before);
    EXPECT_TRUE(recipe.m_image.empty());
}

// Values that cannot be read stop the import at their line and column: no
// silent 0, no values moved to the next data set.
TEST_F(RecipeText, ImportNamesTheLineAndColumnOfAValueItCannotRead) {
    const fs::path items = folder / "items.csv";
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,Speed,\"1,5\",2,3\nBIT,,1,0,1\n", "Line 2, column 3: quoted"},
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,\"Spe,ed\",1,2,3\nBIT,,1,0,1\n", "Line 2, column 2: quoted"},
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,Speed,1,2,3\nBIT,,1,x,1\n", "Line 3, column 4: not a number"},
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,Speed,1,2.5.1,3\nBIT,,1,0,1\n", "Line 2, column 4: not a number"},
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,Speed,1,2,nan\nBIT,,1,0,1\n", "Line 2, column 5: not a number"},
        {"#Page 07,Item,DS1,DS2,DS3\nWORD,Speed,1,2,3\nBIT,,1,,1\n", "Line 3, column 4: not a number"},
    };
    for (const Case& c : cases) {
        CRecipe recipe;
        describe(recipe);
        ui.messages.clear();
        writeText(items, c.text);
        EXPECT_FALSE(recipe.ImportCsv(items.string(), ui)) << c.text;
        // Comparing the whole list also shows that the import stops at the first fault and reports
        // it once.
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.text;
    }
    // Blanks around a number and an empty number column are read.
    CRecipe recipe;
    describe(recipe);
    ui.messages.clear();
    // An empty column is read as 0 for the word, while the last case above refuses one for the
    // bit.
    writeText(items, "#Page 07,Item,DS1,DS2,DS3\nWORD,Speed, 1.5 ,,-0.25\nBIT,,1,0,1\n");
    ASSERT_TRUE(recipe.ImportCsv(items.string(), ui));
    EXPECT_TRUE(ui.messages.empty());
    // Two decimals make 1.5 into 150 and -0.25 into -25, which is stored as 0xFFE7, low byte
    // first. The empty column gives 0 0, and a set bit gives 0x02.
    EXPECT_EQ(recipe.m_pages[7]->data, (Bytes{150, 0, 0x02, 0, 0, 0, 0xE7, 0xFF, 0x02}));
}

RecipeFieldItemRecord field(std::uint8_t type, std::uint16_t offset, std::uint8_t display = 0x30) {
    RecipeFieldItemRecord r{};
    r.typeCode = type;
    r.subFormat = 1;
    r.displayFormat = display;
    // The offset is stored low byte first, whatever the byte order of the machine running the
    // test.
    r.offset[0] = std::uint8_t(offset);
    r.offset[1] = std::uint8_t(offset >> 8);
    return r;
}

Bytes fieldDescription() {
    Bytes out{1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};  // page 3: 2 sets, 2 items
    // The byte follows the word at offset 2, so a data set takes three bytes. Display format 0x10
    // makes its text hexadecimal, where the word with 0x30 is decimal.
    for (const RecipeFieldItemRecord& r : {field(kRecipeWord, 0), field(kRecipeByte, 2, 0x10)}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
        out.insert(out.end(), bytes, bytes + sizeof r);
    }
    return out;
}

TEST_F(RecipeText, CardFilesRoundTripThroughTheFormatDataTail) {
    const fs::path data = folder / "recipe.dat", description = folder / "recipefielddesc.dat";
    CLargeRecipeData files;
    files.SetDescription(fieldDescription());
    // The room for the data follows from the description, so SetDescription has to come first and
    // GetPageData after this call.
    files.AllocateData();
    // Two sets of three bytes: 0x2710 is 10000 with 0xAB, then 5 with 0xFF. They show up in the
    // text as "10000,5" and "ab,ff".
    const Bytes values{0x10, 0x27, 0xAB, 0x05, 0x00, 0xFF};
    // GetPageData takes the position in the description, so 0 is the first page there, which is
    // page 3.
    std::copy(values.begin(), values.end(), files.GetPageData(0));
    ASSERT_TRUE(files.Save(data.string()));
    writeText(description, std::string(files.m_description.begin(), files.m_description.end()));

    CRecipe recipe;
    const fs::path items = folder / "card.csv";
    ASSERT_TRUE(recipe.ExportFilesToCsv(items.string(), data.string(), description.string(), ui));
    const std::string text = readText(items);
    // The digits after #FORMATDATA are the description's bytes in order: 01000000 03000000 and so
    // on are its first 16 bytes as built above.
    EXPECT_TRUE(text.starts_with("#Page 03,Item,DS1,DS2\r\nWORD,,10000,5\r\nBYTE,,ab,ff\r\n\r\n\r\n\r\n"
                                 "#FORMATDATA (Don't delete this),01000000030000000200000002000000"))
        << text;
    EXPECT_TRUE(text.ends_with("\r\n"));

    // A folder of its own, because the import writes the name recipe.dat and would otherwise
    // replace the file it is compared with.
    const fs::path back = folder / "back";
    fs::create_directories(back);
    // No rcpfdsc.dat was written in this test, so the text's own format data has to serve in its
    // place. The result is the path of the file written, or an empty string on failure.
    const std::string written =
        recipe.ImportCsvToFile(items.string(), (folder / "rcpfdsc.dat").string(), back.string(), ui);
    ASSERT_EQ(written, (back / "recipe.dat").string());
    EXPECT_EQ(readText(written), readText(data));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RecipeText, CardImportReportsTheLineAtFault) {
    const fs::path description = folder / "recipefielddesc.dat";
    const Bytes fields = fieldDescription();
    // The texts below carry no format data, so this file is what they are measured against: page 3
    // with two data sets of a word and a byte.
    writeText(description, std::string(fields.begin(), fields.end()));
    struct Case {
        const char* text;
        const char* message;  // nullptr: fails silently
    } cases[] = {
        {"#Page 03,Item,DS1,DS2,DS3\nWORD,,1,2,3\n", "Line 1: sets 3, should be 2"},
        {"WORD,,1,2\n", "Line 1: Error - #Page excepted"},
        {"#Page 03,Item,DS1,DS2,,\nWORD,,1,2\n", nullptr},  // trailing separators dropped; then no BYTE line
        {"#Page 03,Item,DS1,DS2\nWORD,,1\nBYTE,,1,2\n", nullptr},
        {"#Page 03,Item,DS1,DS2\nWORD,,10000,abc\nBYTE,,ab,ff\n", "Line 2, column 4: not a number"},
        {"#Page 03,Item,DS1,DS2\nWORD,,10000,5\nBYTE,,ab,fg\n", "Line 3, column 4: not a number"},
        {"#Page 03,Item,DS1,DS2\nWORD,,\"10,000\",5\nBYTE,,ab,ff\n", "Line 2, column 3: quoted"},
    };
    const fs::path items = folder / "card.csv";
    for (const Case& c : cases) {
        ui.messages.clear();
        writeText(items, c.text);
        // A failed import is known by its empty path alone. Some of these cases show no message,
        // so a caller cannot rely on one.
        EXPECT_EQ(CRecipe().ImportCsvToFile(items.string(), description.string(), folder.string(), ui), "") << c.text;
        if (c.message == nullptr) EXPECT_TRUE(ui.messages.empty()) << c.text;
        else EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.text;
    }
    writeText(items, "#Page 03,Item,DS1,DS2\n");
    // Neither a description file nor format data in the text: the import cannot know the layout
    // and says so.
    EXPECT_EQ(CRecipe().ImportCsvToFile(items.string(), (folder / "none.dat").string(), folder.string(), ui), "");
    EXPECT_EQ(ui.messages.back(), "no format");
}

// The disk fills up while an export is written over an earlier one: the
// export fails with "Can't open file" and its path, and the earlier export's
// files are there byte for byte, with nothing beside them.
TEST_F(RecipeText, AnExportTheDiskCutsShortLeavesTheFilesThatWereThere) {
    const fs::path data = folder / "recipe.dat", description = folder / "recipefielddesc.dat";
    CLargeRecipeData files;
    files.SetDescription(fieldDescription());
    files.AllocateData();
    ASSERT_TRUE(files.Save(data.string()));
    writeText(description, std::string(files.m_description.begin(), files.m_description.end()));
    // Serves both rows: the panel's recipes come from describe(), the card files from the two
    // paths written above.
    CRecipe recipe;
    describe(recipe);
    struct Row {
        const char* what;
        std::function<bool(const std::string& path)> write;
    };
    const Row rows[] = {
        {"the panel's recipes", [&](const std::string& path) { return recipe.ExportCsv(path, ui); }},
        {"card files", [&](const std::string& path) {
             return recipe.ExportFilesToCsv(path, data.string(), description.string(), ui);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path exports = folder / row.what;
        fs::create_directories(exports);
        testsupport::expectACutWriteKeepsTheFile(
            exports / "items.csv",
            [&](const std::string& path, int round) {
                // The first round writes ";" and later ones ",", so the earlier export differs
                // from the one that is cut short. With equal text, a file that had been replaced
                // would look untouched.
                recipe.SetSeparator(round == 0 ? ";" : ",");
                ui.messages.clear();
                // The answer tells the helper whether this round was written. The message is
                // checked only after a refusal, when it has to name the path asked for and no
                // other file.
                if (row.write(path)) return true;
                EXPECT_EQ(ui.messages, std::vector<std::string>{"Can't open file " + path});
                return false;
            },
            40);
    }
}

}  // namespace
