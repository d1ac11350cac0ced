// The family's read datagrams through the image codec: a project of
// register fields saved with a member as its controller. The fields are
// placed in one datagram behind the lists, and every field record then names
// that datagram, so the panel fetches them with one request instead of one
// request each.
#include <gtest/gtest.h>

#include "PageFixtures.h"
#include "ProjectFields.h"
#include "win32/module.h"

namespace {

using namespace savegettest;
using saveget::writeField;

constexpr const char* kMember = "P32MPLC044.dll";
constexpr DWORD kAddressLength = 4;  // the family's global address
constexpr WORD kWord = 4, kDword = 6, kRegisters = 10;

FieldBytes registerField(BYTE row, WORD format, WORD offset) {
    FieldBytes f = DataField(0, row, 4, 2);
    writeField<WORD>(f.data(), 63 + 1, format);
    writeField<WORD>(f.data(), 63 + 3, kRegisters);
    writeField<WORD>(f.data(), 63 + 5, offset);
    return f;
}

TEST(SnpReadDatagrams, TheFieldRecordsNameTheDatagramThatReadsThem) {
    PageProject fixture;
    ASSERT_NE(fixture.codec.saveProject, nullptr);
    fixture.callbacks = callbacksFor(kMember);
    const HMODULE member = LoadLibrary(kMember);
    ASSERT_NE(member, nullptr);
    const auto plcType = reinterpret_cast<DWORD (*)()>(GetProcAddress(member, "ExpGetPLCType"));
    ASSERT_NE(plcType, nullptr);
    writeField<WORD>(fixture.project.bytes(), projectrecord::kCommRecord + 1, 3);  // 90-70 731/732
    writeField<WORD>(fixture.project.bytes(), projectrecord::kProtocolNumber, static_cast<WORD>(plcType()));
    // %R11, %R12 and the double word %R41
    fixture.setPages({{"Main", {registerField(1, kWord, 10), registerField(2, kWord, 11), registerField(3, kDword, 40)}}});
    MessageLog log;
    const LONG saved = fixture.save();
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
    ASSERT_GT(saved, 0);
    const auto image = fixture.bytes();
    const DWORD element = FarPtr(image, 10);
    ASSERT_NE(element, 0u);
    const DWORD list = element / 0x8000 * 0x8000 + U16(image, element + 32);
    ASSERT_EQ(U16(image, list), 1) << "one datagram serves the page";
    EXPECT_EQ(image[list + 2 + 1], 0x80) << "the entry is marked as a datagram";
    const DWORD datagram = element / 0x8000 * 0x8000 + U16(image, list + 2 + 2);
    ASSERT_GT(datagram, list);
    ASSERT_LT(datagram + 22, image.size());
    EXPECT_EQ(U16(image, datagram + 20), 3) << "three register items";

    // Each field's record names the datagram that reads it.
    for (WORD k = 0; k < 3; ++k) EXPECT_EQ(image[FieldRecordAt(image, 0, k) + 10 + kAddressLength], 1) << k;
    FreeLibrary(member);
}

}  // namespace
