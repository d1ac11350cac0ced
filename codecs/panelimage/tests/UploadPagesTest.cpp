// Pages, fields, value lists, sub-fields, page texts and recipe transfer
// flags: encoded with the field stub plug-in and decoded again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "UploadFields.h"
#include "ValueFolder.h"
#include "DibFunctions.h"
#include "sFOLDER.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

// Saves projects built in a PageProject fixture as panel images, decodes them through the codec's
// getProject and compares the decoded records with their sources. A test calls setPages() first,
// since texts, sub-fields and recipe values are then written into the field records it made.
// roundTrip() saves and decodes, or hands out the image bytes for a test to change; a changed
// image goes through resum() before upload(). Decoded owns the resulting handle and reads pages,
// fields and texts from it. The recipe and picture fixtures build on the same path with their own
// encode().
constexpr const char* kPlugin = "SaveGetFieldDriver.dll";

// Recomputes the image's block sums after a test changed bytes. Bytes 34 to 36 hold the end of the
// summed data as a bank counted from 1 and a little-endian offset: 1, 0, 4 gives 1024, so four
// blocks of 256 bytes are summed and their low bytes stored at 1024 to 1027. The bank byte must be
// at least 1, and a rest shorter than 256 bytes has no sum.
void resum(std::vector<BYTE>& image) {
    const DWORD end = (image[34] - 1) * 0x8000u + (image[35] | image[36] << 8);
    for (DWORD block = 0; block < end / 256; ++block) {
        unsigned sum = 0;
        for (DWORD i = 0; i < 256; ++i) sum += image[block * 256 + i];
        image[end + block] = static_cast<BYTE>(sum);
    }
}

// A decoded project, locked while the test reads it.
class Decoded {
public:
    // Takes over the handle; the destructor unlocks and then frees it. Helpers take a Decoded by
    // reference so that this happens once. A handle of 0 is accepted and left for the test to
    // assert on through operator bool.
    explicit Decoded(HGLOBAL handle) : handle_(handle) {
        if (handle_) GlobalLock(handle_);
    }
    ~Decoded() {
        if (!handle_) return;
        GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    explicit operator bool() const { return handle_ != 0; }
    sPROJECT& project() { return *win32::resolveAs<sPROJECT>(handle_); }
    // Page records are 76 bytes long. The index is not compared with pageCount, so a test asserts
    // the count first.
    BYTE* page(WORD index) { return win32::resolve(project().pages + 76 * index, 76).data(); }
    WORD fieldCount(WORD index) { return static_cast<WORD>(page(index)[50] | page(index)[51] << 8); }
    BYTE* field(WORD pageIndex, WORD index) {
        VADDR fields = 0;
        // Copied byte by byte because the pointer fields of these packed records need not be
        // aligned.
        std::memcpy(&fields, page(pageIndex) + 52, 4);
        return win32::resolve(fields + 111 * index, 111).data();
    }
    std::string text(WORD number) {
        char buffer[256] = {};
        RemoveString(number, &project(), buffer, sizeof buffer, FALSE);
        return buffer;
    }
    // The references the folder holds for the string.
    WORD references(WORD number) {
        // An entry that does not resolve counts as having no references.
        const auto* entry = win32::resolveAs<sSTRINGFOLDERENTRY>(
            pavutil2mfc::folderTableHandle(&project()) + number * sizeof(sSTRINGFOLDERENTRY));
        return entry ? entry->refCount : 0;
    }

private:
    HGLOBAL handle_;
};

struct Range {
    LONG first, last;
    std::string text;
    bool operator==(const Range&) const = default;
};

// Reads a folder head inside a field: the count word at `at` and the handle of the records two
// bytes behind it. The default 30 is the value list. A count of 0 gives an empty result without
// looking at the handle.
std::vector<Range> ranges(Decoded& decoded, const BYTE* field, size_t at = 30) {
    WORD count = 0;
    HGLOBAL block = 0;
    std::memcpy(&count, field + at, 2);
    std::memcpy(&block, field + at + 2, 4);
    std::vector<Range> out;
    const auto* records = count ? win32::resolveAs<sFOLDERREC>(block) : nullptr;
    for (WORD i = 0; i < count && records; ++i)
        out.push_back({records[i].first, records[i].last, decoded.text(records[i].text)});
    return out;
}

// The copy allows any offset; fields are 111 bytes apart, so a LONG at 10 or 14 is seldom aligned.
LONG i32(const BYTE* field, size_t at) {
    LONG value = 0;
    std::memcpy(&value, field + at, 4);
    return value;
}

class UploadPagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fixture.codec.getProject, nullptr); }
    // With `changed` the saved image is handed out and nothing is decoded: the 0 returned then is
    // no failure, and callers ignore it.
    HGLOBAL roundTrip(std::vector<BYTE>* changed = nullptr) {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        std::vector<BYTE> image = fixture.bytes();
        if (changed) {
            *changed = image;
            return 0;
        }
        return upload(image);
    }
    HGLOBAL upload(const std::vector<BYTE>& image) {
        // getProject takes a global memory handle, so the bytes are copied into a block of their
        // own. It is freed before the result is looked at, so the decoded project has to stand
        // without the image.
        const HGLOBAL block = GlobalAlloc(GHND, image.size());
        std::memcpy(win32::resolve(block, image.size()).data(), image.data(), image.size());
        const saveget::UploadCallbacks callbacks = uploadCallbacksFor(kPlugin);
        const HGLOBAL decoded = fixture.codec.getProject({block, 0, 0}, &callbacks, fixture.capability);
        GlobalFree(block);
        return decoded;
    }
    PageProject fixture;
};

