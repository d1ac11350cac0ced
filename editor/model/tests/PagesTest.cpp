/*
 * Tests the page vectors and the pages in them: numbering, names, object lists, placement checks,
 * special screens, and the tables that carry all this into the project image and back. The fixture
 * loads pages from a test image, and the round trip tests store into that image, then either spoil
 * the live values or load fresh vectors, so that what they read can have come from the image
 * alone. Panel properties sit in the shared environment and are set before the pages that depend
 * on them are loaded. Tests that touch character cells allocate the work buffer first and free it
 * last.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/pages/BitmapData.h"
#include "model/pages/CharShapeData.h"
#include "model/pages/PageLayers.h"
#include "model/pages/ShapeData.h"
#include "sPAGEITEMTABLE.h"
#include "model/pages/PageVector.h"
#include "model/chunks/ProjectImage.h"
#include "model/pages/SpecialPages.h"
#include "modelservices/PageListHost.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Stands in for the page list's host: notifications are written to a log as text, so that a test
// can compare their order and indexes at once, and the memory queries answer with whatever the
// test has put into the fields.
class RecordingHost : public model::PageListHost {
public:
    void PageInserted(int index) override { log.push_back("inserted " + std::to_string(index)); }
    void PageRemoved(int index) override { log.push_back("removed " + std::to_string(index)); }
    void PageMoved(int from, int to) override { log.push_back("moved " + std::to_string(from) + ">" + std::to_string(to)); }
    std::vector<model::TrendBufferNeed> TrendBuffers() const override { return buffers; }
    DWORD ModelTrendMemory() const override { return modelMemory; }
    DWORD PanelMemory() const override { return panelMemory; }

    std::vector<std::string> log;
    std::vector<model::TrendBufferNeed> buffers;
    DWORD modelMemory = 0, panelMemory = 0;
};

class PagesTest : public ::testing::Test {
protected:
    // The host is registered before the pages load. Names P1 to P3 let a test see which page has
    // ended up at which number, as the numbers themselves change with each insert, move or delete.
    PagesTest() {
        model::SetCurrentPageListHost(&host);
        env.panel.charWidth = 8;
        env.panel.charHeight = 16;
        pages.LoadPages(image.Project());
        for (int number = 1; number <= 3; ++number) pages.SetPageName(number, ("P" + std::to_string(number)).c_str());
    }
    // The pages are emptied while the host, image and environment still exist, and the host's
    // address is withdrawn before the host itself goes.
    ~PagesTest() override {
        pages.DeleteAllPages();
        specials.DeleteAllPages();
        model::SetCurrentPageListHost(nullptr);
    }

    // Reads the name from the page record in the image rather than from the page object, so it
    // shows what has really been stored. A missing record or a string that cannot be fetched gives
    // "?".
    std::string StoredName(int number) {
        char text[128] = {};
        const sPAGEREC* record = model::GetPageRecord(image.Project(), number);
        if (!record || !RemoveString(record->nameText, &image.Project(), text, sizeof text, FALSE)) return "?";
        return text;
    }

    // The object is handed to the page, and the returned pointer is good for as long as it stays
    // there. Each object needs its own number within the page if the test wants to find it again.
    TestObject* Add(CPageData& page, BYTE kind, model::Rect rect, DWORD number) {
        auto* object = new TestObject(kind, 6, rect);
        object->SetNumber(number);
        EXPECT_TRUE(page.AddObject(nullptr, object, false, true));
        return object;
    }

    ModelEnvironment env;
    RecordingHost host;
    TestImage image{env.document};
    CPageVector pages;
    CSpecialPageVector specials;
};

TEST_F(PagesTest, PanelPageCodes) {
    struct Case {
        int number;
        int code;
    };
    // An ordinary page's code is its number with bit 0x8000 set: page 5 gives 0x8005.
    for (const Case c : {Case{5, 0x8005}, Case{1, 0x8001}}) EXPECT_EQ(CPageData(c.number).GetPanelPageCode(), c.code);
    // Special pages follow a table instead of a formula: 32814 gives 11 while its neighbour 32813
    // gives 2, and 32815 has no code and answers -1.
    const Case special[] = {{32812, 1}, {32813, 2}, {32814, 11}, {32815, -1}, {32818, 7},
                            {32819, 8}, {32820, 9}, {128, 10}};
    for (const Case c : special) EXPECT_EQ(CSpecialPageData(c.number).GetPanelPageCode(), c.code) << c.number;
}

TEST_F(PagesTest, NamesAreCutOrMadeUp) {
    // A null name is replaced by "Page " and the number.
    pages.SetPageName(3, nullptr);
    EXPECT_EQ(StoredName(3), "Page 3");
    const std::string longName(50, 'n');
    pages.SetPageName(2, longName.c_str());
    // Fifty characters go in and 41 are kept, in the record as well as in the display name.
    EXPECT_EQ(StoredName(2), std::string(41, 'n'));
    EXPECT_EQ(pages.GetPageDisplayName(2), std::string(41, 'n'));
    // These numbers belong to special screens and are not in this vector, yet they get a fixed
    // title.
    EXPECT_EQ(pages.GetPageDisplayName(32819), "Alarm Page");
    EXPECT_EQ(pages.GetPageDisplayName(32818), "Time & Date");
}

TEST_F(PagesTest, InsertingAPageRenumbersAndShiftsReferences) {
    // The pointer is kept to prove that the page object itself moves to number 2, rather than a
    // new one being made from its data.
    CPageData* oldFirst = pages.FindPage(1);
    image.Project().targetSetup.commErrorPage = 2;
    // The argument is a zero-based position, so 0 inserts before the first page. Page 2, which the
    // setup names as its error page, becomes page 3, and the reference has to follow.
    ASSERT_TRUE(pages.InsertPage(0));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(image.Project().pageCount, 4);
    EXPECT_EQ(pages.FindPage(2), oldFirst);
    for (int number = 1; number <= 4; ++number) EXPECT_EQ(pages[number - 1]->GetPageNumber(), number);
    EXPECT_EQ(StoredName(1), "Page 1");
    EXPECT_EQ(StoredName(2), "P1");
    EXPECT_EQ(StoredName(4), "P3");
    // Unary plus makes a plain value of the record's field, since gtest takes its arguments by
    // reference.
    EXPECT_EQ(+image.Project().targetSetup.commErrorPage, 3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"inserted 0"}));
}

TEST_F(PagesTest, DeletingAndMovingPages) {
    EXPECT_FALSE(pages.DeletePage(7));  // names no page: nothing changes
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_TRUE(host.log.empty());

    // The second argument names the page behind which the moved one lands. From P1 P2 P3, moving 1
    // behind 3 gives P2 P3 P1; moving 3 behind 1 then gives P2 P1 P3.
    ASSERT_TRUE(pages.MovePage(1, 3));
    EXPECT_EQ(StoredName(1), "P2");
    EXPECT_EQ(StoredName(3), "P1");
    ASSERT_TRUE(pages.MovePage(3, 1));
    EXPECT_EQ(StoredName(1), "P2");
    EXPECT_EQ(StoredName(2), "P1");

    // P2 stands first by now, so its removal leaves P1 and P3, renumbered 1 and 2.
    ASSERT_TRUE(pages.DeletePage(1));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(StoredName(1), "P1");
    EXPECT_EQ(pages[1]->GetPageNumber(), 2);
    ASSERT_TRUE(pages.DeletePage(2));
    EXPECT_FALSE(pages.DeletePage(1));  // the last page stays
    // The host is told the zero-based index, so deleting page 2 logs "removed 1". The refused
    // deletion after it has added no entry.
    EXPECT_EQ(host.log.back(), "removed 1");
}

TEST_F(PagesTest, ObjectsJoinTheirListsOnce) {
    CPageData& page = *pages.FindPage(1);
    TestObject* touch = Add(page, 2, {0, 0, 8, 16}, 11);
    // A second add of the same object is refused and must leave the lists as they are.
    EXPECT_FALSE(page.AddObject(nullptr, touch, false, true));
    EXPECT_EQ(page.GetObjectCount(), 1);
    Add(page, OBTYPE_BITMAP, {8, 0, 16, 16}, 12);
    EXPECT_EQ(page.GetList(model::PageList::Bitmaps).size(), 1u);
    EXPECT_EQ(page.FindObject(11), touch);
    // No object has number 99, so the call answers false and both objects stay.
    EXPECT_FALSE(page.RemoveObject(nullptr, 99, true, true));
    EXPECT_EQ(page.GetObjectCount(), 2);
    EXPECT_TRUE(page.RemoveObject(nullptr, 11, true, true));
    EXPECT_EQ(page.FindObject(11), nullptr);
    EXPECT_EQ(page.GetDrawingList().size(), 1u);
}

TEST_F(PagesTest, ReplacedObjectsAreMovedIntoThePage) {
    CPageData& page = *pages.FindPage(1);
    TestObject* object = Add(page, 2, {0, 0, 16, 16}, 41);
    // The replacement lives on the stack: its contents are taken over into the object already on
    // the page, and that object's address stays valid.
    TestObject copy(2, 6, {-24, 8, -8, 24});  // wholly left of the page
    copy.SetNumber(41);
    copy.Record().payload = 77;
    ASSERT_TRUE(page.ReplaceObject(&env.document, object, &copy));
    // Both side edges are cut off at the page's left border, from -24 and -8 to 0, which leaves a
    // width of 0; the rows are within the page and stay.
    EXPECT_EQ(object->GetRect(), (model::Rect{0, 8, 0, 24}));
    EXPECT_EQ(+object->Record().payload, 77u);
    // The document hears of one release for the old contents and one registration for the new.
    EXPECT_EQ(env.document.released.size(), 1u);
    EXPECT_EQ(env.document.registered.size(), 1u);

    TestObject below(2, 6, {8, 40 * 16, 24, 41 * 16});  // past the page's 32 rows
    ASSERT_TRUE(page.ReplaceObject(&env.document, object, &below));
    // Unlike at the left border, the object is shifted here and keeps its height: rows 640 to 656
    // become 496 to 512, the last 16 pixels of the 32 rows.
    EXPECT_EQ(object->GetRect(), (model::Rect{8, 32 * 16 - 16, 24, 32 * 16}));
}

TEST_F(PagesTest, TheLastUsedRowFollowsTheLowestObject) {
    CPageData& page = *pages.FindPage(2);
    // At 16 pixels a row, pixels 16 to 36 touch the zero-based rows 1 and 2. Row 2 is the one
    // StorePages writes as the last used row, while the empty page 1 stores 0.
    Add(page, 2, {0, 16, 8, 37}, 1);  // ends at pixel 37
    EXPECT_EQ(page.GetUsedRows(), (std::pair<int, int>{2, 1}));
    pages.StorePages(image.Project());
    EXPECT_EQ(model::GetPageRecord(image.Project(), 2)->lastUsedRow, 2);
    EXPECT_EQ(model::GetPageRecord(image.Project(), 1)->lastUsedRow, 0);
}

TEST_F(PagesTest, OverlapsThatThePlacementClassesForbidStopTheStore) {
    std::vector<std::string> shown;
    // The presenter answers the message boxes in place of a user and keeps their texts.
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    CPageData& page = *pages.FindPage(2);
    auto bitmap = [&](model::Rect rect, DWORD number) {
        auto* object = new CBitmapData();
        object->SetRectExact(rect);
        object->SetNumber(number);
        EXPECT_TRUE(page.AddObject(nullptr, object, false, true));
        return object;
    };
    // Both bitmaps start at x = 16 and share pixel rows 16 to 32. The message counts from 1: x =
    // 16 is column 16 / 8 + 1 = 3, and the tops 0 and 16 are rows 1 and 2.
    bitmap({16, 0, 32, 32}, 1);
    CBitmapData* second = bitmap({16, 16, 40, 48}, 2);  // the same left column
    auto* box = new CColorBoxData();
    box->SetRectExact({0, 0, 64, 64});
    box->SetNumber(3);
    ASSERT_TRUE(page.AddObject(nullptr, box, false, true));  // colour boxes overlap anything

    EXPECT_FALSE(pages.CheckAllOverlaps());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Page 2: P2 \n\nObject \"Bitmap (Row 1 Col 3)\" overlaps with another object \"Bitmap (Row 2 Col "
                        "3)\". Can not save the project. Please rearrange objects.");

    // The new place is clear of the first bitmap but still inside the colour box, so this passes
    // because of the box's placement class and not for lack of an overlap.
    second->SetRectExact({48, 48, 64, 64});
    EXPECT_TRUE(pages.CheckAllOverlaps());
    // This puts the bitmaps on top of each other again, so that the pass below can only come from
    // the pixel addressing.
    second->SetRectExact({16, 0, 40, 16});
    env.panel.pixelAddressed = true;  // pixel panels place freely
    EXPECT_TRUE(pages.CheckAllOverlaps());
    // The installed lambda refers to the local vector, so it must not remain in place once that
    // vector is gone.
    win32::setMessageBoxPresenter(previous);
}

TEST_F(PagesTest, CharacterPagesFindTheirBoxesAndColourAreasInTheirCells) {
    env.panel.colour = true;
    env.panel.colourBits = 4;
    // The fixture loaded its pages before the colour settings were made, so they are loaded again
    // here. The edit buffer is fetched afterwards, from the new pages.
    pages.LoadPages(image.Project());  // pages of a colour panel
    model::AllocWorkBuffer();
    CEditBuffer& buffer = pages.FindPage(2)->GetEditBuffer();
    buffer.LoadLanguage(0);
    CCharShapeData drawn;
    drawn.SetStyle(128);
    drawn.SetRectInCells({1, 1, 6, 4});
    drawn.GetRecord()->colour1 = 0;
    drawn.SetDrawMode(CHARSHAPE_MODE_OUTLINE);
    drawn.DrawIntoBuffer(buffer, 0);
    // Cells 10 to 13 of row 7 get colour 4 and no character. They should come back as one box four
    // cells wide, the rectangle {10, 7, 14, 8}, which the list below writes as "box 4 4": the
    // colour, then the width.
    for (int c = 10; c < 14; ++c) buffer.SetForeColor(7, c, 4);
    // The cells are stored before BuildCharObjects runs, as it is given the project to work from.
    buffer.StoreLanguage(0);

    pages.BuildCharObjects(image.Project());  // no char-object table
    std::vector<std::string> found;
    for (CObDataChunk* object : pages.FindPage(2)->GetList(model::PageList::SvgObjects)) {
        if (auto* shape = dynamic_cast<CCharShapeData*>(object))
            found.push_back("shape " + std::to_string(shape->GetStyle()));
        if (auto* box = dynamic_cast<CColorBoxData*>(object))
            found.push_back("box " + std::to_string(box->ForegroundIndex()) + " " +
                            std::to_string(box->GetSizeInCells().cx));
        EXPECT_TRUE(object->GetRectInCells() == (model::Rect{1, 1, 6, 4}) ||
                    object->GetRectInCells() == (model::Rect{10, 7, 14, 8}));
    }
    // Sorting makes the comparison independent of the order in which the cells were searched.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"box 4 4", "shape 128"}));
    EXPECT_EQ(pages.FindPage(1)->GetObjectCount(), 0);

    pages.ClearLanguageBuffers(image.Project());
    // Loading again after the clearing reads what is now stored: a blank where the shape's corner
    // was, and foreground 15 where 4 had been set.
    buffer.LoadLanguage(0);
    EXPECT_EQ(buffer.CellAt(1, 1)->character, ' ');
    EXPECT_EQ(buffer.GetForeColor(7, 10), 15);
    buffer.ReleaseCells();
    model::FreeWorkBuffer();
}

TEST_F(PagesTest, EditorVersionsAreComparedAsNumbers) {
    EXPECT_TRUE(model::UsesLegacyPlacementOrder(image.Project()));  // no setup block
    image.Project().setupBlock = win32::heapCalloc(model::kSetupBlockSize);
    BYTE* setup = win32::resolve(image.Project().setupBlock).data();
    struct Case {
        BYTE major, minor, build;
        bool legacy;
    };
    // The parts are compared from major to build, and 6.4.52 is the first version that is not
    // legacy. So 6.3.60 is legacy in spite of its higher build, and 6.5.0 is not in spite of its
    // lower one.
    for (const Case c : {Case{6, 4, 51, true}, Case{6, 4, 52, false}, Case{6, 5, 0, false}, Case{6, 3, 60, true},
                         Case{5, 9, 99, true}, Case{7, 0, 0, false}}) {
        // The version sits in bytes 36, 37 and 39 of the setup block; byte 38 lies between and is
        // left at zero.
        setup[36] = c.major;
        setup[37] = c.minor;
        setup[39] = c.build;
        EXPECT_EQ(model::UsesLegacyPlacementOrder(image.Project()), c.legacy)
            << int(c.major) << "." << int(c.minor) << "." << int(c.build);
    }
}

TEST_F(PagesTest, ObjectExtrasRoundTripInPlacementOrder) {
    CPageData& page = *pages.FindPage(2);
    // The lower object is added first on purpose: if the table followed the order of insertion,
    // number 51 would come first.
    TestObject* lower = Add(page, 2, {0, 32, 8, 48}, 51);
    TestObject* upper = Add(page, 3, {0, 0, 8, 16}, 52);
    lower->GetRecord()->layer = 4;
    upper->GetRecord()->ownerGroup = 9;
    ASSERT_TRUE(pages.StoreObjectExtras(image.Project()));
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(image.Project().objectExtrasTable);
    ASSERT_NE(table, nullptr);
    // Pages 1 and 3 hold no objects and get no entry.
    EXPECT_EQ(+table->entryCount, 1);
    const auto* entry = win32::resolveAs<sPAGEITEMENTRY>(table->entries);
    EXPECT_EQ(+entry->pageNumber, 2);
    const auto* items = win32::resolveAs<model::sOBJECTEXTRA>(entry->items);
    EXPECT_EQ(+items[0].number, 52u);  // the upper object first
    EXPECT_EQ(+items[1].layer, 4);

    // The live values are wiped so that they must come from the table. With the number gone as
    // well, the object cannot be matched by it, and its position in the placement order has to
    // find its item.
    lower->GetRecord()->layer = 0;
    upper->GetRecord()->ownerGroup = 0;
    lower->SetNumber(0);
    pages.LoadObjectExtras(image.Project());
    EXPECT_EQ(+lower->GetRecord()->layer, 4);
    EXPECT_EQ(+upper->GetRecord()->ownerGroup, 9);
    EXPECT_EQ(lower->GetNumber(), 51u);
}

TEST_F(PagesTest, TrendBuffersMustFitTheMemory) {
    std::vector<std::string> shown;
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    host.panelMemory = 1000;
    // Two buffers of 200 samples at 4 bytes need 1600 bytes, which is 600 more than the panel's
    // 1000, the figure the message must name. With the flag the same sample counts fit.
    host.buffers = {{200, 2, 0}, {200, 2, 0}};  // 4 bytes a sample without flag 0x800
    EXPECT_FALSE(pages.CheckTrendBufferMemory());
    host.buffers = {{200, 2, 0x800}, {200, 2, 0x800}};
    EXPECT_TRUE(pages.CheckTrendBufferMemory());
    // The presenter is put back before the ASSERT, which would leave the function when it fails.
    win32::setMessageBoxPresenter(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Total size of all trend buffers exceeds available memory for 600 bytes.\nPlease correct the sample size.");
}

TEST_F(PagesTest, GroupsLeftBehindAreForgotten) {
    CPageData& page = *pages.FindPage(1);
    TestObject* member = Add(page, 2, {0, 0, 8, 16}, 1);
    // No group 5 exists on the page, so the reference points nowhere and is reset to 0.
    member->GetRecord()->ownerGroup = 5;
    pages.ClearDanglingGroupRefs();
    EXPECT_EQ(+member->GetRecord()->ownerGroup, 0);
}

TEST_F(PagesTest, ObjectListsRoundTripThroughThePages) {
    // Without this setting the special pages would stay empty and there would be no screen 8 to
    // add to.
    env.panel.customScreens = true;
    specials.LoadSpecialPages(image.Project());
    Add(*pages.FindPage(1), 2, {0, 0, 8, 16}, 21);
    Add(*pages.FindPage(3), OBTYPE_BITMAP, {8, 16, 24, 48}, 22);
    Add(*specials.FindScreen(8), 5, {0, 32, 8, 48}, 23);
    ASSERT_TRUE(pages.StoreObjectLists(image.Project(), &specials));

    // Fresh vectors are filled from the same image. The pages have to exist before LoadObjectLists
    // can put objects on them.
    CPageVector rebuilt;
    CSpecialPageVector rebuiltSpecials;
    rebuilt.LoadPages(image.Project());
    rebuiltSpecials.LoadSpecialPages(image.Project());
    rebuilt.LoadObjectLists(image.Project(), &rebuiltSpecials);
    ASSERT_NE(rebuilt.FindPage(1)->FindObject(21), nullptr);
    EXPECT_EQ(rebuilt.FindPage(3)->FindObject(22)->GetRect(), (model::Rect{8, 16, 24, 48}));
    EXPECT_EQ(rebuilt.FindPage(2)->GetObjectCount(), 0);
    ASSERT_NE(rebuiltSpecials.FindScreen(8)->FindObject(23), nullptr);
    EXPECT_EQ(rebuiltSpecials.FindScreen(8)->FindObject(23)->GetRecord()->drawingLevel, 1);
}

TEST_F(PagesTest, SpecialPagesNeedTheCapability) {
    specials.LoadSpecialPages(image.Project());
    EXPECT_TRUE(specials.empty());
    env.panel.customScreens = true;
    specials.LoadSpecialPages(image.Project());
    ASSERT_EQ(specials.size(), 9u);
    CSpecialPageData* alarm = specials.FindScreen(8);
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetPageNumber(), 32819);
    // A special page edits through its overlay buffer, so both getters must lead to the same
    // object; the cast brings the pointers to one type for the comparison.
    EXPECT_EQ(&alarm->GetEditBuffer(), static_cast<CEditBuffer*>(&alarm->GetOverlayBuffer()));
}

TEST_F(PagesTest, SpecialPagesStoreTheirAreaAndLoseEmptyRecords) {
    env.panel.customScreens = true;
    specials.LoadSpecialPages(image.Project());
    CSpecialPageData& alarm = *specials.FindScreen(8);
    // The bottom edge is exclusive: 32 / 16 = 2 is the first row, and 96 / 16 = 6 makes 5 the
    // last.
    Add(alarm, 2, {0, 32, 8, 96}, 31);  // rows 2 to 5
    ASSERT_TRUE(specials.StoreSpecialPages(image.Project()));
    sOVLREC* record = alarm.GetOverlay(image.Project());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(+record->typeCode, 8);
    EXPECT_EQ(+record->firstRow, 2u);
    EXPECT_EQ(+record->lastRow, 5u);
    // Nine screens were stored, but the other eight have nothing to keep and take no record.
    EXPECT_EQ(model::GetOverlayTable(image.Project())->count, 1);

    // The overlay buffer keeps its cells in the screen's record.
    model::AllocWorkBuffer();
    alarm.GetEditBuffer().LoadLanguage(0);
    alarm.GetEditBuffer().CellAt(3, 0)->character = 'Z';
    alarm.GetEditBuffer().StoreLanguage(0);
    EXPECT_NE(+record->charLayer, 0u);
    // Page 1's record must stay untouched: the characters belong to the screen's own overlay
    // record and not to an ordinary page.
    EXPECT_EQ(+model::GetPageRecord(image.Project(), 1)->charLayer, 0u);
    model::FreeWorkBuffer();

    alarm.RemoveObject(nullptr, 31, true, true);
    // Removing the object leaves the record empty, and compacting drops it. As it was the last
    // one, the table goes too and its flag is cleared; the record pointer fetched above is not
    // used after this.
    specials.CompactOverlayTable(image.Project());
    EXPECT_EQ(model::GetOverlayTable(image.Project()), nullptr);
    EXPECT_EQ(+image.Project().overlayTablePresent, 0u);
}

// The data entry screen keeps its places in its record: a screen whose
// places are the defaults needs none, a hidden old value is stored as 0, 0
// and comes back hidden, and a panel without the extended data entry hides
// the old value, minimum and maximum whatever the record holds.
TEST_F(PagesTest, DataEntryPlacesRoundTripThroughTheScreensRecord) {
    env.panel.customScreens = true;
    // With 40 columns the default column is 39, the rightmost one counted from zero.
    env.panel.columns = 40;
    // Bit 0x80 is the extended data entry; clearing it further down hides three of the four
    // places.
    image.Project().targetSetup.features2 = 0x80;
    specials.LoadSpecialPages(image.Project());
    CDEntryDataVector& places = specials.FindScreen(1)->GetDataEntryPlaces();
    ASSERT_EQ(places.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(places.at(i)->IsShown()) << i;
        EXPECT_EQ(places.at(i)->GetRow(), i);
        EXPECT_EQ(places.at(i)->GetColumn(), 39);
    }
    ASSERT_TRUE(specials.StoreSpecialPages(image.Project()));
    EXPECT_EQ(model::GetOverlayTable(image.Project()), nullptr) << "default places need no record";

    places.at(1)->SetShown(FALSE);
    ASSERT_TRUE(specials.StoreSpecialPages(image.Project()));
    specials.CompactOverlayTable(image.Project());
    const sOVLREC* record = specials.FindScreen(1)->GetOverlay(image.Project());
    ASSERT_NE(record, nullptr) << "the hidden old value is kept";
    EXPECT_EQ(+record->entryColumn, 39u);
    // The elements are row and column pairs for places 1 to 3, counted from 1, so that 0, 0 is
    // free to mean hidden: row 2, column 39 is stored as 3, 40. The entry column above is counted
    // from 0.
    EXPECT_EQ((std::vector<int>(record->elements, record->elements + 6)), (std::vector<int>{0, 0, 3, 40, 4, 40}));

    specials.LoadSpecialPages(image.Project());
    // The place is fetched again after the load instead of through the older reference.
    CDEntryData* old = specials.FindScreen(1)->GetDataEntryPlaces().at(1);
    EXPECT_FALSE(old->IsShown());
    // The record held 0, 0 and so no cell for this place; showing it must bring it to its default,
    // row 1 in the last column.
    old->SetShown(TRUE);
    EXPECT_EQ(old->GetRow(), 1) << "shown again at its default cell";
    EXPECT_EQ(old->GetColumn(), 39);

    // The record in the image is the same as before; the missing feature bit alone decides that
    // places 1 to 3 are hidden.
    image.Project().targetSetup.features2 = 0;
    specials.LoadSpecialPages(image.Project());
    CDEntryDataVector& plain = specials.FindScreen(1)->GetDataEntryPlaces();
    EXPECT_TRUE(plain.at(0)->IsShown());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(plain.at(i)->IsShown()) << i;
}

}  // namespace

namespace {

// A new panel model keeps the places while the entered value still fits;
// otherwise all four go to the new rightmost column, rows 0 to 3. The
// chunks stay the same, as the page view's markers hold them.
TEST_F(PagesTest, DataEntryPlacesFollowTheNewPanelsGrid) {
    const struct {
        const char* name;
        int rows, columns;
        bool extended;
        std::vector<int> rows_, columns_;
        std::vector<bool> shown;
    } cases[] = {
        {"fits", 16, 40, true, {5, 1, 2, 3}, {30, 39, 39, 39}, {true, true, true, true}},
        {"fewer columns", 16, 20, true, {0, 1, 2, 3}, {19, 19, 19, 19}, {true, true, true, true}},
        {"fewer columns, plain", 16, 20, false, {0, 0, 0, 0}, {19, 0, 0, 0}, {true, false, false, false}},
        {"fewer rows", 4, 40, true, {0, 1, 2, 3}, {39, 39, 39, 39}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        // The entered value is at row 5, column 30, counted from 0, and the other three are at
        // column 39, counted from 1 as 40. A panel of 20 columns or of 4 rows has no such cell for
        // the entered value, which sends all places to the defaults.
        sOVLREC record{};
        record.entryRow = 5;
        record.entryColumn = 30;
        const BYTE elements[6] = {2, 40, 3, 40, 4, 40};
        std::memcpy(record.elements, elements, sizeof elements);
        CDEntryDataVector places;
        places.LoadFromOverlay(&record, 40, true);
        const CDEntryData* first = places.at(0);
        places.AdaptToPanelModel(c.rows, c.columns, c.extended);
        EXPECT_EQ(places.at(0), first) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(places.at(i)->IsShown() != FALSE, c.shown[i]) << c.name << i;
            // Hidden places have no cell worth comparing; the zeros in the table merely fill their
            // slots.
            if (!c.shown[i]) continue;
            EXPECT_EQ(places.at(i)->GetRow(), c.rows_[i]) << c.name << i;
            EXPECT_EQ(places.at(i)->GetColumn(), c.columns_[i]) << c.name << i;
            // The pixel position must move along with the cell: row 5, column 30 is 240, 80 at 8
            // by 16 pixels a cell.
            EXPECT_EQ(places.at(i)->GetPosition(), (model::Point{8 * c.columns_[i], 16 * c.rows_[i]})) << c.name << i;
        }
    }
}

TEST_F(PagesTest, CharacterLinesAndRectanglesComeBackAsTheirKindsOnce) {
    env.panel.colour = true;
    env.panel.colourBits = 4;
    pages.LoadPages(image.Project());
    model::AllocWorkBuffer();
    CPageData* page = pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    auto* line = new CCharLineData();
    line->SetRectInCells({2, 3, 3, 9});  // one column wide, six rows
    line->vertical = 1;
    line->startAtTop = 0;
    auto* rect = new CCharRectData();
    rect->SetRectInCells({10, 2, 16, 6});
    auto* repeated = new CCharRectData();
    repeated->SetRectInCells({10, 2, 16, 6});
    // The pointers have three types, so the list's element type has to be written out for the loop
    // to compile.
    for (CObDataChunk* object : std::initializer_list<CObDataChunk*>{line, rect, repeated})
        ASSERT_TRUE(page->AddObject(nullptr, object, false, false));
    ASSERT_TRUE(pages.StoreCharObjects(image.Project()));

    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(image.Project().charObjectTable);
    ASSERT_NE(table, nullptr);
    const auto* entry = win32::resolveAs<sPAGEITEMENTRY>(table->entries);
    // The store writes all three objects, the repeated rectangle included; leaving it out is the
    // work of BuildCharObjects.
    ASSERT_EQ(entry->itemCount, 3);
    const BYTE* items = win32::resolve(entry->items).data();
    std::vector<int> kinds;
    // The first byte of an item is its kind, and the items follow each other at a fixed size.
    for (int i = 0; i < 3; ++i) kinds.push_back(items[i * model::kCharObjectItemSize]);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{CELLSHAPE_KIND_RECTANGLE, CELLSHAPE_KIND_RECTANGLE, CELLSHAPE_KIND_LINE}));

    CPageVector rebuilt;
    rebuilt.LoadPages(image.Project());
    rebuilt.BuildCharObjects(image.Project());
    int lines = 0, rects = 0;
    for (CObDataChunk* object : rebuilt.FindPage(1)->GetList(model::PageList::SvgObjects)) {
        if (auto* found = dynamic_cast<CCharLineData*>(object)) {
            ++lines;
            EXPECT_EQ(found->GetRectInCells(), (model::Rect{2, 3, 3, 9}));
            EXPECT_EQ(found->vertical, 1);
            EXPECT_EQ(found->startAtTop, 0);
        } else if (dynamic_cast<CCharRectData*>(object)) {
            ++rects;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(rects, 1);  // the repeated record adds nothing
    // Both vectors give up their pages before the work buffer is freed. The fixture's destructor
    // then finds its vector already empty.
    rebuilt.DeleteAllPages();
    pages.DeleteAllPages();
    model::FreeWorkBuffer();
}

TEST_F(PagesTest, BoxesFoundInTheCellsShowInTheFirstLanguageOnly) {
    image.AddLanguages(3);
    // The pages are loaded again now that the image has its languages.
    pages.LoadPages(image.Project());
    model::AllocWorkBuffer();
    CEditBuffer& buffer = pages.FindPage(1)->GetEditBuffer();
    buffer.LoadLanguage(0);
    CCharShapeData drawn;
    drawn.SetStyle(129);
    drawn.SetRectInCells({0, 0, 4, 3});
    drawn.DrawIntoBuffer(buffer, 0);
    buffer.StoreLanguage(0);
    pages.BuildCharObjects(image.Project());
    const CObDataChunkVector& shapes = pages.FindPage(1)->GetList(model::PageList::SvgObjects);
    ASSERT_EQ(shapes.size(), 1u);
    auto* found = dynamic_cast<CCharRectData*>(shapes[0]);
    ASSERT_NE(found, nullptr);
    // A set bit hides the object in that language: 0x06 is bits 1 and 2, which leaves language 0,
    // where the box was drawn.
    EXPECT_EQ(found->GetLanguageMask(), 0x06);
    buffer.ReleaseCells();
    model::FreeWorkBuffer();
}

}  // namespace
