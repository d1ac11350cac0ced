/*
 * Checks the touch cells table by writing raw touch records into a bare project image, filling the
 * table for page 0 and reading back its texts, fonts, margins and borders. Most tests take the
 * same path: touchBlock or objects links the records into the image, the test writes single fields
 * by offset, bind hands the image to project_, and a table is filled from it. Image, project and
 * one table belong to the fixture, and tests that change a record after the first fill read it
 * through a new table. DescribeFont is checked alone, without a project.
 */
#include <cstring>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "TouchRecordReaderForm.h"
#include "reporttables/CTableTouchCellsList.h"

namespace {

using namespace tablestest;
using namespace projectrecord;
namespace tr = touchreader;

// The template argument fixes how many bytes are written, so callers name it: put<WORD> writes two
// bytes whatever the type of the literal.
template <typename T>
void put(BYTE* bytes, std::size_t offset, T value) {
    // Many record fields lie at odd offsets. Copying bytes avoids the misaligned access that
    // writing through a cast pointer would cause.
    std::memcpy(bytes + offset, &value, sizeof value);
}

// The cell must exist, since the pointer is used without a check; callers establish the row first.
bool solidTop(CRpTable& table, int row, int column) {
    return table.GetCell(row, column)->GetSide(CSimpleRectangle::kTop) == 1;
}

// A page of touch records of the reader's form, or of older touch cells.
class TouchCellsTest : public TablesTest {
protected:
    // A touch block of `version` whose page 0 holds `count` entries at `objects`.
    void touchBlock(WORD version, WORD count, VADDR objects) {
        // Three levels are linked here: offset 58 of the block leads to the page entry, and offset
        // 6 of that entry leads to the objects. The 1 at offset 56 matches the single page entry.
        const VADDR block = image_.block(66);
        put<WORD>(image_.bytes(block), 6, version);
        const VADDR entry = image_.block(10);
        put<WORD>(image_.bytes(entry), 4, count);
        put<DWORD>(image_.bytes(entry), 6, objects);
        put<WORD>(image_.bytes(block), 56, 1);
        put<DWORD>(image_.bytes(block), 58, entry);
        image_.setDword(kObjectFlags, 1);
        image_.setDword(kTouchDescriptor, block);
        // Page index 0, which fill selects, needs a page count of at least 1.
        image_.setWord(kPageCount, 1);
    }
    // Object records of the given kinds on page 0; their bytes, to be filled before `bind`.
    std::vector<BYTE*> objects(const std::vector<BYTE>& kinds, WORD version = 3) {
        // The page entry does not point at the records but at a list of their addresses, four
        // bytes each, in the order of `kinds`.
        const VADDR pointers = image_.block(4 * kinds.size());
        std::vector<BYTE*> records;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const VADDR record = image_.block(909);
            // Byte 0 is the kind. The tests use 2 for a push button, 3 for an illuminated button,
            // 4 for a switch, 5 for a light, 6 for a generic button, 7 for a trend buffer, 8 for a
            // trend window, 9 for a meter, 10 for a text box and 11 for a time box.
            image_.bytes(record)[0] = kinds[i];
            put<DWORD>(image_.bytes(pointers), 4 * i, record);
            // Callers keep these pointers and write through them after reserving further blocks,
            // for instance with textBlock, so the image must not move its blocks when it grows.
            records.push_back(image_.bytes(record));
        }
        touchBlock(version, static_cast<WORD>(kinds.size()), pointers);
        return records;
    }
    VADDR textBlock(const std::string& value) {
        // One byte more than the text is reserved for the terminator. It is not copied, so the
        // block has to come zeroed.
        const VADDR block = image_.block(value.size() + 1);
        std::memcpy(image_.bytes(block), value.c_str(), value.size());
        return block;
    }
    void bind() { project_.setProjectHandle(image_.get()); }

