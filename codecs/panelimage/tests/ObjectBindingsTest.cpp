// The last elements of the image through the loaded codec: the binding table
// of the bound page objects, the text table, the object binding block and the
// list block, each saved with the field stub plug-in and uploaded again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectSectionUpload.h"
#include "PageFixtures.h"
#include "ProjectFields.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

using saveget::ObjectBindingRecord;
using saveget::readField;
using saveget::writeField;

constexpr DWORD kBindingTableSlot = 165, kTextTableSlot = 168, kBindingBlockSlot = 159, kListBlockSlot = 162;
constexpr DWORD kNone = 0xFFFFFFFF;
const std::vector<BYTE> kKeyTable = {1, 4, 0, 2, 3, 0, 3, 4, 0, 4, 2, 0, 5, 3, 0, 0};

struct TextRecord {
    LONG value;
    LONG second;
    BYTE flags[3];
    std::string first, secondText;
};

std::vector<BYTE> Slice(const std::vector<BYTE>& image, DWORD at, DWORD count) {
    return {image.begin() + at, image.begin() + at + count};
}

class ObjectBindings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"Main", {}}});
        extension = fixture.project.keep(420);
        fixture.project.project().setupBlock = extension;
    }
    void TearDown() override {
        if (!decoded) return;
        GlobalUnlock(decoded);
        GlobalFree(decoded);
    }
    BYTE* setup() { return win32::resolve(extension, 420).data(); }
    // A {u32 count, pointer} list of `records` at setup extension offset `at`.
    VADDR list(std::size_t at, DWORD count, const void* records, std::size_t size) {
        const VADDR block = size ? fixture.project.keep(size) : 0;
        if (size) std::memcpy(win32::resolve(block, size).data(), records, size);
        const VADDR head = fixture.project.keep(8);
        writeField<DWORD>(win32::resolve(head, 8).data(), 0, count);
        writeField<VADDR>(win32::resolve(head, 8).data(), 4, block);
        writeField<VADDR>(setup(), at, head);
        return block;
    }
    void bindings(const std::vector<ObjectBindingRecord>& records) {
        list(44, static_cast<DWORD>(records.size()), records.data(), records.size() * sizeof(ObjectBindingRecord));
    }
    void texts(const std::vector<TextRecord>& records) {
        std::vector<BYTE> bytes(97 * records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            BYTE* r = bytes.data() + 97 * i;
            writeField<LONG>(r, 1, records[i].value);
            writeField<LONG>(r, 17, records[i].second);
            std::memcpy(r + 21, records[i].flags, 3);
            std::memcpy(r + 29, records[i].first.c_str(), std::min<std::size_t>(records[i].first.size(), 35));
            std::memcpy(r + 65, records[i].secondText.c_str(), std::min<std::size_t>(records[i].secondText.size(), 31));
        }
        list(68, static_cast<DWORD>(records.size()), bytes.data(), bytes.size());
    }
    // A page object list of `count` objects under `marker`.
    VADDR objectList(SHORT marker, const VADDR* objects, std::size_t count) {
        const VADDR array = fixture.project.keep(4 * count);
        std::memcpy(win32::resolve(array, 4 * count).data(), objects, 4 * count);
        const VADDR head = fixture.project.keep(10);
        BYTE* h = win32::resolve(head, 10).data();
        writeField<SHORT>(h, 0, marker);
        writeField<WORD>(h, 4, static_cast<WORD>(count));
        writeField<VADDR>(h, 6, array);
        return head;
    }
    // The project's touch descriptor of record version `version`, holding
    // one page's object list; its other slots are the caller's to fill.
    BYTE* touchDescriptor(BYTE version, VADDR pageList) {
        const VADDR dir = fixture.project.keep(70);
        BYTE* d = win32::resolve(dir, 70).data();
        d[6] = version;
        writeField<WORD>(d, 56, 1);
        writeField<VADDR>(d, 58, pageList);
        writeField<VADDR>(fixture.project.bytes(), projectrecord::kTouchDescriptor, dir);
        fixture.project.bytes()[projectrecord::kObjectFlags] = 1;
        return d;
    }
    // A second download gives the binding table and the block's binding
    // numbers of the first, `bound` entries.
    static void expectTheSameBindings(const std::vector<BYTE>& again, const std::vector<BYTE>& image, DWORD bound) {
        const DWORD table = DirectorySlot(image, kBindingTableSlot);
        const DWORD block = DirectorySlot(image, kBindingBlockSlot);
        const DWORD tableAgain = DirectorySlot(again, kBindingTableSlot);
        const DWORD blockAgain = DirectorySlot(again, kBindingBlockSlot);
        ASSERT_NE(tableAgain, 0u);
        ASSERT_NE(blockAgain, 0u);
        EXPECT_EQ(readField<DWORD>(again.data(), tableAgain), bound) << "the entries of every bound object";
        EXPECT_EQ(Slice(again, tableAgain, block - table), Slice(image, table, block - table));
        EXPECT_EQ(Slice(again, blockAgain + 27, 10 * bound), Slice(image, block + 27, 10 * bound))
            << "the binding numbers";
    }
    std::vector<BYTE> save() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    BYTE* upload(const std::vector<BYTE>& image) {
        decoded = fixture.upload(image);
        if (!decoded) return nullptr;
        GlobalLock(decoded);
        const auto project = win32::resolve(decoded);
        return win32::resolve(readField<VADDR>(project.data(), projectrecord::kSetupBlock), 420).data();
    }
    // The {count, records} list at `at` of an uploaded setup extension.
    static std::vector<BYTE> uploadedList(const BYTE* setup, std::size_t at, DWORD recordSize, DWORD& count) {
        count = 0;
        const auto head = win32::resolve(readField<VADDR>(setup, at), 8);
        if (head.empty()) return {};
        count = readField<DWORD>(head.data(), 0);
        const auto records = win32::resolve(readField<VADDR>(head.data(), 4), std::size_t{count} * recordSize);
        return {records.begin(), records.end()};
    }

    PageProject fixture;
    VADDR extension = 0;
    HGLOBAL decoded = 0;
};

