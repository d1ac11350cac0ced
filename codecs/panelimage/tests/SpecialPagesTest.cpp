// The special pages element: its entries by kind and by page, its 19-byte
// records, the row values of several languages, written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "sLANGREC.h"
#include "sOVLREC.h"
#include "win32/memory.h"

namespace savegettest {
namespace {


class SpecialPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}, {"Two", {}}, {"Three", {}}});
        table = fixture.project.keep(sizeof(sOVLTABLE));
        writeField(766, DWORD{1});
        writeField(770, table);
    }
    template <typename T>
    void writeField(size_t at, T value) {
        std::memcpy(fixture.project.bytes() + at, &value, sizeof value);
    }
    sOVLREC& addSpecial(WORD k, DWORD v1, DWORD v2, DWORD v3, DWORD v4) {
        const VADDR address = fixture.project.keep(sizeof(sOVLREC));
        auto* record = win32::resolveAs<sOVLREC>(address);
        *record = {};
        record->typeCode = static_cast<WORD>(k + 1);
        record->entryRow = v1;
        record->entryColumn = v2;
        record->firstRow = v3;
        record->lastRow = v4;
        auto* t = win32::resolveAs<sOVLTABLE>(table);
        t->records[k] = address;
        ++t->count;
        return *record;
    }
    std::vector<BYTE> encode(MessageLog& log) {
        EXPECT_GT(fixture.save(), 0);
        (void)log;
        return fixture.bytes();
    }
    PageProject fixture;
    VADDR table = 0;
};