    // Page and dpi are set first because the fill depends on both. The result refers to the member
    // table_, so a second fill also changes what an earlier reference shows.
    CTableTouchCellsList& fill() {
        table_.SetPage(0);
        table_.SetFontDpi(96);
        table_.FillFromProject(&project_);
        return table_;
    }
    // The row after the one whose column 2 holds the label, or -1.
    std::string valueOf(const std::string& label, int nth = 0) {
        // nth is lowered only on rows whose label matches, because && stops before it otherwise.
        // So nth = 1 passes over the first match and returns the value of the second. A missing
        // label gives "<no row>", which keeps it apart from a row with an empty value.
        for (int row = 0; row < table_.GetRowCount(); ++row)
            if (text(table_, row, 2) == label && nth-- == 0) return text(table_, row, 3);
        return "<no row>";
    }
    int count(const std::string& label, int column = 2) {
        int n = 0;
        for (int row = 0; row < table_.GetRowCount(); ++row) n += text(table_, row, column) == label;
        return n;
    }

    CTableTouchCellsList table_;
};

TEST_F(TouchCellsTest, OlderTouchCellsGiveTwoRowsEachWithTheirKeys) {
    // Older cells lie one after another, 28 bytes each, and the page entry points straight at them
    // instead of at a list of addresses.
    const VADDR cells = image_.block(3 * 28);
    // The high byte chooses the kind of key and the low byte its number: 0x0005 is panel key 5,
    // 0x0141 is ASCII code 0x41 = 65 or "A", and 0x0203 is touch area 3.
    const WORD keys[3] = {0x0005, 0x0141, 0x0203};
    for (int i = 0; i < 3; ++i) {
        BYTE* c = image_.bytes(cells) + 28 * i;
        put<WORD>(c, 8, keys[i]);
        put<WORD>(c, 12, static_cast<WORD>(2 + i));  // top row
        put<WORD>(c, 14, static_cast<WORD>(3 + i));
        put<WORD>(c, 16, 5);  // left column
        put<WORD>(c, 18, 8);
    }
    touchBlock(1, 3, cells);
    bind();
    CTableTouchCellsList& table = fill();
    // Two heading rows, then two rows for each of the three cells.
    ASSERT_EQ(table.GetRowCount(), 2 + 6);
    EXPECT_EQ(text(table, 0, 0), "Graphics Components");
    EXPECT_EQ(text(table, 2, 0), "001");
    EXPECT_EQ(text(table, 4, 0), "002");
    EXPECT_EQ(text(table, 6, 0), "003");
    EXPECT_EQ(text(table, 2, 1), "5, 2");
    // Both edges belong to the cell: columns 5 to 8 give 8 - 5 + 1 = 4, rows 2 to 3 give 3 - 2 + 1
    // = 2. The position above is printed column first.
    EXPECT_EQ(text(table, 3, 1), "Width: 4, Height: 2");
    EXPECT_EQ(text(table, 2, 2), "Panel key: 5");
    EXPECT_EQ(text(table, 4, 2), "ASCII key: A [code 65]");
    EXPECT_EQ(text(table, 6, 2), "Touch area ordinal: 3");
    // rfind with position 0 tests for a prefix, so the value after the label is left open.
    EXPECT_EQ(text(table, 3, 2).rfind("Blinking: ", 0), 0u);
    EXPECT_EQ(text(table, 2, 3).rfind("Highlight: ", 0), 0u);
    EXPECT_EQ(text(table, 3, 3).rfind("Reverse: ", 0), 0u);
    // The top line separates a cell from the one before it, so the first cell has none.
    for (int column = 1; column <= 3; ++column) {
        EXPECT_FALSE(solidTop(table, 2, column)) << column;
        EXPECT_TRUE(solidTop(table, 4, column)) << column;
        EXPECT_TRUE(solidTop(table, 6, column)) << column;
    }
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(TouchCellsTest, ATextBoxStopsAtItsFirstEmptyLabel) {
    BYTE* box = objects({10})[0];
    put<DWORD>(box, tr::textBox::kLines, textBlock("first line"));
    put<DWORD>(box, tr::textBox::kLines + 4, textBlock("second line"));
    // The third label is a valid address of an empty text, not a null pointer. It ends the list
    // even though a fourth label is set.
    put<DWORD>(box, tr::textBox::kLines + 8, textBlock(""));
    put<DWORD>(box, tr::textBox::kLines + 12, textBlock("never shown"));
    bind();
    CTableTouchCellsList& table = fill();
    const int heading = rowOf(table, "Box contents:", 2);
    ASSERT_GT(heading, 0);
    EXPECT_EQ(text(table, heading + 1, 2), "first line");
    EXPECT_EQ(text(table, heading + 2, 2), "second line");
    // The heading and two lines are the last rows, so nothing is printed for the empty label
    // either.
    EXPECT_EQ(table.GetRowCount(), heading + 3);
    EXPECT_EQ(count("never shown"), 0);
    EXPECT_EQ(text(table, 2, 0), "001");
}

TEST_F(TouchCellsTest, TimeBoxItemsFillTwoColumnsPerRow) {
    BYTE* box = objects({11})[0];
    // Bits 0, 2 and 5 stand for seconds, hours and years. Items fill column 2, then column 3, then
    // the next row, so the third item leaves the last cell blank.
    put<WORD>(box, tr::timeBox::kShown, (1u << 0) | (1u << 2) | (1u << 5));
    bind();
    CTableTouchCellsList& table = fill();
    const int heading = rowOf(table, "Shown items:", 2);
    ASSERT_GT(heading, 0);
    EXPECT_EQ(text(table, heading - 2, 2).rfind("Control: ", 0), 0u);
    EXPECT_EQ(text(table, heading - 2, 3).rfind("Placement: ", 0), 0u);
    EXPECT_EQ(text(table, heading - 1, 2).rfind("Use AM/PM: ", 0), 0u);
    EXPECT_EQ(text(table, heading + 1, 2), "Seconds");
    EXPECT_EQ(text(table, heading + 1, 3), "Hours");
    EXPECT_EQ(text(table, heading + 2, 2), "Years");
    EXPECT_EQ(text(table, heading + 2, 3), "");
    EXPECT_EQ(table.GetRowCount(), heading + 3);
}

TEST_F(TouchCellsTest, NumberingSkipsTrendBuffersAndStartsAtOne) {
    // The trend buffer comes first on purpose: it must neither print rows nor use up the number
    // 001.
    objects({7, 2, 5});
    bind();
    CTableTouchCellsList& table = fill();
    EXPECT_EQ(text(table, 2, 0), "001");
    EXPECT_EQ(rowOf(table, "002"), rowOf(table, "001") + 4);  // push button: 2, behaviour and label rows
    // Three records but only two numbers, as the buffer is not counted.
    EXPECT_EQ(rowOf(table, "003"), -1);
}

TEST_F(TouchCellsTest, APushButtonListsItsBehaviourLabelAndBitmaps) {
    BYTE* button = objects({2})[0];
    put<DWORD>(button, tr::common::kLabel, textBlock("Start"));
    bind();
    CTableTouchCellsList& table = fill();
    const int label = rowOf(table, "Label: Start", 2);
    ASSERT_GT(label, 3);
    // Rows 0 and 1 are headings, 2 and 3 the object's own rows, 4 the behaviour, which puts the
    // label in row 5.
    EXPECT_EQ(label, 5);  // object rows, then the behaviour row
    // The record's own font: the fixed-font bit is clear.
    EXPECT_NE(table.GetCell(label, 2)->m_font, nullptr);
}

TEST_F(TouchCellsTest, AGenericButtonListsTheKeyMacroItRuns) {
    BYTE* button = objects({6})[0];
    put<WORD>(button, tr::generic::kKeyClass, 3);  // runs a macro
    put<WORD>(button, tr::generic::kKeyCode, 7);
    // Set 1 belongs to page index 0. Its one key, 0x0207, holds the button's key code 7 in the low
    // byte and has two states, with two commands and one command.
    writeMacroSets(image_, {{1, {{0x0207, {2, 1}}}}});
    bind();
    CTableTouchCellsList& table = fill();
    // After the fill the test selects the same macro itself and takes the expected names from the
    // project, so no wording is fixed here.
    ASSERT_TRUE(project_.SelectPage(1, 0));
    ASSERT_TRUE(project_.SelectKey(7 | 0x8000));
    ASSERT_TRUE(project_.Update());
    const std::string first = std::string(project_.GetStateName(0).GetString()) + ":";
    const std::string second = std::string(project_.GetStateName(1).GetString()) + ":";
    const std::string command = project_.GetPrimitiveName(0, 0).GetString();
    const int state = rowOf(table, first, 2);
    ASSERT_GT(state, 0);
    EXPECT_TRUE(solidTop(table, state, 2));
    EXPECT_EQ(text(table, state + 1, 2), command);
    EXPECT_EQ(text(table, state + 2, 2), command);
    EXPECT_EQ(text(table, state + 3, 2), second);
    EXPECT_EQ(text(table, state + 4, 2), command);
    // From the first state name to the end there are five rows: name, two commands, name, one
    // command.
    EXPECT_EQ(table.GetRowCount(), state + 5);

    // Another key code selects no macro: nothing is listed.
    put<WORD>(button, tr::generic::kKeyCode, 8);
    CTableTouchCellsList other;
    other.SetPage(0);
    other.FillFromProject(&project_);
    EXPECT_EQ(rowOf(other, first, 2), -1);
}

TEST_F(TouchCellsTest, IlluminatedButtonBitmapsAndSwitchPositions) {
    std::vector<BYTE*> records = objects({3, 4});
    BYTE* illuminated = records[0];
    illuminated[tr::common::kStyle] = 5;  // custom bitmaps
    BYTE* selector = records[1];
    // Three positions but only two labels are set; the third label address stays zero and has to
    // appear as "Not defined".
    put<WORD>(selector, tr::switches::kPositions, 3);
    put<DWORD>(selector, tr::switches::kLabels, textBlock("Off"));
    put<DWORD>(selector, tr::switches::kLabels + 4, textBlock("Hand"));
    bind();
    CTableTouchCellsList& table = fill();
    // rowOf compares whole texts, so the trailing blank and the double blank in "light  on" are
    // part of what is checked.
    const int bitmaps = rowOf(table, "Button off, light off bitmap: ", 2);
    ASSERT_GT(bitmaps, 0);
    EXPECT_EQ(text(table, bitmaps + 1, 2), "Button off, light  on bitmap: ");
    EXPECT_EQ(text(table, bitmaps + 3, 2), "Button  on, light  on bitmap: ");
    const int heading = rowOf(table, "Label", 1);
    ASSERT_GT(heading, 0);
    EXPECT_EQ(text(table, heading, 2), "Reference");
    EXPECT_EQ(table.GetCell(heading, 1)->GetSide(CSimpleRectangle::kBottom), 1);
    EXPECT_EQ(text(table, heading + 1, 1), "Off");
    EXPECT_EQ(text(table, heading + 2, 1), "Hand");
    EXPECT_EQ(text(table, heading + 3, 1), "Not defined");
    EXPECT_EQ(table.GetRowCount(), heading + 4);

    // A damaged position count lists the four positions a switch record holds.
    put<WORD>(selector, tr::switches::kPositions, 60000);
    CTableTouchCellsList damaged;
    damaged.SetPage(0);
    damaged.FillFromProject(&project_);
    // The heading row plus four positions gives the distance of 5.
    EXPECT_EQ(damaged.GetRowCount(), rowOf(damaged, "Label", 1) + 5);
}

TEST_F(TouchCellsTest, LabelsInEveryLanguageWithTheLanguageFonts) {
    // Two sources are combined: the synthetic project supplies the languages and their fonts, the
    // bare image supplies the touch object.
    sPROJECT* record = attachSynthetic(1, 2);
    BYTE* light = objects({5})[0];
    light[3] = 0x02;  // the labels take the project's language fonts
    // The byte 0xFF separates the texts of the languages. The hex escape ends there because the
    // following P is not a hex digit; a letter from A to F would be taken into it.
    put<DWORD>(light, tr::common::kLabel, textBlock("Pump\xFFPumpe"));
    // Only the flags and the descriptor address are copied. The touch block itself stays in
    // image_, which therefore has to live as long as the project reads it.
    writeField<DWORD>(record, kObjectFlags, readField<DWORD>(image_.get(), kObjectFlags));
    writeField<DWORD>(record, kTouchDescriptor, readField<DWORD>(image_.get(), kTouchDescriptor));
    project_.setProjectHandle(record);
    // The script serves the next dialog only, and attachSynthetic has used up its own. It has to
    // be in place before DoUserSelection opens the dialog for the record attached again.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.press(724);
        dialog.press(723);
    });
    ASSERT_TRUE(project_.DoUserSelection());
    project_.AddLanguageAfterString(true);
    CTableTouchCellsList& table = fill();
    const int heading = rowOf(table, "Multilanguage label:", 2);
    ASSERT_GT(heading, 0);
    EXPECT_TRUE(solidTop(table, heading, 2));
    for (int k = 0; k < 2; ++k) {
        // k counts the selected languages, while names and fonts are looked up by language number,
        // so it is translated first.
        const int language = project_.GetSelectedLanguage(k);
        EXPECT_EQ(text(table, heading + 1 + k, 2), k == 0 ? "Pump" : "Pumpe");
        EXPECT_EQ(text(table, heading + 1 + k, 3), std::string(project_.GetLanguageName(language, false).GetString()));
        // A cell has a font exactly when the project has one for that language; either both are
        // null or neither is.
        EXPECT_EQ(table.GetCell(heading + 1 + k, 2)->m_font != nullptr, project_.GetLangFont(language) != nullptr);
    }
    EXPECT_EQ(table.GetCell(heading + 2, 2)->GetSide(CSimpleRectangle::kBottom), 1);
}

