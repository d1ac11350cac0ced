/*
 * Checks how a tag turns raw panel bytes into a VARIANT and back, and how it is stored in an
 * archive. Format byte 0 holds the kind with the swap flags on top; byte 1 is the number form, the
 * bit number or the text length, depending on the kind. Most tests build a tag with tagOf and run
 * ToVariant or FromVariant on it. The archive tests compare stored bytes, which covers all stored
 * fields at once.
 */
#include <opccore/MirakTag.h>

#include <afx/CArchive.h>
#include <afx/CMemFile.h>
#include <afx/Exceptions.h>
#include <gtest/gtest.h>

#include "ArchiveBytes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Owns one VARIANT. The destructor frees a string it may hold, also when a failed ASSERT leaves
// the test early.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    ~Var() { VariantClear(&v); }
};

CMirakTag tagOf(BYTE format0, BYTE format1)
{
    CMirakTag tag;
    tag.m_Format[0] = format0;
    tag.m_Format[1] = format1;
    return tag;
}

// Narrows each character to one byte, which is enough for the plain ASCII texts used here.
std::string textOf(const VARIANT& v)
{
    std::string s;
    for (UINT k = 0; k < SysStringLen(v.bstrVal); ++k)
        s.push_back(static_cast<char>(v.bstrVal[k]));
    return s;
}

