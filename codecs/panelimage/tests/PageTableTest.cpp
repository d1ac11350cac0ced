// The page table, the shared string pool and the page and field records of
// an encoded image, read back byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PageFixtures.h"
#include "uPLCSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace savegettest {
namespace {

constexpr DWORD kA = 5;  // the field stub's address length

class PageTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fixture.codec.saveProject, nullptr); }
    std::vector<BYTE> save() {
        MessageLog log;
        const LONG size = fixture.save();
        EXPECT_GT(size, 0);
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
        return size > 0 ? fixture.bytes() : std::vector<BYTE>{};
    }
    PageProject fixture;
};

TEST_F(PageTableTest, OnePageWithOneFieldGivesAFiveByteTableAndAThirteenBytePageRecord) {
    FieldBytes word = DataField(3, 2, 5, 2, 7, 0x1234);
    SetLimits(word, -5, 300);
    fixture.setPages({{"Main", {word}}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD table = PageTableOffset(image);
    EXPECT_EQ(U16(image, table), 1);
    const DWORD page = PageRecord(image, 0);
    EXPECT_EQ(page, table + 5);  // nothing for the pool: the table is followed by the page
    EXPECT_EQ(U16(image, page + 9), 1);
    const DWORD record = FieldRecordAt(image, 0, 0);
    EXPECT_EQ(record, page + 13);
    const BYTE head[] = {4, 3, 2, 0, 2, 0};
    EXPECT_EQ(std::memcmp(image.data() + record, head, sizeof head), 0);
    const BYTE address[] = {7, 0x34, 0x12, 0, 0};
    EXPECT_EQ(std::memcmp(image.data() + record + 10, address, kA), 0);
    // Plain limits: flag 0, then the plug-in's minimum and maximum in words.
    const DWORD limits = record + 12 + kA;
    EXPECT_EQ(image[limits], 0);
    EXPECT_EQ(U16(image, limits + 1), 0xFFFB);
    EXPECT_EQ(U16(image, limits + 3), 300);
    // The title follows the last record; the page record points to it.
    const DWORD title = FarPtr(image, page);
    EXPECT_EQ(title, limits + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + title + 1), image[title]), "Main");
}

TEST_F(PageTableTest, RecordSizesFollowTheSizeClassAndTheScaling) {
    FieldBytes bit = DataField(0, 0, 1, 0);
    FieldBytes text = DataField(0, 1, 6, 4);
    FieldBytes scaled = DataField(0, 2, 6, 3);
    scaled[7] = 0x20;  // scaling
    const LONG numerator = 3, denominator = 2, offset = -1;
    std::memcpy(scaled.data() + 18, &numerator, 4);
    std::memcpy(scaled.data() + 22, &denominator, 4);
    std::memcpy(scaled.data() + 26, &offset, 4);
    FieldBytes last = DataField(0, 3, 1, 1);
    fixture.setPages({{"", {bit, text, scaled, last}}});
    fixture.callbacks.downloadFlags = 1;
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD r[] = {FieldRecordAt(image, 0, 0), FieldRecordAt(image, 0, 1), FieldRecordAt(image, 0, 2),
                       FieldRecordAt(image, 0, 3)};
    // A bit field without limits grows by one byte over a text field.
    EXPECT_EQ(r[1] - r[0], 12 + kA + 2);
    EXPECT_EQ(r[2] - r[1], 12 + kA + 1);
    // Double word with scaling: flag 3 + 0x40, three scaling values, then the limits.
    EXPECT_EQ(r[3] - r[2], 12 + kA + 1 + 20);
    const DWORD flag = r[2] + 12 + kA;
    EXPECT_EQ(image[flag], 0x43);
    LONG values[3];
    std::memcpy(values, image.data() + flag + 1, sizeof values);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], -1);
}

