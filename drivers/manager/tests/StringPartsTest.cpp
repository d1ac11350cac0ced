/*
 * Checks the splitting of paths into their parts and the cutting of strings into tokens. Both
 * helpers work on a CString attached by pointer and must leave it unchanged, which the table tests
 * compare after reading the parts or tokens. A token scan begins with GetFirst and goes on with
 * GetNext until one of them returns FALSE; the position belongs to the parser object. Without an
 * attached string, the path parts are empty and there is no token.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mec/CParseStrPart.h"
#include "mec/CPathStrPart.h"

namespace {

// The expected parts overlap: folder is drive and directory together, and name is title and
// extension together. The directory keeps its closing separator and the extension its dot.
struct PathCase {
    const char* path;
    const char* drive;
    const char* directory;
    const char* folder;
    const char* name;
    const char* title;
    const char* ext;
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsEveryPart) {
    const PathCase& c = GetParam();
    // Declared before the parts object, which works on this string through a pointer, so the
    // string outlives it.
    CString path(c.path);
    const CPathStrPart parts(&path);
    EXPECT_EQ(parts.GetDrive(), c.drive);
    EXPECT_EQ(parts.GetDirectory(), c.directory);
    EXPECT_EQ(parts.GetPath(), c.folder);
    EXPECT_EQ(parts.GetName(), c.name);
    EXPECT_EQ(parts.GetTitle(), c.title);
    EXPECT_EQ(parts.GetExt(), c.ext);
    EXPECT_EQ(path, c.path) << "the attached path is never changed";
}

// Only the last dot of the file name starts the extension: tags.db.mdb gives the title tags.db,
// and the dot in folder.d does not count for the file behind it. Either slash separates folders,
// and for a network path the server and share together take the place of the drive.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"C:\\Pavimo\\Drivers\\P32MPLC030.dll", "C:", "\\Pavimo\\Drivers\\",
                               "C:\\Pavimo\\Drivers\\", "P32MPLC030.dll", "P32MPLC030", ".dll"},
                      PathCase{"/opt/pavimo/tags.mdb", "", "/opt/pavimo/", "/opt/pavimo/", "tags.mdb", "tags", ".mdb"},
                      PathCase{"tags.db.mdb", "", "", "", "tags.db.mdb", "tags.db", ".mdb"},
                      PathCase{"README", "", "", "", "README", "README", ""},
                      PathCase{"C:\\folder.d\\file", "C:", "\\folder.d\\", "C:\\folder.d\\", "file", "file", ""},
                      PathCase{"\\\\server\\share\\x.ppr", "\\\\server\\share", "\\", "\\\\server\\share\\", "x.ppr", "x",
                               ".ppr"},
                      PathCase{"", "", "", "", "", "", ""}));

TEST(PathPartsTest, DetachedPartIsEmpty) {
    const CPathStrPart parts;
    EXPECT_EQ(parts.GetName(), "");
    EXPECT_EQ(parts.GetPath(), "");
}

// Collects a whole scan. GetFirst starts it and the loop ends at the first FALSE, before the token
// is stored, so a leftover token is not added twice.
std::vector<CString> allTokens(CParseStrPart& parser, const char* delimiters) {
    std::vector<CString> tokens;
    CString token;
    for (BOOL more = parser.GetFirst(delimiters, &token); more; more = parser.GetNext(delimiters, &token))
        tokens.push_back(token);
    return tokens;
}

struct TokenCase {
    const char* source;
    const char* delimiters;
    std::vector<const char*> tokens;
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

// Each character of the delimiter string separates on its own, and a run of them counts as one:
// a,,b;;c with the delimiters ,; gives a, b and c. Delimiters at either end give no empty tokens,
// so a source made of nothing else gives none at all.
TEST_P(TokenTest, CutsTokensLikeTheCTokenizer) {
    const TokenCase& c = GetParam();
    CString source(c.source);
    CParseStrPart parser;
    parser.Attach(&source);
    const std::vector<CString> tokens = allTokens(parser, c.delimiters);
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(tokens.size(), c.tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i], c.tokens[i]);
    EXPECT_EQ(source, c.source) << "the source is never cut";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TokenTest,
    ::testing::Values(TokenCase{"Name\tDriver Version\tDLL Name\tDLL Version", "\t",
                                {"Name", "Driver Version", "DLL Name", "DLL Version"}},
                      TokenCase{"", "\t", {}}, TokenCase{"\t\t\t", "\t", {}},
                      TokenCase{"a,,b;;c", ",;", {"a", "b", "c"}}, TokenCase{";;lead;trail;;", ";", {"lead", "trail"}},
                      TokenCase{"no delimiter here", ",", {"no delimiter here"}}));

// Each call uses its own delimiters from where the last token ended. After a, the rest is b c,d; a
// blank cuts off b, then a comma cuts off c and leaves d.
TEST(TokenTest, DelimitersMayChangeBetweenCalls) {
    CString source("a,b c,d");
    CParseStrPart parser;
    parser.Attach(&source);
    CString token;
    ASSERT_TRUE(parser.GetFirst(",", &token));
    EXPECT_EQ(token, "a");
    ASSERT_TRUE(parser.GetNext(" ", &token));
    EXPECT_EQ(token, "b");
    ASSERT_TRUE(parser.GetNext(",", &token));
    EXPECT_EQ(token, "c");
    ASSERT_TRUE(parser.GetNext(",", &token));
    EXPECT_EQ(token, "d");
    EXPECT_FALSE(parser.GetNext(",", &token));
    EXPECT_FALSE(parser.GetNext(",", &token)) << "a finished scan stays finished";
}

// The two scans alternate, which works because each parser keeps its own position. The C function
// strtok remembers a single one, so a second scan would end the first.
TEST(TokenTest, TwoScansDoNotDisturbEachOther) {
    CString first("1 2 3");
    CString second("x y");
    CParseStrPart a;
    CParseStrPart b;
    a.Attach(&first);
    b.Attach(&second);
    CString token;
    a.GetFirst(" ", &token);
    b.GetFirst(" ", &token);
    ASSERT_TRUE(a.GetNext(" ", &token));
    EXPECT_EQ(token, "2");
    ASSERT_TRUE(b.GetNext(" ", &token));
    EXPECT_EQ(token, "y");
}

TEST(TokenTest, StringWithItsOwnTokenizer) {
    // Here the string and its tokenizer are one object, so no Attach call is needed before
    // GetFirst.
    TStringEx<CParseStrPart> titles("Name|Version");
    CString token;
    ASSERT_TRUE(titles.GetFirst("|", &token));
    EXPECT_EQ(token, "Name");
    ASSERT_TRUE(titles.GetNext("|", &token));
    EXPECT_EQ(token, "Version");
    EXPECT_FALSE(titles.GetNext("|", &token));
}

TEST(TokenTest, NoSourceHasNoToken) {
    CParseStrPart parser;
    CString token("untouched");
    EXPECT_FALSE(parser.GetFirst(",", &token));
    // On FALSE the output keeps its old content, so a caller must go by the result and not by the
    // token.
    EXPECT_EQ(token, "untouched");
}

}  // namespace
