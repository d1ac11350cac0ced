/*
 * Checks how a CLightMLStringBasic turns its list of languages into packed text and back, how it
 * reads separated and plain texts, and how its edits keep to the size limit. Many tests run a
 * table of cases, load a fresh object and compare languagesOf with the expected list. Texts above
 * the limit are loaded with fillUnchecked, because PutLanguage refuses them. One test also
 * switches the ANSI code page, which is shared state, and ends with 1252.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CLightMLStringBasic.h"
#include "MLStringTestSupport.h"
#include "win32/codepage.h"

using namespace mltest;

namespace {

// T is 7, from 2 + 2 for "ab" and 2 + 1 for "c", and is written as 7 * 2 + 1 = 0x0F, then 0x80 for
// the upper bits. The literal is split because a and c are hex digits and would otherwise extend
// the escape before them.
const std::string kPackedAbC("\x0F\x80\x05\x80" "ab" "\x03\x80" "c");

TEST(MLStringPacking, PacksTheDocumentedBytes) {
    struct Case {
        Languages languages;
        std::string packed;
    };
    // The 200-byte language needs the second byte: 200 * 2 + 1 is 0x191, of which 0x91 stays, and
    // 200 / 128 adds 1 to 0x80. An object without languages still packs to a T of 0.
    const Case cases[] = {
        {{"ab", "c"}, kPackedAbC},
        {{""}, std::string("\x05\x80\x01\x80")},
        {{}, std::string("\x01\x80")},
        {{std::string(200, 'x')}, std::string("\x95\x81\x91\x81") + std::string(200, 'x')},
    };
    for (const Case& c : cases) {
        CLightMLStringBasic string;
        fill(string, c.languages);
        EXPECT_EQ(packedOf(string), c.packed);
    }
}

// Packed text carries its own number of languages, so the document count must not pad or shorten
// it.
TEST(MLStringPacking, PackedTextReadsBackWhateverTheDocumentCount) {
    for (int documentLanguages : {0, 1, 3}) {
        CLightMLStringBasic string;
        string.SetDocumentNumLang(documentLanguages, 0);
        string.PutNormalized(bytes(kPackedAbC));
        EXPECT_EQ(languagesOf(string), (Languages{"ab", "c"})) << documentLanguages;
    }
}

// 0xFF separates languages in unpacked texts, but packed blocks are read by length, so there the
// byte is plain content.
TEST(MLStringPacking, SeparatorBytesInsideALanguageSurvive) {
    CLightMLStringBasic string;
    fill(string, {"a\xFF" "b", "\xFF"});
    CLightMLStringBasic copy;
    copy.PutNormalized(string.GetNormalized());
    EXPECT_EQ(languagesOf(copy), (Languages{"a\xFF" "b", "\xFF"}));
}

TEST(MLStringNormalized, ReadsPackedAndSeparatedTexts) {
    struct Case {
        const char* name;
        int documentLanguages;
        std::string text;
        Languages languages;
        int documentAfter;  // checked through an empty text afterwards
    };
    // In a separated text a language counts only with its separator, so the tail "B" is dropped.
    // Texts that nearly look packed come back as one plain language. In the block word case T is
    // right, 3 for 5 bytes, and only the word 0x02 is rejected.
    const Case cases[] = {
        {"empty text, one document language", 1, "", {""}, 1},
        {"empty text, two document languages", 2, "", {"", ""}, 2},
        {"empty text, no document languages", 0, "", {}, 0},
        {"plain text", 5, "Hello", {"Hello"}, 1},
        {"separated, trailing separator", 2, "A\xFF" "B\xFF", {"A", "B"}, 2},
        {"separated, tail dropped", 2, "A\xFF" "B", {"A"}, 2},
        {"separated, no document languages", 0, "A\xFF" "B\xFF", {"A"}, 1},
        {"separated, no document languages, tail", 0, "A\xFF" "B", {"A"}, 1},
        {"one empty language packed", 3, std::string("\x05\x80\x01\x80"), {""}, 3},
        {"two bytes are never packed", 1, std::string("\x01\x80"), {std::string("\x01\x80")}, 1},
        {"three bytes are never packed", 1, std::string("\x05\x80\x01"), {std::string("\x05\x80\x01")}, 1},
        {"total word without its marker bit", 1, std::string("\x04\x80\x01\x80"),
         {std::string("\x04\x80\x01\x80")}, 1},
        {"block word without its marker bit", 1, std::string("\x07\x80\x02\x80x"),
         {std::string("\x07\x80\x02\x80x")}, 1},
        {"total longer than the text", 1, std::string("\x0F\x80\x05\x80" "ab"),
         {std::string("\x0F\x80\x05\x80" "ab")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightMLStringBasic string;
        string.SetDocumentNumLang(c.documentLanguages, 0);
        string.PutNormalized(bytes(c.text));
        EXPECT_EQ(languagesOf(string), c.languages);
        // An empty text gives as many empty languages as the document count, which shows what the
        // earlier text did to it: plain text turns 5 into 1, packed text leaves 3 alone.
        string.PutNormalized(CString());
        EXPECT_EQ(string.NumLanguages(), std::max(c.documentAfter, 0));
    }
}

TEST(MLStringNormalized, IsBSTRStringChecksLengthsAndMarkers) {
    struct Case {
        std::string text;
        BOOL packed;
    };
    // Zero languages pack to 01 80, yet that is below the four-byte minimum and not taken as
    // packed. In the overrun row the blocks end at 2 + 4 + 4 = 10, while the text has 9 bytes.
    const Case cases[] = {
        {"", TRUE},
        {kPackedAbC, TRUE},
        {std::string("\x05\x80\x01\x80"), TRUE},
        {std::string("\x01\x80"), FALSE},
        {kPackedAbC + "x", FALSE},                                   // T does not match
        {std::string("\x0F\x80\x05\x80" "ab" "\x05\x80" "c"), FALSE},  // last block runs past the end
        {std::string("\x04\x80\x01\x80"), FALSE},                    // T without bit 0
        {std::string("\x07\x80\x02\x80x"), FALSE},                   // block word without bit 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLightMLStringBasic::IsBSTRString(bytes(c.text)), c.packed) << ::testing::PrintToString(c.text);
    }
}

// PutBSTR trusts its caller less than the format would allow: whatever it is
// given, it reads only the bytes it was given.
TEST(MLStringNormalized, HostilePackedTextsStayWithinTheirBytes) {
    struct Case {
        const char* name;
        std::string text;
        Languages languages;
    };
    // Lengths are clamped to what is there. For the block beyond the total, a T of 3 ends the body
    // at byte 5, which leaves one byte for a block that claims 4. FF FF decodes to 127 + 127 * 128
    // = 16383, the largest length a word can hold.
    const Case cases[] = {
        {"total beyond the text", std::string("\x0F\x80\x05\x80" "ab"), {"ab"}},
        {"block beyond the text", std::string("\x0F\x80\x7F\x80" "a"), {"a"}},
        {"block beyond the total", std::string("\x07\x80\x09\x80" "abcd"), {"a"}},
        {"largest total, no blocks", std::string("\xFF\xFF"), {}},
        {"half a length word", std::string("\x01"), {}},
        {"block word without markers", std::string("\x07\x80\x02\x80x"), {}},
        {"total without markers", std::string("\x02\x80\x01\x80"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightMLStringBasic string;
        // PutBSTR does not fall back to plain text: 0F 80 05 80 "ab" gives "ab" here, while
        // PutNormalized keeps all six bytes as one language.
        string.PutBSTR(bytes(c.text));
        EXPECT_EQ(languagesOf(string), c.languages);
    }
}

TEST(MLStringLimit, GetBSTRCutsAtTheLimit) {
    struct Case {
        const char* name;
        Languages languages;
        std::size_t total;
        std::vector<std::size_t> lengths;
    };
    const std::string big(16000, 'A');
    // Two length words and 16000 bytes leave 379 of 16383 for the second language. After 16381
    // bytes the text is full, and after 16380 one byte is left, too little for another length
    // word.
    const Case cases[] = {
        {"the overflowing language is cut", {big, std::string(1000, 'B')}, 16383, {16000, 379}},
        {"a full text ends the packing", {std::string(16381, 'A'), "", "x"}, 16383, {16381}},
        {"no room for the next length word", {std::string(16380, 'A'), "xy"}, 16382, {16380}},
        {"an empty language that does not fit", {std::string(16380, 'A'), ""}, 16382, {16380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightMLStringBasic string;
        fillUnchecked(string, c.languages);
        const std::string packed = packedOf(string);
        ASSERT_EQ(packed.size(), c.total + 2);
        EXPECT_TRUE(CLightMLStringBasic::IsBSTRString(bytes(packed)));
        CLightMLStringBasic back;
        back.PutBSTR(bytes(packed));
        std::vector<std::size_t> lengths;
        for (const std::string& language : languagesOf(back)) lengths.push_back(language.size());
        EXPECT_EQ(lengths, c.lengths);
    }
}

// Whatever PutLanguage and InsertLanguage accept must come back whole from
// the packed form.
TEST(MLStringLimit, AcceptedTextsSurvivePacking) {
    struct Case {
        const char* name;
        Languages start;
        int index;
        std::size_t length;
        BOOL accepted;
    };
    // Each language also costs its two-byte length word. Three languages use 6 bytes, so 16377 is
    // the most that fits; an append at index 3 creates indexes 1 and 2 too, so four words use 8
    // and leave 16375.
    const Case cases[] = {
        {"replace, whole text at the limit", {"", "", ""}, 0, 16377, TRUE},
        {"replace, one byte over", {"", "", ""}, 0, 16378, FALSE},
        {"append, whole text at the limit", {""}, 1, 16379, TRUE},
        {"append, one byte over", {""}, 1, 16380, FALSE},
        {"append past the end counts the padding", {""}, 3, 16375, TRUE},
        {"append past the end, one byte over", {""}, 3, 16376, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightMLStringBasic string;
        fill(string, c.start);
        const std::string text(c.length, 'A');
        EXPECT_EQ(string.CanEditText(c.index, bytes(text)), c.accepted);
        EXPECT_EQ(string.PutLanguage(c.index, bytes(text)), c.accepted);
        if (!c.accepted) continue;
        CLightMLStringBasic back;
        back.PutBSTR(string.GetNormalized());
        EXPECT_EQ(languagesOf(back), languagesOf(string));
    }
}

TEST(MLStringLimit, CutsNeverSplitATwoByteCharacter) {
    win32::setAnsiCodePage(932);
    // Without double-byte tables 0x81 is no lead byte, and the lengths expected below would not
    // hold.
    const bool dbcs = IsDBCSLeadByte(0x81) != FALSE;
    if (dbcs) {
        std::string wide;
        for (int i = 0; i < 8000; ++i) wide += "\x81\x40";
        CLightMLStringBasic string;
        fillUnchecked(string, {std::string(16000, 'A'), wide});
        CLightMLStringBasic back;
        back.PutBSTR(string.GetNormalized());
        EXPECT_EQ(back.GetLanguage(1).GetLength(), 378);  // 379 bytes of room

        CLightMLStringBasic inserted;
        fill(inserted, {std::string(16000, 'A')});
        inserted.PutLanguage(0, bytes(wide));
        EXPECT_TRUE(inserted.InsertLanguage(-1, 0));
        EXPECT_EQ(inserted.GetLanguage(1).GetLength(), 378);
    }
    // Runs on both paths and before GTEST_SKIP, which returns from the test, so that later tests
    // do not see code page 932.
    win32::setAnsiCodePage(1252);
    if (!dbcs) GTEST_SKIP() << "the code-page layer has no double-byte tables";
}

TEST(MLStringLimit, InsertedCopyIsCutToWhatStillFits) {
    CLightMLStringBasic string;
    fill(string, {std::string(16000, 'A')});
    EXPECT_TRUE(string.InsertLanguage(-1, 0));
    // InsertLanguage cuts its copy where PutLanguage would refuse the text. The 4 stands for the
    // two length words.
    EXPECT_EQ(string.GetLanguage(1).GetLength(), 16383 - 16000 - 4);
    CLightMLStringBasic back;
    back.PutBSTR(string.GetNormalized());
    EXPECT_EQ(languagesOf(back), languagesOf(string));
}

TEST(MLStringLimit, CanEditTextAllowsAnyChangeThatDoesNotGrow) {
    CLightMLStringBasic string;
    // The object is already over the limit. An edit may still shorten a language or keep its
    // length, but one more byte is refused.
    fillUnchecked(string, {std::string(20000, 'A'), "abc"});
    EXPECT_TRUE(string.CanEditText(0, bytes(std::string(19999, 'B'))));
    EXPECT_TRUE(string.CanEditText(1, bytes("xyz")));
    EXPECT_FALSE(string.CanEditText(1, bytes("xyzw")));
}

TEST(MLStringLimit, AWildIndexDoesNotGrowWithoutBound) {
    CLightMLStringBasic string;
    // Filling the gap up to this index would add about two billion empty languages. Both calls
    // refuse, and the one language from the constructor remains.
    EXPECT_FALSE(string.PutLanguage(0x7FFFFFF0, bytes("x")));
    EXPECT_FALSE(string.InsertLanguage(0x7FFFFFF0, -1));
    EXPECT_EQ(string.NumLanguages(), 1);
}

TEST(MLStringLanguages, PutAndGetLanguage) {
    CLightMLStringBasic string;
    fill(string, {"a", "b"});
    // Reading outside the range yields an empty text and adds nothing, while writing past the end
    // pads and -1 appends.
    EXPECT_EQ(string.GetLanguage(5).str(), "");
    EXPECT_EQ(string.GetLanguage(-1).str(), "");
    EXPECT_TRUE(string.PutLanguage(4, bytes("x")));
    EXPECT_EQ(languagesOf(string), (Languages{"a", "b", "", "", "x"}));
    EXPECT_TRUE(string.PutLanguage(-1, bytes("y")));
    EXPECT_TRUE(string.PutLanguage(0, bytes("z")));
    EXPECT_EQ(languagesOf(string), (Languages{"z", "b", "", "", "x", "y"}));
}

TEST(MLStringLanguages, DeleteLanguage) {
    struct Case {
        Languages start;
        int index;
        BOOL result;
        Languages after;
    };
    // The last remaining language cannot be deleted, and -1 does not stand for the end here.
    const Case cases[] = {
        {{"only"}, 0, FALSE, {"only"}},
        {{"a", "b"}, -1, FALSE, {"a", "b"}},
        {{"a", "b"}, 2, FALSE, {"a", "b"}},
        {{"a", "b"}, 0, TRUE, {"b"}},
    };
    for (const Case& c : cases) {
        CLightMLStringBasic string;
        fill(string, c.start);
        EXPECT_EQ(string.DeleteLanguage(c.index), c.result) << c.index;
        EXPECT_EQ(languagesOf(string), c.after) << c.index;
    }
}

TEST(MLStringLanguages, MoveLangKeepsEveryLanguage) {
    struct Case {
        int from;
        int to;
        bool after;
        BOOL result;
        Languages order;
    };
    // The target index refers to the order before the move. Moving 0 to 2 takes "a" out and puts
    // it next to "c": behind it for b, c, a, before it for b, a, c.
    const Case cases[] = {
        {0, 2, true, TRUE, {"b", "c", "a"}},
        {2, 0, false, TRUE, {"c", "a", "b"}},
        {2, 0, true, TRUE, {"a", "c", "b"}},   // towards lower indexes, placed after the target
        {0, 2, false, TRUE, {"b", "a", "c"}},  // towards higher indexes, placed before the target
        {1, 1, true, TRUE, {"a", "b", "c"}},
        {1, 1, false, TRUE, {"a", "b", "c"}},
        {0, 3, true, FALSE, {"a", "b", "c"}},
        {-1, 0, false, FALSE, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CLightMLStringBasic string;
        fill(string, {"a", "b", "c"});
        EXPECT_EQ(string.MoveLang(c.from, c.to, c.after), c.result) << c.from << "->" << c.to << " " << c.after;
        EXPECT_EQ(languagesOf(string), c.order) << c.from << "->" << c.to << " " << c.after;
    }
}

TEST(MLStringLanguages, InsertLanguage) {
    struct Case {
        int position;
        int source;
        BOOL result;
        Languages after;
    };
    // Position -1 appends, and source -1 inserts an empty language. Position 4 on two languages
    // first pads indexes 2 and 3.
    const Case cases[] = {
        {-1, 0, TRUE, {"a", "b", "a"}},
        {0, -1, TRUE, {"", "a", "b"}},
        {1, 1, TRUE, {"a", "b", "b"}},
        {4, 0, TRUE, {"a", "b", "", "", "a"}},
        {-2, 0, FALSE, {"a", "b"}},
    };
    for (const Case& c : cases) {
        CLightMLStringBasic string;
        fill(string, {"a", "b"});
        EXPECT_EQ(string.InsertLanguage(c.position, c.source), c.result) << c.position;
        EXPECT_EQ(languagesOf(string), c.after) << c.position;
    }
}

TEST(MLStringLanguages, SetNumLangsAndIsEmpty) {
    CLightMLStringBasic string;
    string.SetNumLangs(3);
    EXPECT_EQ(languagesOf(string), (Languages{"", "", ""}));
    EXPECT_TRUE(string.IsEmpty());
    string.PutLanguage(2, bytes("x"));
    EXPECT_FALSE(string.IsEmpty());
    string.SetNumLangs(2);
    EXPECT_TRUE(string.IsEmpty());
    // A negative count acts as 0, and an object without languages is empty too.
    string.SetNumLangs(-1);
    EXPECT_EQ(string.NumLanguages(), 0);
    EXPECT_TRUE(string.IsEmpty());
}

TEST(MLStringConstruction, Constructors) {
    EXPECT_EQ(languagesOf(CLightMLStringBasic()), (Languages{""}));
    EXPECT_EQ(languagesOf(CLightMLStringBasic(3)), (Languages{"", "", ""}));
    // A count of 0 still gives one empty language, while SetNumLangs can leave none.
    EXPECT_EQ(languagesOf(CLightMLStringBasic(0)), (Languages{""}));
    EXPECT_EQ(languagesOf(CLightMLStringBasic(bytes("A\xFF" "B\xFF"), 2)), (Languages{"A", "B"}));
    EXPECT_EQ(CLightMLStringBasic().GetMLSeparator(), '\xFF');

    CLightMLStringBasic source;
    fill(source, {"a", "b"});
    const CLightMLStringBasic copy(source);
    EXPECT_EQ(languagesOf(copy), (Languages{"a", "b"}));
}

TEST(MLStringConstruction, AssignmentKeepsLanguagesBeyondTheSource) {
    CLightMLStringBasic target;
    fill(target, {"x", "y", "z"});
    CLightMLStringBasic source;
    fill(source, {"a", "b"});
    // Assignment overwrites index by index and does not shrink the target, so "z" stays. The copy
    // constructor gives exactly the source's languages.
    target = source;
    EXPECT_EQ(languagesOf(target), (Languages{"a", "b", "z"}));
}

TEST(MLStringConstruction, DeletesThroughTheBase) {
    // The unique_ptr deletes through CObject, so this relies on a virtual destructor there.
    std::unique_ptr<CObject> string(new CLightMLStringBasic(bytes(kPackedAbC), 2));
    EXPECT_EQ(static_cast<CLightMLStringBasic*>(string.get())->NumLanguages(), 2);
}

}  // namespace