TEST_F(PageTableTest, AStringOfTwoPagesIsWrittenOnceAndBothListsPointToIt) {
    FieldBytes first = DataField(0, 0, 4, 1);
    first[6] = 1;  // texts
    SetLimits(first, 0, 2);
    FieldBytes second = first;
    fixture.setPages({{"", {first}}, {"", {second}}});
    const WORD on = fixture.string("On");
    const WORD off = fixture.string("Off");
    fixture.setTexts(fixture.field(0, 0), {{0, 0, off}, {1, 1, on}});
    fixture.setTexts(fixture.field(1, 0), {{1, 2, on}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD table = PageTableOffset(image);
    const DWORD pool = table + 2 + 3 * 2;
    // Pool order: the lists of the first page's field, then the second's (nothing new).
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + pool + 1), image[pool]), "Off");
    const DWORD onAt = pool + 4;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + onAt + 1), image[onAt]), "On");
    EXPECT_EQ(PageRecord(image, 0), onAt + 3);
    const DWORD list0 = FieldRecordAt(image, 0, 0) + 12 + kA + 3;
    const DWORD list1 = FieldRecordAt(image, 1, 0) + 12 + kA + 3;
    EXPECT_EQ(FarPtr(image, list0), pool);
    EXPECT_EQ(FarPtr(image, list0 + 3), onAt);
    EXPECT_EQ(FarPtr(image, list0 + 6), 0u);  // value 2 has no text on the first page
    EXPECT_EQ(FarPtr(image, list1), 0u);
    EXPECT_EQ(FarPtr(image, list1 + 3), onAt);
    EXPECT_EQ(FarPtr(image, list1 + 6), onAt);
}

TEST_F(PageTableTest, AStringNumberBeyondTheTableIsWrittenAsNoText) {
    FieldBytes field = DataField(0, 0, 4, 1);
    field[6] = 1;
    SetLimits(field, 0, 0);
    fixture.setPages({{"", {field}}});
    fixture.string("Only");
    fixture.setTexts(fixture.field(0, 0), {{0, 0, 900}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(FarPtr(image, FieldRecordAt(image, 0, 0) + 12 + kA + 3), 0u);
    VADDR list = 0;
    std::memcpy(&list, fixture.field(0, 0) + 32, 4);
    EXPECT_EQ(win32::resolve(list, 16)[4], 900 & 0xFF);  // the project keeps its number
}

TEST_F(PageTableTest, APageEndingExactlyOnA32KBBoundaryIsRewrittenFromTheNextPage) {
    std::vector<FieldBytes> fields;
    for (BYTE i = 0; i < 3; ++i) fields.push_back(DataField(0, i, 2, 2));
    fixture.setPages({{"", fields}});
    auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD start = PageRecord(image, 0);
    const DWORD length = FieldRecordAt(image, 0, 2) + 12 + kA + 5 - start;
    // The special data of the plug-in shifts everything behind it: the page
    // start keeps its distance to the directory, so a chosen directory start
    // makes the page end on the boundary.
    const HMODULE stub = LoadLibrary("SaveGetFieldDriver.dll");
    const auto setEnd = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetSpecialFileEnd"));
    const DWORD distance = start - FarPtr(image, 25);
    const DWORD shiftedDirectory = 0x8000 - length - distance;
    setEnd(shiftedDirectory);
    image = save();
    setEnd(0);
    FreeLibrary(stub);
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(FarPtr(image, 25), shiftedDirectory);
    const DWORD moved = PageRecord(image, 0);
    EXPECT_EQ(moved, 0x8000u);
    EXPECT_EQ(image[PageTableOffset(image) + 2], 2);  // page 2 of the image, offset 0
    EXPECT_EQ(U16(image, moved + 11), 11 + 2 * 3);   // the in-page offsets were written again
    EXPECT_EQ(image[moved - 1], 0xFF);
}

TEST_F(PageTableTest, APageOf32KBIsReportedAndEndsThePassWithTheNeededSize) {
    std::vector<FieldBytes> fields;
    for (BYTE i = 0; i < 11; ++i) {
        FieldBytes texts = DataField(0, i, 4, 2);
        texts[6] = 1;
        SetLimits(texts, 0, 1023);  // 1024 far pointers: 3 KB a field
        fields.push_back(texts);
    }
    fixture.setPages({{"", {DataField(0, 0, 2, 2)}}, {"", fields}});
    MessageLog log;
    const LONG needed = fixture.save();
    EXPECT_EQ(fixture.image, 0u);
    EXPECT_GT(needed, 0x80000);
    EXPECT_EQ(fixture.result().pageError & 1, 1);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "The page 2 is too large. Please reduce the page size.");
}

TEST_F(PageTableTest, ThePageValueIsTheLargestOfItsLanguagesPlusOne) {
    fixture.setPages({{"", {}}, {"", {}}});
    fixture.page(0)[49] = 4;  // the one-language value, not read with two languages
    std::vector<VADDR> lists;
    const BYTE values[2][2] = {{2, 7}, {5, 1}};  // [language][page]
    const VADDR records = fixture.project.keep(2 * 11);
    for (int language = 0; language < 2; ++language) {
        const VADDR list = fixture.project.keep(2 * 20);
        for (int page = 0; page < 2; ++page) win32::resolve(list + 20 * page, 20)[0] = values[language][page];
        std::memcpy(win32::resolve(records + 11 * language, 11).data() + 3, &list, 4);
    }
    fixture.project.bytes()[855] = 2;
    std::memcpy(fixture.project.bytes() + 861, &records, 4);
    const auto image = save();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image[PageRecord(image, 0) + 5], 1 + 5);
    EXPECT_EQ(image[PageRecord(image, 1) + 5], 1 + 7);
}

