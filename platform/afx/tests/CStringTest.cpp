/*
 * Checks the text class CString and its printf-style formatting against fixed expectations, mostly
 * literal texts, counts and positions. Tests build a text, call methods on it and compare both the
 * text and the returned number. The formatting tests mostly go through one helper that forwards
 * variable arguments to FormatV, so a table row can hold a finished result beside the expected
 * one. Cases share no CString, but the process locale is shared: the decimal comma test changes it
 * and sets it back before it compares.
 */
#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>

#include <cstdlib>

#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

#include "afx/CString.h"
#include "afx/Exceptions.h"
#include "afx/SubString.h"

namespace {

// Takes the result by pointer and length, so the comparison covers the whole text rather than
// stopping at a zero byte. The copy outlives the local CString.
std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    CString text;
    text.FormatV(pattern, args);
    va_end(args);
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

TEST(CStringTest, HoldsEveryNonZeroByte) {
    // Spans the lowest and highest non-zero bytes and both sides of the ASCII limit. The literal's
    // closing zero is not counted, hence length 5.
    const char bytes[] = "\x01\x7F\x80\xFE\xFF";
    CString text(bytes);
    ASSERT_EQ(text.GetLength(), 5);
    // The cast matters where char is signed: 0xFF would otherwise be compared as -1.
    EXPECT_EQ(static_cast<unsigned char>(text[4]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(2)), 0x80);
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(CStringTest, IndexOutOfRangeRaisesInsteadOfReadingPastTheText) {
    CString text("ab");
    // Covers one below the start, the length itself and far beyond. Index 2 is where the
    // terminator of "ab" stands, and GetAt refuses that too.
    for (int index : {-1, 2, 100}) {
        try {
            text.GetAt(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (CInvalidArgException* e) {
            // The exception arrives as a pointer, and the handler that ends its journey has to
            // release it through Delete.
            e->Delete();
        }
    }
}

TEST(CStringTest, ExtractionClampsToTheText) {
    const CString text("Hello world");
    EXPECT_EQ(text.Mid(6), "world");
    EXPECT_EQ(text.Mid(6, 100), "world");
    // A negative start is raised to 0 while the count stays 2, so the result is "He" and not an
    // empty text.
    EXPECT_EQ(text.Mid(-5, 2), "He");
    EXPECT_EQ(text.Mid(50), "");
    EXPECT_EQ(text.Left(5), "Hello");
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Right(5), "world");
    EXPECT_EQ(text.Right(99), "Hello world");
    // The argument is a set of characters, not a word: H, e, l and l belong to it, and the o ends
    // the span.
    EXPECT_EQ(text.SpanIncluding("leH"), "Hell");
    EXPECT_EQ(text.SpanExcluding(" "), "Hello");
}

TEST(CStringTest, SearchAnswersMinusOneWhenMissing) {
    const CString text("a.b.c");
    EXPECT_EQ(text.Find('.'), 1);
    EXPECT_EQ(text.Find('.', 2), 3);
    // A start equal to the length 5 is still a legal call that finds nothing; a negative start
    // also answers -1 and is not raised to 0.
    EXPECT_EQ(text.Find('.', 5), -1);
    EXPECT_EQ(text.Find('.', -1), -1);
    EXPECT_EQ(text.Find("b.c"), 2);
    EXPECT_EQ(text.Find("x"), -1);
    EXPECT_EQ(text.ReverseFind('.'), 3);
    // The earliest position in the text wins, not the first character of the set: b stands at 2, c
    // at 4.
    EXPECT_EQ(text.FindOneOf("cb"), 2);
    EXPECT_EQ(text.FindOneOf("xyz"), -1);
}

TEST(CStringTest, ChangesInPlace) {
    // The steps below build on each other's result, so moving or dropping one changes the later
    // expected texts and counts.
    CString text("  a-b-c\t\n");
    text.TrimRight();
    text.TrimLeft();
    EXPECT_EQ(text, "a-b-c");
    // Returns the number of replacements. Inserted dashes are not searched again; otherwise a
    // replacement that contains the search text would never finish.
    EXPECT_EQ(text.Replace("-", "--"), 2);
    EXPECT_EQ(text, "a--b--c");
    EXPECT_EQ(text.Remove('-'), 4);
    // Insert answers the new length: "abc" has 3 characters and "XY" adds 2. An index past the
    // end, like 99 below, appends.
    EXPECT_EQ(text.Insert(1, "XY"), 5);
    EXPECT_EQ(text, "aXYbc");
    EXPECT_EQ(text.Insert(99, '!'), 6);
    EXPECT_EQ(text.Delete(1, 2), 4);
    EXPECT_EQ(text, "abc!");
    // The count is cut to what is left: only the "!" at index 3 goes, and the new length 3 is
    // returned.
    EXPECT_EQ(text.Delete(3, 50), 3);
    text.MakeUpper();
    EXPECT_EQ(text, "ABC");
    text.MakeReverse();
    EXPECT_EQ(text, "CBA");
    text.MakeLower();
    EXPECT_EQ(text, "cba");
    // An empty search text counts as no match, which also keeps the search from standing still at
    // one position.
    EXPECT_EQ(text.Replace("", "x"), 0);

    CString dashes("--x--");
    dashes.TrimLeft('-');
    dashes.TrimRight("-");
    EXPECT_EQ(dashes, "x");
    CString allTrimmed("xxx");
    allTrimmed.TrimRight('x');
    EXPECT_TRUE(allTrimmed.IsEmpty());
}

TEST(CStringTest, UpperAndLowerLeaveBytesAboveAsciiAlone) {
    // 0xE9 and 0xC9 are a lower and upper case pair in the Western code pages. Only the plain t
    // may change; a locale-aware conversion would turn the first byte into 0xC9.
    CString text("\xE9t\xC9");
    text.MakeUpper();
    EXPECT_EQ(text, "\xE9T\xC9");
}

TEST(CStringTest, ComparesBytesUnsigned) {
    const CString high("\xE9");
    // As unsigned bytes 0xE9 is 233 and z is 122. Compared as signed chars it would be -23 and
    // sort first.
    EXPECT_GT(high.Compare("z"), 0);
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
    EXPECT_LT(CString("a").CompareNoCase("B"), 0);
    EXPECT_EQ(CString("x") + "y" + 'z', "xyz");
    EXPECT_EQ('w' + CString("x"), "wx");
}

TEST(CStringTest, BufferAccess) {
    CString text("abc");
    // Asks for room for ten characters, enough for "hello" and its terminator. ReleaseBuffer
    // without a length then finds the new length, 5, from the terminator that strcpy wrote.
    char* buffer = text.GetBuffer(10);
    std::strcpy(buffer, "hello");
    text.ReleaseBuffer();
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(text.GetLength(), 5);

    // Cuts "hello" to "hel" before the first letter is changed. The explicit length 3 on release
    // means that no terminator has to be searched for.
    buffer = text.GetBufferSetLength(3);
    buffer[0] = 'J';
    text.ReleaseBuffer(3);
    EXPECT_EQ(text, "Jel");

    // Asking for less room than the text needs does not shorten it: "Jel" is still there
    // afterwards.
    text.GetBuffer(0);
    text.ReleaseBuffer(99);  // more than the buffer holds: kept to its size
    EXPECT_EQ(text, "Jel");
}

TEST(CStringTest, WideTextConvertsToTheAnsiCodePage) {
    CString text(u"Gr\u00FC\u00DFe");
    // The literal is split because e is a hex digit: written in one piece, the escape would run on
    // and take the e in.
    EXPECT_EQ(text, "Gr\xFC\xDF" "e");
}

TEST(CStringTest, LoadStringOfAMissingIdIsEmpty) {
    // Starts with a text so that the check proves a failed load empties it, rather than leaving
    // the old content.
    CString text("x");
    EXPECT_FALSE(text.LoadString(65000));
    EXPECT_TRUE(text.IsEmpty());
}

// The actual text is already computed while the table is built, so the formatting of all rows has
// run before the first comparison.
struct FormatCase {
    const char* name;
    std::string actual;
    const char* expected;
};

TEST(CStringFormatTest, WindowsDialect) {
    // In this dialect %ld takes a 32-bit value even where the platform's long has 64 bits, so the
    // arguments have fixed widths.
    const std::int32_t minusOne = -1;
    const std::int64_t big = 0x123456789LL;
    const WCHAR wide[] = u"W\u00E4rme";
    // Some values show the width that is read. %hd keeps the low 16 bits: 70000 - 65536 = 4464,
    // and 0x12345 becomes 2345. %I64d needs all 64 bits: 0x123456789 is 4886718345, beyond 32
    // bits. A negative star width means left alignment, so -5 gives "42" and three blanks.
    const FormatCase cases[] = {
        {"32-bit long", format("%ld|%lu|%lx", minusOne, 4000000000u, 0xABCDu), "-1|4000000000|abcd"},
        {"long then int stays aligned", format("%ld %d", std::int32_t{7}, 8), "7 8"},
        {"I64", format("%I64d %I64X", big, big), "4886718345 123456789"},
        {"I32", format("%I32d", -5), "-5"},
        {"ll", format("%lld", -big), "-4886718345"},
        {"h short", format("%hd %hu %hx", 70000, 70000, 0x12345), "4464 4464 2345"},
        {"star width", format("[%*d]", 5, 42), "[   42]"},
        {"negative star width", format("[%*d]", -5, 42), "[42   ]"},
        {"star precision", format("[%.*f]", 2, 3.14159), "[3.14]"},
        {"both stars", format("[%*.*s]", 6, 2, "abcdef"), "[    ab]"},
        {"flags", format("%+d % d %05d %-4d| %#x %#o", 5, 5, 42, 7, 255, 8), "+5  5 00042 7   | 0xff 010"},
        {"wide string S", format("%S", wide), "W\xE4rme"},
        {"wide string ls", format("%ls/%ws", wide, wide), "W\xE4rme/W\xE4rme"},
        {"narrow hs", format("%hs", "n"), "n"},
        {"precision cuts string", format("%.2s", "abcdef"), "ab"},
        {"null string", format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {"chars", format("%c%C%3c", 'a', 0x00E9, 'b'), "a\xE9  b"},
        {"zero-padded string", format("%05s", "ab"), "000ab"},
        {"percent", format("100%%"), "100%"},
        {"exponent keeps two digits", format("%e %g %E", 1234.5, 1e6, 0.5), "1.234500e+03 1e+06 5.000000E-01"},
        {"L reads a double", format("%Lf", 1.5), "1.500000"},
        {"n writes nothing", format("a%nb", static_cast<int*>(nullptr)), "ab"},
        {"unknown conversion copied", format("%y%d", 3), "%y3"},
        {"trailing percent", format("x%"), "x%"},
        {"high bytes pass through", format("\xE9%s\xFF", "\xFF"), "\xE9\xFF\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(CStringFormatTest, PointerIsUpperHexAtFullWidth) {
    const std::string text = format("%p", reinterpret_cast<void*>(0xAB));
    // Two digits for each byte and no 0x prefix: with 8-byte pointers that is 14 zeros followed by
    // AB.
    EXPECT_EQ(text, std::string(2 * sizeof(void*) - 2, '0') + "AB");
}

// Selects a locale whose decimal point is a comma: an installed one, else one
// compiled into the temporary folder from the system's locale sources.
bool selectDecimalCommaLocale(const testsupport::TempFolder& folder) {
    // Asks the active locale for its decimal point, since a locale name being accepted does not
    // prove that it uses a comma.
    const auto hasComma = [] { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr && hasComma()) return true;
    }
    // The compiled locale's folder carries the locale's name, because setlocale looks under
    // LOCPATH for an entry of that name.
    const std::string target = (folder.path() / "de_DE.UTF-8").string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // Needed only while setlocale loads the locale; it is removed right after, so later locale
    // lookups do not point into the temporary folder.
    setenv("LOCPATH", folder.path().c_str(), 1);
    const bool selected = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && hasComma();
    unsetenv("LOCPATH");
    return selected;
}

TEST(CStringFormatTest, NumbersIgnoreADecimalCommaLocale) {
    testsupport::TempFolder folder;
    if (!selectDecimalCommaLocale(folder)) GTEST_SKIP() << "no locale with a decimal comma can be had";
    CString text;
    text.Format("%.3f %g %e", 2.5, 0.25, 1.5);
    // Comes before the check so that the comma locale does not leak into later tests, whether or
    // not the check passes.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "2.500 0.25 1.500000e+00");
}

TEST(CStringFormatTest, AppendFormatAddsToTheText) {
    CString text("n=");
    text.AppendFormat("%d", 3);
    text.AppendFormat("/%s", "x");
    EXPECT_EQ(text, "n=3/x");
    std::string longText(1000, 'q');
    // Format replaces the former text, so the length is 1000 + 1 and "n=3/x" is gone. The size
    // also shows that long results are not cut.
    text.Format("%s!", longText.c_str());
    EXPECT_EQ(text.GetLength(), 1001);
}

TEST(CStringTest, ExtractSubStringTakesThePartAtItsIndex) {
    // An empty part and a missing part both give "", and only the return value tells them apart:
    // index 1 lies between two line breaks and is found, index 4 is past the last part. An empty
    // text has one empty part; a null text has none.
    const struct {
        const char* text;
        int index;
        char separator;
        BOOL found;
        const char* part;
    } rows[] = {
        {"Pavimo\n\nProject\n*.ppr", 0, '\n', TRUE, "Pavimo"},
        {"Pavimo\n\nProject\n*.ppr", 1, '\n', TRUE, ""},
        {"Pavimo\n\nProject\n*.ppr", 3, '\n', TRUE, "*.ppr"},
        {"Pavimo\n\nProject\n*.ppr", 4, '\n', FALSE, ""},
        {"Open;Save As;Save uploaded", 2, ';', TRUE, "Save uploaded"},
        {"Open;Save As", 1, '\n', FALSE, ""},
        {"", 0, '\n', TRUE, ""},
        {"a", -1, '\n', FALSE, ""},
        {nullptr, 0, '\n', FALSE, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text != nullptr ? row.text : "(null)") + " #" + std::to_string(row.index));
        // The old content makes rows that expect "" prove that the output is cleared, also when no
        // part is found.
        CString part = "left over";
        EXPECT_EQ(AfxExtractSubString(part, row.text, row.index, row.separator), row.found);
        EXPECT_EQ(part.str(), row.part);
    }
    // The part may be the text it is taken from.
    CString strings = "first\nsecond";
    EXPECT_TRUE(AfxExtractSubString(strings, strings, 1));
    EXPECT_EQ(strings.str(), "second");
}

} // namespace