TEST_F(ObjectBindings, BindingRecordsWriteTheirKeysAndComeBack) {
    texts({{1, 0, {}, "one", ""}, {2, 0, {}, "two", ""}});
    bindings({{500, 0x00302010, 0, 0, 0},
              {501, 0x05000000, 5, 3, 0},  // a colour of zero bytes, a binding number before a variable
              {502, kNone, 0, 7, 2},
              {503, kNone, 0, 0, 9}});    // no text record 9: no key 5
    const auto image = save();
    // Without a page-object directory the binding table is an empty one.
    const DWORD table = DirectorySlot(image, kBindingTableSlot);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(Slice(image, table, 4), std::vector<BYTE>(4, 0));

    const DWORD block = DirectorySlot(image, kBindingBlockSlot);
    const DWORD textTable = DirectorySlot(image, kTextTableSlot);
    ASSERT_NE(block, 0u);
    ASSERT_NE(textTable, 0u);
    EXPECT_EQ(readField<DWORD>(image.data(), block), 4u);
    EXPECT_EQ(image[block + 4], 1);
    EXPECT_EQ(FarPtr(image, block + 5), block + 11);
    EXPECT_EQ(FarPtr(image, block + 8), block + 27);
    EXPECT_EQ(Slice(image, block + 11, 16), kKeyTable);
    const std::vector<BYTE> textPointer = Slice(image, textTable + 4 + 3, 3);
    // Without bound objects and panel variables, binding number 5 and
    // variable number 7 name nothing: no key 3 or 4.
    std::vector<BYTE> expected = {0xF4, 1, 0, 0, 1, 0x30, 0x20, 0x10, 0, 0,  // 500
                                  0xF5, 1, 0, 0, 0,                          // 501
                                  0xF6, 1, 0, 0, 5};                          // 502
    expected.insert(expected.end(), textPointer.begin(), textPointer.end());
    expected.insert(expected.end(), {0, 0xF7, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // 503, end marker
    EXPECT_EQ(Slice(image, block + 27, static_cast<DWORD>(expected.size())), expected);

    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    DWORD count = 0;
    const auto records = uploadedList(back, 44, sizeof(ObjectBindingRecord), count);
    ASSERT_EQ(count, 4u);
    ASSERT_EQ(records.size(), 4 * sizeof(ObjectBindingRecord));
    std::vector<ObjectBindingRecord> r(4);
    std::memcpy(r.data(), records.data(), records.size());
    // Key 5 names its text record again by the record's place in the table.
    struct Expected {
        DWORD object, colour, binding;
        WORD variable;
        DWORD textRecord;
    } cases[] = {{500, 0x02302010, 0, 0, 0}, {501, 0, 0, 0, 0}, {502, 0, 0, 0, 2}, {503, 0, 0, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const ObjectBindingRecord got = r[i];
        EXPECT_EQ(DWORD{got.objectNumber}, cases[i].object) << i;
        EXPECT_EQ(DWORD{got.colour}, cases[i].colour) << i;
        EXPECT_EQ(DWORD{got.binding}, cases[i].binding) << i;
        EXPECT_EQ(WORD{got.variable}, cases[i].variable) << i;
        EXPECT_EQ(DWORD{got.textRecord}, cases[i].textRecord) << i;
    }
}

// A directory of version 4 with page 0's list and special list 6 of bound
// and unbound buttons (object numbers from 500), with a header that carries
// the flag byte in the image (TrueType, 5) and one that does not (0): either
// way the upload knows the bound objects again, and the uploaded project
// encodes to the same binding table and binding block.
class BoundObjects : public ObjectBindings, public ::testing::WithParamInterface<WORD> {};

TEST_P(BoundObjects, AreNumberedAndComeBack) {
    const FieldBytes fieldA = DataField(0, 1, 4, 2, 3, 0x0111);
    const FieldBytes fieldC = DataField(0, 2, 4, 2, 4, 0x0222);
    const FieldBytes fieldD = DataField(0, 3, 4, 2, 5, 0x0333);
    std::vector<VADDR> objects;
    const auto object = [&](BYTE flags, const FieldBytes* field) {
        const VADDR block = fixture.project.keep(438);
        BYTE* bytes = win32::resolve(block, 438).data();
        bytes[0] = 2;
        writeField<WORD>(bytes, 4, GetParam());
        writeField<DWORD>(bytes, 6, 500 + static_cast<DWORD>(objects.size()));
        bytes[52] = flags;
        if (field) std::memcpy(bytes + 53, field->data(), field->size());
        objects.push_back(block);
    };
    object(1, &fieldA);
    object(0, nullptr);
    object(1, &fieldC);
    object(1, &fieldD);
    BYTE* d = touchDescriptor(4, objectList(100, objects.data(), 3));
    writeField<VADDR>(d, 16 + 4 * 5, objectList(6, objects.data() + 3, 1));
    // Stale numbers from an earlier save: each must be replaced by its own.
    bindings({{500, 0x00302010, 99, 0, 0}, {502, kNone, 99, 0, 0}, {503, kNone, 99, 0, 0}});

    const auto image = save();
    const DWORD table = DirectorySlot(image, kBindingTableSlot);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(readField<DWORD>(image.data(), table), 3u);
    const DWORD block = DirectorySlot(image, kBindingBlockSlot);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(Slice(image, block + 27, 34),
              (std::vector<BYTE>{0xF4, 1, 0, 0, 1, 0x30, 0x20, 0x10, 0, 3, 1, 0, 0, 0, 0,  // 500
                                 0xF6, 1, 0, 0, 3, 2, 0, 0, 0, 0,                           // 502
                                 0xF7, 1, 0, 0, 3, 3, 0, 0, 0}));                           // 503

    decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    const auto project = win32::resolve(decoded);
    const auto back = win32::resolve(readField<VADDR>(project.data(), projectrecord::kTouchDescriptor), 70);
    ASSERT_FALSE(back.empty());
    const auto objectsOf = [](VADDR headAddress) {
        std::vector<const BYTE*> records;
        const auto head = win32::resolve(headAddress, 10);
        if (head.empty()) return records;
        const WORD count = readField<WORD>(head.data(), 4);
        const auto pointers = win32::resolve(readField<VADDR>(head.data(), 6), 4u * count);
        for (WORD i = 0; i < count && !pointers.empty(); ++i)
            records.push_back(win32::resolve(readField<VADDR>(pointers.data(), 4u * i), 438).data());
        return records;
    };
    const auto page = objectsOf(readField<VADDR>(back.data(), 58));
    const auto special = objectsOf(readField<VADDR>(back.data(), 16 + 4 * 5));
    ASSERT_EQ(page.size(), 3u);
    ASSERT_EQ(special.size(), 1u);
    ASSERT_TRUE(page[0] && page[2] && special[0]);
    EXPECT_EQ(readField<DWORD>(page[0], 48), 0x02302010u);
    EXPECT_EQ(std::memcmp(page[0] + 53 + 63, fieldA.data() + 63, 7), 0);
    EXPECT_EQ(std::memcmp(page[2] + 53 + 63, fieldC.data() + 63, 7), 0);
    EXPECT_EQ(std::memcmp(special[0] + 53 + 63, fieldD.data() + 63, 7), 0);
    EXPECT_EQ(page[0][52] & 0x03, 1);
    EXPECT_EQ(page[1][52] & 0x03, 0);
    EXPECT_EQ(page[2][52] & 0x03, 1);
    EXPECT_EQ(special[0][52] & 0x03, 1);

    const std::vector<BYTE> again = fixture.encodeProject(decoded);
    ASSERT_FALSE(again.empty());
    const DWORD tableAgain = DirectorySlot(again, kBindingTableSlot);
    ASSERT_NE(tableAgain, 0u);
    EXPECT_EQ(readField<DWORD>(again.data(), tableAgain), 3u);
    ASSERT_GT(block, table);
    EXPECT_EQ(Slice(again, tableAgain, block - table), Slice(image, table, block - table));
    const DWORD blockAgain = DirectorySlot(again, kBindingBlockSlot);
    ASSERT_NE(blockAgain, 0u);
    EXPECT_EQ(Slice(again, blockAgain + 27, 34), Slice(image, block + 27, 34));
}

INSTANTIATE_TEST_SUITE_P(Headers, BoundObjects, ::testing::Values(WORD{5}, WORD{0}));

// Some records of the object section carry no object number (a trend
// buffer's head holds its buffer identifier there): the upload still finds
// such a bound object's binding, by the order in which the binding table and
// block were written, so the next download sends the same binding entries.
// Where the order cannot tell which unnumbered object a binding is for, none
// takes it: a binding on the wrong object reads another object's data.
TEST_F(ObjectBindings, BindingEntriesSurviveAnUploadWhetherOrNotTheRecordCarriesTheNumber) {
    struct Placed {
        BYTE kind;
        DWORD size;
        bool bound;
    };
    struct Case {
        const char* name;
        std::vector<Placed> objects;
        bool sameAgain;  // the second download sends the first one's entries
    };
    const Placed button{2, 438, true}, buffer{7, 1031, true}, idleBuffer{7, 1031, false};
    const Case cases[] = {
        {"push button", {button, button}, true},
        {"trend buffer", {buffer, button}, true},
        {"an unbound and a bound trend buffer", {idleBuffer, buffer, button}, false},
    };
    const FieldBytes fields[] = {DataField(0, 1, 4, 2, 3, 0x0111), DataField(0, 2, 4, 2, 4, 0x0222),
                                 DataField(0, 3, 4, 2, 5, 0x0333)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VADDR> objects;
        std::vector<ObjectBindingRecord> records;
        DWORD bound = 0;
        for (const Placed& placed : c.objects) {
            const VADDR block = fixture.project.keep(placed.size);
            BYTE* bytes = win32::resolve(block, placed.size).data();
            const DWORD number = 700 + static_cast<DWORD>(objects.size());
            bytes[0] = placed.kind;
            writeField<DWORD>(bytes, 6, number);
            if (placed.bound) {
                bytes[52] = 1;
                std::memcpy(bytes + 53, fields[objects.size()].data(), fields[objects.size()].size());
                records.push_back({number, kNone, 0, 0, 0});
                ++bound;
            }
            objects.push_back(block);
        }
        touchDescriptor(4, objectList(100, objects.data(), objects.size()));
        bindings(records);

        const auto image = save();
        const DWORD table = DirectorySlot(image, kBindingTableSlot);
        const DWORD block = DirectorySlot(image, kBindingBlockSlot);
        ASSERT_NE(table, 0u);
        ASSERT_GT(block, table);
        ASSERT_EQ(readField<DWORD>(image.data(), table), bound);

        const HGLOBAL back = fixture.upload(image);
        ASSERT_NE(back, 0u);
        GlobalLock(back);
        // No object that had no binding comes back with one.
        const auto project = win32::resolve(back);
        const auto directory = win32::resolve(readField<VADDR>(project.data(), projectrecord::kTouchDescriptor), 70);
        ASSERT_FALSE(directory.empty());
        const auto heads = win32::resolve(readField<VADDR>(directory.data(), 58), 10);
        ASSERT_FALSE(heads.empty());
        ASSERT_EQ(readField<WORD>(heads.data(), 4), c.objects.size());
        const auto pointers = win32::resolve(readField<VADDR>(heads.data(), 6), 4 * c.objects.size());
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            const auto uploaded = win32::resolve(readField<VADDR>(pointers.data(), 4 * i), 53);
            ASSERT_FALSE(uploaded.empty());
            if (!c.objects[i].bound) EXPECT_EQ(uploaded[52] & 1, 0) << "object " << i;
        }
        const std::vector<BYTE> again = fixture.encodeProject(back);
        GlobalUnlock(back);
        GlobalFree(back);
        ASSERT_FALSE(again.empty());
        if (!c.sameAgain) continue;
        expectTheSameBindings(again, image, bound);
    }
}

// No record of a character-cell panel's object section carries an object
// number: every bound touch cell comes back numbered and bound by the order
// in which the binding table and block were written, so the next download
// sends the same binding entries. A list that holds an unbound cell cannot
// tell which cell a binding is for, and none takes one; nor does a cell take
// the number of a value record, which names a drawn object of the page.
TEST_F(ObjectBindings, BoundCharacterCellsKeepTheirBindingsThroughAnUpload) {
    struct Case {
        const char* name;
        BYTE kind;  // of the first cell; the second is a push button
        bool firstBound = true, secondBound = true;
        bool valueRecords = false;  // the block from as many value records as cells instead
    };
    const Case cases[] = {
        {"key", 0},          {"function key", 1},   {"push button", 2}, {"illuminated button", 3},
        {"switch button", 4}, {"button light", 5},  {"command button", 6}, {"trend buffer", 7},
        {"an unbound key before a bound push button", 0, false},
        {"value records of drawn objects", 0, false, false, true},  // last: it leaves the grouped list
    };
    const FieldBytes fields[] = {DataField(0, 1, 4, 2, 3, 0x0111), DataField(0, 2, 4, 2, 4, 0x0222)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BYTE kinds[] = {c.kind, 2};
        const bool bound[] = {c.firstBound, c.secondBound};
        std::vector<VADDR> objects;
        std::vector<ObjectBindingRecord> records;
        for (std::size_t i = 0; i < 2; ++i) {
            const DWORD size = saveget::ObjectRecordSize(kinds[i]);
            const VADDR block = fixture.project.keep(size);
            BYTE* bytes = win32::resolve(block, size).data();
            const DWORD number = 700 + static_cast<DWORD>(i);
            bytes[0] = kinds[i];
            writeField<DWORD>(bytes, 6, number);
            // A cell box without cells is refused.
            writeField<DWORD>(bytes, 176, 1);
            writeField<DWORD>(bytes, 180, 1 + 2 * static_cast<DWORD>(i));
            writeField<DWORD>(bytes, 184, 2);
            writeField<DWORD>(bytes, 188, 1);
            if (bound[i]) {
                bytes[52] = 1;
                std::memcpy(bytes + 53, fields[i].data(), fields[i].size());
                records.push_back({number, kNone, 0, 0, 0});
            }
            objects.push_back(block);
        }
        const DWORD boundCount = static_cast<DWORD>(records.size());
        touchDescriptor(3, objectList(100, objects.data(), objects.size()));
        if (c.valueRecords) {
            writeField<VADDR>(setup(), 44, 0);
            BYTE values[2][9] = {{0x84, 3}, {0x85, 3}};  // objects 900 and 901
            const VADDR valueBlock = fixture.project.keep(sizeof values);
            std::memcpy(win32::resolve(valueBlock, sizeof values).data(), values, sizeof values);
            BYTE group[12] = {};
            writeField<DWORD>(group, 4, 2);
            writeField<VADDR>(group, 8, valueBlock);
            list(48, 1, group, sizeof group);
        } else {
            bindings(records);
        }

        const auto image = save();
        const DWORD table = DirectorySlot(image, kBindingTableSlot);
        const DWORD block = DirectorySlot(image, kBindingBlockSlot);
        ASSERT_NE(table, 0u);
        ASSERT_GT(block, table);
        ASSERT_EQ(readField<DWORD>(image.data(), table), boundCount);
        ASSERT_EQ(readField<DWORD>(image.data(), block), c.valueRecords ? 2u : boundCount);

        const HGLOBAL back = fixture.upload(image);
        ASSERT_NE(back, 0u);
        GlobalLock(back);
        const auto project = win32::resolve(back);
        const auto directory = win32::resolve(readField<VADDR>(project.data(), projectrecord::kTouchDescriptor), 70);
        ASSERT_FALSE(directory.empty());
        EXPECT_EQ(directory[6], 3);
        const auto heads = win32::resolve(readField<VADDR>(directory.data(), 58), 10);
        ASSERT_FALSE(heads.empty());
        ASSERT_EQ(readField<WORD>(heads.data(), 4), objects.size());
        const auto pointers = win32::resolve(readField<VADDR>(heads.data(), 6), 4 * objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto uploaded = win32::resolve(readField<VADDR>(pointers.data(), 4 * i), 53);
            ASSERT_FALSE(uploaded.empty());
            EXPECT_EQ(uploaded[0], kinds[i]) << "object " << i;
            if (!bound[i]) {
                EXPECT_EQ(uploaded[52] & 1, 0) << "object " << i;
                EXPECT_EQ(readField<DWORD>(uploaded.data(), 6), 0u) << "object " << i << " takes another's number";
            } else if (c.firstBound) {
                EXPECT_EQ(readField<DWORD>(uploaded.data(), 6), 700 + i) << "object " << i;
                EXPECT_EQ(uploaded[52] & 3, 1) << "object " << i;
            }
        }
        const std::vector<BYTE> again = fixture.encodeProject(back);
        GlobalUnlock(back);
        GlobalFree(back);
        ASSERT_FALSE(again.empty());
        if (!c.firstBound) continue;
        expectTheSameBindings(again, image, boundCount);
    }
}

TEST_F(ObjectBindings, EmptyBindingListStillGivesTheBlock) {
    EXPECT_EQ(DirectorySlot(save(), kBindingBlockSlot), 0u);  // no list at all: no element

    bindings({});
    const auto image = save();
    const DWORD block = DirectorySlot(image, kBindingBlockSlot);
    ASSERT_NE(block, 0u);
    std::vector<BYTE> expected = {0, 0, 0, 0, 1};
    const std::vector<BYTE> keys = Slice(image, block + 5, 6);
    expected.insert(expected.end(), keys.begin(), keys.end());
    expected.insert(expected.end(), kKeyTable.begin(), kKeyTable.end());
    expected.insert(expected.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Slice(image, block, 31), expected);

    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    DWORD count = 1;
    uploadedList(back, 44, sizeof(ObjectBindingRecord), count);
    EXPECT_EQ(count, 0u);
}

// Without an object binding list the block holds value records: the drawn
// objects' grouped records, then the touch cells' 7-byte position records.
TEST_F(ObjectBindings, ValueRecordsWriteTheirValues) {
    struct Case {
        const char* name;
        bool grouped, cells;
        std::vector<BYTE> records;  // from block offset 27, end marker included
    };
    const Case cases[] = {
        {"grouped records", true, false, {0x10, 0x27, 0, 0, 2, 1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"cell positions alone", false, true,
         {0x20, 0x4E, 0, 0, 2, 4, 5, 6, 0, 0x21, 0x4E, 0, 0, 2, 7, 8, 9, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"grouped records, then cell positions", true, true,
         {0x10, 0x27, 0, 0, 2, 1, 2, 3, 0, 0x20, 0x4E, 0, 0, 2, 4, 5, 6, 0, 0x21, 0x4E, 0, 0, 2, 7, 8, 9, 0,
          0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeField<VADDR>(setup(), 48, 0);
        writeField<VADDR>(setup(), 52, 0);
        if (c.grouped) {
            // Two groups of one and zero 9-byte records: {object, 2 bytes, 3 value bytes}.
            const BYTE grouped[9] = {0x10, 0x27, 0, 0, 0xAA, 0xBB, 1, 2, 3};
            const VADDR records = fixture.project.keep(9);
            std::memcpy(win32::resolve(records, 9).data(), grouped, 9);
            BYTE groups[24] = {};
            writeField<DWORD>(groups, 4, 1);
            writeField<VADDR>(groups, 8, records);
            list(48, 2, groups, sizeof groups);
        }
        if (c.cells) {
            // {object, 3 bytes}: objects 20000 and 20001; no object section
            // here, so the writer leaves the bytes as they are.
            const BYTE cells[14] = {0x20, 0x4E, 0, 0, 4, 5, 6, 0x21, 0x4E, 0, 0, 7, 8, 9};
            list(52, 2, cells, sizeof cells);
        }
        const auto image = save();
        const DWORD block = DirectorySlot(image, kBindingBlockSlot);
        ASSERT_NE(block, 0u);
        EXPECT_EQ(readField<DWORD>(image.data(), block), (c.records.size() - 4) / 9);
        EXPECT_EQ(Slice(image, block + 27, static_cast<DWORD>(c.records.size())), c.records);
    }
}

TEST_F(ObjectBindings, TextTableRecordsComeBack) {
    texts({{-5, 0x12345, {1, 0, 7}, "Alpha", "Beta"}, {300, -2, {0, 1, 0}, "", ""}});
    const auto image = save();
    const DWORD table = DirectorySlot(image, kTextTableSlot);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(readField<DWORD>(image.data(), table), 2u);
    const DWORD first = FarPtr(image, table + 4), second = FarPtr(image, table + 7);
    EXPECT_EQ(first, table + 10);
    EXPECT_EQ(Slice(image, first, 17),
              (std::vector<BYTE>{1, 5, 0, 0x45, 0x23, 5, 5, 'A', 'l', 'p', 'h', 'a', 4, 'B', 'e', 't', 'a'}));
    EXPECT_EQ(second, first + 17);
    EXPECT_EQ(Slice(image, second, 8), (std::vector<BYTE>{1, 0xD4, 0xFE, 0xFE, 0xFF, 2, 0, 0}));

    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    DWORD count = 0;
    const auto records = uploadedList(back, 68, 97, count);
    ASSERT_EQ(count, 2u);
    ASSERT_EQ(records.size(), 2u * 97);
    EXPECT_EQ(records[0], 1);
    EXPECT_EQ(readField<LONG>(records.data(), 1), -5);
    EXPECT_EQ(readField<LONG>(records.data(), 17), 0x2345);
    EXPECT_EQ(Slice(records, 21, 3), (std::vector<BYTE>{1, 0, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records.data() + 29)), "Alpha");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records.data() + 65)), "Beta");
    // The panel keeps the negated value as a signed 16-bit number.
    EXPECT_EQ(readField<LONG>(records.data() + 97, 1), 300);
    EXPECT_EQ(readField<LONG>(records.data() + 97, 17), 0xFFFE);
}

// Every 16-bit value goes to the panel negated in 16 bits and comes back as
// itself; -32768 is its own negation there, and reading it as a signed
// number before negating would bring it back as +32768.
TEST_F(ObjectBindings, EverySixteenBitTextValueComesBack) {
    const struct {
        LONG value;
        BYTE low, high;  // the image's u16 at record offset 1
    } cases[] = {{0, 0x00, 0x00}, {1, 0xFF, 0xFF}, {-1, 0x01, 0x00}, {32767, 0x01, 0x80}, {-32768, 0x00, 0x80}};
    std::vector<TextRecord> records;
    for (const auto& c : cases) records.push_back({c.value, 0, {}, "T", ""});
    texts(records);
    const auto image = save();
    const DWORD table = DirectorySlot(image, kTextTableSlot);
    ASSERT_NE(table, 0u);

    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    DWORD count = 0;
    const auto uploaded = uploadedList(back, 68, 97, count);
    ASSERT_EQ(count, std::size(cases));
    ASSERT_EQ(uploaded.size(), std::size(cases) * 97);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        const DWORD record = FarPtr(image, table + 4 + 3 * static_cast<DWORD>(i));
        EXPECT_EQ(Slice(image, record + 1, 2), (std::vector<BYTE>{cases[i].low, cases[i].high}));
        EXPECT_EQ(readField<LONG>(uploaded.data() + 97 * i, 1), cases[i].value);
    }
}

TEST_F(ObjectBindings, OverlongTextIsCutToItsField) {
    const std::string text(35, 'A');
    texts({{0, 0, {}, text, "BBBBBBBB"}});
    auto image = save();
    const DWORD table = DirectorySlot(image, kTextTableSlot);
    ASSERT_NE(table, 0u);
    const DWORD record = FarPtr(image, table + 4);
    image[record + 6] = 44;  // the text runs on over the second one
    Resum(image);
    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    DWORD count = 0;
    const auto records = uploadedList(back, 68, 97, count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records.data() + 29)), text);
    EXPECT_EQ(Slice(records, 64, 33), std::vector<BYTE>(33, 0));
}