TEST_F(UploadPagesTest, PagesAndTheirFieldsComeBack) {
    FieldBytes word = DataField(3, 2, 5, 2, 7, 0x1234);
    word[7] = 0xC0;
    word[110] = 0x30;
    SetLimits(word, -5, 300);
    FieldBytes texts = DataField(0, 4, 4, 1);
    texts[6] = 1;
    SetLimits(texts, 0, 3);
    FieldBytes scaled = DataField(1, 5, 8, 3, 2, 40);
    scaled[7] = 0x20;
    SetLimits(scaled, 10, 1000);
    const LONG scaling[3] = {3, 2, -1};
    std::memcpy(scaled.data() + 18, scaling, sizeof scaling);
    FieldBytes bit = DataField(2, 6, 1, 0, 3, 8);
    bit[69] = 5;
    SetLimits(bit, 0, 1);
    FieldBytes marked = DataField(0, 7, 2, 2);
    marked[103] = 1;
    // The date and graphic fields replace type 2 in byte 4. The comparison loop checks only their
    // first six bytes, and byte 62 and the graphic's byte 6 are checked one by one at the end.
    FieldBytes date = DataField(0, 8, 8, 0);
    date[4] = 3;
    date[62] = 2;
    FieldBytes graphic = DataField(0, 9, 4, 0);
    graphic[4] = 6;
    graphic[3] = 2;
    graphic[6] = 3;
    graphic[62] = 5;
    fixture.setPages({{"Main", {word, texts, scaled, bit, marked, date, graphic}}, {"Second", {}}});
    // The texts go into the project's record while the local `texts` stays without them, so the
    // loop below leaves the list at 30 out and ranges() checks it.
    fixture.setTexts(fixture.field(0, 1), {{0, 1, fixture.string("Off")}, {3, 3, fixture.string("On")}});
    const VADDR block = fixture.project.keep(7);
    const BYTE blockBytes[7] = {3, 0, 0, 0, 'a', 0xFF, 2};
    std::memcpy(win32::resolve(block, 7).data(), blockBytes, 7);
    std::memcpy(fixture.page(0) + 45, &block, 4);
    // Both pages point to one block. After decoding each page must lead to the same 7 bytes,
    // whether or not they share a block again.
    std::memcpy(fixture.page(1) + 45, &block, 4);  // shared with the first page in the image

    Decoded decoded(roundTrip());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.project().pageCount, 2);
    EXPECT_EQ(decoded.text(static_cast<WORD>(decoded.page(0)[0] | decoded.page(0)[1] << 8)), "Main");
    EXPECT_EQ(decoded.text(static_cast<WORD>(decoded.page(1)[0] | decoded.page(1)[1] << 8)), "Second");
    EXPECT_EQ(decoded.page(0)[39], 1);  // next
    EXPECT_EQ(decoded.page(1)[41], 0);  // previous
    for (WORD p = 0; p < 2; ++p) {
        VADDR texts = 0;
        std::memcpy(&texts, decoded.page(p) + 45, 4);
        const auto copy = win32::resolve(texts, 7);
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(std::memcmp(copy.data(), blockBytes, 7), 0);
    }
    ASSERT_EQ(decoded.fieldCount(0), 7);
    const FieldBytes sources[] = {word, texts, scaled, bit, marked, date, graphic};
    for (WORD k = 0; k < 7; ++k) {
        const BYTE* f = decoded.field(0, k);
        const FieldBytes& source = sources[k];
        EXPECT_EQ(std::memcmp(f, source.data(), 6), 0) << k;  // position, sizes and type
        // The bytes compared from here on are those of type 2 fields; for other types the decoder
        // need not bring them back from the same places.
        if (source[4] != 2) continue;
        EXPECT_EQ(f[6], source[6]) << k;
        EXPECT_EQ(f[7], source[7]) << k;
        EXPECT_EQ(i32(f, 10), i32(source.data(), 10)) << k;
        EXPECT_EQ(i32(f, 14), i32(source.data(), 14)) << k;
        EXPECT_EQ(std::memcmp(f + 63, source.data() + 63, 7), 0) << k;  // the stub's address
        EXPECT_EQ(f[103], source[103]) << k;
    }
    EXPECT_EQ(decoded.field(0, 0)[110], 0x30);
    EXPECT_EQ(i32(decoded.field(0, 2), 18), 3);
    EXPECT_EQ(i32(decoded.field(0, 2), 22), 2);
    EXPECT_EQ(i32(decoded.field(0, 2), 26), -1);
    EXPECT_EQ(i32(decoded.field(0, 0), 18), 1);  // no scaling: 1, 1, 0
    EXPECT_EQ(ranges(decoded, decoded.field(0, 1)), (std::vector<Range>{{0, 1, "Off"}, {3, 3, "On"}}));
    EXPECT_EQ(decoded.field(0, 5)[62], 2);
    EXPECT_EQ(decoded.field(0, 6)[62], 5);
    EXPECT_EQ(decoded.field(0, 6)[6], 3);
}

TEST_F(UploadPagesTest, ValueListsAreCappedAtTheirPanelLengthAndEqualTextsMerge) {
    FieldBytes wide = DataField(0, 0, 4, 2);
    wide[6] = 1;
    // The upper limit of 2000 comes back as 1023. The range 1500 to 1600 lies wholly above that
    // and is lost, while the one at 0 stays.
    SetLimits(wide, 0, 2000);
    FieldBytes same = DataField(0, 1, 4, 1);
    same[6] = 1;
    SetLimits(same, 0, 4);
    fixture.setPages({{"", {wide, same}}});
    const WORD text = fixture.string("Same");
    fixture.setTexts(fixture.field(0, 0), {{1500, 1600, fixture.string("Far")}, {0, 0, text}});
    // The neighbouring ranges 1 and 2 to 3 name the same string and must come back as the single
    // range 1 to 3.
    fixture.setTexts(fixture.field(0, 1), {{1, 1, text}, {2, 3, text}});
    Decoded decoded(roundTrip());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.fieldCount(0), 2);
    EXPECT_EQ(i32(decoded.field(0, 0), 14), 1023);
    EXPECT_EQ(ranges(decoded, decoded.field(0, 0)), (std::vector<Range>{{0, 0, "Same"}}));
    EXPECT_EQ(ranges(decoded, decoded.field(0, 1)), (std::vector<Range>{{1, 3, "Same"}}));
    // One reference per range that names the text: the merged values hold none.
    HGLOBAL list = 0;
    std::memcpy(&list, decoded.field(0, 1) + 32, 4);
    const auto* records = win32::resolveAs<sFOLDERREC>(list);
    ASSERT_NE(records, nullptr);
    // Two ranges are left that name "Same", one in each field. A reference for each of the values
    // 1, 2 and 3 would give more.
    EXPECT_EQ(decoded.references(records[0].text), 2);
}

