// The field-reference table of the object section: where its entries lie,
// how much room it takes, which references of a touch object get one, and
// the order of the lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FieldReferenceTable.h"
#include "ObjectDirectoryFixture.h"
#include "win32/memory.h"

namespace saveget {
namespace {

TEST(FieldReferenceTable, EntriesNeverCrossAChunk) {
    FieldReferenceCursor cursor(20);
    std::vector<DWORD> places;
    for (int i = 0; i < 1640; ++i) places.push_back(cursor.next());
    EXPECT_EQ(places[0], 2u);
    EXPECT_EQ(places[1637], 2u + 1637 * 20);
    EXPECT_EQ(places[1638], 0x8000u);
    EXPECT_EQ(places[1639], 0x8000u + 20);
}

TEST(FieldReferenceTable, TheReservedSizeHoldsEveryEntry) {
    EXPECT_EQ(FieldReferenceTableSize(1639, 20), 0x8000u + 20);
    EXPECT_EQ(FieldReferenceTableSize(1638, 20), 1638u * 20);
    EXPECT_EQ(FieldReferenceTableSize(0, 24), 0u);
    // The object section reserves the size and the count in front of it.
    for (const DWORD entrySize : {20u, 24u}) {
        FieldReferenceCursor cursor(entrySize);
        DWORD end = 2;
        for (DWORD n = 1; n <= 5000; ++n) {
            end = cursor.next() + entrySize;
            ASSERT_GE(FieldReferenceTableSize(n, entrySize) + 2, end) << n << " entries of " << entrySize;
            ASSERT_EQ((end - entrySize) / kFieldReferenceChunk, (end - 1) / kFieldReferenceChunk);
        }
    }
}

using Objects = savegettest::ObjectDirectoryFixture;

std::vector<std::pair<std::ptrdiff_t, bool>> referencesOf(std::span<BYTE> object) {
    std::vector<std::pair<std::ptrdiff_t, bool>> found;
    for (const ObjectFieldReference& r : ObjectFieldReferences(object))
        found.push_back({reinterpret_cast<BYTE*>(r.field) - object.data(), r.historyCopy});
    return found;
}

TEST(FieldReferenceTable, ReferencesOfTouchObjects) {
    struct Case {
        const char* what;
        BYTE kind;
        std::size_t size;
        std::vector<std::pair<std::size_t, BYTE>> bytes;
        std::vector<std::pair<std::ptrdiff_t, bool>> references;
    };
    const Case cases[] = {
        {"illuminated button", 3, 585, {}, {{410, false}, {299, false}}},
        {"switch of 2 positions", 4, 813, {{289, 2}}, {{313, false}, {424, false}}},
        {"trend buffer, bits 1 and 11", 7, 1031, {{297, 0x02}, {298, 0x08}}, {{319, false}, {319, true}}},
        {"trend buffer, bit 11 alone", 7, 1031, {{298, 0x08}}, {{319, false}}},
        {"trend buffer, bits 2 and 8", 7, 1031, {{297, 0x04}, {298, 0x01}}, {{652, false}}},
        {"command button with picture", 6, 480, {{173, 5}, {301, 9}}, {{305, false}}},
        {"meter cut short", 9, 700, {}, {}},
        {"key", 1, 327, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> object(c.size, 0);
        object[0] = c.kind;
        for (auto [at, value] : c.bytes) object[at] = value;
        EXPECT_EQ(referencesOf(object), c.references) << c.what;
    }
}

TEST(FieldReferenceTable, ListsInSectionOrderWithTheirMessages) {
    Objects objects;
    objects.project().pageCount = 2;
    const VADDR buffer = objects.object(7, 1031);
    objects.bytes(buffer)[297] = 0x02;
    objects.bytes(buffer)[298] = 0x08;
    objects.pageLists({objects.list(1, {buffer}), objects.list(1, {objects.object(5, 480)})});
    objects.specialList(1, objects.list(0, {objects.object(5, 480)}));
    objects.specialList(8, objects.list(0, {objects.object(2, 438)}));
    objects.extraList(objects.list(0, {objects.object(9, 864)}));
    ASSERT_EQ(CountFieldReferences(objects.project()), 5u);

    std::vector<int> asked;
    const ReadMessageLookup lookup = [&](sPROJECT&, const tagFIELDREC&, int page) {
        asked.push_back(page);
        return ReadMessagePlace{3, 7};
    };
    for (const bool extended : {false, true}) {
        asked.clear();
        std::vector<BYTE> bytes(0x1000, 0xEE);
        Image image(bytes, static_cast<DWORD>(bytes.size()));
        WriteFieldReferenceTable(objects.project(), image, 0x100, lookup, extended);
        const BYTE* table = bytes.data() + 0x100;
        EXPECT_EQ(table[0] | table[1] << 8, 5);
        const auto entry = [&](int i) { return table + 2 + 20 * i; };
        const int first = extended ? 1 : 0;  // the extra list leads in extended memory
        // The trend buffer of page 1: its field, then the history copy.
        EXPECT_EQ(entry(first)[3], 0);
        EXPECT_EQ(entry(first + 1)[3], 4);
        EXPECT_EQ(entry(first + 1)[4], 60);
        EXPECT_EQ(entry(first)[5], 3);
        EXPECT_EQ(entry(first)[6], 7);
        // Special list 1 asks nothing; the eighth counts among the global messages.
        EXPECT_EQ(entry(first + 2)[5], 0);
        EXPECT_EQ(entry(first + 3)[5], 13);
        EXPECT_EQ(entry(first + 3)[6], 7);
        EXPECT_EQ(entry(extended ? 0 : 4)[5], 0);
        EXPECT_EQ(asked, (std::vector<int>{1, 1, kEighthGlobalListPage}));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(entry(i)[0] | entry(i)[1] | entry(i)[2] | entry(i)[7], 0) << i;
    }
}

TEST(FieldReferenceTable, TheReaderStopsAtItsCountAndTheImage) {
    Objects objects;
    std::vector<BYTE> bytes(64, 0);
    bytes[0] = 200;  // far more entries than the image holds
    const ImageView image(bytes);
    FieldReferenceReader reader(objects.project(), image, 0);
    tagFIELDREC field{};
    for (int i = 0; i < 300; ++i) EXPECT_EQ(reader.Read(field), 1);
    FieldReferenceReader empty(objects.project(), ImageView(std::span<const BYTE>()), 0);
    EXPECT_EQ(empty.Read(field), 1);
}

}  // namespace
}  // namespace saveget

namespace saveget {
namespace {

// A page object of `size` bytes with its flag byte.
VADDR pageObject(Objects& root, BYTE flags, std::size_t size = 170) {
    const VADDR block = root.keep(size);
    win32::resolve(block).data()[52] = flags;
    return block;
}

TEST(FieldReferenceTable, BoundObjectsOfThePagesFirstList) {
    Objects objects;
    Objects& owner = objects;
    const VADDR bound = pageObject(owner, 1);
    const VADDR second = pageObject(owner, 0x81);
    const std::vector<VADDR> list = {bound, pageObject(owner, 3), pageObject(owner, 0), second,
                                     pageObject(owner, 1, 150)};
    objects.pageLists({objects.list(2, list), objects.list(2, {pageObject(owner, 1)}), objects.list(3, {}),
                       objects.list(3, {pageObject(owner, 1)})});
    EXPECT_EQ(CountBoundObjectReferences(objects.project(), 2), 2);
    std::vector<const BYTE*> out(4, nullptr);
    EXPECT_EQ(CollectBoundObjectReferences(objects.project(), 2, out, 1), 3u);
    EXPECT_EQ(out[1], objects.bytes(bound) + 53);
    EXPECT_EQ(out[2], objects.bytes(second) + 53);
    EXPECT_EQ(CollectBoundObjectReferences(objects.project(), 2, std::span(out).first(2), 1), 2u);
    // An empty first list of the page ends the walk.
    EXPECT_EQ(CountBoundObjectReferences(objects.project(), 3), 0);
    EXPECT_EQ(CountBoundObjectReferences(objects.project(), 0xFFFF), 0);
}

TEST(FieldReferenceTable, BindingNumbersOutsideTheTableRebuildNothing) {
    Objects objects;
    std::vector<BYTE> bytes(4 + 17 * 2, 0);
    bytes[0] = 2;
    tagFIELDREC field{};
    const auto untouched = [&] {
        static const tagFIELDREC zero{};
        return std::memcmp(&field, &zero, sizeof field) == 0;
    };
    for (const DWORD binding : {0u, 3u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ReadBindingEntry(objects.project(), field, binding, ImageView(bytes), 0), 0) << binding;
        EXPECT_TRUE(untouched());
    }
    bytes[0] = 0xFF;
    bytes[3] = 0xFF;  // a count beyond the image
    EXPECT_EQ(ReadBindingEntry(objects.project(), field, 0x10000000, ImageView(bytes), 0), 0);
    EXPECT_EQ(ReadBindingEntry(objects.project(), field, 3, ImageView(bytes), 0), 0);
    EXPECT_EQ(ReadBindingEntry(objects.project(), field, 1, ImageView(bytes), 40), 0);
}

TEST(FieldReferenceTable, BindingEntryCarriesItsPageOnlyWithAMessage) {
    Objects objects;
    Objects& owner = objects;
    BYTE* object = win32::resolve(pageObject(owner, 1)).data();
    std::vector<BYTE> bytes(64, 0xEE);
    Image image(bytes, static_cast<DWORD>(bytes.size()));
    BYTE message = 5;
    const ReadMessageLookup lookup = [&](sPROJECT&, const tagFIELDREC&, int page) {
        EXPECT_EQ(page, 6);
        return ReadMessagePlace{message, 9};
    };
    EXPECT_EQ(WriteBindingEntry(objects.project(), object, image, 4, 6, lookup), 4u + 17);
    EXPECT_EQ(bytes[4 + 2], 5);
    EXPECT_EQ(bytes[4 + 3], 9);
    EXPECT_EQ(bytes[4 + 4] | bytes[4 + 5] << 8, 7);
    EXPECT_EQ(bytes[4 + 6], 0);
    EXPECT_EQ(bytes[4 + 17], 0xEE);
    message = 0;
    WriteBindingEntry(objects.project(), object, image, 30, 6, lookup);
    EXPECT_EQ(bytes[30 + 4] | bytes[30 + 5] << 8, 0);
}

}  // namespace
}  // namespace saveget
