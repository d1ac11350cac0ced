/*
 * Checks the text, borders and row order that the field list table makes from the raw field
 * records of one page. The first fixture builds a page of zeroed records, lets a test set single
 * bytes, and then attaches the project and fills the shared table. The second derives from it but
 * starts from a generated project with texts and languages, whose records are changed in place. In
 * both, the records have to be complete before the table is filled, because the row helpers read
 * what the last fill left in the shared table.
 */
#include <cstring>
#include <string>

#include "TablesFixture.h"
#include "reporttables/CTableVariableList.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// Copies bytes because many offsets, such as 97 and 99, are not aligned for their type. Callers
// name T to fix the width: a plain literal would be taken as an int and overwrite four bytes where
// the record has two.
template <typename T>
void put(BYTE* bytes, std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

constexpr std::size_t kField = sizeof(tagFIELDREC);

// Side value 1 is what counts as a solid line here.
bool solidTopOf(CRpTable& table, int row, int column) {
    return table.GetCell(row, column)->GetSide(CSimpleRectangle::kTop) == 1;
}

class VariableListTest : public TablesTest {
protected:
    // Page 0 with `count` zeroed field records; their bytes.
    BYTE* fields(WORD count) {
        const VADDR pages = image_.block(76);
        const VADDR records = image_.block(count * kField);
        // The page record holds the field count at 50 and the address of the field array at 52.
        put<WORD>(image_.bytes(pages), 50, count);
        put<DWORD>(image_.bytes(pages), 52, records);
        image_.setWord(kPageCount, 1);
        image_.setDword(kPages, pages);
        return image_.bytes(records);
    }
    // A controller field of `format` with flags byte 7.
    static void controller(BYTE* f, BYTE format, BYTE flags7) {
        // Offset 4 holds the field kind. A record left at zero is a date field, so this has to be
        // set for a controller field.
        put<WORD>(f, 4, 2);
        f[6] = format;
        f[7] = flags7;
    }
    // `count` index fields behind a selector field.
    void selector(BYTE* f, WORD count) {
        const VADDR records = image_.block(count * kField);
        // Bit 0 of byte 96 makes the field a selector. The number of its index fields follows at
        // 97 and their address at 99; those fields stay zeroed, as the tests look just at how they
        // are numbered.
        f[96] = 0x01;
        put<WORD>(f, 97, count);
        put<DWORD>(f, 99, records);
    }
    // Attaches on each call, so a test changes its records first and then calls this. The default
    // page is 0, the one that `fields` builds.
    CTableVariableList& fill(int page = 0) {
        attachBare();
        table_.SetPage(page).FillFromProject(&project_);
        return table_;
    }
    std::string at(int row, int column) { return text(table_, row, column); }
    int rowWith(const std::string& value, int column) { return rowOf(table_, value, column); }

    // `at` and `rowWith` look into this table. Tests that fill a table of their own read it with
    // `text` and `rowOf`.
    CTableVariableList table_;
};

TEST_F(VariableListTest, ADateFieldGivesItsPositionSizeAndFormat) {
    BYTE* f = fields(1);
    // The record counts from zero with the row first, and the table prints from one with the
    // column first: row 5 and column 3 become "Position: 4, 6".
    f[0] = 5;  // row
    f[1] = 3;  // column
    f[2] = 8;
    f[3] = 1;
    CTableVariableList& table = fill();
    // One title row and two rows for the field.
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(at(0, 0), "Data Fields");
    EXPECT_EQ(at(1, 0), "001");
    EXPECT_EQ(at(1, 1), "Position: 4, 6");
    EXPECT_EQ(at(1, 2), "DATE Field");
    EXPECT_EQ(at(1, 3), "DD-MM-YY");
    EXPECT_EQ(at(2, 1), "Width: 8, Height: 1");
    EXPECT_EQ(table.m_nInitialRows, 1);
    EXPECT_EQ(table.m_bNoFields, 0);
    EXPECT_FALSE(table.CheckEmpty(&project_));
    ASSERT_FALSE(status_.empty());
    // The progress text numbers the field from zero, "#000", while the table calls the same field
    // "001".
    EXPECT_EQ(status_.back().part, 2);
    EXPECT_EQ(status_.back().text, "\", field #000\"");
}

TEST_F(VariableListTest, ScalingAndLimitsShareARowAndDecimalsStartTheNext) {
    BYTE* f = fields(2);
    // Bit 0x20 adds the scaling text and bit 0x02 gives "Read/write".
    controller(f, 0, 0x20 | 0x02);  // scaling on, read/write
    put<DWORD>(f, 18, 1);
    put<DWORD>(f, 22, 2);
    put<DWORD>(f, 26, 3);
    put<LONG>(f, 10, -50);
    put<LONG>(f, 14, 100);
    BYTE* g = f + kField;
    controller(g, 0, 0x20 | 0x02 | 0x01);  // and the fixed decimal point
    // One decimal place divides the limits by ten: -50 and 100 print as -5.00000 and 10.00000,
    // padded to ten characters. The first field has the same limits without the flag and prints
    // them as whole numbers.
    g[8] = 1;
    put<LONG>(g, 10, -50);
    put<LONG>(g, 14, 100);
    fill();
    // The second field's factors were never written, so its zeros tell its scaling row apart from
    // the 1,2,3 of the first field.
    const int facts = rowWith("Scaling: 0,0,0", 2);
    const int first = rowWith("Scaling: 1,2,3", 2);
    ASSERT_GT(first, 0);
    EXPECT_EQ(at(first, 3), "Min/max: -50/100");
    EXPECT_EQ(at(first - 1, 3), "Read/write");
    EXPECT_EQ(at(first - 1, 2), "NUMERIC, Binary");
    EXPECT_EQ(at(first + 1, 2), "Data format: ");
    ASSERT_GT(facts, first);
    EXPECT_EQ(at(facts, 3), "Min/max:   -5.00000/  10.00000");
    EXPECT_EQ(at(facts + 1, 2), "Fixed: 1");
    EXPECT_EQ(at(facts + 1, 3), "");
}

TEST_F(VariableListTest, FloatScalingAndHexadecimalLimits) {
    BYTE* f = fields(1);
    // The value 3 in bits 3 and 4 selects hexadecimal, which prints the limits in lower case with
    // at least four digits: 0x10 becomes h0010.
    controller(f, 0, 0x20 | 0x02 | (3 << 3));
    // The size of the stored bits decides how a factor is read. 1.5f is 0x3FC00000 and prints as a
    // float, whereas the small values 1, 2 and 3 of the test before print as integers.
    put<float>(f, 18, 1.5f);  // float bits are far above 0xFFFFFF
    put<float>(f, 22, 2.0f);
    put<float>(f, 26, -1.0f);
    put<DWORD>(f, 10, 0x10);
    put<DWORD>(f, 14, 0xABCD);
    put<WORD>(f, 63 + 1, 8);
    fill();
    const int row = rowWith("Scaling: 1.500000,2.000000,-1.000000", 2);
    ASSERT_GT(row, 0);
    EXPECT_EQ(at(row, 3), "Min/max: h0010/habcd");
    EXPECT_EQ(at(row - 1, 2), "NUMERIC, Hexadecimal");
    EXPECT_EQ(at(row + 1, 2), "Data format: ASCII");
}

TEST_F(VariableListTest, SelectorsNumberFromZeroWhenNumericAndFromOneForBars) {
    BYTE* f = fields(2);
    controller(f, 0, 0);
    selector(f, 2);
    BYTE* g = f + kField;
    controller(g, 3, 0);
    selector(g, 2);
    fill();
    const int numeric = rowWith("Selected fields list:", 2);
    ASSERT_GT(numeric, 0);
    // `rfind` with position 0 can match just at the start, so this compares the number at the
    // front and ignores the rest of the line.
    EXPECT_EQ(at(numeric + 1, 2).rfind("0.) ", 0), 0u) << at(numeric + 1, 2);
    EXPECT_EQ(at(numeric + 2, 2).rfind("1.) ", 0), 0u);
    EXPECT_EQ(at(numeric - 2, 2), "Controller data [Selector]");
    // `rowWith` would find the numeric list again, so the scan goes on below it and keeps the last
    // heading it meets.
    int bar = -1;
    for (int row = numeric + 1; row < table_.GetRowCount(); ++row)
        if (at(row, 2) == "Selected fields list:") bar = row;
    ASSERT_GT(bar, numeric);
    EXPECT_EQ(at(bar + 1, 2).rfind("1.) ", 0), 0u);
    EXPECT_EQ(at(bar + 2, 2).rfind("2.) ", 0), 0u);
    EXPECT_EQ(table_.GetCell(bar, 2)->GetSide(CSimpleRectangle::kBottom), 1);
}

TEST_F(VariableListTest, KindsAndFormatsHaveTheirNames) {
    // `kind` goes to offset 4, `format` to 6, `storage` to 95 and `attributes` to 62. For kind 2
    // the storage byte picks the first text, for example 1 for "Control variable", and the format
    // byte the second. For kind 6 the format byte switches the record numbers instead.
    struct Case {
        WORD kind;
        BYTE format, storage, attributes;
        const char* kindText;
        const char* second;  // column 2 of the second row
        const char* third;   // column 3 of the first row
    } cases[] = {
        {1, 0, 0, 0, "TIME Field", "", "12 hour"},
        {3, 0, 0, 0x01 | 0x04, "ATTRIBUTE, static", "", "Blink, Reverse"},
        {3, 0, 0, 0x02, "ATTRIBUTE, static", "", "Highlight"},
        {6, 1, 0, 0, "Recipe menu field", "Show record numbers: Yes", ""},
        {6, 0, 0, 0, "Recipe menu field", "Show record numbers: No", ""},
        {9, 0, 0, 0, "Unknown field", "", ""},
        {2, 2, 1, 0, "Control variable", "ASCII FIELD", "<address>"},
        {2, 4, 2, 0, "Recipe", "VERTICAL BAR", "<address>"},
        {2, 7, 0, 0, "Controller data", "HORIZONTAL TREND", ""},
        {2, 9, 7, 0, "PLC field", "Unknown format", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindText);
        // A fresh page for every case, so no byte of the case before is left in the record.
        BYTE* f = fields(1);
        put<WORD>(f, 4, c.kind);
        f[6] = c.format;
        f[95] = c.storage;
        f[62] = c.attributes;
        image_.setByte(kDateTimeFormat, 0x00);
        CTableVariableList table;
        attachBare();
        table.SetPage(0).FillFromProject(&project_);
        EXPECT_EQ(text(table, 1, 2), c.kindText);
        EXPECT_EQ(text(table, 2, 2), c.second);
        // "<address>" stands for a text this test does not compare, and those cases skip the third
        // column.
        if (std::string(c.third) != "<address>") {
            EXPECT_EQ(text(table, 1, 3), c.third);
        }
    }
}

TEST_F(VariableListTest, APageWithoutFieldsAndThePlaceholder) {
    fields(0);
    CTableVariableList& table = fill();
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Variables not defined in this page.");
    EXPECT_TRUE(table.CheckEmpty(&project_));
    // The notice row counts as an initial row here, making 2, where a page with fields has 1.
    EXPECT_EQ(table.m_nInitialRows, 2);

    CTableVariableList unloaded;
    CProject none;
    unloaded.SetPage(0).FillFromProject(&none);
    EXPECT_EQ(text(unloaded, 1, 0), kNotLoadedText);
    EXPECT_TRUE(unloaded.CheckEmpty(&none));

    CTableVariableList placeholder;
    // Page -1 gives the not-loaded notice and counts as empty even though `project_` is attached.
    placeholder.SetPage(-1).FillFromProject(&project_);
    EXPECT_EQ(placeholder.GetRowCount(), 2);
    EXPECT_EQ(placeholder.GetColumnCount(), 2);
    EXPECT_EQ(text(placeholder, 0, 0), "Data Fields");
    EXPECT_EQ(text(placeholder, 1, 0), kNotLoadedText);
    EXPECT_TRUE(placeholder.CheckEmpty(&project_));
}

}  // namespace
namespace {

// Page 0 of a synthetic project: its second field is a value list whose two
// records give "Mixer off" to values 0-1 and "Mixer on" to values 2-3.
class SyntheticFieldsTest : public VariableListTest {
protected:
    // Returns the locked record so that tests can patch it after the project is bound to it. With
    // more than one language it also runs the language selection.
    sPROJECT* build(int languages) {
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 2;
        spec.fieldsPerPage = 20;
        spec.languages = languages;
        spec.recipes = false;
        synthetic_ = testsupport::BuildSyntheticProject(spec);
        auto* record = static_cast<sPROJECT*>(GlobalLock(synthetic_));
        project_.setProjectHandle(record);
        if (languages > 1) {
            // The key presses are queued before the selection is started, since that call does not
            // return until its dialog is closed.
            win32::scriptNextDialog([](win32::DialogPilot& dialog) {
                dialog.press(724);
                dialog.press(723);
            });
            // An ASSERT would not compile here, because those macros return without a value and
            // this function returns a pointer.
            EXPECT_TRUE(project_.DoUserSelection());
            project_.AddLanguageAfterString(true);
        }
        return record;
    }
    // Follows the addresses in the record to the first page and from there to its field array. It
    // adds no page offset, so it reaches the fields of page 0, and it does not check `index`.
    BYTE* field(sPROJECT* record, int index) {
        const VADDR pages = readField<DWORD>(record, kPages);
        const VADDR fields = readField<DWORD>(win32::resolve(pages).data(), 52);
        return win32::resolve(fields).data() + kField * index;
    }
    // Picture "LOGO" with the variants "Mixer off" and "Mixer on", each used once.
    void mixerPictures(sPROJECT* record) {
        // A picture is a 31-byte record with its name at 0 and its number of variants at 21. A
        // variant has the same size and holds its number of uses at 21 and their address at 23.
        const VADDR pictures = image_.block(31);
        std::memcpy(image_.bytes(pictures), "LOGO", 4);
        put<WORD>(image_.bytes(pictures), 21, 2);
        const VADDR variants = image_.block(2 * 31);
        const char* names[2] = {"Mixer off", "Mixer on"};
        for (int v = 0; v < 2; ++v) {
            BYTE* variant = image_.bytes(variants) + 31 * v;
            std::memcpy(variant, names[v], std::strlen(names[v]));
            const VADDR use = image_.block(14);
            put<WORD>(image_.bytes(use), 0, 100);
            put<WORD>(variant, 21, 1);
            put<DWORD>(variant, 23, use);
        }
        writeField<WORD>(record, kPictureCount, 1);
        writeField<DWORD>(record, kPictures, pictures);
        writeField<DWORD>(record, kPictureUses, variants);
        // The project is bound again because the picture entries of the record have just changed.
        project_.setProjectHandle(record);
    }
    // Does not attach the bare image as `fill` does, since that would take the project away from
    // the synthetic record.
    CTableVariableList& fillPage() {
        table_.SetPage(0).FillFromProject(&project_);
        return table_;
    }
};

TEST_F(SyntheticFieldsTest, MessageListsOfEveryLanguageWithoutEmptyTexts) {
    sPROJECT* record = build(2);
    BYTE* list = field(record, 1);
    ASSERT_EQ(list[6], 1);
    fillPage();
    // The heading is followed by the four values 0 to 3 and then by the second language at +5.
    // That one has no rows, so +6 is already the next field, "003".
    const int heading = rowWith("Message list  (Language 1):", 2);
    ASSERT_GT(heading, 0);
    EXPECT_EQ(at(heading - 1, 3), "Min/max: 0/3");
    EXPECT_EQ(at(heading + 1, 2), "\t000 = Mixer off");
    EXPECT_EQ(at(heading + 4, 2), "\t003 = Mixer on");
    EXPECT_EQ(at(heading + 5, 2), "Message list  (Language 2):");
    // The synthetic project has no texts in its second language: their rows are left out.
    EXPECT_EQ(at(heading + 6, 0), "003");
    EXPECT_EQ(table_.GetCell(heading, 2)->GetSide(CSimpleRectangle::kBottom), 1);

    // A value whose text is empty gets no row.
    const VADDR blank = image_.block(16);
    put<WORD>(image_.bytes(blank), 4, 0xFFFF);  // value 0, a text the project does not have
    // The list now has one record, for value 0. The project is not bound again, so the new table
    // has to read the changed record itself.
    put<WORD>(list, 30, 1);
    put<DWORD>(list, 32, blank);
    CTableVariableList reread;
    reread.SetPage(0).FillFromProject(&project_);
    const int again = rowOf(reread, "Message list  (Language 1):", 2);
    ASSERT_GT(again, 0);
    EXPECT_EQ(text(reread, again + 1, 2), "Message list  (Language 2):");
}

TEST_F(SyntheticFieldsTest, DynamicGraphPicturesGoThreeToARowGroup) {
    sPROJECT* record = build(1);
    mixerPictures(record);
    BYTE* graph = field(record, 1);
    graph[6] = 5;
    put<WORD>(graph, 36, 3);
    // Values start at 10 and "Max. bitmaps: 5" comes from offset 14, so the five pictures stand
    // for 10 to 14.
    put<LONG>(graph, 10, 10);  // the first name shows value 10
    put<LONG>(graph, 14, 5);
    const VADDR messages = readField<DWORD>(graph, 32);
    // 16 is the start of the second message record and 2 the offset of its upper value. With 0 to
    // 1 off and 2 to 4 on, the five names are off, off, on, on, on.
    put<WORD>(win32::resolve(messages).data(), 16 + 2, 4);  // "Mixer on" for values 2 to 4
    CTableVariableList& table = fillPage();
    const int heading = rowWith("Attached bitmaps:", 1);
    ASSERT_GT(heading, 0);
    EXPECT_EQ(at(heading - 1, 3), "Max. bitmaps: 5");
    EXPECT_EQ(at(heading - 2, 2), "DYNAMIC GRAPH");
    // A group takes three rows: picture, caption and name. The first holds the values 10 to 12,
    // the second 13 and 14 with its third cell empty, and the next field starts three rows after
    // the second group.
    const int first = heading + 1, second = heading + 4;
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(at(first + 2, column), column < 3 ? "Mixer off" : "Mixer on");
    EXPECT_EQ(at(first + 1, 1).rfind("[", 0), 0u);
    EXPECT_EQ(at(first + 1, 1).substr(at(first + 1, 1).size() - 6), "] = 10");
    EXPECT_EQ(at(second + 2, 1), "Mixer on");
    EXPECT_EQ(at(second + 2, 2), "Mixer on");
    EXPECT_EQ(at(second + 2, 3), "");
    EXPECT_EQ(at(second + 1, 2).substr(at(second + 1, 2).size() - 6), "] = 14");
    EXPECT_FLOAT_EQ(table.GetRowHeight(first), 35);
    EXPECT_FALSE(solidTopOf(table, first, 1));
    // The second group has a solid line above it, in the unused third column as well; the first
    // group, right under the heading, has none.
    for (int column = 1; column <= 3; ++column) EXPECT_TRUE(solidTopOf(table, second, column));
    EXPECT_EQ(table.m_bFrozen, 1);
    EXPECT_EQ(at(second + 3, 0), "003");
}

}  // namespace