TEST_F(UploadPagesTest, SubFieldsComeBackUnderTheirGroupedField) {
    FieldBytes group = DataField(0, 0, 2, 1);
    // The limits 0 to 1 stand for two sub-fields, which is the count expected in parent[97].
    SetLimits(group, 0, 1);
    FieldBytes sub = DataField(4, 1, 2, 1, 5, 9);
    sub[96] = 0x02;
    // Byte 96 holds 0x02, the mark of a sub-field, but no grouped field on this page could take it
    // up.
    FieldBytes onlySub = DataField(0, 3, 2, 1);
    onlySub[96] = 0x02;
    fixture.setPages({{"", {group}}, {"", {onlySub}}});
    fixture.setSubFields(fixture.field(0, 0), {sub, sub});
    Decoded decoded(roundTrip());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.fieldCount(0), 1);
    const BYTE* parent = decoded.field(0, 0);
    EXPECT_EQ(parent[96], 1);
    ASSERT_EQ(parent[97], 2);
    VADDR table = 0;
    std::memcpy(&table, parent + 99, 4);
    const auto subs = win32::resolve(table, 2 * 111);
    ASSERT_FALSE(subs.empty());
    for (int k = 0; k < 2; ++k) {
        // Bytes 0 and 63 are the first and fifth arguments of DataField, so 4 and 5 show that
        // position and address came from the sub-field and not from its group.
        EXPECT_EQ(subs[111 * k], 4);
        EXPECT_EQ(subs[111 * k + 96], 2);
        EXPECT_EQ(subs[111 * k + 63], 5);
    }
    // Objects of the sub-field kinds only: no field table.
    EXPECT_EQ(decoded.fieldCount(1), 0);
    EXPECT_EQ(decoded.page(1)[52] | decoded.page(1)[53], 0);
}

TEST_F(UploadPagesTest, FlaggedSubFieldsComeBackInTheirSpecialRecords) {
    FieldBytes group = DataField(0, 0, 3, 2);
    group[96] = 0x01 | 0x04 | 0x40;  // sub-fields 0 and 2
    // Unlike in the test before, the limits do not give the number of sub-fields: the maximum
    // stays 99 and five records come back.
    SetLimits(group, 1, 99);
    FieldBytes first = DataField(1, 1, 2, 2, 4, 20), third = DataField(2, 2, 2, 2, 4, 30);
    fixture.setPages({{"", {group}}});
    // The middle sub-field is not among the flagged ones. Its record must show the group's 3 in
    // byte 2, not the 2 given here, and no address in byte 63.
    fixture.setSubFields(fixture.field(0, 0), {first, DataField(0, 9, 2, 2), third});
    Decoded decoded(roundTrip());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.fieldCount(0), 1);
    const BYTE* parent = decoded.field(0, 0);
    EXPECT_EQ(parent[96], 0x01 | 0x04 | 0x40);
    EXPECT_EQ(i32(parent, 14), 99);
    ASSERT_EQ(parent[97], 5);
    VADDR table = 0;
    std::memcpy(&table, parent + 99, 4);
    const auto subs = win32::resolve(table, 5 * 111);
    ASSERT_FALSE(subs.empty());
    EXPECT_EQ(subs[63], 4);
    EXPECT_EQ(subs[64], 20);
    EXPECT_EQ(subs[2 * 111 + 64], 30);
    // The records without an object keep what they took from the group.
    EXPECT_EQ(subs[111 + 2], 3);
    EXPECT_EQ(subs[111 + 63], 0);
}

TEST_F(UploadPagesTest, PageLinksNeverLeaveThePageTable) {
    fixture.setPages({{"", {}}, {"", {}}});
    std::vector<BYTE> image;
    // Only the image is wanted here; the decoding follows after the link bits are changed.
    roundTrip(&image);
    const DWORD first = PageRecord(image, 0), last = PageRecord(image, 1);
    image[first + 3] |= 0x02;  // a previous page before the first
    image[last + 3] |= 0x01;   // a next page after the last
    resum(image);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    // A link that would leave the table ends at the page itself: page 0 has 0 as its previous page
    // and page 1 has 1 as its next. The links between the two pages stay as they were.
    EXPECT_EQ(decoded.page(0)[41], 0);
    EXPECT_EQ(decoded.page(0)[39], 1);
    EXPECT_EQ(decoded.page(1)[39], 1);
    EXPECT_EQ(decoded.page(1)[41], 0);
}