TEST_F(TouchCellsTest, NoPageNoProjectAndNoTouches) {
    // project_ has no record yet, and the next case needs it that way too, so attachBare must stay
    // below both.
    table_.SetPage(-1);
    table_.FillFromProject(&project_);
    EXPECT_EQ(table_.GetRowCount(), 2);
    EXPECT_EQ(text(table_, 1, 0), kNotLoadedText);
    EXPECT_TRUE(table_.CheckEmpty(&project_));

    CTableTouchCellsList unloaded;
    unloaded.SetPage(0);
    unloaded.FillFromProject(&project_);
    EXPECT_EQ(text(unloaded, 1, 0), kNotLoadedText);
    EXPECT_TRUE(unloaded.CheckEmpty(&project_));

    attachBare();
    CTableTouchCellsList none;
    none.SetPage(0);
    none.FillFromProject(&project_);
    // A loaded project without touch objects gets its own text instead of the not loaded notice,
    // but counts as empty all the same.
    EXPECT_EQ(text(none, 1, 0), "Touches are not defined.");
    EXPECT_TRUE(none.CheckEmpty(&project_));
}

TEST_F(TouchCellsTest, AFrozenTableKeepsItsCells) {
    objects({2});
    bind();
    fill();
    const int rows = table_.GetRowCount();
    // Set after the first fill, so there are cells to keep. Without it the unbound project would
    // cut the table down to the two notice rows.
    table_.m_bFrozen = 1;
    CProject empty;
    table_.FillFromProject(&empty);
    EXPECT_EQ(table_.GetRowCount(), rows);
}