TEST_F(PageTableTest, AFieldWhosePluginLacksAConversionIsLeftOutOfItsPage) {
    fixture.project.bytes()[405] = 0x02;  // long addresses: a field's node chooses its plug-in
    FieldBytes own = DataField(0, 0, 2, 2);
    FieldBytes other = DataField(0, 1, 2, 2);
    other[86] = 1;  // node word 0x0100
    fixture.setPages({{"", {other, own}}});
    fixture.callbacks.loadDriverByProtocol = [](WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) {
        return LoadLibrary("SaveGetFieldDriverNoMaxMin.dll");
    };
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD page = PageRecord(image, 0);
    EXPECT_EQ(U16(image, page + 9), 1);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 0) + 1], 1);  // the row of the field that was written
}

TEST_F(PageTableTest, AGroupedFieldWithoutFlagsListsItsSubFieldsAfterThePageFields) {
    FieldBytes group = DataField(0, 0, 2, 1);
    FieldBytes plain = DataField(0, 5, 2, 1);
    FieldBytes sub = DataField(0, 1, 2, 1);
    sub[96] = 0x02;
    fixture.setPages({{"", {group, plain}}});
    fixture.setSubFields(fixture.field(0, 0), {sub, sub});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD page = PageRecord(image, 0);
    ASSERT_EQ(U16(image, page + 9), 4);
    const DWORD group0 = FieldRecordAt(image, 0, 0);
    EXPECT_EQ(image[group0 + 2], 4);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 1) + 2], 2);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 2) + 2], 5);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 3) + 2], 5);
    // Running numbers of the sub-field records follow the page's fields.
    const DWORD numbers = group0 + 12 + kA + 3;
    EXPECT_EQ(U16(image, numbers), 3);
    EXPECT_EQ(U16(image, numbers + 2), 4);
}