TEST_F(ObjectBindings, ListBlockComesBackWithoutLinkWords) {
    // Entry 0: two items, of 3 and 0 data bytes; entry 1: none. Link words hold editor addresses.
    const VADDR data = fixture.project.keep(3);
    std::memcpy(win32::resolve(data, 3).data(), "abc", 3);
    BYTE items[24] = {};
    writeField<DWORD>(items, 0, 0x21);
    writeField<DWORD>(items, 4, 3);
    writeField<VADDR>(items, 8, data);
    writeField<DWORD>(items + 12, 0, 0x22);
    const VADDR itemBlock = fixture.project.keep(24);
    std::memcpy(win32::resolve(itemBlock, 24).data(), items, 24);
    BYTE entries[24] = {};
    writeField<DWORD>(entries, 0, 0x11);
    writeField<DWORD>(entries, 4, 2);
    writeField<VADDR>(entries, 8, itemBlock);
    writeField<DWORD>(entries + 12, 0, 0x12);
    writeField<VADDR>(entries + 12, 8, 0x1234);
    const VADDR entryBlock = fixture.project.keep(24);
    std::memcpy(win32::resolve(entryBlock, 24).data(), entries, 24);
    writeField<DWORD>(setup(), 56, 2);
    writeField<VADDR>(setup(), 60, entryBlock);

    const auto image = save();
    const DWORD block = DirectorySlot(image, kListBlockSlot);
    ASSERT_NE(block, 0u);
    const std::vector<BYTE> expected = {2, 0, 0, 0, 0, 0, 0, 0,                          // head
                                        0x11, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,           // entry 0
                                        0x21, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c',
                                        0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};          // entry 1
    EXPECT_EQ(Slice(image, block, static_cast<DWORD>(expected.size())), expected);

    const BYTE* back = upload(image);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(readField<DWORD>(back, 56), 2u);
    const auto e = win32::resolve(readField<VADDR>(back, 60), 24);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(readField<DWORD>(e.data(), 0), 0x11u);
    EXPECT_EQ(readField<DWORD>(e.data(), 12), 0x12u);
    EXPECT_EQ(readField<VADDR>(e.data(), 20), 0u);
    const auto i = win32::resolve(readField<VADDR>(e.data(), 8), 24);
    ASSERT_FALSE(i.empty());
    EXPECT_EQ(readField<DWORD>(i.data(), 0), 0x21u);
    EXPECT_EQ(readField<DWORD>(i.data(), 4), 3u);
    const auto d = win32::resolve(readField<VADDR>(i.data(), 8), 3);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data()), 3), "abc");
    EXPECT_EQ(readField<DWORD>(i.data(), 12), 0x22u);
}