TEST_F(UploadPagesTest, HostileCountsStayInsideTheImage) {
    FieldBytes group = DataField(0, 0, 2, 3);
    // With a minimum of 0 the number of sub-fields is the maximum plus one, so writing 99999 into
    // the image below claims 100000.
    SetLimits(group, 0, 1);
    FieldBytes sub = DataField(0, 1, 2, 1);
    sub[96] = 0x02;
    fixture.setPages({{"", {group}}});
    fixture.setSubFields(fixture.field(0, 0), {sub, sub});
    std::vector<BYTE> image;
    roundTrip(&image);
    const DWORD page = PageRecord(image, 0);
    const DWORD groupRecord = FieldRecordAt(image, 0, 0);
    // The group claims 100000 sub-fields and the page 0xFFFF objects.
    const LONG maximum = 99999;
    std::memcpy(image.data() + groupRecord + 12 + 5 + 1 + 4, &maximum, 4);
    image[page + 9] = 0xFF;
    image[page + 10] = 0xFF;
    // The sums must fit the changed bytes, so that the counts are what the decoder has to deal
    // with.
    resum(image);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.project().pageCount, 1);
    const BYTE* parent = decoded.field(0, 0);
    ASSERT_NE(parent, nullptr);
    EXPECT_LE(static_cast<WORD>(parent[97] | parent[98] << 8), 0xFFFF - 1);
}

// An element appended behind the image's data, named by directory slot `slot`.
void appendElement(std::vector<BYTE>& image, DWORD slot, const std::vector<BYTE>& element) {
    // Taken before the insert, because this is where the element will start. Callers that put
    // pointers into the element work out the same offset from the image size beforehand.
    const DWORD at = static_cast<DWORD>(image.size());
    image.insert(image.end(), element.begin(), element.end());
    // `slot` is a byte offset into the directory, not an index; entries are three bytes long.
    const DWORD directory = FarPtr(image, 25);
    image[directory + slot] = static_cast<BYTE>(at / 0x8000 + 1);
    image[directory + slot + 1] = static_cast<BYTE>(at % 0x8000);
    image[directory + slot + 2] = static_cast<BYTE>((at % 0x8000) >> 8);
    // The directory entry lies in the summed data and needs new sums. The element itself is behind
    // them and is not summed.
    resum(image);
}

// Writes a linear offset as three bytes: the 32 KB bank counted from 1, then the offset in it, low
// byte first. 0x12345 becomes 3, 0x45, 0x23. The offset's top bit stays clear.
void putFar(std::vector<BYTE>& bytes, DWORD at, DWORD linear) {
    bytes[at] = static_cast<BYTE>(linear / 0x8000 + 1);
    bytes[at + 1] = static_cast<BYTE>(linear % 0x8000);
    bytes[at + 2] = static_cast<BYTE>((linear % 0x8000) >> 8);
}

// Every page of the encoder's images has a record of its own. Pages that all
// name one record get no more field objects between them than the image has
// room for, and the first of them gets its own.
TEST_F(UploadPagesTest, PagesThatShareARecordTakeNoMoreObjectsThanTheImageHolds) {
    std::vector<FieldBytes> fields;
    // Fields of one by one in rows of 40, so that none covers another: number 45 is in column 5 of
    // row 1.
    for (BYTE k = 0; k < 100; ++k) fields.push_back(DataField(static_cast<BYTE>(k % 40), static_cast<BYTE>(k / 40), 1, 1));
    std::vector<PageSpec> pages(300);
    pages[0].fields = fields;
    fixture.setPages(pages);
    std::vector<BYTE> image;
    roundTrip(&image);
    const DWORD table = PageTableOffset(image);
    const DWORD shared = PageRecord(image, 0);
    // The table is a count word followed by three-byte pointers. From here on all 300 pages name
    // the record with 100 objects, which claims 30000 objects or 60000 bytes of offsets.
    for (DWORD p = 1; p < 300; ++p) putFar(image, table + 2 + 3 * p, shared);
    resum(image);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.project().pageCount, 300);
    EXPECT_EQ(decoded.fieldCount(0), 100);
    std::size_t offsetBytes = 0;  // two per field object of a page record
    for (WORD p = 0; p < 300; ++p) offsetBytes += 2 * std::size_t{decoded.fieldCount(p)};
    // The sum is over all pages, so this fails if the limit is applied to each page by itself.
    EXPECT_LE(offsetBytes, image.size());
}

// The object lists of a decoded page object table: {marker, page, records of 14 words}.
struct DecodedList {
    SHORT marker;
    WORD page;
    std::vector<std::vector<WORD>> objects;
};
// Follows the pointer at 706 of the project to a 70-byte table, then its list heads of 10 bytes,
// then each head's array of pointers to 28-byte records. A table that does not resolve gives no
// lists, so callers assert the size before they index.
std::vector<DecodedList> objectLists(Decoded& decoded) {
    std::vector<DecodedList> lists;
    VADDR table = 0;
    std::memcpy(&table, reinterpret_cast<BYTE*>(&decoded.project()) + 706, 4);
    const BYTE* bytes = win32::resolve(table, 70).data();
    if (!bytes) return lists;
    WORD count = 0;
    VADDR heads = 0;
    std::memcpy(&count, bytes + 56, 2);
    std::memcpy(&heads, bytes + 58, 4);
    for (WORD i = 0; i < count; ++i) {
        const BYTE* head = win32::resolve(heads + 10 * i, 10).data();
        DecodedList list{static_cast<SHORT>(head[0] | head[1] << 8), static_cast<WORD>(head[2] | head[3] << 8), {}};
        const WORD objects = static_cast<WORD>(head[4] | head[5] << 8);
        VADDR array = 0;
        std::memcpy(&array, head + 6, 4);
        for (WORD k = 0; k < objects; ++k) {
            VADDR record = 0;
            std::memcpy(&record, win32::resolve(array + 4 * k, 4).data(), 4);
            std::vector<WORD> words(14);
            std::memcpy(words.data(), win32::resolve(record, 28).data(), 28);
            list.objects.push_back(words);
        }
        lists.push_back(list);
    }
    return lists;
}