// ---- fonts

TEST(DescribeFont, FaceSizeAndAttributes) {
    // Points are pixels * 72 / dpi, with the sign turned: -20 at 96 dpi gives 15. A positive
    // height therefore prints as negative points, and an empty face name outweighs all other
    // attributes.
    struct Case {
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic, underline, strikeOut;
        int dpi;
        const char* expected;
    } cases[] = {
        {"Arial", -20, 400, 0, 0, 0, 96, "Arial, 15pt"},
        {"Arial", -20, 700, 1, 0, 0, 96, "Arial, 15pt, bold, italic"},
        {"Arial", -20, 400, 0, 1, 1, 96, "Arial, 15pt, underline, strikeout"},
        {"Arial", -2, 400, 0, 0, 0, 96, "Arial, 2pt"},  // 1.5 rounds up
        {"Arial", -13, 400, 0, 0, 0, 96, "Arial, 10pt"},  // 9.75
        {"Courier", 20, 400, 0, 0, 0, 96, "Courier, -15pt"},
        {"", -20, 700, 0, 0, 0, 96, "Not specified"},
    };
    for (const Case& c : cases) {
        // Zeroed for each case, so nothing is carried over from the case before.
        LOGFONT font{};
        std::strcpy(font.lfFaceName, c.face);
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        font.lfStrikeOut = c.strikeOut;
        EXPECT_STREQ(DescribeFont(&font, c.dpi), c.expected) << c.expected;
    }
    EXPECT_STREQ(DescribeFont(nullptr, 96), "Not specified");
}

