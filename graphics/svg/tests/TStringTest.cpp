/*
 * Fixes the behaviour callers can rely on from the string class: out-of-range arguments are
 * clamped or ignored, searches answer -1 when nothing is found, and a string may be assigned or
 * appended from its own text. Within the editing tests each step works on the result of the one
 * before, so their order matters. The last test changes the ANSI code page and has to set it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TString.h"
#include "win32/codepage.h"

namespace {

TEST(TStringTest, ConstructionGivesTheTextOrAnEmptyBlock) {
    EXPECT_STREQ(TString().GetString(), "");
    // A null pointer and a negative repeat count both give an empty text, never a null one.
    EXPECT_STREQ(TString(static_cast<const char*>(nullptr)).GetString(), "");
    EXPECT_STREQ(TString("abc").GetString(), "abc");
    EXPECT_STREQ(TString('x', 3).GetString(), "xxx");
    EXPECT_STREQ(TString('x', -2).GetString(), "");
    TString copy(TString("q"));
    EXPECT_STREQ(copy, "q");
    EXPECT_TRUE(TString().IsEmpty());
}

TEST(TStringTest, SubstringsClampTheirArguments) {
    const TString text("abcdef");
    struct Case {
        TString actual;
        const char* expected;
    } cases[] = {
        {text.Mid(2), "cdef"},    {text.Mid(-3), "abcdef"},  {text.Mid(9), ""},
        {text.Mid(2, 2), "cd"},   {text.Mid(4, 99), "ef"},   {text.Mid(1, -1), ""},
        {text.Left(3), "abc"},    {text.Left(-1), ""},       {text.Left(10), "abcdef"},
        {text.Right(2), "ef"},    {text.Right(10), "abcdef"},
        {text.SpanIncluding("cba"), "abc"},                  {text.SpanExcluding("dx"), "abc"},
        {text.SpanExcluding("xyz"), "abcdef"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.actual, c.expected);
}

TEST(TStringTest, FindAnswersMinusOneAtAndPastTheEnd) {
    const TString text("a,b,c");
    EXPECT_EQ(text.Find(','), 1);
    EXPECT_EQ(text.Find(',', 2), 3);
    EXPECT_EQ(text.Find(',', 4), -1);
    EXPECT_EQ(text.Find('c', 5), -1);
    EXPECT_EQ(text.Find("b,c"), 2);
    // An empty text is found even at the end, position 5; a start beyond that finds nothing.
    EXPECT_EQ(text.Find("", 5), 5);
    EXPECT_EQ(text.Find("a", 6), -1);
    // The answer is the earliest position in the text, b at 2 before c at 4, whatever the order of
    // the set.
    EXPECT_EQ(text.FindOneOf("cb"), 2);
    EXPECT_EQ(text.FindOneOf("xyz"), -1);
}

TEST(TStringTest, GetBufferKeepsTheTextUpToTheAskedSize) {
    TString shorter("ab");
    char* block = shorter.GetBuffer(5);
    EXPECT_STREQ(block, "ab");
    // Writes six bytes with the closing zero, so the block must hold one byte more than the size
    // asked for.
    std::strcpy(block, "hello");
    EXPECT_STREQ(shorter, "hello");

    TString longer("abcdef");
    // Asking for less than the current length cuts the text for good.
    EXPECT_STREQ(longer.GetBuffer(3), "abc");
    EXPECT_EQ(longer.GetLength(), 3);
}

TEST(TStringTest, EditingInPlace) {
    TString text("  Mixed Case\t ");
    text.TrimLeft();
    EXPECT_STREQ(text, "Mixed Case\t ");
    text.TrimRight();
    EXPECT_STREQ(text, "Mixed Case");
    text.MakeUpper();
    EXPECT_STREQ(text, "MIXED CASE");
    text.MakeLower();
    EXPECT_STREQ(text, "mixed case");
    text.MakeReverse();
    EXPECT_STREQ(text, "esac dexim");
    EXPECT_EQ(text.Replace('e', 'E'), 2);
    // Replacing a character by itself changes nothing and counts as 0.
    EXPECT_EQ(text.Replace('E', 'E'), 0);
    // The search minds case: after the earlier replacement the text is "Esac dExim", which holds
    // "Es" once.
    EXPECT_EQ(text.Replace("Es", "[]"), 1);
    EXPECT_STREQ(text, "[]ac dExim");
    EXPECT_EQ(text.Replace("", "x"), 0);
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
}

TEST(TStringTest, AssignmentAndAppending) {
    TString text("abc");
    text = text;
    EXPECT_STREQ(text, "abc");
    // The source must be copied before the old block is released or overwritten, and the same
    // holds for appending the text to itself below.
    text = text.GetString() + 1;  // a text inside its own block
    EXPECT_STREQ(text, "bc");
    text += "d";
    text += TString("e");
    text += 'f';
    EXPECT_STREQ(text, "bcdef");
    text += text;
    EXPECT_STREQ(text, "bcdefbcdef");
    EXPECT_EQ(text.GetAt(1), 'c');
    // Reading past the end gives a zero character, and writing at a negative index is ignored.
    EXPECT_EQ(text.GetAt(99), '\0');
    text.SetAt(0, 'B');
    text.SetAt(-1, 'X');
    EXPECT_STREQ(text, "Bcdefbcdef");
}

TEST(TStringTest, ComparisonsGiveTheirSign) {
    EXPECT_EQ(TString("abc").Compare("abd"), -1);
    EXPECT_EQ(TString("abc").Compare("abc"), 0);
    EXPECT_GT(TString("b").Compare("abc"), 0);
    EXPECT_EQ(TString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(TString("ab").CompareNoCase("ABC"), 0);
    EXPECT_EQ(TString("abc").Collate("abc"), 0);
}

TEST(TStringTest, FormatHasNoLengthLimit) {
    TString text;
    text.Format("%s-%d-%g", std::string(5000, 'a').c_str(), 7, 0.5);
    // The 6 counts the characters of "-7-0.5".
    EXPECT_EQ(text.GetLength(), 5000 + 6);
    EXPECT_STREQ(text.GetString() + 5000, "-7-0.5");
}

// In a double-byte code page a lead byte and its trail byte are one character:
// case changes, reversing and searching leave the trail bytes alone.
TEST(TStringTest, DoubleByteCharactersStayWhole) {
    win32::setAnsiCodePage(932);
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    const char sjis[] = "a\x83\x61" "b";  // 'a', a double-byte character whose trail byte is 'a', 'b'
    TString upper(sjis);
    upper.MakeUpper();
    EXPECT_STREQ(upper, "A\x83\x61" "B");
    TString reversed(sjis);
    reversed.MakeReverse();
    EXPECT_STREQ(reversed, "b\x83\x61" "a");
    // From index 1 on, the only byte equal to 'a' is the trail byte at index 2, which must not
    // match.
    EXPECT_EQ(TString(sjis).Find('a', 1), -1);
    EXPECT_EQ(TString(sjis).Replace('a', 'z'), 1);
    // The code page outlives this test, so it is set back for the ones that follow.
    win32::setAnsiCodePage(1252);
}

} // namespace