TEST_F(UploadPagesTest, ThePageObjectSectionOfKindOneHoldsOneListOfWordFours) {
    fixture.setPages({{"", {}}});
    std::vector<BYTE> image;
    roundTrip(&image);
    // 58 bytes of head, a count word and two records of 7 bytes.
    std::vector<BYTE> element(52 + 6 + 2 + 2 * 7, 0);
    element[4] = 1;
    element[5] = 9;
    // Pointers are offsets into the whole image, so the list's place is computed from where
    // appendElement will put the element: 58 bytes behind the present end.
    const DWORD list = static_cast<DWORD>(image.size()) + 58;
    putFar(element, 37, list);
    element[58] = 2;
    // Bytes 4 and 5 of a record form a little-endian word that comes back as word 4 of the decoded
    // object.
    element[60 + 4] = 0x34;
    element[60 + 5] = 0x12;
    element[67 + 4] = 0x78;
    appendElement(image, 39, element);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    const auto lists = objectLists(decoded);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].marker, 10);
    ASSERT_EQ(lists[0].objects.size(), 2u);
    EXPECT_EQ(lists[0].objects[0][4], 0x1234);
    EXPECT_EQ(lists[0].objects[1][4], 0x78);
    const BYTE* project = reinterpret_cast<BYTE*>(&decoded.project());
    VADDR table = 0;
    std::memcpy(&table, project + 706, 4);
    // The element's byte 5 comes back in byte 2 of the table.
    EXPECT_EQ(win32::resolve(table, 70)[2], 9);
    EXPECT_EQ(project[702], 1);
}

TEST_F(UploadPagesTest, ThePageObjectSectionListsObjectsByKindAndByPage) {
    fixture.setPages({{"", {}}, {"", {}}});
    std::vector<BYTE> image;
    roundTrip(&image);
    // The element's future start; it is right only as long as nothing else is appended to the
    // image first.
    const DWORD at = static_cast<DWORD>(image.size());
    std::vector<BYTE> element(52 + 6 * 2, 0);
    element[3] = 1;
    element[4] = 3;
    // Most bytes differ so that a swapped one shows. The first four become words 0 to 3 and the
    // next four words 6 to 9; bytes 9 and 10 form word 4, 0x0105, and bytes 11 and 12 form word
    // 11, 0xFFFF.
    const BYTE object[16] = {1, 2, 3, 4, 6, 7, 8, 9, 0xFD, 0x05, 0x01, 0xFF, 0xFF, 0, 0, 0};
    auto addList = [&](DWORD pointer) {
        // The pointer is set before the list is appended, while the element's size is still the
        // list's offset.
        putFar(element, pointer, at + static_cast<DWORD>(element.size()));
        element.push_back(1);
        element.push_back(0);
        element.insert(element.end(), object, object + 16);
    };
    // Pointer 0 of each of the two tables stays zero, and the result must have two lists only:
    // empty pointers give none.
    addList(7 + 3 * 1);  // objects of kind 2
    addList(49 + 3 * 1);  // page 1's own list
    appendElement(image, 39, element);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    const auto lists = objectLists(decoded);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].marker, 2);
    EXPECT_EQ(lists[1].marker, 100);
    EXPECT_EQ(lists[1].page, 1);
    const std::vector<WORD> words{1, 2, 3, 4, 0x0105, 5, 6, 7, 8, 9, 0, 0xFFFF, 0, 0};
    EXPECT_EQ(lists[0].objects.at(0), words);
    EXPECT_EQ(lists[1].objects.at(0), words);
}

// Recipe values: a page of a word at offset 0 and a byte at offset 2 in
// three parameter sets, encoded inline; the upload reads them from the
// image, from the caller's recipe source block or from the caller's
// recovery data, whichever the callbacks and the element name.
class RecipeValuesTest : public UploadPagesTest {
protected:
    static constexpr WORD kSets = 3;
    static constexpr DWORD kSetSize = 3;
    // The encoded image and the offset of its inline data area.
    std::vector<BYTE> encode() {
        // The last argument is the value's offset in a set: the word takes bytes 0 and 1, the byte
        // takes byte 2.
        FieldBytes word = DataField(0, 0, 2, 2, 1, 0), byte = DataField(0, 1, 1, 1, 1, 2);
        word[95] = byte[95] = 2;
        // The fields must exist before setNumbers, which writes into the project's records.
        fixture.setPages({{"", {word, byte}, kSets}});
        setNumbers(fixture.field(0, 0), {1000, 2000, 3000});
        setNumbers(fixture.field(0, 1), {7, 8, 9});
        std::vector<BYTE> image;
        roundTrip(&image);
        const DWORD element = DirectorySlot(image, 12);
        // The offset below is right for one entry only: 10 bytes of head, 8 of entry and the
        // 2-byte source kind, then the data.
        EXPECT_EQ(U16(image, element + 4), 1);
        dataAt = element + 10 + 8 + 2;
        return image;
    }
    // Builds a number folder at byte 40 of the field: record i covers just the value i, so looking
    // up a set number finds that set's value. The word at 46 is 1 for numbers; a text folder has 0
    // there.
    void setNumbers(BYTE* field, const std::vector<DWORD>& values) {
        const HGLOBAL block = fixture.project.keepBlock(GlobalAlloc(GHND, sizeof(sFOLDERREC) * values.size()));
        auto* records = win32::resolveAs<sFOLDERREC>(block);
        for (std::size_t i = 0; i < values.size(); ++i)
            records[i] = {static_cast<SHORT>(i), static_cast<SHORT>(i), 0, values[i], {}};
        const WORD count = static_cast<WORD>(values.size()), numbers = 1;
        std::memcpy(field + 40, &count, 2);
        std::memcpy(field + 42, &block, 4);
        std::memcpy(field + 46, &numbers, 2);
    }
    // The values of a field's recipe folder, set by set.
    static std::vector<DWORD> values(const BYTE* field) {
        std::vector<DWORD> out;
        for (SHORT set = 0; set < kSets; ++set) {
            DWORD value = 0;
            // Stops at the first set without a value, so the length of the result tells how many
            // sets from the first on were decoded.
            if (!ExpGetValueFromFolder(reinterpret_cast<const sFOLDER*>(field + 40), set, &value, 0)) break;
            out.push_back(value);
        }
        return out;
    }
    // A data area of the three sets with the values given.
    static std::vector<BYTE> dataArea(const std::vector<WORD>& words, const std::vector<BYTE>& bytes) {
        std::vector<BYTE> data;
        for (std::size_t s = 0; s < words.size(); ++s) {
            // Sets follow each other without padding, words low byte first: 1000 with 7 becomes
            // 0xE8, 0x03, 0x07. `bytes` must be at least as long as `words`.
            data.push_back(static_cast<BYTE>(words[s]));
            data.push_back(static_cast<BYTE>(words[s] >> 8));
            data.push_back(bytes[s]);
        }
        return data;
    }
    DWORD dataAt = 0;
};