TEST_F(SpecialPagesTest, OnlyTheSharedPageGivesPageEntriesAndOneRecord) {
    sOVLREC& shared = addSpecial(0, 1, 2, 3, 9);
    shared.charLayer = TextBlock(fixture.project, "chars");
    MessageLog log;
    const auto image = encode(log);
    const DWORD element = DirectorySlot(image, 48);
    ASSERT_NE(element, 0u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(U16(image, element + 4 + 2 * i), 0) << i;
    const DWORD record = U16(image, element + 20);
    EXPECT_EQ(record, (element + 22 + 2 * 3) % 0x8000);
    EXPECT_EQ(U16(image, element + 22), record);
    EXPECT_EQ(U16(image, element + 24), record);
    EXPECT_EQ(U16(image, element + 26), 1);  // records written
    const DWORD at = element - element % 0x8000 + record;
    EXPECT_EQ(std::vector<BYTE>(image.begin() + at, image.begin() + at + 4), (std::vector<BYTE>{2, 3, 4, 10}));
    EXPECT_NE(FarPtr(image, at + 4), 0u);
    EXPECT_EQ(FarPtr(image, at + 7), 0u);  // no kind 1 block: 00 00 00
    EXPECT_TRUE(log.boxes.empty());
}

TEST_F(SpecialPagesTest, SpecialPagesComeBack) {
    sOVLREC& alarms = addSpecial(5, 4, 6, 2, 12);
    alarms.charLayer = TextBlock(fixture.project, "alarm\xFF\x02 page");
    alarms.attributeLayer = TextBlock(fixture.project, "attr");
    alarms.colourLayer = TextBlock(fixture.project, "colour");
    const BYTE settings[6] = {11, 12, 13, 14, 15, 16};
    std::memcpy(alarms.elements, settings, 6);
    sOVLREC& entry = addSpecial(1, 0, 0, 1, 1);
    entry.attributeLayer = TextBlock(fixture.project, "entry");
    addSpecial(0, 7, 8, 9, 10);
    fixture.project.bytes()[712] = 1;  // kind 2 blocks travel
    MessageLog log;
    const auto image = encode(log);
    const DWORD element = DirectorySlot(image, 48);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(image[element], 1);
    EXPECT_NE(U16(image, element + 4), 0);      // entry 0: kind 1
    EXPECT_NE(U16(image, element + 4 + 2), 0);  // entry 1 holds kind 5
    EXPECT_EQ(U16(image, element + 4 + 10), 0); // entry 5: kind 6 is absent
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    const sPROJECT& back = *win32::resolveAs<sPROJECT>(decoded);
    BYTE presence = 0;
    std::memcpy(&presence, reinterpret_cast<const BYTE*>(&back) + 766, 1);
    EXPECT_EQ(presence, 1);
    VADDR tableBack = 0;
    std::memcpy(&tableBack, reinterpret_cast<const BYTE*>(&back) + 770, 4);
    const auto* t = win32::resolveAs<sOVLTABLE>(tableBack);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(+t->count, 3);
    for (const WORD k : {0, 1, 5}) {
        const auto* want = win32::resolveAs<sOVLREC>(win32::resolveAs<sOVLTABLE>(table)->records[k]);
        const auto* got = win32::resolveAs<sOVLREC>(t->records[k]);
        ASSERT_NE(got, nullptr) << k;
        EXPECT_EQ(+got->typeCode, k + 1);
        EXPECT_EQ(+got->entryRow, +want->entryRow) << k;
        EXPECT_EQ(+got->entryColumn, +want->entryColumn) << k;
        EXPECT_EQ(+got->firstRow, +want->firstRow) << k;
        EXPECT_EQ(+got->lastRow, +want->lastRow) << k;
        EXPECT_EQ(std::memcmp(got->elements, want->elements, 6), 0) << k;
        EXPECT_EQ(BlockText(got->charLayer), BlockText(want->charLayer)) << k;
        EXPECT_EQ(BlockText(got->attributeLayer), BlockText(want->attributeLayer)) << k;
        EXPECT_EQ(BlockText(got->colourLayer), BlockText(want->colourLayer)) << k;
    }
    for (const WORD k : {2, 3, 4, 6, 7, 8}) EXPECT_EQ(+t->records[k], 0u) << k;
    GlobalUnlock(decoded);
    // The uploaded project writes the same element again.
    const auto second = fixture.encodeProject(decoded);
    GlobalFree(decoded);
    const DWORD again = DirectorySlot(second, 48);
    ASSERT_NE(again, 0u);
    const DWORD size = 22 + 2 * 3 + 19 * 3;
    EXPECT_EQ(std::vector<BYTE>(second.begin() + again, second.begin() + again + size),
              std::vector<BYTE>(image.begin() + element, image.begin() + element + size));
}

TEST_F(SpecialPagesTest, UploadedRecordsOutsideTheImageAreLeftOut) {
    addSpecial(1, 1, 1, 1, 1);
    addSpecial(0, 2, 2, 2, 2);
    MessageLog log;
    std::vector<BYTE> image = encode(log);
    const DWORD element = DirectorySlot(image, 48);
    ASSERT_NE(element, 0u);
    image.at(element + 4) = 0xF0;  // entry 0 (kind 1) beyond the image
    image.at(element + 5) = 0x7F;
    Resum(image);
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    VADDR tableBack = 0;
    std::memcpy(&tableBack, reinterpret_cast<const BYTE*>(win32::resolveAs<sPROJECT>(decoded)) + 770, 4);
    const auto* t = win32::resolveAs<sOVLTABLE>(tableBack);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(+t->records[1], 0u);
    EXPECT_NE(+t->records[0], 0u);
    EXPECT_EQ(+t->count, 1);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// Three languages, each with its own rows for special page 2 (directory entry 7).
struct LanguageRows {
    WORD first[3], last[3];
};

class LanguageRowsTest : public SpecialPagesTest {
protected:
    // The record's bytes 2 and 3 and the boxes shown.
    std::pair<std::vector<BYTE>, std::vector<std::string>> encodeRows(const LanguageRows& rows) {
        addSpecial(2, 0, 0, 0, 0);
        const VADDR records = fixture.project.keep(3 * sizeof(sLANGREC));
        for (int i = 0; i < 3; ++i) {
            const VADDR entries = fixture.project.keep(9 * sizeof(sLANGTEXTENTRY));
            auto* entry = win32::resolveAs<sLANGTEXTENTRY>(entries + 2 * sizeof(sLANGTEXTENTRY));
            entry->firstRow = rows.first[i];
            entry->lastRow = rows.last[i];
            entry->charLayer = TextBlock(fixture.project, "lang" + std::to_string(i));
            auto* record = win32::resolveAs<sLANGREC>(records + i * sizeof(sLANGREC));
            record->specialEntries = entries;
            record->pageEntries = fixture.project.keep(3 * sizeof(sLANGTEXTENTRY));
        }
        sPROJECT& root = fixture.project.project();
        root.languageCount = 3;
        root.languagePageEntries = 3;
        root.languageSpecialEntries = 9;
        root.languages = records;
        MessageLog log;
        const auto image = encode(log);
        std::vector<std::string> texts;
        for (const auto& box : log.boxes) texts.push_back(box.text);
        const DWORD element = DirectorySlot(image, 48);
        if (element == 0) return {{}, texts};
        const DWORD at = element - element % 0x8000 + U16(image, element + 4 + 2 * 7);
        return {{image[at + 2], image[at + 3]}, texts};
    }
};

// The record takes the smallest first row and the greatest last row, and a
// notice says the languages differ.
TEST_F(LanguageRowsTest, DifferentRowsShareTheirExtremesAndGetANotice) {
    const auto [bytes, boxes] = encodeRows({{5, 7, 6}, {20, 22, 21}});
    EXPECT_EQ(bytes, (std::vector<BYTE>{6, 23}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("differ between the languages"), std::string::npos);
}

TEST_F(LanguageRowsTest, EqualRowsGiveNoNoticeAndComeBackInEveryLanguage) {
    const auto [bytes, boxes] = encodeRows({{4, 4, 4}, {9, 9, 9}});
    EXPECT_EQ(bytes, (std::vector<BYTE>{5, 10}));
    EXPECT_TRUE(boxes.empty());
    const HGLOBAL decoded = fixture.upload(fixture.bytes());
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    const sPROJECT& back = *win32::resolveAs<sPROJECT>(decoded);
    EXPECT_EQ(+back.languageSpecialEntries, 9);
    for (int i = 0; i < 3; ++i) {
        const auto* record = win32::resolveAs<sLANGREC>(back.languages + i * sizeof(sLANGREC));
        ASSERT_NE(record, nullptr);
        const auto* entry = win32::resolveAs<sLANGTEXTENTRY>(record->specialEntries + 2 * sizeof(sLANGTEXTENTRY));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(+entry->firstRow, 4);
        EXPECT_EQ(+entry->lastRow, 9);
        EXPECT_EQ(BlockText(entry->charLayer), "lang" + std::to_string(i));
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