// ---- meters

class MeterDetailsTest : public TouchCellsTest {
protected:
    // Offsets in these tests are written in one numbering and moved by this constant to the form
    // the reader uses. A new field needs the same subtraction.
    static constexpr std::size_t kShift = tr::kEditorFormShift;
    BYTE* meter() { return objects({9})[0]; }
};

TEST_F(MeterDetailsTest, ScaleAreasAndRows) {
    BYTE* m = meter();
    m[328 - kShift] = 2;  // two scale areas
    // Lower and upper bounds are two separate lists of ten LONGs, from 329 and from 369, followed
    // by one colour byte per area from 409. Area 0 therefore takes 329 and 369, area 1 takes 333
    // and 373, giving 0 - 50 and 50 - 100.
    put<LONG>(m, 329 - kShift, 0);
    put<LONG>(m, 333 - kShift, 50);
    put<LONG>(m, 369 - kShift, 50);
    put<LONG>(m, 373 - kShift, 100);
    m[409 - kShift] = 9;
    m[410 - kShift] = 200;  // no such colour
    m[300 - kShift] = 80;
    m[301 - kShift] = 50;
    m[302 - kShift] = 60;
    put<SHORT>(m, 311 - kShift, -45);
    put<SHORT>(m, 313 - kShift, 270);
    put<LONG>(m, 483 - kShift, 2);
    put<LONG>(m, 321 - kShift, 7);  // no such position
    put<LONG>(m, 303 - kShift, -10);
    put<LONG>(m, 307 - kShift, 90);
    put<DWORD>(m, 684 - kShift, textBlock("Speed"));
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = -20;
    font.lfWeight = 700;
    std::memcpy(m + 423 - kShift, &font, sizeof font);
    bind();
    CTableTouchCellsList& table = fill();
    EXPECT_EQ(valueOf("Scale areas:"), "0 - 50, Red");
    const int areas = rowOf(table, "Scale areas:", 2);
    // An unknown colour leaves the text after the comma blank but keeps the row and its bounds.
    EXPECT_EQ(text(table, areas + 1, 3), "50 - 100, ");
    EXPECT_EQ(text(table, areas + 2, 2), "Needle properties:");
    EXPECT_EQ(valueOf("Background string:"), "Speed");
    EXPECT_EQ(valueOf("Relative center coord. [%]:"), "Horizontal 50, vertical 60");
    EXPECT_EQ(valueOf("Scale diameter [%]:"), "80");
    EXPECT_EQ(valueOf("Scale range [deg]:"), "-45 - 270");
    EXPECT_EQ(valueOf("Needle type:"), "Filled rectangle");
    // An unknown position gives an empty value, which is not the "<no row>" of a missing label.
    EXPECT_EQ(valueOf("Marks position [%]:"), "");
    EXPECT_EQ(valueOf("Minimum value:"), "-10");
    EXPECT_EQ(valueOf("Maximum value:"), "90");
    EXPECT_EQ(valueOf("Values font:"), "Arial, 15pt, bold");
    // This font was never written, so its face name is empty.
    EXPECT_EQ(valueOf("Background font:"), "Not specified");
    EXPECT_EQ(text(table, table.GetRowCount() - 1, 2), "Values font:");
}

