// Values in the 32-bit layout of the data-advise streams: the arrays of
// strings and of variants carry their strings, not empty places.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../src/VariantBytes.h"

namespace {

// The caller owns the string; in the tests it is stored in an array, which takes over the freeing.
BSTR text(const std::u16string& s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }

// A string in the stream's form.
std::vector<BYTE> textBytes(const std::u16string& s) {
    // A length in bytes without the terminator, the UTF-16 units, then a two-byte terminator. For
    // "ab" that is 4 + 4 + 2 = 10 bytes with a length of 4; for "c" it is 8 bytes.
    std::vector<BYTE> out(4);
    const DWORD length = static_cast<DWORD>(2 * s.size());
    std::memcpy(out.data(), &length, 4);
    const auto* chars = reinterpret_cast<const BYTE*>(s.data());
    out.insert(out.end(), chars, chars + length);
    out.insert(out.end(), 2, 0);
    return out;
}

std::vector<BYTE> slice(const std::vector<BYTE>& bytes, std::size_t at, std::size_t count) {
    // A range past the end gives an empty result, so a short output fails the comparison and is
    // not read out of bounds.
    return at + count <= bytes.size() ? std::vector<BYTE>(bytes.begin() + at, bytes.begin() + at + count)
                                      : std::vector<BYTE>{};
}

TEST(VariantBytes, AStringArrayIsFollowedByItsStrings) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(value.parray, nullptr);
    BSTR* texts = nullptr;
    ASSERT_EQ(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&texts)), S_OK);
    texts[0] = text(u"ab");
    texts[1] = text(u"c");
    SafeArrayUnaccessData(value.parray);

    std::vector<BYTE> out;
    opc::appendVariant32(out, value);
    // The 16-byte variant record and the 24-byte array descriptor come first, so elements start at
    // 40. Two 4-byte places follow, then the strings at 48 and 58, 66 bytes in all.
    const std::size_t elements = 16 + 24;
    ASSERT_EQ(out.size(), elements + 2 * 4 + textBytes(u"ab").size() + textBytes(u"c").size());
    EXPECT_EQ(slice(out, elements, 8), std::vector<BYTE>(8, 0));
    EXPECT_EQ(slice(out, elements + 8, 10), textBytes(u"ab"));
    EXPECT_EQ(slice(out, elements + 18, 8), textBytes(u"c"));
    // Clearing the variant destroys the array together with the strings put into it.
    VariantClear(&value);
}

TEST(VariantBytes, AVariantArrayCarriesEachRecordAndItsString) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_VARIANT;
    // The lower bound is 1, not the usual 0, so the descriptor check can tell whether it was
    // carried over.
    value.parray = SafeArrayCreateVector(VT_VARIANT, 1, 2);
    ASSERT_NE(value.parray, nullptr);
    VARIANT* items = nullptr;
    ASSERT_EQ(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&items)), S_OK);
    items[0].vt = VT_I4;
    items[0].lVal = 0x01020304;
    items[1].vt = VT_BSTR;
    items[1].bstrVal = text(u"xy");
    SafeArrayUnaccessData(value.parray);

    std::vector<BYTE> out;
    opc::appendVariant32(out, value);
    const std::size_t elements = 16 + 24;
    // Here each element is a full 16-byte record: 40 + 32 + 10 = 82 bytes.
    ASSERT_EQ(out.size(), elements + 2 * 16 + textBytes(u"xy").size());
    OPCSAFEARRAY32 descriptor{};
    std::memcpy(&descriptor, out.data() + 16, sizeof descriptor);
    EXPECT_EQ(descriptor.cbElements, 16u);
    EXPECT_EQ(descriptor.cElements, 2u);
    EXPECT_EQ(descriptor.lLbound, 1);
    OPCVARIANT32 first{}, second{};
    std::memcpy(&first, out.data() + elements, 16);
    std::memcpy(&second, out.data() + elements + 16, 16);
    EXPECT_EQ(first.vt, VT_I4);
    // The number's lowest byte comes first, so 0x01020304 reads 4, 3, 2, 1.
    EXPECT_EQ(slice(out, elements + 8, 4), (std::vector<BYTE>{4, 3, 2, 1}));
    EXPECT_EQ(second.vt, VT_BSTR);
    // The only string follows both records, at 40 + 32 = 72.
    EXPECT_EQ(slice(out, elements + 32, 10), textBytes(u"xy"));
    VariantClear(&value);
}

}  // namespace