TEST_F(RecipeValuesTest, TheImagesOwnValuesComeBackWithTheParameterSetCount) {
    const std::vector<BYTE> image = encode();
    // Checks the encoder's own layout first, so that a wrong value after the upload points to the
    // decoder.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + dataAt, image.begin() + dataAt + 9),
              dataArea({1000, 2000, 3000}, {7, 8, 9}));
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(U16(std::vector<BYTE>(decoded.page(0), decoded.page(0) + 76), 60), kSets);
    EXPECT_EQ(values(decoded.field(0, 0)), (std::vector<DWORD>{1000, 2000, 3000}));
    EXPECT_EQ(values(decoded.field(0, 1)), (std::vector<DWORD>{7, 8, 9}));
    EXPECT_EQ(decoded.field(0, 0)[46], 1);  // a number folder
}

TEST_F(RecipeValuesTest, TheCallersDataIsReadFromItsDataStart) {
    const std::vector<BYTE> image = encode();
    // These differ from the values in the image, so a decoder that read the image after all would
    // be noticed.
    const std::vector<BYTE> data = dataArea({11, 12, 13}, {21, 22, 23});
    // A recovery file of one record in format 0 (14 bytes) and in format 1
    // (16 bytes): the data start behind the records.
    auto recoveryFile = [&](BYTE format) {
        // The head is 12 bytes long and one record follows, which puts the data at 28 in format 1
        // and at 26 in format 0.
        std::vector<BYTE> file(12 + (format == 1 ? 16 : 14), 0);
        file[0] = format;
        file[9] = 1;  // big-endian record count
        file.insert(file.end(), data.begin(), data.end());
        return file;
    };
    // Cutting 5 of the 9 data bytes leaves 4: the whole first set and one byte of the second. A
    // set that is not complete must give no value.
    auto shortened = [](std::vector<BYTE> file, std::size_t by) {
        file.resize(file.size() - by);
        return file;
    };
    // The caller's recipe source block: its data at 23 plus its byte 12.
    std::vector<BYTE> source(23 + 5, 0xEE);
    source[12] = 5;
    source.insert(source.end(), data.begin(), data.end());
    struct Case {
        const char* what;
        std::vector<BYTE> block;
        bool recovery;   // else the recipe source block, with the element's kind 3
        std::vector<DWORD> words, bytes;
    } cases[] = {
        {"recovery data of format 0", recoveryFile(0), true, {11, 12, 13}, {21, 22, 23}},
        {"recovery data of format 1", recoveryFile(1), true, {11, 12, 13}, {21, 22, 23}},
        {"recovery data that ends in the second set", shortened(recoveryFile(1), 5), true, {11}, {21}},
        {"the recipe source block", source, false, {11, 12, 13}, {21, 22, 23}},
        {"a recipe source block shorter than its skip", std::vector<BYTE>(20, 0), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> changed = image;
        if (!c.recovery) {
            // Only the source kind changes. The inline data stay in the image and must be passed
            // over.
            changed[dataAt - 2] = 3;  // the caller's block holds the values
            resum(changed);
        }
        const HGLOBAL block = GlobalAlloc(GHND, c.block.size());
        std::memcpy(win32::resolve(block, c.block.size()).data(), c.block.data(), c.block.size());
        Decoded decoded(fixture.upload(changed, [&](saveget::UploadCallbacks& callbacks) {
            if (c.recovery) {
                // Recovery data are offered by flag, handle and size together; the element's
                // source kind is left as encoded.
                callbacks.uploadFlags |= 0x04;
                callbacks.recoveryData = block;
                callbacks.recoveryDataSize = static_cast<WORD>(c.block.size());
            } else {
                callbacks.recipeSource = block;
            }
        }));
        // Freed before the values are read, so the folders must hold copies and not point into the
        // caller's block.
        GlobalFree(block);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(values(decoded.field(0, 0)), c.words);
        EXPECT_EQ(values(decoded.field(0, 1)), c.bytes);
    }
}

TEST_F(RecipeValuesTest, ATextValueComesBackAsTheFieldsCharactersInTheStringPool) {
    FieldBytes text = DataField(0, 0, 4, 4, 1, 0);
    text[95] = 2;
    fixture.setPages({{"", {text}, 2}});
    // The list goes to offset 40, the recipe folder, instead of the field's value list at 30. Its
    // ranges are the set numbers 0 and 1.
    fixture.setTexts(fixture.field(0, 0), {{0, 0, fixture.string("ab")}, {1, 1, fixture.string("wxyz")}}, 40);
    std::vector<BYTE> image;
    roundTrip(&image);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    // In a text folder the value of a set is a string number, which text() then looks up.
    const std::vector<DWORD> numbers = values(decoded.field(0, 0));
    ASSERT_EQ(numbers.size(), 2u);
    // The panel holds the text padded to the field's four characters.
    EXPECT_EQ(decoded.text(static_cast<WORD>(numbers[0])), "ab  ");
    EXPECT_EQ(decoded.text(static_cast<WORD>(numbers[1])), "wxyz");
    EXPECT_EQ(decoded.field(0, 0)[46], 0);  // a text folder
}

TEST_F(RecipeValuesTest, EntryCountsAndKindsThatPassTheImageDecodeNoValues) {
    const std::vector<BYTE> image = encode();
    // Undoes the sum made in encode() to get back to the start of the element.
    const DWORD element = dataAt - 2 - 8 - 10;
    struct Case {
        const char* what;
        DWORD at;
        WORD value;
    } cases[] = {
        {"an entry count whose entries pass the image", element + 4, 0xFFFF},
        {"a source kind of its own", dataAt - 2, 7},
        {"a kind 3 without a source block", dataAt - 2, 3},
        {"a set size that reaches past the data", element + 10 + 6, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> changed = image;
        changed[c.at] = static_cast<BYTE>(c.value);
        changed[c.at + 1] = static_cast<BYTE>(c.value >> 8);
        resum(changed);
        Decoded decoded(upload(changed));
        ASSERT_TRUE(decoded);
        // Set 0 starts at the beginning of the data whatever the set size is, so it is still read.
        // With a set size of 0xFFFF the next set would start 65535 bytes further on.
        const std::size_t expected = c.at == element + 10 + 6 ? 1 : 0;  // only set 0 lies in the data
        EXPECT_EQ(values(decoded.field(0, 0)).size(), expected);
    }
}

// The picture block (the character font's head and glyph rows) and the
// bitmap table of two pictures with their placements, encoded in full
// records and uploaded.
class PictureUploadTest : public UploadPagesTest {
protected:
    static constexpr DWORD kFontHead = 44, kGlyphBytes = 8, kGlyphs = 2;
    static constexpr const char* kFontName = "Mirak panel font of thirty-one.";  // 31 characters
    std::vector<BYTE> encode() {
        // The field only gives the image a page with something on it; the checks are about the
        // project's picture data.
        fixture.setPages({{"", {DataField(0, 0, 2, 2)}}});
        BYTE* p = reinterpret_cast<BYTE*>(&fixture.project.project());
        font.assign(kFontHead + kGlyphs * kGlyphBytes, 0);
        // The 31 characters fill bytes 4 to 34, and byte 35 stays zero.
        std::memcpy(font.data() + 4, kFontName, 31);
        font[36] = 8;  // cell height
        font[37] = 8;  // cell width
        font[42] = kGlyphs;
        // An odd factor gives each of the 16 glyph bytes a value of its own, so a shifted or
        // swapped row shows.
        for (DWORD i = kFontHead; i < font.size(); ++i) font[i] = static_cast<BYTE>(i * 37);
        const VADDR fontBlock = fixture.project.keep(font.size());
        std::memcpy(win32::resolve(fontBlock, font.size()).data(), font.data(), font.size());
        std::memcpy(p + 726, &fontBlock, 4);
        const VADDR entries = fixture.project.keep(2 * 31);
        BYTE* e = win32::resolve(entries, 2 * 31).data();
        for (DWORD i = 0; i < 2; ++i) {
            BYTE* entry = e + 31 * i;
            std::memcpy(entry, i == 0 ? "PUMP" : "VALVE", i == 0 ? 4 : 5);
            const HGLOBAL dib = fixture.project.keepBlock(CreateDIB(16, 8, 1));
            BYTE* bits = FindDIBBits(win32::resolve(dib).data());
            // A row of 16 one-bit pixels takes 2 bytes and is padded to 4, so the picture has 32
            // bytes of which only the first two of each row carry pixels.
            for (DWORD r = 0; r < 8; ++r) {
                bits[4 * r] = static_cast<BYTE>(0x11 * (r + i));
                bits[4 * r + 1] = static_cast<BYTE>(0xF0 >> r);
            }
            std::memcpy(entry + 9, &dib, 4);
            // 2 by 1 cells of the font's 8 by 8 pixels make the 16 by 8 bitmap created above, so
            // these numbers must change together with CreateDIB's.
            entry[17] = 2;  // cells
            entry[19] = 1;
            entry[21] = 1;  // one placement
            const VADDR placement = fixture.project.keep(14);
            BYTE* place = win32::resolve(placement, 14).data();
            place[0] = 3;
            // The placement holds the picture's index, which tells the two apart when they come
            // back.
            place[4] = static_cast<BYTE>(i);
            place[6] = 5;
            place[10] = 6;
            std::memcpy(entry + 23, &placement, 4);
            // Kept for the comparison after the upload.
            rows[i] = std::vector<BYTE>(bits, bits + 32);
        }
        const WORD count = 2;
        std::memcpy(p + 716, &count, 2);
        std::memcpy(p + 722, &entries, 4);
        fixture.callbacks.optionFlagsA |= 0x02;  // full picture records
        std::vector<BYTE> image;
        roundTrip(&image);
        return image;
    }
    // A block that does not resolve gives an empty vector, which the tests use to see that no font
    // block was stored.
    static std::vector<BYTE> blockAt(const BYTE* record, std::size_t at, std::size_t size) {
        VADDR block = 0;
        std::memcpy(&block, record + at, 4);
        const auto bytes = win32::resolve(block, size);
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    }
    std::vector<BYTE> font;
    std::vector<BYTE> rows[2];
};

TEST_F(PictureUploadTest, TheFontBlockAndThePicturesComeBackAndNoPointerIsOverwritten) {
    const std::vector<BYTE> image = encode();
    ASSERT_NE(DirectorySlot(image, 42), 0u);
    ASSERT_NE(DirectorySlot(image, 51), 0u);
    Decoded decoded(upload(image));
    ASSERT_TRUE(decoded);
    const BYTE* p = reinterpret_cast<const BYTE*>(&decoded.project());
    std::vector<BYTE> expectedFont = font;
    expectedFont[0] = 1;  // the layout flag of full records
    EXPECT_EQ(blockAt(p, 726, font.size()), expectedFont);
    // Only the first 8 characters fit here: the bytes from 742 on belong to the touch block, and a
    // name copied in full would run over its flags and pointer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 734), 8), std::string(kFontName, 8));
    // The touch block's flags at 742 and its pointer at 746 are not the font name's.
    EXPECT_EQ(std::vector<BYTE>(p + 742, p + 766), std::vector<BYTE>(24, 0));
    ASSERT_EQ(U16(std::vector<BYTE>(p, p + 1002), 714), 2);
    ASSERT_EQ(U16(std::vector<BYTE>(p, p + 1002), 716), 2);
    // Both tables hold entries of 31 bytes for the same pictures. The one at 718 has the bitmap
    // and its size in pixels, the one at 722 the size in cells and the placements.
    const std::vector<BYTE> first = blockAt(p, 718, 62), second = blockAt(p, 722, 62);
    for (DWORD i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const BYTE* one = first.data() + 31 * i;
        const BYTE* two = second.data() + 31 * i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(one)), i == 0 ? "PUMP" : "VALVE");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(two)), i == 0 ? "PUMP" : "VALVE");
        EXPECT_EQ(U16(first, 31 * i + 17), 16);  // pixels
        EXPECT_EQ(U16(second, 31 * i + 17), 2);  // cells
        HGLOBAL dib = 0;
        std::memcpy(&dib, one + 9, 4);
        ASSERT_NE(dib, 0u);
        const BYTE* bits = FindDIBBits(win32::resolve(dib).data());
        std::vector<BYTE> back(bits, bits + 32);
        // Bytes 2 and 3 of a row are padding without pixels and need not come back, so they are
        // cleared on both sides.
        for (DWORD r = 0; r < 8; ++r) back[4 * r + 2] = back[4 * r + 3] = rows[i][4 * r + 2] = rows[i][4 * r + 3] = 0;
        EXPECT_EQ(back, rows[i]);
        const std::vector<BYTE> placement{3, 0, 0, 0, static_cast<BYTE>(i), 0, 5, 0, 0, 0, 6, 0, 0, 0};
        EXPECT_EQ(blockAt(two, 23, 14), placement);
    }
}