TEST_F(MeterDetailsTest, AreaCountsAreLimitedToTen) {
    for (BYTE areas : {BYTE{0}, BYTE{200}}) {
        SCOPED_TRACE(areas);
        // Each pass builds a new record and a new touch block, and the descriptor then points at
        // the latest one.
        BYTE* m = meter();
        m[328 - kShift] = areas;
        bind();
        CTableTouchCellsList table;
        table.SetPage(0);
        table.FillFromProject(&project_);
        const int row = rowOf(table, "Scale areas:", 2);
        ASSERT_GT(row, 0);
        const int next = rowOf(table, "Needle properties:", 2);
        // A count of 200 gives ten rows before the next heading. A count of 0 still gives one row,
        // which says "Not specified".
        EXPECT_EQ(next - row, areas == 0 ? 1 : 10);
        if (areas == 0) {
            EXPECT_EQ(text(table, row, 3), "Not specified");
        }
    }
}

TEST_F(MeterDetailsTest, AFloatRangeOfAControllerValuePrintsAsFloats) {
    BYTE* m = meter();
    const std::size_t format = 696 + 63 + 1 - kShift;
    put<WORD>(m, format, 0x0303);
    // The bounds share their four bytes between LONG and float. Read as an integer, 100.0f would
    // print as 1120403456, so the text shows which reading was chosen.
    put<float>(m, 303 - kShift, 0.0f);
    put<float>(m, 307 - kShift, 100.0f);
    bind();
    fill();
    EXPECT_EQ(valueOf("Minimum value:"), "0.000000");
    EXPECT_EQ(valueOf("Maximum value:"), "100.000000");
    // The same range of a panel variable is an integer.
    m[833 - kShift] = 1;
    // The format word still says float, but the byte set above makes the table ignore it, so the
    // maximum is stored again as an integer.
    put<LONG>(m, 307 - kShift, 100);
    CTableTouchCellsList variable;
    variable.SetPage(0);
    variable.FillFromProject(&project_);
    EXPECT_EQ(text(variable, rowOf(variable, "Maximum value:", 2), 3), "100");
}