TEST_F(ObjectBindings, ListBlockCountsBeyondTheImageAreRefused) {
    const VADDR entryBlock = fixture.project.keep(12);
    writeField<DWORD>(win32::resolve(entryBlock, 12).data(), 4, 0);
    writeField<DWORD>(setup(), 56, 1);
    writeField<VADDR>(setup(), 60, entryBlock);
    auto image = save();
    const DWORD block = DirectorySlot(image, kListBlockSlot);
    ASSERT_NE(block, 0u);
    struct Case {
        DWORD at, value;
    } cases[] = {{0, 0x7FFFFFFF}, {12, 0x10000000}};
    for (const Case& c : cases) {
        auto damaged = image;
        writeField<DWORD>(damaged.data(), block + c.at, c.value);
        Resum(damaged);
        const HGLOBAL project = fixture.upload(damaged);
        ASSERT_NE(project, 0u) << c.at;
        GlobalLock(project);
        const auto bytes = win32::resolve(project);
        const BYTE* s = win32::resolve(readField<VADDR>(bytes.data(), projectrecord::kSetupBlock), 420).data();
        ASSERT_NE(s, nullptr);
        // A first entry whose items do not fit is kept empty; a count the image cannot hold keeps nothing.
        EXPECT_LE(readField<DWORD>(s, 56), 1u) << c.at;
        if (readField<DWORD>(s, 56) == 1) {
            const auto e = win32::resolve(readField<VADDR>(s, 60), 12);
            ASSERT_FALSE(e.empty());
            EXPECT_EQ(readField<VADDR>(e.data(), 8), 0u);
        }
        GlobalUnlock(project);
        GlobalFree(project);
    }
}

}  // namespace
}  // namespace savegettest
