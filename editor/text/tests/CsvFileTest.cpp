// The text exchange files: both encodings, the record parser and writer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "projecttext/CsvFile.h"

namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string utf16(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

class CsvFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::filesystem::path file(const char* name) const { return folder.path() / name; }
};

TEST_F(CsvFileTest, TheParserSplitsQuotesAndFillsUpToTheExpectedCount) {
    const struct {
        const char* line;
        int expected;
        int result;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;\"b;c\";d", -1, 3, {"a", "b;c", "d"}},
        {"\"x\"\"y\"", -1, 1, {"x\"y"}},
        {"a\"b", -1, CCsvFile::kBrokenQuote, {}},
        {"\"ab", -1, CCsvFile::kBrokenQuote, {}},
        {";", -1, 2, {"", ""}},
        {"\"a\";", -1, 2, {"a", ""}},
        {"a;b", 5, 5, {"a", "b", "", "", ""}},
        {"a;b;c", 2, 3, {"a", "b", "c"}},
        {"# comment;x", -1, 0, {}},
        {"", -1, 0, {}},
        {"\"a\"b\";c", -1, 2, {"a\"b", "c"}},
        {"\"a\"b", -1, CCsvFile::kBrokenQuote, {}},
    };
    CCsvFile csv(';');
    for (const auto& c : cases) {
        std::vector<std::string> fields;
        EXPECT_EQ(csv.ParseLineA(c.line, c.expected, fields), c.result) << c.line;
        if (c.result > 0) EXPECT_EQ(fields, c.fields) << c.line;

        std::u16string wide(c.line, c.line + std::strlen(c.line));
        std::vector<std::u16string> wideFields;
        const int wideResult = csv.ParseLineW(wide, c.expected, wideFields);
        EXPECT_EQ(wideResult, *c.line == '\0' ? CCsvFile::kNoMemory : c.result) << c.line;
        if (c.result > 0) {
            ASSERT_EQ(wideFields.size(), c.fields.size()) << c.line;
            for (std::size_t i = 0; i < wideFields.size(); ++i)
                EXPECT_EQ(std::string(wideFields[i].begin(), wideFields[i].end()), c.fields[i]) << c.line;
        }
    }
}

TEST_F(CsvFileTest, RecordsComeBackWhateverTheyHoldInBothEncodings) {
    const std::vector<std::string> texts = {"plain", "a;b", "say \"hi\"", "two\nlines", "cr lf\r\nline", "", "#not a comment"};
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "UTF-16" : "ANSI");
        const auto path = file(unicode ? "w.csv" : "a.csv");
        {
            CCsvFile out(';');
            out.m_bUnicode = unicode;
            ASSERT_TRUE(out.Open(path.string().c_str(), CFile::modeCreate | CFile::modeWrite));
            for (const std::string& text : texts) {
                if (unicode) {
                    out.WriteRecordW({u"ST-1", std::u16string(text.begin(), text.end())});
                } else {
                    CStringArray fields;
                    fields.Add("ST-1");
                    fields.Add(text.c_str());
                    out.WriteRecordA(fields);
                }
            }
            out.Close();
        }
        CCsvFile in(';');
        ASSERT_TRUE(in.Open(path.string().c_str(), CFile::modeRead));
        EXPECT_EQ(static_cast<bool>(in.m_bUnicode), unicode);
        for (const std::string& text : texts) {
            if (unicode) {
                std::vector<std::u16string> fields;
                ASSERT_EQ(in.ReadRecordW(fields, 2), 2) << text;
                EXPECT_EQ(std::string(fields[1].begin(), fields[1].end()), text);
            } else {
                CStringArray fields;
                ASSERT_EQ(in.ReadRecordA(fields, 2), 2) << text;
                EXPECT_EQ(std::string(fields[1].GetString()), text);
            }
        }
        EXPECT_EQ(in.GetLineCount(), 9) << "two texts ran over a line end";
    }
}