TEST_F(PageTableTest, AGroupedFieldWithFlagsWritesALimitSourceRecord) {
    FieldBytes group = DataField(0, 0, 2, 2);
    group[96] = 0x01 | 0x04 | 0x40;  // sub-fields 0 and 2 supply value 1 and the minimum
    SetLimits(group, 1, 99);
    FieldBytes sub = DataField(0, 1, 2, 2);
    fixture.setPages({{"", {group}}});
    fixture.setSubFields(fixture.field(0, 0), {sub, sub, sub});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(U16(image, PageRecord(image, 0) + 9), 3);
    const DWORD r = FieldRecordAt(image, 0, 0);
    EXPECT_EQ(image[r + 12 + kA], 4);
    const DWORD source = r + 12 + kA + 1;
    EXPECT_EQ(image[source], 0x01 | 0x10);
    EXPECT_EQ(U16(image, source + 2), 1);
    DWORD values[5];
    std::memcpy(values, image.data() + source + 4, sizeof values);
    EXPECT_EQ(values[0], 2u);  // record number of sub-field 0
    EXPECT_EQ(values[1], 0u);
    EXPECT_EQ(values[2], 3u);  // record number of sub-field 2
    EXPECT_EQ(values[3], 99u);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 1) + 2], 7);
    EXPECT_EQ(image[FieldRecordAt(image, 0, 2) + 2], 7);
}

TEST_F(PageTableTest, APanelVariableCarriesItsNameOrItsIndexInTheExtension) {
    const HMODULE panel = LoadLibrary("P32MPANEL.dll");
    ASSERT_NE(panel, nullptr);
    using Decode = BOOL (*)(char*, sPROJECT*, uPLCSETUP*, BYTE*, BYTE, int, int);
    const auto decode = reinterpret_cast<Decode>(GetProcAddress(panel, "ExpDecodeLogicalAddressString"));
    ASSERT_NE(decode, nullptr);
    FieldBytes named = DataField(0, 0, 2, 0);
    FieldBytes indexed = DataField(0, 1, 2, 0);
    uPLCSETUP setup{};
    char text4th[] = "4TH", textMir[] = "MIR";
    ASSERT_TRUE(decode(text4th, &fixture.project.project(), &setup, named.data() + 63, 2, 0, 1));
    ASSERT_TRUE(decode(textMir, &fixture.project.project(), &setup, indexed.data() + 63, 4, 0, 1));
    named[95] = indexed[95] = 1;
    const VADDR name = fixture.project.keep(6);
    std::memcpy(win32::resolve(name, 6).data(), "Speed", 6);
    std::memcpy(named.data() + 104, &name, 4);
    const WORD count = 3;
    std::memcpy(named.data() + 108, &count, 2);
    // The internal variable list: "Other", then "Speed" (nodes of name,
    // value and next).
    const VADDR speedNode = fixture.project.keep(12), otherNode = fixture.project.keep(12);
    const VADDR other = fixture.project.keep(6);
    std::memcpy(win32::resolve(other, 6).data(), "Other", 6);
    std::memcpy(win32::resolve(otherNode, 12).data() + 8, &speedNode, 4);
    std::memcpy(win32::resolve(otherNode, 12).data(), &other, 4);
    std::memcpy(win32::resolve(speedNode, 12).data(), &name, 4);
    const VADDR list = fixture.project.keep(12), directory = fixture.project.keep(70);
    std::memcpy(win32::resolve(list, 12).data() + 8, &otherNode, 4);
    std::memcpy(win32::resolve(directory, 70).data() + 66, &list, 4);
    std::memcpy(fixture.project.bytes() + 706, &directory, 4);
    std::memcpy(indexed.data() + 104, &name, 4);
    fixture.setPages({{"", {named, indexed}}});
    const auto image = save();
    FreeLibrary(panel);
    ASSERT_FALSE(image.empty());
    const DWORD first = FieldRecordAt(image, 0, 0), second = FieldRecordAt(image, 0, 1);
    EXPECT_EQ(image[first + 2], 0x82);
    const DWORD extension = first + 12 + kA;
    EXPECT_EQ(image[extension], 2 + 7);
    // The element type (the address record's second byte) counts words twice and double words four times.
    const unsigned elements = named[64] == 4 ? 6 : named[64] == 6 ? 12 : 3;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + extension + 1), 8),
              "0Speed," + std::to_string(elements));
    const BYTE indexedExtension[] = {8, '@', 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image.data() + second + 12 + kA, indexedExtension, 8), 0);
}

}  // namespace
}  // namespace savegettest