// ---- trend windows

class TrendDetailsTest : public TouchCellsTest {
protected:
    static constexpr std::size_t kShift = tr::kEditorFormShift;
    // A trend window with `curves` curves of the first one's buffer id 5.
    BYTE* window(int curves, int stored) {
        // The curve count and the size of the curve block are set apart, so a test can count more
        // curves than it stores. With nothing stored, the block address stays zero.
        BYTE* w = objects({8})[0];
        w[820 - kShift] = static_cast<BYTE>(curves);
        if (stored > 0) {
            const VADDR block = image_.block(400 * static_cast<std::size_t>(stored));
            curveBytes_ = image_.bytes(block);
            put<DWORD>(w, 821 - kShift, block);
        }
        return w;
    }
    BYTE* curveBytes_ = nullptr;
};

TEST_F(TrendDetailsTest, PlotAreaAndNoCurves) {
    BYTE* w = window(0, 0);
    put<LONG>(w, 437 - kShift, 0);
    put<LONG>(w, 441 - kShift, 10);
    put<LONG>(w, 445 - kShift, 100);
    put<LONG>(w, 449 - kShift, 90);
    w[301 - kShift] = 3;
    put<DWORD>(w, 296 - kShift, textBlock("Levels"));
    bind();
    CTableTouchCellsList& table = fill();
    // The first heading goes into the object's second row.
    EXPECT_EQ(text(table, 3, 2), "General properties:");
    EXPECT_EQ(valueOf("Title:"), "Levels");
    EXPECT_EQ(valueOf("Curve window position [%]:"), "Horizontal 0, vertical 10");
    EXPECT_EQ(valueOf("Curve window size [%]:"), "Horizontal 100, vertical 90");
    EXPECT_EQ(valueOf("Title horz. alignment:"), "Right");
    EXPECT_EQ(valueOf("Scroll type:"), "Cyclical");
    EXPECT_NE(rowOf(table, "Initial X value:", 2), -1);
    EXPECT_NE(rowOf(table, "X step value:", 2), -1);
    EXPECT_EQ(text(table, table.GetRowCount() - 1, 2), "No curves defined.");
}

