// The tag files' reader, column codes, separators and the driver formats'
// column lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tagbench/ImportFormatMgr.h"
#include "tagbench/TagFile.h"
#include "testsupport/TempFolder.h"
#include "TagBenchFixture.h"

namespace {

// Each std::string is built from the C pointer GetString gives, so a field ends at its first NUL
// here. That is why the "n\0l;2" case below expects "n" as its first field.
std::vector<std::string> fieldsOf(const CStringArray& array) {
    std::vector<std::string> fields;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) fields.push_back(array[i].GetString());
    return fields;
}

TEST(TagCsvFile, LinesSplitIntoFieldsAsTheReaderReadsThem) {
    using Fields = std::vector<std::string>;
    // A count of -1 marks a line the parser refuses: a quote inside a field that did not start
    // with one (ab"c), or a quoted field that never closes. Fields finished before the error stay
    // in the array, so x;"abc gives -1 together with {"x"}. Within a quoted field a doubled quote
    // stands for one, and a quote followed by neither a quote nor the separator is kept, as in
    // "a"b";c.
    const struct {
        std::string line;
        int count;
        Fields fields;
    } cases[] = {
        {"a;b", 2, {"a", "b"}},
        {"a;;b", 3, {"a", "", "b"}},
        {"a;", 2, {"a", ""}},
        {";a", 2, {"", "a"}},
        {"", 1, {""}},
        {"\"x;y\";z", 2, {"x;y", "z"}},
        {"\"say \"\"hi\"\"\"", 1, {"say \"hi\""}},
        {"\"a\";", 2, {"a", ""}},
        {"ab\"c", -1, {}},
        {"\"abc", -1, {}},
        {"x;\"abc", -1, {"x"}},
        {"\"a\"b\";c", 2, {"a\"b", "c"}},
        {std::string("n\0l;2", 5), 2, {std::string("n"), "2"}},
    };
    // ParseLine needs no open file, and without SetSeparator it splits at ';'.
    CCsvFile file;
    for (const auto& c : cases) {
        CStringArray fields;
        EXPECT_EQ(file.ParseLine(c.line, fields), c.count) << c.line;
        EXPECT_EQ(fieldsOf(fields), c.fields) << c.line;
    }
}

TEST(TagCsvFile, CommentsAndSkippedLinesAreCountedAndTheEndGivesZero) {
    testsupport::TempFolder folder;
    const std::string path = folder.write("t.csv", "#one\r\nhead;er\r\n#two\r\nA;1\r\n\r\nB;\"2;3\"\r\n").string();
    CCsvFile file;
    file.SetCommentChar('#');
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    // The two skipped lines are lines of the file, not records: "#one" counts as the first and
    // "head;er" as the second. ReadRecord then passes over "#two" by itself and gives A;1.
    file.SkipLines(2);
    CStringArray fields;
    EXPECT_EQ(file.ReadRecord(fields), 2);
    EXPECT_EQ(fieldsOf(fields), (std::vector<std::string>{"A", "1"}));
    // The 1 for an empty line is what tells it from the end of the file, which gives 0. A loop
    // that stops at 0 therefore reads past empty lines.
    EXPECT_EQ(file.ReadRecord(fields), 1) << "an empty line is one empty field";
    EXPECT_EQ(file.ReadRecord(fields), 2);
    EXPECT_EQ(fieldsOf(fields), (std::vector<std::string>{"B", "2;3"}));
    EXPECT_EQ(file.ReadRecord(fields), 0);
    // Six lines: two comments, the skipped head line, A;1, the empty line and the B line.
    EXPECT_EQ(file.GetLineCount(), 6);

    const std::string comments = folder.write("c.csv", "#a\n#b;c\n#d\n").string();
    CCsvFile only;
    only.SetCommentChar('#');
    ASSERT_TRUE(only.Open(comments.c_str(), CFile::modeRead | CFile::typeText));
    // A single call has to run over all three comment lines and report the end, not an empty
    // record.
    EXPECT_EQ(only.ReadRecord(fields), 0);
    EXPECT_EQ(only.GetLineCount(), 3);
}

