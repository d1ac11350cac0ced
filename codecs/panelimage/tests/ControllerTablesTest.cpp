// Small project blocks of the image: the table of 16-byte records (its
// layout, offsets that point at the records, the records an upload gives
// back), the upload protection block, the two stored lists and the setup
// extension's list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PageFixtures.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

class ControllerTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
    }
    void setRecords(const std::vector<std::vector<BYTE>>& records) {
        const VADDR block = fixture.project.keep(16 * records.size() + 1);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(win32::resolve(block + 16 * i, 16).data(), records[i].data(), 16);
        const WORD count = static_cast<WORD>(records.size());
        std::memcpy(fixture.project.bytes() + 607, &count, 2);
        std::memcpy(fixture.project.bytes() + 609, &block, 4);
    }
    std::vector<BYTE> encode() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    PageProject fixture;
};

std::vector<BYTE> record(BYTE seed) {
    std::vector<BYTE> r(16);
    for (BYTE i = 0; i < 16; ++i) r[i] = static_cast<BYTE>(seed + i);
    return r;
}

TEST_F(ControllerTablesTest, RecordTableComesBack) {
    EXPECT_EQ(DirectorySlot(encode(), 24), 0u);  // no records, no element

    const std::vector<std::vector<BYTE>> records = {record(0x10), record(0x40), record(0x70)};
    setRecords(records);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 24);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(image[element + 4], 3);
    for (DWORD i = 0; i < 3; ++i) {
        const DWORD at = element / 0x8000 * 0x8000 + U16(image, element + 5 + 2 * i);
        EXPECT_EQ(at, element + 11 + 16 * i);
        const BYTE s = records[i][0];
        const std::vector<BYTE> expected = {0, 0, 0, 0, s, BYTE(s + 1), BYTE(s + 2), BYTE(s + 3), BYTE(s + 4),
                                            BYTE(s + 5), BYTE(s + 6), BYTE(s + 7), BYTE(s + 8), BYTE(s + 9),
                                            BYTE(s + 10), BYTE(s + 11)};
        EXPECT_EQ(std::vector<BYTE>(image.begin() + at, image.begin() + at + 16), expected) << i;
    }

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    WORD count = 0;
    VADDR back = 0;
    std::memcpy(&count, p + 607, 2);
    std::memcpy(&back, p + 609, 4);
    ASSERT_EQ(count, 3);
    for (DWORD i = 0; i < 3; ++i) {
        const BYTE* r = win32::resolve(back + 16 * i, 16).data();
        // Bytes 12-15 are not carried by the panel.
        EXPECT_EQ(std::vector<BYTE>(r, r + 12), std::vector<BYTE>(records[i].begin(), records[i].begin() + 12)) << i;
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, UploadProtectionOnlyWithAPassword) {
    BYTE* block = fixture.project.bytes() + 838;
    const BYTE word[4] = {1, 2, 3, 4};
    std::memcpy(block, word, 4);
    EXPECT_EQ(DirectorySlot(encode(), 87), 0u);  // empty password

    std::memcpy(block + 4, "secret1", 8);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 87);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 13),
              std::vector<BYTE>(block, block + 13));
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(std::vector<BYTE>(p + 838, p + 851), std::vector<BYTE>(block, block + 13));
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, StoredListsComeBackWithoutTheEditorsPointers) {
    struct Case {
        size_t pointerAt;
        DWORD slot;
        DWORD itemSize;
    } cases[] = {{975, 126, 10}, {979, 129, 6}};
    fixture.callbacks.optionFlagsA = 0x80;
    fixture.callbacks.optionFlagsB = 0x01;
    for (const Case& c : cases) {
        // Two entries of 2 and 0 items; the pointer words hold the editor's values.
        std::vector<BYTE> items(2 * c.itemSize);
        for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<BYTE>(0x30 + i);
        const VADDR itemBlock = fixture.project.keep(items.size());
        std::memcpy(win32::resolve(itemBlock, items.size()).data(), items.data(), items.size());
        const VADDR entries = fixture.project.keep(16);
        BYTE* e = win32::resolve(entries, 16).data();
        const WORD e0[2] = {7, 2}, e1[2] = {8, 0};
        std::memcpy(e, e0, 4);
        std::memcpy(e + 4, &itemBlock, 4);
        std::memcpy(e + 8, e1, 4);
        const VADDR head = fixture.project.keep(8);
        const WORD h[2] = {1, 2};
        std::memcpy(win32::resolve(head, 8).data(), h, 4);
        std::memcpy(win32::resolve(head, 8).data() + 4, &entries, 4);
        std::memcpy(fixture.project.bytes() + c.pointerAt, &head, 4);
    }
    const auto image = encode();
    for (const Case& c : cases) {
        const DWORD element = DirectorySlot(image, c.slot);
        ASSERT_NE(element, 0u) << c.slot;
        std::vector<BYTE> expected = {1, 0, 2, 0, 0, 0, 0, 0, 7, 0, 2, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
        for (DWORD i = 0; i < 2 * c.itemSize; ++i) expected.push_back(static_cast<BYTE>(0x30 + i));
        EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + expected.size()), expected);
    }
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    for (const Case& c : cases) {
        VADDR head = 0, entries = 0, items = 0;
        std::memcpy(&head, p + c.pointerAt, 4);
        const BYTE* h = win32::resolve(head, 8).data();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h[0] | h[1] << 8, 1);
        EXPECT_EQ(h[2] | h[3] << 8, 2);
        std::memcpy(&entries, h + 4, 4);
        const BYTE* e = win32::resolve(entries, 16).data();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e[0], 7);
        EXPECT_EQ(e[2], 2);
        EXPECT_EQ(e[10], 0);
        std::memcpy(&items, e + 4, 4);
        const BYTE* i = win32::resolve(items, 2 * c.itemSize).data();
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i[0], 0x30);
        EXPECT_EQ(i[2 * c.itemSize - 1], 0x30 + 2 * c.itemSize - 1);
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);

    fixture.callbacks.optionFlagsA = 0;
    fixture.callbacks.optionFlagsB = 0;
    const auto without = encode();
    EXPECT_EQ(DirectorySlot(without, 126), 0u);
    EXPECT_EQ(DirectorySlot(without, 129), 0u);
}