// The variant owns the new string and must be empty beforehand, since an old value is not
// released.
void setText(VARIANT& v, const char* s)
{
    std::u16string w(s, s + std::strlen(s));
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// The two flags take the upper bits of format byte 0, above the kind.
constexpr BYTE kSwap = 0x80, kWordSwap = 0x40;

// Reading raw bytes gives the value; writing that value gives the bytes back.
struct NumberCase {
    const char* name;
    BYTE format0, format1;
    Bytes raw;
    VARTYPE vt;
    double value;
};

// A type other than these three gives -1e9, which no case expects, so a wrong type fails the value
// check too.
double numberOf(const VARIANT& v)
{
    return v.vt == VT_I2 ? v.iVal : v.vt == VT_I4 ? v.lVal : v.vt == VT_R4 ? v.fltVal : -1e9;
}

TEST(MirakTag, numbersReadAndWriteBack)
{
    // The flags act differently by form. For a dword, swap alone reverses all four bytes, while
    // the word flag, alone or with swap, turns the bytes within each half: 78 56 34 12 becomes 56
    // 78 12 34. For a bcd dword the two flags together cancel out. For a real the word flag does
    // nothing alone, but with swap it exchanges the halves, 00 00 80 3F becoming 80 3F 00 00. A
    // swapped bcd byte exchanges its two digits, 42 becoming 24.
    const NumberCase cases[] = {
        {"bcd word", 2, 2, {0x34, 0x12}, VT_I2, 1234},
        {"bcd word swapped", 2 | kSwap, 2, {0x34, 0x12}, VT_I2, 3412},
        {"bcd byte", 1, 2, {0x42}, VT_I2, 42},
        {"bcd byte swapped", 1 | kSwap, 2, {0x42}, VT_I2, 24},
        {"real", 3, 3, {0x00, 0x00, 0x80, 0x3F}, VT_R4, 1.0},
        {"real both flags", 3 | kSwap | kWordSwap, 3, {0x80, 0x3F, 0x00, 0x00}, VT_R4, 1.0},
        {"real swapped", 3 | kSwap, 3, {0x3F, 0x80, 0x00, 0x00}, VT_R4, 1.0},
        {"real word flag alone", 3 | kWordSwap, 3, {0x00, 0x00, 0x80, 0x3F}, VT_R4, 1.0},
        {"word", 2, 0, {0x34, 0x12}, VT_I2, 0x1234},
        {"word swapped", 2 | kSwap, 0, {0x12, 0x34}, VT_I2, 0x1234},
        {"dword", 3, 0, {0x78, 0x56, 0x34, 0x12}, VT_I4, 0x12345678},
        {"dword swapped", 3 | kSwap, 0, {0x12, 0x34, 0x56, 0x78}, VT_I4, 0x12345678},
        {"dword word swap", 3 | kWordSwap, 0, {0x56, 0x78, 0x12, 0x34}, VT_I4, 0x12345678},
        {"dword both", 3 | kSwap | kWordSwap, 0, {0x56, 0x78, 0x12, 0x34}, VT_I4, 0x12345678},
        {"bcd dword", 3, 2, {0x78, 0x56, 0x34, 0x12}, VT_I4, 12345678},
        {"bcd dword swapped", 3 | kSwap, 2, {0x12, 0x34, 0x56, 0x78}, VT_I4, 12345678},
        {"bcd dword word swap", 3 | kWordSwap, 2, {0x56, 0x78, 0x12, 0x34}, VT_I4, 12345678},
        {"bcd dword both", 3 | kSwap | kWordSwap, 2, {0x78, 0x56, 0x34, 0x12}, VT_I4, 12345678},
        {"byte", 1, 0, {0xC8}, VT_I2, 200},
        {"unknown code as byte", 17, 0, {0x07}, VT_I2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CMirakTag tag = tagOf(c.format0, c.format1);
        ASSERT_EQ(tag.GetDataSize(), c.raw.size());
        Var v;
        ASSERT_TRUE(tag.ToVariant(c.raw, v.v));
        EXPECT_EQ(v.v.vt, c.vt);
        EXPECT_DOUBLE_EQ(numberOf(v.v), c.value);
        // Filled with 0xEE so that a byte FromVariant leaves out shows up in the comparison.
        Bytes back(c.raw.size(), 0xEE);
        ASSERT_TRUE(tag.FromVariant(v.v, back));
        EXPECT_EQ(back, c.raw);
    }
}

TEST(MirakTag, bcdNibblesAboveNineCountAsDigits)
{
    Var v;
    ASSERT_TRUE(tagOf(1, 2).ToVariant(Bytes{0xFF}, v.v));
    // Both digits are 15: 15 * 10 + 15 = 165.
    EXPECT_EQ(v.v.iVal, 165);
}

// Reading tests bit 3 alone: 0x08 has only that bit set and 0xF7 has all others. Writing ignores
// the bit number and fills the byte with FF or 00, because the request's access byte names the
// bit.
TEST(MirakTag, bitReadsOneBitAndWritesAWholeByte)
{
    const CMirakTag tag = tagOf(0, 3);
    Var v;
    ASSERT_TRUE(tag.ToVariant(Bytes{0x08}, v.v));
    EXPECT_EQ(v.v.vt, VT_I2);
    EXPECT_EQ(v.v.iVal, 1);
    ASSERT_TRUE(tag.ToVariant(Bytes{0xF7}, v.v));
    EXPECT_EQ(v.v.iVal, 0);
    Bytes raw{0};
    Var one;
    one.v.vt = VT_I2;
    one.v.iVal = 1;
    ASSERT_TRUE(tag.FromVariant(one.v, raw));
    EXPECT_EQ(raw, Bytes{0xFF});
    one.v.iVal = 0;
    ASSERT_TRUE(tag.FromVariant(one.v, raw));
    EXPECT_EQ(raw, Bytes{0x00});
}

// One byte holds two digits, so 0 to 99; a word goes to 9999 and a dword to 99999999. The range is
// checked before the first byte is stored, so a refused value leaves the buffer as it was.
TEST(MirakTag, valuesABcdFieldCannotHoldAreRefused)
{
    struct Case {
        BYTE format0;
        LONG value;
    } cases[] = {{1, -1}, {1, 100}, {2, 12345}, {2, -1}, {3, -5}, {3, 100000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const CMirakTag tag = tagOf(c.format0, 2);
        Bytes raw(tag.GetDataSize(), 0xEE);
        Var v;
        v.v.vt = VT_I4;
        v.v.lVal = c.value;
        EXPECT_FALSE(tag.FromVariant(v.v, raw));
        EXPECT_EQ(raw, Bytes(tag.GetDataSize(), 0xEE));  // nothing written
    }
}

// In swapped texts the characters of each pair change places: B A, space C reads as "ABC " with
// its padding kept. A zero there becomes a space, and an odd last byte stays where it is. Plain
// texts end at the first zero instead. Written texts are padded with spaces or cut to the tag's
// length.
TEST(MirakTag, textsSwapPairsPadAndCut)
{
    struct Case {
        const char* name;
        BYTE format0, length;
        Bytes raw;
        const char* read;
        const char* write;
        Bytes written;
    } cases[] = {
        {"swapped", 4 | kSwap, 4, {'B', 'A', ' ', 'C'}, "ABC ", "ABC", {'B', 'A', ' ', 'C'}},
        {"swapped zero", 4 | kSwap, 3, {'B', 0, 'C'}, " BC", "AB", {'B', 'A', ' '}},
        {"plain stops at zero", 4, 4, {'A', 'B', 0, 'C'}, "AB", "ABCDEF", {'A', 'B', 'C', 'D'}},
        {"plain padded", 4, 4, {'A', 'B', 'C', 'D'}, "ABCD", "A", {'A', ' ', ' ', ' '}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CMirakTag tag = tagOf(c.format0, c.length);
        Var v;
        ASSERT_TRUE(tag.ToVariant(c.raw, v.v));
        EXPECT_EQ(v.v.vt, VT_BSTR);
        EXPECT_EQ(textOf(v.v), c.read);
        Var w;
        setText(w.v, c.write);
        Bytes raw(c.length, 0xEE);
        ASSERT_TRUE(tag.FromVariant(w.v, raw));
        EXPECT_EQ(raw, c.written);
    }
}

// Lengths outside the range are moved to its nearest end, 0 to 1 and 200 to 60, so even the
// longest text fits in the 60 data bytes of one reply. For a bit, byte 1 is the bit number and the
// size stays 1.
TEST(MirakTag, textLengthsAreHeldBetweenOneAndSixty)
{
    EXPECT_EQ(tagOf(4, 20).GetDataSize(), 20);
    EXPECT_EQ(tagOf(4, 0).GetDataSize(), 1);
    EXPECT_EQ(tagOf(4, 200).GetDataSize(), 60);
    EXPECT_EQ(tagOf(0, 5).GetDataSize(), 1);
    // A raw buffer shorter than the value is refused, not read past.
    Var v;
    EXPECT_FALSE(tagOf(4, 20).ToVariant(Bytes(19, 'x'), v.v));
    EXPECT_FALSE(tagOf(3, 0).ToVariant(Bytes(3, 0), v.v));
    Bytes small(1);
    v.v.vt = VT_I4;
    v.v.lVal = 1;
    EXPECT_FALSE(tagOf(2, 0).FromVariant(v.v, small));
}

TEST(MirakTag, selectorAndFormatText)
{
    // For a bit the low byte becomes the bit number plus one, 3 giving 4; for other kinds it is
    // cleared and the upper part is kept.
    EXPECT_EQ(tagOf(0, 3).GetBitSelector(0x1200), 0x1204u);
    EXPECT_EQ(tagOf(2, 3).GetBitSelector(0x12FF), 0x1200u);
    CMirakTag tag = tagOf(0x83, 0x02);
    tag.m_PlcAddress[0] = 0xAB;
    tag.m_PlcAddress[31] = 0x01;
    const std::string text(tag.GetFormatText());
    // Four digits for the format bytes, a comma and 64 digits for the 32 address bytes make 69.
    ASSERT_EQ(text.size(), 69u);
    EXPECT_EQ(text.substr(0, 7), "8302,ab");
    EXPECT_EQ(text.substr(67), "01");
}

// The helper wants a non-const object; the tests rely on storing leaving the tag unchanged.
Bytes storeTag(const CMirakTag& tag)
{
    return opctest::store(const_cast<CMirakTag&>(tag));
}

TEST(MirakTag, archiveLayoutRoundTrips)
{
    CMirakTag tag = tagOf(0x42, 3);
    tag.m_AddressText = "Node 2::DB10.DBW4";
    tag.m_IsNew = 0;
    tag.m_PlcAddress[5] = 9;
    reinterpret_cast<BYTE*>(&tag.m_FieldRecord)[89] = 2;
    const Bytes bytes = storeTag(tag);
    // A length byte, 17 characters, IsNew in 4 bytes, the address, the field record and the two
    // format bytes. The parts therefore start at 0, 1, 18, 22, 54 and 165, as the checks below use
    // them.
    ASSERT_EQ(bytes.size(), 1 + 17 + 4 + 32 + 111 + 2u);
    EXPECT_EQ(bytes[0], 17);
    EXPECT_EQ(bytes[18], 0);  // IsNew, little-endian
    EXPECT_EQ(bytes[22 + 5], 9);
    EXPECT_EQ(bytes[54 + 89], 2);
    EXPECT_EQ(bytes[165], 0x42);

    CMirakTag back;
    // The helper gives -1 when the load ends without an archive exception.
    ASSERT_EQ(opctest::load(back, bytes), -1);
    EXPECT_EQ(storeTag(back), bytes);

    // Long address texts take the wide length forms.
    tag.m_AddressText = CString(std::string(255, 'a').c_str());
    Bytes longForm = storeTag(tag);
    // 0xFF in the length byte announces a 16-bit length, here 0x00FF low byte first. That is why
    // 255 already needs the long form while 254 still fits in one byte.
    EXPECT_EQ(Bytes(longForm.begin(), longForm.begin() + 3), (Bytes{0xFF, 0xFF, 0x00}));
    tag.m_AddressText = CString(std::string(254, 'a').c_str());
    EXPECT_EQ(storeTag(tag)[0], 0xFE);
}

TEST(MirakTag, aCutArchiveLeavesTheRecordWhole)
{
    CMirakTag tag = tagOf(2, 0);
    tag.m_AddressText = "abc";
    Bytes bytes = storeTag(tag);
    // The cuts fall inside the address text, inside the address bytes and just before the last
    // format byte. Even the last one must leave the target unchanged, so a load may not assign
    // fields as it reads them.
    for (std::size_t cut : {std::size_t{2}, std::size_t{10}, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        CMirakTag target = tagOf(4, 7);
        target.m_AddressText = "keep";
        EXPECT_EQ(opctest::load(target, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut))),
                  CArchiveException::endOfFile);
        EXPECT_EQ(std::string(target.GetAddressText()), "keep");
        EXPECT_EQ(target.m_Format[1], 7);
    }
}

TEST(MirakTag, assignmentCopiesEveryField)
{
    CMirakTag a = tagOf(3, 3);
    a.m_AddressText = "x";
    a.m_IsNew = 0;
    a.m_PlcAddress[31] = 5;
    CMirakTag b;
    b = a;
    EXPECT_EQ(storeTag(b), storeTag(a));
    // Assigning a tag to itself must not lose its text or any other field.
    b = b;
    EXPECT_EQ(storeTag(b), storeTag(a));
    CMirakTag fresh;
    EXPECT_EQ(fresh.m_IsNew, 1);
    // A new tag has all format and address bytes at zero: 68 digits with the comma after the
    // fourth.
    EXPECT_EQ(std::string(fresh.GetFormatText()), std::string(68, '0').insert(4, ","));
}

}  // namespace