TEST_F(CsvFileTest, TheMarkDecidesTheEncodingAndTheHeaderTheSeparator) {
    writeBytes(file("be.csv"), "\xFE\xFF" "Details,Size\r\n");
    CCsvFile bigEndian(';');
    ASSERT_TRUE(bigEndian.Open(file("be.csv").string().c_str(), CFile::modeRead));
    EXPECT_FALSE(bigEndian.m_bUnicode) << "only FF FE marks a Unicode file";

    CCsvFile empty(';');
    empty.m_bUnicode = TRUE;
    ASSERT_TRUE(empty.Open(file("empty.csv").string().c_str(), CFile::modeCreate | CFile::modeWrite));
    empty.Close();
    EXPECT_EQ(bytesOf(file("empty.csv")), "\xFF\xFE");

    writeBytes(file("h.csv"), "# Created\r\n# Version ID: 2.1,,,\r\nDetails,Size,Default\r\nST-1,\"a,b\",x\r\n");
    CCsvFile ansi(';');
    ASSERT_TRUE(ansi.Open(file("h.csv").string().c_str(), CFile::modeRead));
    EXPECT_EQ(ansi.ReadVersion(), " 2.1");
    ansi.SeekToBegin();
    ASSERT_TRUE(ansi.DetectSeparatorA(3));
    EXPECT_EQ(ansi.GetInputSeparator(), ',');
    CStringArray fields;
    ASSERT_EQ(ansi.ReadRecordA(fields, 3), 3);
    EXPECT_EQ(fields[1], "a,b");

    writeBytes(file("u.csv"), "\xFF\xFE" + utf16(u"Details,Size\r\nST-1,\"x\"\"y\"\r\n\r\nST-2,z\r\n"));
    CCsvFile wide(';');
    ASSERT_TRUE(wide.Open(file("u.csv").string().c_str(), CFile::modeRead));
    EXPECT_TRUE(wide.m_bUnicode);
    EXPECT_EQ(wide.ReadVersion(), "") << "a data line comes first";
    wide.SeekToBegin();
    wide.DetectSeparatorW(2);
    EXPECT_EQ(wide.GetInputSeparator(), ',');
    std::vector<std::u16string> record;
    ASSERT_EQ(wide.ReadRecordW(record, 2), 2);
    EXPECT_EQ(record[1], u"x\"y");
    record.clear();
    EXPECT_EQ(wide.ReadRecordW(record, 2), 0) << "an empty line ends a Unicode file's records";
}

TEST_F(CsvFileTest, BrokenFilesEndTheirRecordWithoutCrashing) {
    const std::string cases[] = {
        std::string("a;\"never closed\r\nb;c\r\n"),
        std::string("\0\0;\"\0", 5),
        std::string(300000, 'x') + ";y\r\n",
        std::string("\x1A;\"\r"),
    };
    for (const std::string& bytes : cases) {
        writeBytes(file("bad.csv"), bytes);
        CCsvFile in(';');
        ASSERT_TRUE(in.Open(file("bad.csv").string().c_str(), CFile::modeRead));
        CStringArray fields;
        for (int i = 0; i < 5 && in.ReadRecordA(fields, -1) != 0; ++i) fields.RemoveAll();
    }
    writeBytes(file("odd.csv"), "\xFF\xFE" + utf16(u"a;\"b\r\n") + "\x41");
    CCsvFile odd(';');
    ASSERT_TRUE(odd.Open(file("odd.csv").string().c_str(), CFile::modeRead));
    std::vector<std::u16string> fields;
    EXPECT_EQ(odd.ReadRecordW(fields, -1), CCsvFile::kBrokenQuote) << "a quoted field open at the end";

    CStringArray open;
    writeBytes(file("open.csv"), "a;\"never closed\r\nb;c\r\n");
    CCsvFile ansi(';');
    ASSERT_TRUE(ansi.Open(file("open.csv").string().c_str(), CFile::modeRead));
    EXPECT_EQ(ansi.ReadRecordA(open, -1), CCsvFile::kBrokenQuote);
    EXPECT_EQ(ansi.GetLineCount(), 2);
}

}  // namespace