TEST(TagFileColumns, ShortCodesSeparatorsAndUsedLengths) {
    EXPECT_EQ(CodeOfShortCode("GRP"), kTagGroup);
    EXPECT_EQ(CodeOfShortCode("CMT"), kTagComment);
    EXPECT_EQ(CodeOfShortCode(""), kTagSkip) << "a token that is no short code is a skipped column";
    EXPECT_EQ(CodeOfShortCode("XYZ"), kTagSkip);
    EXPECT_EQ(ShortCodeOf(kTagFormat), "DAT");

    ColumnList list = EmptyColumnList();
    EXPECT_EQ(UsedColumnCount(list), 0);
    list[0] = 1;
    list[1] = 2;
    // Place 2 stays empty, so the used length ends there although place 3 is set: the count is the
    // length of the unbroken run from the start, not the number of filled places.
    list[3] = 4;
    EXPECT_EQ(UsedColumnCount(list), 2);
    // 5 is the code of a skipped column, and it counts as used.
    list.fill(5);
    EXPECT_EQ(UsedColumnCount(list), 15);

    // The choice outlives the call and would reach later tests, so it is put back to false at the
    // end.
    SetCsvSemicolonChoice(false);
    EXPECT_EQ(ExportSeparatorFor("x.csv"), ',');
    EXPECT_EQ(ExportSeparatorFor("X.TXT"), '\t');
    EXPECT_EQ(ExportSeparatorFor("x.sdf"), ' ');
    // The dot belongs to the folder name; "x" has no extension and gets the blank.
    EXPECT_EQ(ExportSeparatorFor("dir.v2/x"), ' ');
    EXPECT_EQ(ImportSeparatorFor("x.dat"), ';');
    SetCsvSemicolonChoice(true);
    EXPECT_EQ(ExportSeparatorFor("x.CSV"), ';');
    EXPECT_EQ(ImportSeparatorFor("x.csv"), ';');
    SetCsvSemicolonChoice(false);
}

TEST(TagFileColumns, QuotedFieldsReadBackWhole) {
    CCsvFile file;
    file.SetSeparator(',');
    // Quotes appear only where they are needed: "a,b" holds the separator, the second field holds
    // quotes, which are doubled, and "plain" stays bare.
    const std::string line = std::string(QuoteTagField("a,b", ',')) + "," + std::string(QuoteTagField("say \"hi\"", ',')) +
                             "," + std::string(QuoteTagField("plain", ','));
    EXPECT_EQ(line, "\"a,b\",\"say \"\"hi\"\"\",plain");
    CStringArray fields;
    EXPECT_EQ(file.ParseLine(line, fields), 3);
    EXPECT_EQ(fieldsOf(fields), (std::vector<std::string>{"a,b", "say \"hi\"", "plain"}));
}

TEST(ImportFormats, FormatsBecomeColumnListsAndStartRows) {
    CImportFormatMgr formats;
    // '|' parts the formats. Within one, '&' parts the name, the column tokens and the options
    // such as IMPROW, the start row.
    formats.m_strFormats = "Festo&TAG;LAS;DAT;CMT&IMPROW=1|ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM|Bare";
    CStringList names;
    // The 1 reports success; it is not the number of names, which is three.
    EXPECT_EQ(formats.GetFormatNames(names), 1);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(names.GetHead().GetString(), "Festo");
    EXPECT_STREQ(names.GetTail().GetString(), "Bare");

    ColumnList columns;
    formats.ApplyFormat(0, columns);
    EXPECT_EQ(UsedColumnCount(columns), 4);
    EXPECT_EQ((std::vector<int>(columns.begin(), columns.begin() + 4)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(formats.m_nStartRow, 1);
    formats.ApplyFormat(1, columns);
    // The list has seven tokens but eight places are filled: the ';' at its end leaves an empty
    // token, which reads as a skipped column (5).
    EXPECT_EQ((std::vector<int>(columns.begin(), columns.begin() + 8)), (std::vector<int>{1, 3, 5, 5, 2, 4, 5, 5}));
    EXPECT_EQ(formats.m_nStartRow, 5);
    formats.ApplyFormat(2, columns);
    EXPECT_EQ(UsedColumnCount(columns), 0) << "a format without a column list";
    // An index past the last format also has to give an empty list.
    formats.ApplyFormat(7, columns);
    EXPECT_EQ(UsedColumnCount(columns), 0);

    std::string many = "Many&";
    for (int i = 0; i < 20; ++i) many += "SKP;";
    formats.m_strFormats = many.c_str();
    formats.ApplyFormat(0, columns);
    EXPECT_EQ(UsedColumnCount(columns), 15) << "only 15 tokens are read";
}

class ImportFormatDriver : public tagbenchtest::TagBenchFixture {};

TEST_F(ImportFormatDriver, TheDriverSaysWhatItImportsAndItsFormatsComeInASecondAsk) {
    ASSERT_TRUE(start());
    CImportFormatMgr formats;
    formats.LoadDriverFormats("P32MPLC936.dll");
    EXPECT_EQ(formats.m_bCustomFileImport, 1);
    EXPECT_EQ(formats.m_bColumnFormats, 1);
    EXPECT_EQ(formats.m_bGenericImport, 1);
    EXPECT_EQ(formats.m_bOldTagSupport, 1);
    EXPECT_STREQ(formats.m_strFormats.GetString(),
                 "Festo&TAG;LAS;DAT;CMT&IMPROW=1|ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM");
    EXPECT_FALSE(formats.m_strCustomFilters.IsEmpty());

    // The same object is loaded again, so the flags and formats of the first driver must not
    // linger; only the generic import stays on.
    formats.LoadDriverFormats("P32MPLC999.dll");
    EXPECT_EQ(formats.m_bCustomFileImport, 0);
    EXPECT_EQ(formats.m_bColumnFormats, 0);
    EXPECT_EQ(formats.m_bGenericImport, 1);
    EXPECT_TRUE(formats.m_strFormats.IsEmpty());
}

}  // namespace