TEST_F(ControllerTablesTest, SetupExtensionListComesBack) {
    std::vector<BYTE> records(2 * 60);
    for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<BYTE>(i);
    const VADDR recordBlock = fixture.project.keep(records.size());
    std::memcpy(win32::resolve(recordBlock, records.size()).data(), records.data(), records.size());
    const VADDR head = fixture.project.keep(8);
    const WORD count = 2;
    std::memcpy(win32::resolve(head, 8).data(), &count, 2);
    std::memcpy(win32::resolve(head, 8).data() + 4, &recordBlock, 4);
    const VADDR extension = fixture.project.keep(420);
    std::memcpy(win32::resolve(extension, 420).data() + 24, &head, 4);
    fixture.project.project().setupBlock = extension;

    const auto image = encode();
    const DWORD element = DirectorySlot(image, 147);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, element), 2);
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element + 8, image.begin() + element + 8 + 120), records);

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const sPROJECT& p = *static_cast<sPROJECT*>(GlobalLock(decoded));
    VADDR backHead = 0, backRecords = 0;
    std::memcpy(&backHead, win32::resolve(p.setupBlock, 420).data() + 24, 4);
    const BYTE* h = win32::resolve(backHead, 8).data();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h[0], 2);
    std::memcpy(&backRecords, h + 4, 4);
    const BYTE* r = win32::resolve(backRecords, 120).data();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::vector<BYTE>(r, r + 120), records);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, StoredBlocksAndSetupWordComeBack) {
    EXPECT_EQ(DirectorySlot(encode(), 66), 0u);  // a setup word of 0 is not written
    const std::vector<BYTE> a = {1, 2, 3, 4, 5}, b = {9, 8, 7};
    const VADDR blockA = fixture.project.keep(a.size());
    std::memcpy(win32::resolve(blockA, a.size()).data(), a.data(), a.size());
    const VADDR bytesB = fixture.project.keep(b.size());
    std::memcpy(win32::resolve(bytesB, b.size()).data(), b.data(), b.size());
    const VADDR recordB = fixture.project.keep(8);
    const DWORD lengthA = 5, lengthB = 3;
    const WORD setupWord = 0x1234;
    std::memcpy(win32::resolve(recordB, 8).data(), &lengthB, 4);
    std::memcpy(win32::resolve(recordB, 8).data() + 4, &bytesB, 4);
    std::memcpy(fixture.project.bytes() + 924, &lengthA, 4);
    std::memcpy(fixture.project.bytes() + 967, &blockA, 4);
    std::memcpy(fixture.project.bytes() + 991, &recordB, 4);
    std::memcpy(fixture.project.bytes() + 423, &setupWord, 2);
    const auto image = encode();
    const DWORD word = DirectorySlot(image, 66);
    ASSERT_NE(word, 0u);
    EXPECT_EQ(std::vector<BYTE>(image.begin() + word, image.begin() + word + 6), (std::vector<BYTE>{0, 0, 0, 0, 0x34, 0x12}));

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(p[423] | p[424] << 8, 0x1234);
    DWORD length = 0;
    VADDR back = 0;
    std::memcpy(&length, p + 924, 4);
    std::memcpy(&back, p + 967, 4);
    ASSERT_EQ(length, 5u);
    const auto backA = win32::resolve(back, 5);
    ASSERT_FALSE(backA.empty());
    EXPECT_EQ(std::vector<BYTE>(backA.begin(), backA.end()), a);
    std::memcpy(&back, p + 991, 4);
    const BYTE* record = win32::resolve(back, 8).data();
    ASSERT_NE(record, nullptr);
    std::memcpy(&length, record, 4);
    std::memcpy(&back, record + 4, 4);
    ASSERT_EQ(length, 3u);
    const auto backB = win32::resolve(back, 3);
    ASSERT_FALSE(backB.empty());
    EXPECT_EQ(std::vector<BYTE>(backB.begin(), backB.end()), b);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