TEST_F(PictureUploadTest, TheCallersColourTableColoursThePictures) {
    const std::vector<BYTE> image = encode();
    // Two entries of four bytes, one for each colour of a one-bit picture. The values are distinct
    // so that swapped entries or channels show.
    const std::vector<BYTE> colours = {0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0};
    const VADDR table = fixture.project.keep(colours.size());
    std::memcpy(win32::resolve(table, colours.size()).data(), colours.data(), colours.size());
    struct Case {
        const char* what;
        VADDR table;
        std::vector<BYTE> palette;
    } cases[] = {
        {"the caller's table", table, colours},
        {"no table: black and white", 0, {0, 0, 0, 0, 255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded decoded(fixture.upload(image, [&](saveget::UploadCallbacks& callbacks) { callbacks.bitmapColours = c.table; }));
        ASSERT_TRUE(decoded);
        const BYTE* p = reinterpret_cast<const BYTE*>(&decoded.project());
        const std::vector<BYTE> first = blockAt(p, 718, 31);
        HGLOBAL dib = 0;
        // The first picture is enough: the table applies to the upload, not to a single picture.
        std::memcpy(&dib, first.data() + 9, 4);
        ASSERT_NE(dib, 0u);
        const BYTE* palette = FindDIBPalette(win32::resolve(dib).data());
        EXPECT_EQ(std::vector<BYTE>(palette, palette + 8), c.palette);
    }
}

TEST_F(PictureUploadTest, BitmapsNeedThePictureBlockAndItsCountsStayInTheImage) {
    const std::vector<BYTE> image = encode();
    const DWORD directory = FarPtr(image, 25), block = DirectorySlot(image, 42), table = DirectorySlot(image, 51);
    struct Case {
        const char* what;
        DWORD at;
        std::vector<BYTE> bytes;
        // A range and not a number, since a common count of 0xFFFF makes the decoder try picture
        // bytes as pointers and how many of them lead to a picture is not fixed. The two real ones
        // must be there.
        WORD leastPictures, mostPictures;
        WORD glyphs;  // the font block's glyph count after the upload
    } cases[] = {
        {"no picture block", directory + 42, {0, 0, 0}, 0, 0, 0},
        {"a glyph count whose rows pass the image", block + 42, {0xFF, 0x7F}, 2, 2, 0},
        // The pointers behind the table's own are picture bytes read as pointers.
        {"a common count whose pointers pass the image", table + 2, {0xFF, 0xFF}, 2, 0xFFFF, kGlyphs},
        {"a picture pointer past the image", table + 6, {0x7F, 0xFF, 0x7F}, 1, 1, kGlyphs},
        // No common pictures and no large list: the whole count (here 1) is read.
        {"a common count of 0", table + 2, {0, 0, 1, 0}, 1, 1, kGlyphs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> changed = image;
        std::copy(c.bytes.begin(), c.bytes.end(), changed.begin() + c.at);
        // Also needed for the directory case, as the directory is part of the summed data.
        resum(changed);
        Decoded decoded(upload(changed));
        ASSERT_TRUE(decoded);
        const BYTE* record = reinterpret_cast<const BYTE*>(&decoded.project());
        const std::vector<BYTE> p(record, record + 1002);
        EXPECT_GE(U16(p, 714), c.leastPictures);
        EXPECT_LE(U16(p, 714), c.mostPictures);
        const std::vector<BYTE> fontHead = blockAt(record, 726, 44);
        // Without a picture block there is no font at all. A block with too large a glyph count
        // keeps its head with a count of 0, and its pictures are still read.
        if (c.glyphs == 0 && c.mostPictures == 0) EXPECT_TRUE(fontHead.empty());
        else EXPECT_EQ(U16(fontHead, 42), c.glyphs);
    }
}

}  // namespace
}  // namespace savegettest
