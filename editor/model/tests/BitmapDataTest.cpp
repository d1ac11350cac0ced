/*
 * Checks the bitmap objects, the database that groups equal pictures, and the stored bitmap table
 * with its placements and uses. Pictures are synthetic DIBs whose bytes depend on a seed, so equal
 * seeds mean equal pictures and different seeds different ones. The fixture owns the objects that
 * its Bitmap helper makes, and the lists and databases only borrow them, so these are emptied with
 * clear(); objects loaded from a table belong to the test and go with DeleteAll(). Several tests
 * damage counts or lengths on purpose to see that reading stops at the real end of the data.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageVector.h"
#include "model/chunks/ProjectImage.h"
#include "afx/Exceptions.h"
#include "win32/memory.h"

namespace {

// A packed DIB: info header, colour table, pixels filled from `seed`.
HGLOBAL MakeDib(LONG width, LONG height, WORD bits, DWORD used = 0, BYTE seed = 1, DWORD compression = 0) {
    // A nonzero `used` shortens the colour table, so a 4-bit DIB with 8 used colours has 8 entries
    // instead of 16. For compression 3 three entries' worth of room is kept for the masks.
    const DWORD colours = used ? used : (bits <= 8 ? (1u << bits) : (compression == 3 ? 3u : 0u));
    const DWORD row = (bits * width + 31) / 32 * 4;
    const std::size_t size = 40 + 4 * colours + row * height;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD header = 40;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    std::memcpy(bytes + 16, &compression, 4);
    std::memcpy(bytes + 32, &used, 4);
    // The fill covers colour table or masks as well as pixels, so two seeds differ in every byte
    // after the header. The sum wraps at 256.
    for (std::size_t i = 40; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i);
    GlobalUnlock(block);
    return block;
}

class BitmapTest : public ::testing::Test {
protected:
    // The returned pointer stays owned by owned_, also after the object was put into a list or
    // database. By default all objects share one size and place, so name and seed alone tell them
    // apart.
    CBitmapData* Bitmap(const char* name, BYTE seed, model::Rect rect = {0, 0, 12, 16}) {
        auto* bitmap = new CBitmapData();
        bitmap->SetBitmapName(name);
        bitmap->SetDibHandle(MakeDib(4, 4, 8, 0, seed));
        bitmap->SetRectExact(rect);
        owned_.emplace_back(bitmap);
        return bitmap;
    }

    ModelEnvironment env;
    std::vector<std::unique_ptr<CBitmapData>> owned_;
};

// A free name is returned unchanged. A taken one gets a three-digit number, cut so that the whole
// stays within 8 characters: SIGN and SIGN001 are taken, which leaves SIGN002, and PICTURE1 is cut
// to PICTU before 001 is added. Names in the second argument count as taken too.
TEST_F(BitmapTest, NamesAreMadeUniqueWithNumberedCandidates) {
    CBitmapDB database;
    database.Merge(Bitmap("SIGN", 1));
    database.Merge(Bitmap("SIGN001", 2));
    database.Merge(Bitmap("PICTURE1", 3));
    EXPECT_EQ(database.MakeUniqueName("LOGO", {}, nullptr), "LOGO");
    EXPECT_EQ(database.MakeUniqueName("SIGN", {}, nullptr), "SIGN002");
    EXPECT_EQ(database.MakeUniqueName("PICTURE1", {}, nullptr), "PICTU001");
    EXPECT_EQ(database.MakeUniqueName("PICTURE1", {"PICTU001"}, nullptr), "PICTU002");

    CBitmapData* fresh = Bitmap("", 4);
    fresh->EnsureName(&database);
    EXPECT_EQ(fresh->GetBitmapName(), "BMP");
    // A name held by the same picture is no conflict, so seed 1 keeps SIGN; seed 9 under that name
    // is another picture and must move on to SIGN002.
    CBitmapData* same = Bitmap("SIGN", 1);  // the picture of the first SIGN
    same->EnsureName(&database);
    EXPECT_EQ(same->GetBitmapName(), "SIGN");
    CBitmapData* other = Bitmap("SIGN", 9);
    other->EnsureName(&database);
    EXPECT_EQ(other->GetBitmapName(), "SIGN002");
}

// The database lists one head per picture, and further objects with that picture hang on
// nextSamePicture: a and b share seed 1, so three merges give two heads.
TEST_F(BitmapTest, IdenticalPicturesShareOneChain) {
    CBitmapDB database;
    CBitmapData* a = Bitmap("A", 1);
    CBitmapData* b = Bitmap("B", 1);
    CBitmapData* c = Bitmap("C", 2);
    a->SetNumber(5);
    b->SetNumber(5);
    database.Merge(a);
    database.Merge(b);
    database.Merge(c);
    ASSERT_EQ(database.size(), 2u);
    EXPECT_EQ(a->nextSamePicture, b);
    EXPECT_GE(b->GetNumber(), FIRST_PROVISIONAL_BITMAP_NUMBER);  // its number was taken
    EXPECT_GE(database.FirstFreeNumber(7), 2415984639u);

    // Only a still bears number 5, since b was renumbered on merging. The size stays 2 because b
    // remains to represent the picture.
    EXPECT_TRUE(database.RemoveByNumber(5));
    ASSERT_EQ(database.size(), 2u);
    EXPECT_EQ(database[1], b);  // the chained object takes the head's place
    EXPECT_FALSE(database.RemoveByNumber(77));
}

TEST_F(BitmapTest, DepthsAndPixelFormats) {
    CBitmapData bitmap;
    // The depth follows the colours in use and not the header's bit count: 8 used colours need 3
    // bits although the pixels are stored with 4.
    bitmap.SetDibHandle(MakeDib(4, 4, 4, 8));
    EXPECT_EQ(bitmap.GetBitCount(), 3);
    bitmap.SetDibHandle(MakeDib(4, 4, 4, 16));
    EXPECT_EQ(bitmap.GetBitCount(), 4);
    bitmap.SetDibHandle(MakeDib(4, 4, 16, 0, 1, 3));
    EXPECT_FALSE(bitmap.IsRgb565());  // masks are filler bytes
    // The masks are written into the same block behind the object's back, so the next answer must
    // come from the block's present bytes and not from an earlier result.
    auto* bytes = static_cast<BYTE*>(GlobalLock(bitmap.GetDibHandle()));
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(bytes + 40, masks, 12);
    GlobalUnlock(bitmap.GetDibHandle());
    EXPECT_TRUE(bitmap.IsRgb565());
    EXPECT_EQ(bitmap.GetDibSize(), (model::Size{4, 4}));
}

TEST_F(BitmapTest, EqualPicturesAreStoredOnceWithTheirUses) {
    TestImage image(env.document);
    CBitmapDataVector page;
    CBitmapData* first = Bitmap("LOGO", 1, {0, 0, 12, 16});
    CBitmapData* second = Bitmap("LOGO", 1, {0, 0, 12, 16});
    CBitmapData* shared = Bitmap("LOGO", 1, {0, 0, 12, 16});
    CBitmapData* other = Bitmap("LOGO", 2, {0, 0, 12, 16});
    first->SetPageNumber(1);
    second->SetPageNumber(2);
    shared->SetAttributeFlag(0x01, true);
    shared->SetPageNumber(3);
    // These two differ in page number only, so they need one bitmap and one placement with two
    // uses.
    for (CBitmapData* b : {first, second}) page.push_back(b);
    sBITMAPTABLE& table = image.Project().bitmapTable;
    ASSERT_TRUE(page.StoreAll(table));
    // The unary plus passes a promoted copy of the value to EXPECT_EQ, which takes its arguments
    // by reference.
    EXPECT_EQ(+table.bitmapCount, 1);
    EXPECT_EQ(+table.placementCount, 1);
    const auto* placement = win32::resolveAs<sBMPPLACEMENT>(table.placements);
    EXPECT_EQ(+placement->useCount, 2);
    EXPECT_EQ(+second->GetRecord()->link, 0u);

    // The second list is added to the table that the first one filled. `shared` has the stored
    // picture but another attribute, `other` has the same attributes but another picture, and
    // either difference is enough for a new entry.
    CBitmapDataVector more;
    more.push_back(shared);
    more.push_back(other);
    ASSERT_TRUE(more.StoreAll(table));
    EXPECT_EQ(+table.bitmapCount, 1 + 1 + 1);  // the attribute word differs, and so does the picture
    page.clear();
    more.clear();

    CBitmapDataVector loaded;
    // Page 2 is known to the table only through the second use of the shared placement, so this
    // shows that each use keeps its own page.
    EXPECT_EQ(loaded.LoadPageBitmaps(table, 2), 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->GetBitmapName(), "LOGO");
    EXPECT_TRUE(DibsEqual(loaded[0]->GetDibHandle(), first->GetDibHandle()));
    EXPECT_EQ(loaded[0]->GetPageNumber(), 2);
    loaded.DeleteAll();
}

TEST_F(BitmapTest, DamagedTablesAreReadOnlyAsFarAsTheyGo) {
    TestImage image(env.document);
    CBitmapDataVector page;
    CBitmapData* bitmap = Bitmap("X", 1);
    bitmap->SetPageNumber(1);
    page.push_back(bitmap);
    sBITMAPTABLE& table = image.Project().bitmapTable;
    ASSERT_TRUE(page.StoreAll(table));
    page.clear();
    // The arrays were stored for a single bitmap, so the loader has to be bounded by the size of
    // the blocks and still find the one real entry.
    table.bitmapCount = table.placementCount = 40;  // more than the arrays hold
    auto* placement = win32::resolveAs<sBMPPLACEMENT>(table.placements);
    placement->useCount = 500;  // more uses than the block holds
    CBitmapDataVector loaded;
    EXPECT_EQ(loaded.LoadPageBitmaps(table, 1), 1);
    loaded.DeleteAll();
    // The true counts go back before `image`, which holds the table, is destroyed.
    placement->useCount = 1;
    table.bitmapCount = table.placementCount = 1;
}

TEST_F(BitmapTest, CatalogueRecordsAreCheckedAgainstTheirLength) {
    // The DIB's length stands at offset 112 and its bytes begin at 116, so a record read in full
    // reports 116 + 60 = 176. The name is 9 characters long to show that it is cut to 8.
    std::vector<BYTE> record(116 + 60, 0);
    std::memcpy(record.data(), "CATALOGUE", 9);
    const DWORD count = 60;
    std::memcpy(record.data() + 112, &count, 4);
    // The row is stored before the column, at 92 and 96, while the point has the column first: {3,
    // 2}. Unequal values reveal a mix-up.
    const DWORD column = 3, row = 2, width = 2, height = 1;
    std::memcpy(record.data() + 96, &column, 4);
    std::memcpy(record.data() + 92, &row, 4);
    std::memcpy(record.data() + 100, &width, 4);
    std::memcpy(record.data() + 104, &height, 4);
    CBitmapData bitmap;
    EXPECT_EQ(bitmap.LoadFromCatalogueRecord(record), 176u);
    EXPECT_EQ(bitmap.GetBitmapName(), "CATALOGU");
    EXPECT_EQ(bitmap.GetPositionInCells(), (model::Point{3, 2}));
    // 150 - 116 leaves 34 of the 60 promised bytes; the result is 0 and no picture is taken over,
    // not even a part.
    record.resize(150);  // the DIB runs past the record
    CBitmapData damaged;
    EXPECT_EQ(damaged.LoadFromCatalogueRecord(record), 0u);
    EXPECT_EQ(damaged.GetDibHandle(), 0u);
}

// A table written with one placement per bitmap, then regrouped by hand:
// bitmap 0 counts two placements, bitmap 1 one.
TEST_F(BitmapTest, NamesAreFoundInGroupedAndPlainTables) {
    TestImage image(env.document);
    CBitmapDataVector page;
    for (auto [name, seed] : {std::pair{"ONE", 1}, std::pair{"TWO", 2}, std::pair{"THREE", 3}}) {
        CBitmapData* bitmap = Bitmap(name, static_cast<BYTE>(seed));
        bitmap->SetText(name);
        bitmap->SetPageNumber(1);
        page.push_back(bitmap);
    }
    sBITMAPTABLE& table = image.Project().bitmapTable;
    ASSERT_TRUE(page.StoreAll(table));
    page.clear();
    EXPECT_EQ(model::FindEntryName(table, "TWO"), 1);
    EXPECT_EQ(model::FindEntryName(table, "FOUR"), -1);

    // Placements are dealt out to the bitmaps in order: 0 and 1 go to bitmap 0, and 2 goes to
    // bitmap 1. The result is the placement's index in the whole table, and `bitmap` receives its
    // owner, or -1 if the name is missing.
    auto* entries = win32::resolveAs<sBITMAPENTRY>(table.bitmaps);
    entries[0].placements = 2;
    entries[1].placements = 1;
    int bitmap = 0;
    EXPECT_EQ(model::FindNameInGroupedTable(table, "TWO", bitmap), 1);
    EXPECT_EQ(bitmap, 0) << "the second placement belongs to the first bitmap";
    EXPECT_EQ(model::FindNameInGroupedTable(table, "THREE", bitmap), 2);
    EXPECT_EQ(bitmap, 1);
    EXPECT_EQ(model::FindNameInGroupedTable(table, "FOUR", bitmap), -1);
    EXPECT_EQ(bitmap, -1);
    // The name is absent, so the search runs through everything and has to stop after the 3 real
    // placements.
    entries[0].placements = 60;  // more placements than the table holds
    EXPECT_EQ(model::FindNameInGroupedTable(table, "FOUR", bitmap), -1);
    entries[0].placements = entries[1].placements = 1;

    EXPECT_EQ(model::FindKeyIndex({7, 9, 11}, 11), 2);
    EXPECT_EQ(model::FindKeyIndex({7, 9, 11}, 8), -1);
}

// Page number 4 comes back as page index 3, which counts from 0. The copy must hold equal picture
// bytes in a block of its own.
TEST_F(BitmapTest, TheArchiveFormCarriesBlockPlacementAndPicture) {
    CBitmapData* original = Bitmap("LOGO", 5, {12, 16, 36, 48});
    original->SetAttributeFlag(BMPUSE_ATTR_DITHER, true);
    original->SetPageNumber(4);
    const std::vector<BYTE> bytes = SerializeToBytes(*original);
    CBitmapData copy;
    SerializeFromBytes(copy, bytes);
    EXPECT_EQ(copy.GetBitmapName(), "LOGO");
    EXPECT_TRUE(copy.HasAttributeFlag(BMPUSE_ATTR_DITHER));
    EXPECT_EQ(+copy.GetPlacement().pageIndex, 3);
    EXPECT_TRUE(DibsEqual(copy.GetDibHandle(), original->GetDibHandle()));
    EXPECT_NE(copy.GetDibHandle(), original->GetDibHandle());

    // Cut anywhere, the form is an archive error and never a half picture.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() - 40, std::size_t{20}}) {
        CBitmapData damaged;
        bool archiveError = false;
        try {
            SerializeFromBytes(damaged, std::vector<BYTE>(bytes.begin(), bytes.begin() + cut));
        } catch (CArchiveException* e) {
            // MFC exceptions are thrown as pointers, and the handler that ends one has to release
            // it with Delete().
            e->Delete();
            archiveError = true;
        }
        EXPECT_TRUE(archiveError) << cut;
    }
}

TEST_F(BitmapTest, ListQueriesAndRebuildFromPages) {
    CBitmapDB database;
    CBitmapData* a = Bitmap("A", 1);
    CBitmapData* b = Bitmap("B", 2);
    database.Merge(a);
    database.Merge(b);
    std::string name;
    EXPECT_TRUE(database.FindNameOfDib(b->GetDibHandle(), name));
    EXPECT_EQ(name, "B");
    HGLOBAL unknown = MakeDib(4, 4, 8, 0, 9);
    EXPECT_FALSE(database.FindNameOfDib(unknown, name));
    // This DIB was never given to an object, so the test frees it itself.
    GlobalFree(unknown);

    CBitmapData* wide = Bitmap("W", 3);
    wide->SetDibHandle(MakeDib(8, 4, 8, 0, 3));
    // The object asked about is skipped although it is in the list and matches itself; `wide` is 8
    // x 4 and drops out, which leaves b. In the next call only `wide` has that size, so nothing is
    // found.
    EXPECT_EQ(CBitmapDataVector::FindSameSize({a, wide, b}, *a), b);
    EXPECT_EQ(CBitmapDataVector::FindSameSize({a, wide}, *wide), nullptr);

    database.RemoveAll({a, b});
    EXPECT_TRUE(database.empty());

    // Two pages showing the same picture and one of their own.
    CPageVector pages;
    for (int number = 1; number <= 2; ++number) {
        auto* page = new CPageData(number);
        pages.push_back(page);
        page->GetList(model::PageList::Bitmaps).push_back(Bitmap("SAME", 7));
    }
    pages[1]->GetList(model::PageList::Bitmaps).push_back(Bitmap("OWN", 8));
    // Three objects on two pages show two pictures: both SAME objects have seed 7 and form one
    // chain, and OWN stands alone.
    database.Rebuild(pages);
    ASSERT_EQ(database.size(), 2u) << "one head per picture";
    ASSERT_NE(database[0]->nextSamePicture, nullptr);
    // Page lists and database drop their pointers here, since the fixture deletes the bitmaps.
    for (CPageData* page : pages) page->GetList(model::PageList::Bitmaps).clear();
    database.clear();
}

}  // namespace
