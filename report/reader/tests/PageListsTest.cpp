/*
 * Builds small project images in memory and checks the lists CProject makes of a page's touch
 * objects, trend buffers, pictures and variables. A test fills blocks of a BareProject, attaches
 * the image with setProjectHandle, calls one of the Prepare methods and then walks the result with
 * the matching GetNext method, whose cursor belongs to the project. The checks also cover damaged
 * counts and ranges, lists left over from an earlier call, and that conversions change the listed
 * copies and not the image. The last part sorts page objects by the layer byte of their records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ProjectFixture.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// Copies through memcpy because many offsets, such as 9 or 171, are not aligned for the type.
// Callers name T explicitly so that the number of bytes written does not depend on the argument's
// type.
template <typename T>
void put(BYTE* bytes, std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

class PageListsTest : public ::testing::Test {
protected:
    PageListsTest() {
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    }
    ~PageListsTest() override { win32::setMessageBoxPresenter(saved_); }

    // A touch block of `version` with one page entry (page index `page`)
    // holding records of the given kinds.
    void touchPage(WORD version, WORD page, const std::vector<BYTE>& kinds, DWORD trendId = 0) {
        const VADDR block = image_.block(66);
        BYTE* b = image_.bytes(block);
        put<WORD>(b, 6, version);
        b[8] = 2;
        const VADDR entry = image_.block(10);
        entry_ = entry;
        put<WORD>(image_.bytes(entry), 2, page);
        put<WORD>(image_.bytes(entry), 4, static_cast<WORD>(kinds.size()));
        const VADDR pointers = image_.block(4 * kinds.size());
        put<DWORD>(image_.bytes(entry), 6, pointers);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const VADDR record = image_.block(909);
            records_.push_back(record);
            image_.bytes(record)[0] = kinds[i];
            image_.bytes(record)[2] = 0x33;  // drawing level of the object header
            put<DWORD>(image_.bytes(record), 171, trendId);
            put<WORD>(image_.bytes(record), 44, static_cast<WORD>(i));
            put<DWORD>(image_.bytes(pointers), 4 * i, record);
        }
        put<WORD>(b, 56, 1);
        put<DWORD>(b, 58, entry);
        image_.setDword(kObjectFlags, 1);
        image_.setDword(kTouchDescriptor, block);
        // One page more than the entry's index, so the entry's page exists. The handle is set
        // last, when the image is complete.
        image_.setWord(kPageCount, static_cast<WORD>(page + 1));
        project_.setProjectHandle(image_.get());
    }

    // Picture "LOGO" (bitmap block `handle`) with variant "LOGO_V" placed on
    // pages 2 and 5 and used by a touch object.
    void logoPicture(DWORD handle) {
        // The picture and its variant are parallel 31-byte records that share an index; the
        // variant names its uses at 23. The second word of a use tells a page (0) from a touch
        // object (1), and the third is a zero-based page index: 1 and 4 stand for pages 2 and 5.
        const VADDR pictures = image_.block(31);
        put<WORD>(image_.bytes(pictures), 21, 1);
        put<DWORD>(image_.bytes(pictures), 9, handle);
        std::memcpy(image_.bytes(pictures), "LOGO", 4);
        const VADDR variants = image_.block(31);
        const VADDR uses = image_.block(3 * 14);
        BYTE* v = image_.bytes(variants);
        std::memcpy(v, "LOGO_V", 6);
        put<WORD>(v, 21, 3);
        put<DWORD>(v, 23, uses);
        BYTE* u = image_.bytes(uses);
        const WORD useRows[3][3] = {{100, 0, 1}, {100, 0, 4}, {100, 1, 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) put<WORD>(u, 14 * i + 2 * j, useRows[i][j]);
        image_.setWord(kPictureCount, 1);
        image_.setDword(kPictures, pictures);
        image_.setDword(kPictureUses, variants);
        project_.setProjectHandle(image_.get());
    }

    // The drawing layers of the touch list in cursor order.
    std::vector<int> listedLayers(int count) {
        std::vector<int> layers;
        for (int i = 0; i < count; ++i) layers.push_back(project_.GetNextTouchDescriptor()->Record()[2]);
        return layers;
    }

    std::vector<BYTE> recordBytes(std::size_t i) {
        const BYTE* b = image_.bytes(records_[i]);
        return std::vector<BYTE>(b, b + 909);
    }

    win32::MessageBoxPresenter saved_;
    rptest::BareProject image_;
    CProject project_;
    std::vector<VADDR> records_;
    VADDR entry_ = 0;
};

TEST_F(PageListsTest, PagesWithoutEntriesGiveEmptyLists) {
    touchPage(3, 0, {2, 3});
    EXPECT_EQ(project_.PreparePageTouchesListEx(0, false), 2);
    // The call before the loop leaves two entries, so an old list that was not cleared would show
    // up here. The numbers cover special pages (0x8001 and up), an index past the page count and
    // an unknown page code.
    for (int page : {0x800A, 0x8001, 0x8009, 5, 0xEE00}) {
        EXPECT_EQ(project_.PreparePageTouchesListEx(page, false), 0) << page;
        EXPECT_EQ(project_.GetNextTouchDescriptor(), nullptr) << page;
    }
}

// A project without touch objects answers 0 with an empty list, not the list
// the project read before it left behind.
TEST_F(PageListsTest, ProjectWithoutTouchObjectsEmptiesTheList) {
    touchPage(3, 0, {2, 3});
    ASSERT_EQ(project_.PreparePageTouchesListEx(0, false), 2);
    // Clears the flag but leaves the touch descriptor in the image, so the flag alone decides that
    // there are no touch objects. The image is attached again to make the project take in the
    // change.
    image_.setDword(kObjectFlags, 0);
    project_.setProjectHandle(image_.get());
    EXPECT_EQ(project_.PreparePageTouchesListEx(0, false), 0);
    EXPECT_EQ(project_.GetNextTouchDescriptor(), nullptr);
}

TEST_F(PageListsTest, TouchListCyclesAndSkipsTrendBuffers) {
    touchPage(3, 0, {2, 7, 5, 8});
    ASSERT_EQ(project_.PreparePageTouchesListEx(0, false), 3);
    std::vector<CTouchDesc*> seen;
    // Kind 7 is a trend buffer and is left out, which leaves three descriptors. Five reads visit
    // 0, 1, 2, 0, 1 and return the same objects again, not new copies.
    for (int i = 0; i < 5; ++i) seen.push_back(project_.GetNextTouchDescriptor());
    EXPECT_EQ(seen[0]->touchKind, 2);
    EXPECT_EQ(seen[1]->touchKind, 5);
    EXPECT_EQ(seen[2]->touchKind, 8);
    EXPECT_EQ(seen[3], seen[0]);
    EXPECT_EQ(seen[4], seen[1]);
    // The listed record is cut to the length that belongs to its kind and version, 703 bytes here,
    // although the image block behind it has 909.
    EXPECT_EQ(seen[2]->Record().size(), 703u);
    EXPECT_TRUE(project_.IsOOTC());
    EXPECT_EQ(project_.GetNumOfTouches(), 3);
    // Trend buffers of version 3 are listed by the trend buffer lists only.
    EXPECT_EQ(project_.PreparePageTrendBufferList(0), 1);
}

TEST_F(PageListsTest, PageObjectsGetTheirClassInTheCopyOnly) {
    // Five records give three touch descriptors, since kinds 7 and 12 are not listed. Kind 8 comes
    // out on layer 7, kind 24 on layer 10 and kind 28 on layer 1. Each of these layers replaces
    // the 0x33 in the descriptor's copy, while the image bytes must keep 0x33.
    touchPage(4, 0, {8, 7, 24, 28, 12}, 77);
    const std::vector<BYTE> before = recordBytes(0);
    ASSERT_EQ(project_.PreparePageTouchesListEx(0, false), 3);
    CTouchDesc* window = project_.GetNextTouchDescriptor();
    CTouchDesc* text = project_.GetNextTouchDescriptor();
    CTouchDesc* area = project_.GetNextTouchDescriptor();
    ASSERT_NE(dynamic_cast<CGraphicObject*>(window), nullptr);
    EXPECT_EQ(dynamic_cast<CTextBasedFieldObject*>(window), nullptr);
    EXPECT_EQ(window->Record()[2], 7);
    EXPECT_NE(dynamic_cast<CTextBasedFieldObject*>(text), nullptr);
    EXPECT_EQ(text->Record()[2], 10);
    EXPECT_EQ(text->Record().size(), 167u);
    EXPECT_EQ(text->GetVertAlignment(), 2);  // converted from its header
    EXPECT_NE(dynamic_cast<CAreaBasedFieldObject*>(area), nullptr);
    EXPECT_EQ(area->Record()[2], 1);
    EXPECT_EQ(recordBytes(0), before);
    for (std::size_t i = 0; i < records_.size(); ++i) EXPECT_EQ(image_.bytes(records_[i])[2], 0x33) << i;

    EXPECT_EQ(project_.PrepareAllTrendBufferList(), 1);
    // Each record carries the id 77, yet the lookup answers with the trend buffer, so it searches
    // the trend list and not the touch objects. Field 2 then leads to the kind 24 object, whose
    // link word is 2.
    EXPECT_EQ(project_.GetCommonObject(77)->touchKind, 7);
    EXPECT_EQ(project_.GetCommonObject(78), nullptr);
    EXPECT_EQ(project_.getObjectAssociatedWithField(2), text);
    EXPECT_EQ(project_.getObjectAssociatedWithField(9), nullptr);
}

TEST_F(PageListsTest, OldTouchCellsAreReadAsCells) {
    touchPage(1, 0, {});
    // Version 1 has no array of record addresses: the entry points straight at 28-byte cells. The
    // count claims three, but the block ends after two, and the list stops there. The second cell
    // is all zeros and is listed all the same.
    const VADDR cells = image_.block(2 * 28);
    BYTE* c = image_.bytes(cells);
    put<WORD>(c, 8, 0x0205);
    put<WORD>(c, 12, 2);
    put<WORD>(c, 14, 3);
    put<WORD>(c, 16, 5);
    put<WORD>(c, 18, 8);
    BYTE* entry = image_.bytes(entry_);
    put<WORD>(entry, 4, 3);  // one more than the block holds
    put<DWORD>(entry, 6, cells);
    ASSERT_EQ(project_.PreparePageTouchesListEx(0, false), 2);
    CTouchDesc* cell = project_.GetNextTouchDescriptor();
    EXPECT_FALSE(cell->HasRecord());
    EXPECT_TRUE(cell->IsMacroAttached());
    // Rows and columns in a cell count from 1 and include both ends. Left column 5 at 8 pixels
    // gives x = (5 - 1) * 8 = 32, and rows 2 to 3 at 16 pixels give a height of 2 * 16 = 32.
    EXPECT_EQ(cell->GetPosition(8, 16).x, 32);
    EXPECT_EQ(cell->GetSize(8, 16).cy, 32);
}

TEST_F(PageListsTest, PicturePagesText) {
    logoPicture(0);
    // With the third argument false each use is an entry, three in all; with true the uses of one
    // picture fold into a single entry. The folded list stays prepared for the page texts below.
    ASSERT_EQ(project_.PreparePagePicturesList(0xFFFF, 0xFFFF, false, true), 3);
    EXPECT_EQ(project_.PreparePagePicturesList(0xFFFF, 0xFFFF, true, true), 1);
    bmp_desc out;
    EXPECT_EQ(project_.GetNextBitmapDescriptor(out), 0);
    EXPECT_STREQ(out.name, "LOGO_V");
    // The filter holds page numbers from 1, while the uses hold indexes from 0. The use by a touch
    // object belongs to no page, so it is reported even if none of the wanted pages matches.
    CUIntArray pages;
    for (UINT p = 1; p <= 5; ++p) pages.Add(p);
    EXPECT_STREQ(project_.GetListOfPicturesPages(0, &pages), "Pages: 2,5 (also used for touches or dynamic graphics)");
    CUIntArray none;
    none.Add(3);
    EXPECT_STREQ(project_.GetListOfPicturesPages(0, &none), "Used for touches or dynamic graphics");
    EXPECT_EQ(project_.PreparePagePicturesList(4, 0, false, false), 1);
    EXPECT_NE(project_.GetBitmapDescByName("LOGO"), nullptr);
}

TEST_F(PageListsTest, APagesPictureWrapsItsBitmapBlock) {
    const VADDR dib = image_.block(40);
    logoPicture(dib);
    ASSERT_EQ(project_.PreparePagePicturesList(4, 0, false, false), 1);
    // The wrapper is found under the picture's name, not the variant's, although the listed
    // descriptor shows the variant's name. An unknown name gives a null wrapper and a zero handle.
    const CBitmap* wrapper = project_.GetBitmapByName("LOGO");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(project_.GetHDIBByName("LOGO"), dib);
    EXPECT_EQ(project_.GetBitmapByName("LOGO_V"), nullptr);
    EXPECT_EQ(project_.GetHDIBByName("OTHER"), 0u);

    // The wrapper goes with the list; the block stays the image's.
    project_.FreeBitmapsList();
    EXPECT_EQ(project_.GetBitmapByName("LOGO"), nullptr);
    EXPECT_EQ(win32::resolve(dib).size(), 40u);

    // The lists of all pages carry no wrapper.
    ASSERT_EQ(project_.PreparePagePicturesList(0xFFFF, 0xFFFF, true, false), 1);
    EXPECT_NE(project_.GetBitmapDescByName("LOGO"), nullptr);
    EXPECT_EQ(project_.GetBitmapByName("LOGO"), nullptr);
    EXPECT_EQ(project_.GetHDIBByName("LOGO"), 0u);
}

TEST_F(PageListsTest, PageObjectsAreSortedByLayerForSoftwareForty) {
    // Layers 10, 7, 1, 5, 2, 7 in image order.
    touchPage(4, 0, {24, 8, 28, 13, 26, 9});
    const VADDR folder = image_.block(kPanelFolderSize);
    image_.setDword(kPanelInfo, folder);
    struct Case {
        BYTE minor;
        std::vector<int> layers;
    };
    const Case cases[] = {{39, {10, 7, 1, 5, 2, 7}}, {40, {1, 2, 5, 7, 7, 10}}};
    for (const Case& c : cases) {
        image_.bytes(folder)[7] = c.minor;
        // Preparing again for each case brings back image order; otherwise the second case would
        // start from a list that had already been through the sort call. Minor 39 must leave 10,
        // 7, 1, 5, 2, 7 untouched, and 40 must sort it.
        ASSERT_EQ(project_.PreparePageTouchesListEx(0, false), 6);
        project_.sortGraphicObjects();
        EXPECT_EQ(listedLayers(6), c.layers) << int(c.minor);
    }
    image_.setDword(kPanelInfo, 0);
    project_.PreparePageTouchesListEx(0, false);
    project_.sortGraphicObjects();
    EXPECT_EQ(listedLayers(6), (std::vector<int>{10, 7, 1, 5, 2, 7})) << "no panel setup folder";
    for (std::size_t i = 0; i < records_.size(); ++i) EXPECT_EQ(image_.bytes(records_[i])[2], 0x33) << i;
}

TEST(GraphicObjectArray, SortsAscendingByLayer) {
    const std::vector<std::vector<BYTE>> cases = {
        {}, {7}, {2, 1}, {1, 1, 1}, {255, 0, 128, 1},
        {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 200, 3, 3},
    };
    for (const auto& layers : cases) {
        CGraphicObjectArray objects;
        for (BYTE layer : layers) {
            auto object = std::make_unique<CGraphicObject>();
            const BYTE record[3] = {8, 0, layer};
            object->SetRecord(record, sizeof record);
            objects.push_back(std::move(object));
        }
        // Its layer counts as 0, hence the extra 0 in the expected values. Only layers are
        // compared, so the order among objects of equal layer is not checked here.
        objects.push_back(std::make_unique<CTouchDesc>());  // a cell without a record is layer 0
        objects.sort();
        std::vector<BYTE> sorted;
        for (const auto& object : objects) sorted.push_back(CGraphicObjectArray::layerOf(*object));
        std::vector<BYTE> expected = layers;
        expected.push_back(0);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
    CGraphicObject low, high;
    const BYTE a[3] = {0, 0, 1}, b[3] = {0, 0, 200};
    low.SetRecord(a, 3);
    high.SetRecord(b, 3);
    // Layers compare as unsigned bytes. Read as a signed byte, 200 would be -56 and come before 1.
    EXPECT_EQ(CGraphicObjectArray::compare(&low, &high), -1);
    EXPECT_EQ(CGraphicObjectArray::compare(&high, &low), 1);
    EXPECT_EQ(CGraphicObjectArray::compare(&low, &low), 0);
}

// One page whose field records are given.
class VariableListTest : public PageListsTest {
protected:
    // Makes page 0 with a field count at 50 and the field records' address at 52, and hands back
    // the records for the test to fill. It does not attach the image: the caller does that when
    // the records are ready.
    BYTE* fields(WORD count) {
        const VADDR pages = image_.block(76);
        const VADDR records = image_.block(count * sizeof(tagFIELDREC));
        put<WORD>(image_.bytes(pages), 50, count);
        put<DWORD>(image_.bytes(pages), 52, records);
        image_.setWord(kPageCount, 1);
        image_.setDword(kPages, pages);
        return image_.bytes(records);
    }
    // The first address byte counts up from 0x10, so each index record gives a different address
    // text and a mix-up between two of them is visible.
    VADDR indexFields(WORD count) {
        const VADDR records = image_.block(count * sizeof(tagFIELDREC));
        for (WORD i = 0; i < count; ++i) image_.bytes(records)[i * sizeof(tagFIELDREC) + 63] = static_cast<BYTE>(0x10 + i);
        return records;
    }
};

TEST_F(VariableListTest, FiveSelectorsFillTheReferenceTexts) {
    BYTE* f = fields(2);
    // Bit 0 of byte 96 says that index records follow. Three further bits here and two in byte 110
    // each claim one of them as a limit or scaling reference. All five records are claimed, so
    // none is left as an index and hasIndexes answers 0, while the second field keeps its three.
    f[96] = 0x01 | 0x04 | 0x10 | 0x40;
    f[110] = 0x01 | 0x04;
    put<WORD>(f, 97, 5);
    put<DWORD>(f, 99, indexFields(5));
    BYTE* g = f + sizeof(tagFIELDREC);
    g[96] = 0x01;
    put<WORD>(g, 97, 3);
    put<DWORD>(g, 99, indexFields(3));
    project_.setProjectHandle(image_.get());
    EXPECT_EQ(CProject::hasIndexes(reinterpret_cast<tagFIELDREC*>(f)), 0);
    EXPECT_EQ(CProject::hasIndexes(reinterpret_cast<tagFIELDREC*>(g)), 1);

    ASSERT_EQ(project_.PreparePageVariablesList(0, false), 2);
    CVariableDesc* selected = project_.GetNextVariableDescriptor();
    const CString texts[5] = {selected->limitReference[0], selected->limitReference[1], selected->scalingReference[0],
                              selected->scalingReference[1], selected->scalingReference[2]};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(texts[i].IsEmpty()) << i;
        for (int j = 0; j < i; ++j) EXPECT_STRNE(texts[i], texts[j]) << i << " " << j;
    }
    ASSERT_NE(selected->indexAddresses, nullptr);
    EXPECT_EQ(selected->indexAddresses->GetSize(), 0);
    EXPECT_EQ(selected->messages.GetSize(), 0);
    EXPECT_EQ(CProject::hasIndexes(&selected->field), 0);
    // The descriptor's copy loses the index bit, since its records were used up as references. The
    // image's field still has it, so preparing the list a second time starts from the same data.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&selected->field)[96] & 1, 0);
    EXPECT_EQ(f[96] & 1, 1);  // the image keeps its field
    EXPECT_EQ(selected->limitsFromVariables, 1u);
    EXPECT_EQ(selected->scalingFromVariables, 1u);

    CVariableDesc* plain = project_.GetNextVariableDescriptor();
    EXPECT_EQ(plain->indexAddresses->GetSize(), 3);
    EXPECT_EQ(plain->messages.GetSize(), 3);
    EXPECT_EQ(project_.GetNextVariableDescriptor(), nullptr);
}

TEST_F(VariableListTest, AFieldShownByAPageObjectCarriesItsFontKindAndFlags) {
    touchPage(4, 0, {24});
    image_.bytes(records_[0])[3] = 0x02;  // the project's language fonts
    fields(1);
    project_.setProjectHandle(image_.get());
    // The touch list has to be prepared before the variable list, because the font kind and flags
    // are taken from the listed object whose link word names the field, here object 0 and field 0.
    project_.PreparePageTouchesListEx(0, false);
    ASSERT_EQ(project_.PreparePageVariablesList(0, false), 1);
    const CVariableDesc* shown = project_.GetNextVariableDescriptor();
    EXPECT_EQ(shown->fontKind, 24);
    EXPECT_EQ(shown->fontFlags, 0x02);
    EXPECT_FALSE(shown->hasFont);
}

TEST_F(VariableListTest, FilterAndValueListMessages) {
    BYTE* f = fields(3);
    const std::size_t size = sizeof(tagFIELDREC);
    put<WORD>(f, 4, 0);  // date field
    put<WORD>(f + size, 4, 2);
    f[size + 6] = 5;
    put<WORD>(f + size, 36, 3);
    const VADDR messages = image_.block(3 * 16);
    BYTE* m = image_.bytes(messages);
    put<WORD>(m, 0, 1);
    put<WORD>(m, 2, 3);
    put<WORD>(m, 16, 5);
    put<WORD>(m, 18, 5);
    put<WORD>(f + size, 30, 4);  // one more record than the block holds
    put<DWORD>(f + size, 32, messages);
    put<WORD>(f + 2 * size, 4, 2);
    f[2 * size + 6] = 3;  // format 3 without flag bit 7 of byte 62
    f[2 * size + 0] = 4;
    f[2 * size + 1] = 9;
    project_.setProjectHandle(image_.get());

    EXPECT_EQ(project_.PreparePageVariablesList(0, false), 3);
    EXPECT_EQ(project_.GetNumOfVariables(), 3);
    // The filter keeps just the second field. The date field falls out by its kind, and the third
    // by its format without the flag bit.
    ASSERT_EQ(project_.PreparePageVariablesList(0, true), 1);
    CVariableDesc* desc = project_.GetNextVariableDescriptor();
    ASSERT_NE(desc->messageList, nullptr);
    // values 1 to 3, 5, and the empty third record 0 to 0
    EXPECT_EQ(desc->messageList->GetSize(), 5);
    EXPECT_EQ(project_.PreparePageVariablesList(0x8001, false), 0);
    EXPECT_EQ(project_.PreparePageVariablesList(1, false), 0);

    // A damaged value range does not run away.
    put<WORD>(m, 0, 0);
    put<WORD>(m, 2, 0xFFFF);
    put<WORD>(m, 16, 0);
    put<WORD>(m, 18, 0xFFFF);
    ASSERT_EQ(project_.PreparePageVariablesList(0, true), 1);
    CVariableDesc* only = project_.GetNextVariableDescriptor();
    EXPECT_LE(only->messageList->GetSize(), 65536);

    // An object's link word names a descriptor only below the list's size.
    std::vector<BYTE> header(sizeof(sOBHDR), 0);
    const auto* object = reinterpret_cast<const sOBHDR*>(header.data());
    // The link word is 0 and the filtered list has one entry, so index 0 answers with that entry.
    // Link 1 equals the size and is already out of range, as is 0xFFFF.
    EXPECT_EQ(project_.getVariableAssociatedWithObject(object), only);
    for (WORD link : {1, 0xFFFF}) {
        put<WORD>(header.data(), 44, link);
        EXPECT_EQ(project_.getVariableAssociatedWithObject(object), nullptr) << link;
    }

}

}  // namespace