TEST_F(TrendDetailsTest, ScrollTypeTwoDropsTheInitialAndStepRows) {
    BYTE* w = window(0, 0);
    // With the flags at zero, as in the test above, the scroll type is "Cyclical"; 16 selects
    // "Sampled on PLC".
    put<WORD>(w, tr::trendWindow::kFlags, 16);
    bind();
    CTableTouchCellsList& table = fill();
    EXPECT_EQ(valueOf("Scroll type:"), "Sampled on PLC");
    EXPECT_EQ(rowOf(table, "Initial X value:", 2), -1);
    EXPECT_EQ(rowOf(table, "X step value:", 2), -1);
    // The dropped rows leave no gap: the window position follows the maximum reference directly.
    EXPECT_EQ(text(table, rowOf(table, "X-axis MAX reference:", 2) + 1, 2), "Curve window position [%]:");
}

TEST_F(TrendDetailsTest, CurvesAreReadOnlyInsideTheirBlock) {
    window(3, 2);  // three curves counted, two stored
    // The direction sits above bit 0, hence the shift. Bit 0 tells where the Y limits come from:
    // clear here for a control variable, set in the second curve for a PLC variable.
    put<WORD>(curveBytes_, 4, 2 << 1);  // progress "Up to down"
    put<DWORD>(curveBytes_, 0, textBlock("Temperature"));
    curveBytes_[19] = 0x20;
    put<LONG>(curveBytes_, 28, -5);
    put<LONG>(curveBytes_, 32, 250);
    curveBytes_[400 + 19] = 0x90;  // no such type
    put<WORD>(curveBytes_, 400 + 4, 1);
    bind();
    CTableTouchCellsList& table = fill();
    EXPECT_EQ(valueOf("Progress direction:"), "Up to down");
    EXPECT_EQ(count("Curve #1"), 1);
    EXPECT_EQ(count("Curve #2"), 1);
    // The list ends with the block, at 2 * 400 bytes, and not at the counted three.
    EXPECT_EQ(count("Curve #3"), 0);
    EXPECT_EQ(valueOf("Name:"), "Temperature");
    EXPECT_EQ(valueOf("Type:"), "Filled bargraph");
    EXPECT_EQ(valueOf("Type:", 1), "");
    EXPECT_EQ(valueOf("Y min/max. ref. source:"), "Control variable");
    EXPECT_EQ(valueOf("Y min/max. ref. source:", 1), "PLC variable");
    EXPECT_EQ(valueOf("Y-axis MIN initial value:"), "-5");
    EXPECT_EQ(valueOf("Y-axis MAX initial value:"), "250");
    // The page holds no trend buffer, so the curve's buffer number finds no name and the value
    // stays empty.
    EXPECT_EQ(valueOf("Source buffer:"), "");
    const int indented = rowOf(table, "Y-axis MIN initial value:", 2);
    EXPECT_EQ(table.GetCell(indented, 2)->m_marginLeft, 1000);
}

// The page's trend buffers are listed for the curves without moving the
// cursor over the page's objects: the push button after the window still follows.
TEST_F(TrendDetailsTest, ACurveNamesItsSourceBufferAndTheListGoesOn) {
    std::vector<BYTE*> records = objects({7, 8, 2});
    BYTE* buffer = records[0];
    // The curve's word at offset 16 holds the same 5, and this match is what links the curve to
    // the buffer's name.
    put<DWORD>(buffer, tr::trendBuffer::kIdentifier, 5);
    put<DWORD>(buffer, 289 - kShift, textBlock("Oven temp"));
    BYTE* w = records[1];
    w[820 - kShift] = 1;
    const VADDR curves = image_.block(400);
    put<WORD>(image_.bytes(curves), 16, 5);
    put<DWORD>(w, 821 - kShift, curves);
    bind();
    CTableTouchCellsList& table = fill();
    EXPECT_EQ(valueOf("Source buffer:"), "Oven temp");
    const int second = rowOf(table, "002");
    ASSERT_GT(second, 0);
    // The test walks the page's list itself: the first descriptor, the window, is passed over and
    // the second is the push button that row 002 has to name.
    project_.PreparePageTouchesList(0, true);
    project_.GetNextTouchDescriptor();
    EXPECT_EQ(text(table, second, 2), std::string(project_.GetNextTouchDescriptor()->GetType().GetString()));
    EXPECT_EQ(rowOf(table, "003"), -1);
}

}  // namespace
