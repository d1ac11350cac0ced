// A synthetic project is built from its image, edited and committed, then
// built again from the committed image and compared.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/pages/CharShapeData.h"
#include "model/fields/DynGraphicField.h"
#include "sBITMAPENTRY.h"
#include "sLANGREC.h"
#include "sPAGEITEMTABLE.h"
#include "sPAGEREC.h"
#include "model/project/GroupData.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImage.h"
#include "model/text/StaticText.h"
#include "modelservices/LanguageHost.h"
#include "win32/memory.h"
#include "testsupport/TestDibs.h"

namespace {

// Creates the model's own classes for their record types.
class FactoryDocument : public FakeDocument {
public:
    // Bitmaps, groups and type 10 with sub kind 2 become real model objects, which ViewOf and the
    // tests tell apart by dynamic_cast. Other records are left to FakeDocument.
    CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) override {
        if (type == OBTYPE_BITMAP) return new CBitmapData();
        if (type == OBTYPE_GROUP) return new CGroupData();
        if (type == 10 && subKind == 2) return new CCharShapeData();
        return FakeDocument::CreateObjectChunk(type, subKind, record);
    }
};

// Moves the single-language layers into the first language's entries.
class MovingHost : public model::LanguageHost {
public:
    bool DefaultToMultiLang(sPROJECT& project) override {
        sLANGREC* record = model::GetLanguageRecord(project, 0);
        // The name is kept over AllocLanguageRecord and written back after it, so the language
        // still has its name once its entries exist.
        const WORD name = record->nameText;
        if (!model::AllocLanguageRecord(*record, project.languagePageEntries, project.languageSpecialEntries))
            return false;
        record->nameText = name;
        for (int page = 1; page <= project.pageCount; ++page) {
            sPAGEREC* pageRecord = model::GetPageRecord(project, page);
            // Pages count from 1 and entries from 0, at 20 bytes each: page 3 uses the entry 40
            // bytes into the block.
            auto* entry = win32::resolveAs<sLANGTEXTENTRY>(record->pageEntries + (page - 1) * 20);
            entry->charLayer = pageRecord->charLayer;
            entry->attributeLayer = pageRecord->attributeLayer;
            // The entry now holds the layer addresses. Clearing them here leaves each layer with
            // one owner, so it cannot be reached and freed from two places.
            pageRecord->charLayer = pageRecord->attributeLayer = 0;
        }
        return true;
    }
};

// What a page shows, in a form that compares.
struct ObjectView {
    DWORD number;
    BYTE kind;
    model::Rect rect;
    WORD ownerGroup;
    // Tells objects of one class apart: name and width for a bitmap, style for a shape, number for
    // a group. It stays empty for other classes, which compare by the remaining fields.
    std::string detail;
    bool operator==(const ObjectView&) const = default;
};

std::vector<ObjectView> ViewOf(const CPageData& page) {
    CObDataChunkVector objects;
    page.CollectObjects(objects);
    std::vector<ObjectView> views;
    for (CObDataChunk* object : objects) {
        std::string detail;
        if (auto* bitmap = dynamic_cast<CBitmapData*>(object))
            detail = bitmap->GetBitmapName() + "/" + std::to_string(bitmap->GetDibSize().cx);
        if (auto* shape = dynamic_cast<CCharShapeData*>(object)) detail = std::to_string(shape->GetStyle());
        if (auto* group = dynamic_cast<CGroupData*>(object)) detail = "group " + std::to_string(group->GetGroupNumber());
        views.push_back({object->GetNumber(), object->GetKindCode(), object->GetRect(), object->GetRecord()->ownerGroup,
                         detail});
    }
    // Sorting makes the comparison independent of the order in which a page hands out its objects.
    // std::sort promises no order among equals, so numbers have to differ within a page.
    std::sort(views.begin(), views.end(), [](const ObjectView& a, const ObjectView& b) { return a.number < b.number; });
    return views;
}

// A picture's bytes as hex, to compare pictures by what they hold.
std::string DibText(HGLOBAL dib) {
    std::string text;
    // A null handle gives a length of 0 and so an empty text. The length is that of the whole
    // global block, and a byte such as 0xA5 becomes the two digits A5.
    for (BYTE byte : win32::resolve(dib, dib ? GlobalSize(dib) : 0)) {
        static const char digits[] = "0123456789ABCDEF";
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Holds one image and two sets of chunks. A test builds first from the image, edits and commits
// it, then builds second from the same image and compares. The panel is pixel addressed unless the
// test changes it before building.
class ProjectRoundTrip : public ::testing::Test {
protected:
    ProjectRoundTrip() {
        model::SetCurrentDoc(&document);
        model::SetCurrentLanguageHost(&host);
        // The language globals outlive a single test, so each test starts by resetting them.
        model::CurrentLanguageGlobals() = {};
        env.panel.pixelAddressed = true;
        env.panel.customScreens = true;
        env.panel.fontDescriptor = true;
        // These sizes turn pixels into cells throughout the tests: x is divided by 8 and y by 16.
        env.panel.charWidth = 8;
        env.panel.charHeight = 16;
        model::AllocWorkBuffer();

        sPROJECT& project = image.Project();
        project.setupBlock = win32::heapCalloc(model::kSetupBlockSize);
        // The block is a header followed by 256 glyphs of 16 bytes: 16 rows, with one byte for the
        // 8 pixels of each row.
        project.graphicFont = win32::heapCalloc(FONTDESC_GLYPHS_OFFSET + 256 * 16);
        BYTE* descriptor = win32::resolve(project.graphicFont).data();
        descriptor[FONTDESC_WIDTH_OFFSET] = 8;
        descriptor[FONTDESC_HEIGHT_OFFSET] = 16;
        descriptor[FONTDESC_FIRST_CODE_OFFSET] = 0x80;
        for (int page = 1; page <= 3; ++page)
            model::GetPageRecord(project, page)->nameText = CheckStringIn(("Page " + std::to_string(page)).c_str(), &project);
    }
    // The chunks are cleared here, while the image, the host and the work buffer they were built
    // with still exist. The members themselves are destroyed after this body has run.
    ~ProjectRoundTrip() override {
        first.Clear();
        second.Clear();
        // The font descriptor is the codec's block, not the model's.
        win32::heapFree(image.Project().graphicFont);
        // The image is destroyed later than this, so it must not be left holding the address of a
        // freed block.
        image.Project().graphicFont = 0;
        model::FreeWorkBuffer();
        model::SetCurrentLanguageHost(nullptr);
    }

    // Gives the object its rectangle and number before the page receives it. The returned pointer
    // serves for further edits; the tests do not delete the object themselves.
    template <typename T>
    T* Add(CPageData& page, T* object, model::Rect rect, DWORD number) {
        object->SetRectExact(rect);
        object->SetNumber(number);
        EXPECT_TRUE(page.AddObject(nullptr, object, false, false));
        return object;
    }

    // Makes the changes that two tests commit in different layouts. An ASSERT that fails here
    // returns from Edit alone, and the calling test carries on with a half-edited project.
    void Edit() {
        ASSERT_TRUE(first.languages.EnableLanguages());
        // Position -1 appends, so Deutsch becomes language 1 behind Default, which is language 0.
        ASSERT_TRUE(first.languages.InsertLanguage(-1, "Deutsch", 0));
        ASSERT_TRUE(first.pages.InsertPage(1));  // page 2 is new; old pages 2 and 3 move up
        first.pages.SetPageName(2, "Mitte", 1);

        CPageData& one = *first.pages.FindPage(1);
        auto* logo = Add(one, new CBitmapData(), {0, 0, 64, 32}, 11);
        logo->SetBitmapName("LOGO");
        logo->SetDibHandle(testsupport::SeededDib(1));
        auto* group = Add(one, new CGroupData(), {0, 48, 80, 96}, 12);
        // Members are tied to their group by number, not by pointer: objects 13 and 14 carry
        // ownerGroup 3, so the rebuilt group is expected to find exactly those two.
        group->SetGroupNumber(3);
        auto* member = Add(one, new TestObject(2, 7), {0, 48, 40, 64}, 13);
        member->GetRecord()->ownerGroup = 3;
        auto* box = Add(one, new CCharShapeData(), {8, 64, 80, 96}, 14);
        box->SetStyle(129);
        box->GetRecord()->ownerGroup = 3;
        // ownerGroup was written straight into the records after AddObject, so the draw list is
        // rebuilt once they are final.
        one.RebuildDrawList();

        CPageData& four = *first.pages.FindPage(4);
        auto* again = Add(four, new CBitmapData(), {16, 16, 80, 48}, 21);  // the same picture, stored once
        again->SetBitmapName("LOGO");
        again->SetDibHandle(testsupport::SeededDib(1));
        Add(four, new TestObject(5, 4), {0, 160, 24, 176}, 22);

        CSpecialPageData& alarm = *first.specialPages.FindScreen(8);
        Add(alarm, new TestObject(2, 7), {0, 32, 16, 64}, 31);

        CEditBuffer& buffer = first.pages.FindPage(3)->GetEditBuffer();
        // Cells are edited one language at a time: load it, change the cells, store it back under
        // the same index. CellAt takes the row first, so this is row 2, column 4 of the second
        // language.
        buffer.LoadLanguage(1);
        buffer.CellAt(2, 4)->character = 'G';
        buffer.StoreLanguage(1);

        BYTE logFont[TTF_LOGFONT_SIZE] = {};
        // The face name of a Windows LOGFONT starts at byte 28. Seven characters are copied
        // without a terminator, which the zeroed array supplies.
        std::memcpy(logFont + 28, "Courier", 7);
        CTTFData courier;
        courier.SetLogFont(logFont);
        first.trueTypeFonts.FindOrAdd(courier);
        first.forthTransfer.SetTransfer(TRUE);
        first.forthTransfer.SetFileName("main.fsm");
    }

    // Destruction runs in reverse order: the chunks go before the image, and the image before the
    // document it was made with.
    ModelEnvironment env;
    FactoryDocument document;
    MovingHost host;
    TestImage image{document};
    model::ProjectChunks first, second;
};

TEST_F(ProjectRoundTrip, EditedProjectsRebuildEqual) {
    first.Build(image.Project());
    ASSERT_EQ(first.pages.size(), 3u);
    ASSERT_EQ(first.specialPages.size(), 9u);
    EXPECT_EQ(first.font.GetFirstCode(), 0x80);
    Edit();
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitObjectLists));

    const sPROJECT& project = image.Project();
    EXPECT_EQ(+project.pageCount, 4);
    // LOGO lies on pages 1 and 4 with the same bytes, so the table holds one picture whose
    // placements are chained and counted as two uses.
    EXPECT_EQ(+project.bitmapTable.bitmapCount, 1);
    EXPECT_EQ(+win32::resolveAs<sBMPPLACEMENT>(project.bitmapTable.placements)->useCount, 2);
    ASSERT_NE(model::GetOverlayTable(project), nullptr);
    EXPECT_EQ(model::GetOverlayTable(project)->count, 1);  // only the alarm page has objects

    // The first set stays alive as the expected result, so both sets exist side by side from here
    // on.
    second.Build(image.Project());
    // The loop below indexes both vectors with one counter, so a difference in size has to end the
    // test here.
    ASSERT_EQ(second.pages.size(), first.pages.size());
    for (std::size_t i = 0; i < first.pages.size(); ++i)
        EXPECT_EQ(ViewOf(*second.pages[i]), ViewOf(*first.pages[i])) << "page " << i + 1;
    for (int code = 1; code <= 9; ++code)
        EXPECT_EQ(ViewOf(*second.specialPages.FindScreen(code)), ViewOf(*first.specialPages.FindScreen(code)))
            << "screen " << code;
    EXPECT_EQ(second.languages.GetLanguageNames(), (std::vector<std::string>{"Default", "Deutsch"}));
    EXPECT_EQ(second.languages.GetPageTitleIn(2, 1), "Mitte");
    // Edit inserted a page after page 1, so the former page 3 is now page 4 and must have kept its
    // old name.
    EXPECT_EQ(second.languages.GetPageTitleIn(4, 0), "Page 3");
    EXPECT_EQ(second.trueTypeFonts.GetCount(), 1u);
    EXPECT_EQ(second.forthTransfer.GetFileName(), "main.fsm");
    EXPECT_EQ(second.bitmaps.size(), 1u);  // one picture, chained twice

    CEditBuffer& buffer = second.pages.FindPage(3)->GetEditBuffer();
    buffer.LoadLanguage(1);
    EXPECT_EQ(buffer.CellAt(2, 4)->character, 'G');
    // The cells were loaded for reading, so they are released without being stored back.
    buffer.ReleaseCells();

    // The group keeps its members through the image.
    CObDataChunk* group = second.pages.FindPage(1)->FindObject(12);
    ASSERT_NE(group, nullptr);
    // The cast relies on FactoryDocument making a CGroupData for a group record; object 12 was
    // added as one.
    EXPECT_EQ(static_cast<CGroupData*>(group)->GetMembers().size(), 2u);

    // A second commit of the rebuilt project gives the same image again.
    ASSERT_TRUE(second.Commit(image.Project(), model::kCommitObjectLists));
    model::ProjectChunks third;
    third.Build(image.Project());
    // The third set is compared with the first and not with the second, so a loss on either trip
    // would show.
    for (std::size_t i = 0; i < first.pages.size(); ++i)
        EXPECT_EQ(ViewOf(*third.pages[i]), ViewOf(*first.pages[i])) << "page " << i + 1;
}

TEST_F(ProjectRoundTrip, ThePerKindLayoutKeepsThePictures) {
    first.Build(image.Project());
    Edit();
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));
    // No object lists exist in this layout, so what the second set shows must have come from the
    // tables kept per kind.
    EXPECT_FALSE(model::HasObjectListLayout(image.Project()));
    second.Build(image.Project());
    const auto bitmapsOf = [](const CPageData& page) {
        std::vector<std::string> names;
        for (CObDataChunk* object : page.GetList(model::PageList::Bitmaps))
            names.push_back(static_cast<CBitmapData*>(object)->GetBitmapName());
        return names;
    };
    EXPECT_EQ(bitmapsOf(*second.pages.FindPage(1)), (std::vector<std::string>{"LOGO"}));
    EXPECT_EQ(bitmapsOf(*second.pages.FindPage(4)), (std::vector<std::string>{"LOGO"}));
    // The pixel rectangle {16, 16, 80, 48} in cells of 8 by 16: 16/8 = 2, 16/16 = 1, 80/8 = 10 and
    // 48/16 = 3.
    EXPECT_EQ(second.pages.FindPage(4)->GetList(model::PageList::Bitmaps)[0]->GetRectInCells(),
              (model::Rect{2, 1, 10, 3}));

    // Character rectangles and groups come back from the char-object table,
    // and the rectangle is drawn into the page's cells.
    const CObDataChunkVector& graphics = second.pages.FindPage(1)->GetList(model::PageList::SvgObjects);
    std::vector<std::string> kinds;
    // Objects of other classes add nothing to kinds, and the sort below removes any dependence on
    // list order.
    for (CObDataChunk* object : graphics) {
        if (auto* shape = dynamic_cast<CCharShapeData*>(object))
            kinds.push_back("shape " + std::to_string(shape->GetStyle()));
        if (auto* group = dynamic_cast<CGroupData*>(object))
            kinds.push_back("group " + std::to_string(group->GetGroupNumber()));
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"group 3", "shape 129"}));
    CEditBuffer& buffer = second.pages.FindPage(1)->GetEditBuffer();
    buffer.LoadLanguage(1);
    // The box was added at pixel {8, 64}, which is column 8/8 = 1 and row 64/16 = 4, so this cell
    // is its top left corner.
    EXPECT_EQ(buffer.CellAt(4, 1)->character, 201);  // the double-line corner, in the second language too
    buffer.ReleaseCells();
    EXPECT_EQ(+image.Project().charObjectTable, 0u);  // transient tables are gone after building
}

// A dynamic graphic field's frames travel in the image's bitmap table: a
// frame that is on no page comes back with the field (one also on the page
// as well), and no page takes a frame for a bitmap of its own.
TEST_F(ProjectRoundTrip, AGraphicFieldKeepsItsFramesThatAreOnNoPage) {
    first.Build(image.Project());
    CPageData& one = *first.pages.FindPage(1);
    auto* logo = Add(one, new CBitmapData(), {0, 0, 64, 32}, 11);
    logo->SetBitmapName("LOGO");
    logo->SetDibHandle(testsupport::SeededDib(1));
    auto* field = new CDynGraphicField();
    field->Init();
    field->SetDefaults();
    field->GetFieldRecord()->display.maximum = 2;
    Add(one, field, {80, 0, 112, 32}, 12);
    // This gives slots 0 to 2. Slot 1 is left without a picture on purpose: the gap must come back
    // as a gap, shown as "-", and not close up.
    field->SetImageCount(3);
    const auto frame = [](const char* name, int seed) {
        auto* picture = new CBitmapData();
        picture->SetBitmapName(name);
        picture->SetDibHandle(testsupport::SeededDib(seed));
        picture->SetPageCode(BMPUSE_PAGE_CODE_UNPLACED);  // made in the editor, on no page
        return picture;
    };
    (*field->GetImageList())[0] = frame("LOGO", 1);
    (*field->GetImageList())[2] = frame("VALVE", 2);
    // Written down before the first commit, so both trips are held against the original bytes.
    // Slot 0 is expected to equal the placed logo, as both come from seed 1.
    const std::vector<std::string> expected{"LOGO " + DibText(logo->GetDibHandle()), "-",
                                            "VALVE " + DibText((*field->GetImageList())[2]->GetDibHandle())};
    ASSERT_NE(expected[0], expected[2]);
    // Twice: the frames read back are written again as they were read.
    model::ProjectChunks third;
    model::ProjectChunks* from = &first;
    for (model::ProjectChunks* to : {&second, &third}) {
        ASSERT_TRUE(from->Commit(image.Project(), model::kCommitPerKind));
        to->Build(image.Project());
        const CPageData& again = *to->pages.FindPage(1);
        ASSERT_EQ(again.GetList(model::PageList::Fields).size(), 1u);
        auto* read = dynamic_cast<CDynGraphicField*>(again.GetList(model::PageList::Fields)[0]);
        ASSERT_NE(read, nullptr);
        // A field without an image list would make the loop below dereference null, so the test
        // stops here instead.
        ASSERT_NE(read->GetImageList(), nullptr);
        std::vector<std::string> frames;
        for (const CBitmapData* picture : *read->GetImageList())
            frames.push_back(picture ? picture->GetBitmapName() + " " + DibText(picture->GetDibHandle()) : "-");
        EXPECT_EQ(frames, expected);
        std::vector<std::string> bitmaps;
        for (CObDataChunk* object : again.GetList(model::PageList::Bitmaps))
            bitmaps.push_back(static_cast<CBitmapData*>(object)->GetBitmapName());
        // LOGO appears once although it is both a bitmap of the page and a frame, and VALVE, which
        // is a frame alone, is missing from the page's own list.
        EXPECT_EQ(bitmaps, (std::vector<std::string>{"LOGO"}));
        // The set just built is the source of the next commit: first to second, then second to
        // third.
        from = to;
    }
    // Cleared while the image and the fixture's other members are still whole.
    third.Clear();
}

// On a character panel the static texts travel in the pages' cells: each
// comes back from the committed image once, where it was last, in every
// language it has, and the cells hold no copy of it between commits.
TEST_F(ProjectRoundTrip, CharacterPagesKeepTheirTextsInTheirCells) {
    // Switched before Build, so that building and committing both meet a character panel.
    env.panel.pixelAddressed = false;
    first.Build(image.Project());
    ASSERT_TRUE(first.languages.EnableLanguages());
    ASSERT_TRUE(first.languages.InsertLanguage(-1, "Deutsch", 0));
    CPageData& one = *first.pages.FindPage(1);
    auto* text = new CTTFText();
    text->SetLanguageCount(2);
    text->SetText(0, "Pump");
    text->SetText(1, "Pumpe");
    text->SetPositionInCells({2, 1});
    // Five cells hold the longer text, Pumpe. Pump leaves one cell over and must still come back
    // without a trailing blank.
    text->SetSizeInCells({5, 1});
    ASSERT_TRUE(one.AddObject(nullptr, text, false, false));
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));
    // Moved after a save: the next commit leaves nothing at the old place.
    text->SetPositionInCells({10, 4});
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));

    second.Build(image.Project());
    struct Seen {
        model::Point at;
        std::string texts[2];
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (CObDataChunk* object : second.pages.FindPage(1)->GetList(model::PageList::StaticTexts)) {
        const auto* read = dynamic_cast<CStaticText*>(object);
        ASSERT_NE(read, nullptr);
        seen.push_back({read->GetPositionInCells(), {read->GetText(0), read->GetText(1)}});
    }
    // One entry is expected: a copy left at {2, 1} by the first commit would be read as a second
    // text.
    EXPECT_EQ(seen, (std::vector<Seen>{{{10, 4}, {"Pump", "Pumpe"}}}));
    // Taken out of the cells as they became objects.
    CEditBuffer& buffer = second.pages.FindPage(1)->GetEditBuffer();
    for (int language = 0; language < 2; ++language) {
        buffer.LoadLanguage(language);
        // Row 4, column 10 is where the first letter of the moved text was written, in both
        // languages.
        EXPECT_EQ(buffer.CellAt(4, 10)->character, ' ') << "language " << language;
    }
    buffer.ReleaseCells();
}

// A special page's texts are written into its cells and read back from
// them as a normal page's are.
TEST_F(ProjectRoundTrip, SpecialPagesOfCharacterPanelsKeepTheirTexts) {
    env.panel.pixelAddressed = false;
    first.Build(image.Project());
    CSpecialPageData& alarm = *first.specialPages.FindScreen(8);
    auto* text = new CTTFText();
    // Languages are not enabled in this test, so the text travels in the cells of a project with a
    // single language.
    text->SetLanguageCount(1);
    text->SetText(0, "Alarm");
    text->SetPositionInCells({3, 2});
    text->SetSizeInCells({5, 1});
    ASSERT_TRUE(alarm.AddObject(nullptr, text, false, false));
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));

    second.Build(image.Project());
    std::vector<std::pair<model::Point, std::string>> seen;
    for (CObDataChunk* object : second.specialPages.FindScreen(8)->GetList(model::PageList::StaticTexts)) {
        const auto* read = dynamic_cast<CStaticText*>(object);
        ASSERT_NE(read, nullptr);
        seen.emplace_back(read->GetPositionInCells(), read->GetText(0));
    }
    // Position and text are compared together, so a text read from the wrong cells fails as well
    // as a damaged one.
    EXPECT_EQ(seen, (std::vector<std::pair<model::Point, std::string>>{{{3, 2}, "Alarm"}}));
}

// What a commit wrote of a page: its cell layers in every language and its
// entries in the page item table.
std::vector<std::vector<BYTE>> CommittedCells(const sPROJECT& project, const CPageData& page) {
    auto& image = const_cast<sPROJECT&>(project);
    const sPAGEREC* record = model::GetPageRecord(image, page.GetPageNumber());
    std::vector<VADDR> layers{record->charLayer, record->attributeLayer, record->colourLayer};
    for (int language = 0; language < model::LanguageCount(project); ++language) {
        const sLANGREC* entries = model::GetLanguageRecord(image, language);
        const auto* cells = entries ? win32::resolveAs<sLANGTEXTENTRY>(
                                          entries->pageEntries +
                                          static_cast<VADDR>((page.GetPageNumber() - 1) * sizeof(sLANGTEXTENTRY)))
                                    : nullptr;
        // A language without a record or entry adds no layers, so two results are comparable when
        // both were taken with the same languages.
        if (cells) layers.insert(layers.end(), {cells->charLayer, cells->attributeLayer});
    }
    std::vector<std::vector<BYTE>> parts;
    for (VADDR layer : layers) {
        const auto bytes = win32::resolve(layer);
        parts.emplace_back(bytes.begin(), bytes.end());
    }
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(project.charObjectTable);
    const sPAGEITEMENTRY* entry = table ? page.FindPageEntry(*table) : nullptr;
    const auto items = entry ? win32::resolve(entry->items, entry->itemCount * model::kCharObjectItemSize)
                             : std::span<BYTE>();
    // Added even when the page has no entry, so a lost entry shows up as an empty part against a
    // filled one.
    parts.emplace_back(items.begin(), items.end());
    return parts;
}

// A double-size text keeps its size where the cells cannot tell it: a panel
// without an attribute plane keeps no quarter codes, and one with a font
// descriptor keeps no block glyphs. Its translation stays its own, and saved
// again as it was read, the page is the same to the byte.
TEST_F(ProjectRoundTrip, CharacterPagesKeepTheSizeOfTheirTexts) {
    struct Case {
        const char* panel;
        bool fontDescriptor;
        bool colour;
        BYTE drawMode;
        BYTE size;
    } cases[] = {
        {"no attribute plane, monochrome", false, false, STATIC_TEXT_OPAQUE, 4},
        {"font descriptor, monochrome", true, false, STATIC_TEXT_OPAQUE, 4},
        {"no attribute plane, colour, transparent", false, true, STATIC_TEXT_TRANSPARENT, 4},
        {"font descriptor, colour, opaque", true, true, STATIC_TEXT_OPAQUE, 4},
        {"font descriptor, large", true, false, STATIC_TEXT_OPAQUE, 2},
        {"font descriptor, extra large", true, false, STATIC_TEXT_OPAQUE, 3},
    };
    // The cases share one image, so languages and page contents carry over from one to the next,
    // and each round has to allow for what it finds.
    for (const Case& c : cases) {
        env.panel.pixelAddressed = false;
        env.panel.attributes = false;
        env.panel.fontDescriptor = c.fontDescriptor;
        env.panel.colour = c.colour;
        env.panel.colourBits = c.colour ? 4 : 1;
        first.Build(image.Project());
        // The second language stays in the image after the first case, so later cases must not
        // insert it again.
        if (first.languages.GetLanguageCount() < 2) {
            ASSERT_TRUE(first.languages.EnableLanguages());
            ASSERT_TRUE(first.languages.InsertLanguage(-1, "Deutsch", 0));
        }
        // The case before left its text in the image.
        const CObDataChunkVector left = first.pages.FindPage(1)->GetList(model::PageList::StaticTexts);
        // The vector is a copy of the page's list, so removing the objects cannot change the
        // sequence being worked through.
        first.pages.FindPage(1)->RemoveObjects(nullptr, left, true);
        auto* text = new CTTFText();
        text->SetLanguageCount(2);
        text->GetRecord()->gridCode = c.size;
        text->GetRecord()->drawMode = c.drawMode;
        text->SetText(0, "Pump");
        text->SetText(1, "Pumpe");
        // The extra large text takes the whole width of the page.
        text->SetPositionInCells({0, 2});
        // Gives the cells one character covers at this size. The width allows for the five letters
        // of Pumpe: a character of 2 by 2 cells would need 10 by 2.
        const model::Size character = CObDataChunk::GetCharCellSize(c.size);
        const model::Size cells{5 * character.cx, character.cy};
        text->SetSizeInCells(cells);
        ASSERT_TRUE(first.pages.FindPage(1)->AddObject(nullptr, text, false, false)) << c.panel;
        ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind)) << c.panel;
        // Has to be taken between the commit and the next Build, because building releases the
        // char-object table that CommittedCells reads.
        const auto saved = CommittedCells(image.Project(), *first.pages.FindPage(1));

        second.Build(image.Project());
        struct Seen {
            model::Point at;
            model::Size cells;
            int size;
            std::string texts[2];
            bool operator==(const Seen&) const = default;
        };
        std::vector<Seen> seen;
        for (CObDataChunk* object : second.pages.FindPage(1)->GetList(model::PageList::StaticTexts)) {
            auto* read = dynamic_cast<CStaticText*>(object);
            ASSERT_NE(read, nullptr) << c.panel;
            seen.push_back({read->GetPositionInCells(), read->GetSizeInCells(), read->GetRecord()->gridCode,
                            {read->GetText(0), read->GetText(1)}});
        }
        // The size in cells and the size code are both compared: a text read back as normal
        // characters could show the right letters and still be wrong.
        EXPECT_EQ(seen, (std::vector<Seen>{{{0, 2}, cells, c.size, {"Pump", "Pumpe"}}})) << c.panel;
        ASSERT_TRUE(second.Commit(image.Project(), model::kCommitPerKind)) << c.panel;
        // The second set was committed without an edit, so any differing byte comes from reading
        // or writing the text.
        EXPECT_EQ(CommittedCells(image.Project(), *second.pages.FindPage(1)), saved) << c.panel;
        // Both sets start empty for the next case, which builds them again under different panel
        // settings.
        first.Clear();
        second.Clear();
    }
}

// So are its character shapes, and a normal page's keep their place in the
// same table.
TEST_F(ProjectRoundTrip, SpecialPagesOfCharacterPanelsKeepTheirShapes) {
    env.panel.pixelAddressed = false;
    first.Build(image.Project());
    // Collects rectangles in cells for shapes in character mode, and passes over whatever else is
    // in the list.
    const auto shapesOf = [](CPageData& page) {
        std::vector<model::Rect> rects;
        for (CObDataChunk* object : page.GetList(model::PageList::SvgObjects))
            if (auto* shape = dynamic_cast<CCharShapeData*>(object); shape && shape->IsCharacterMode())
                rects.push_back(shape->GetRectInCells());
        return rects;
    };
    // The lambda returns nothing, which ASSERT_TRUE needs, since it leaves the function with a
    // plain return.
    const auto addBox = [](CPageData& page, model::Rect cells) {
        auto* box = new CCharShapeData();
        box->SetStyle(133);
        box->SetRectInCells(cells);
        box->SetDrawMode(CHARSHAPE_MODE_OUTLINE);
        ASSERT_TRUE(page.AddObject(nullptr, box, false, false));
    };
    // The two boxes differ in place and size, so shapes swapped between the special page and the
    // normal page would be noticed.
    addBox(*first.specialPages.FindScreen(8), {2, 1, 8, 4});
    addBox(*first.pages.FindPage(2), {0, 0, 5, 3});
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));

    second.Build(image.Project());
    EXPECT_EQ(shapesOf(*second.specialPages.FindScreen(8)), (std::vector<model::Rect>{{2, 1, 8, 4}}));
    EXPECT_EQ(shapesOf(*second.pages.FindPage(2)), (std::vector<model::Rect>{{0, 0, 5, 3}}));
}

}  // namespace

namespace {

// Counts and addresses of a damaged image are checked against their blocks:
// building reads what is there and never more.
TEST_F(ProjectRoundTrip, DamagedImagesBuildWithoutReadingPastTheirBlocks) {
    sPROJECT& project = image.Project();
    // One block of 8 bytes serves as several tables at once. It is a valid address, so the checks
    // have to go by its size.
    const VADDR small = win32::heapCalloc(8);
    project.pageCount = 40;                 // the records block holds 3
    project.languageCount = 200;            // the table holds none
    project.languages = small;
    project.languagePageEntries = 1000;
    project.bitmapTable = {500, 500, small, small};
    project.overlayTablePresent = 1;
    project.overlayTable = small;
    project.charObjectTable = small;
    project.objectExtrasTable = small + 4;  // inside a block, not at its start
    project.forthTransfer = 0x7FFF0000;     // names no block
    // The layer begins with a length of 100000, but its block has 6 bytes, of which 2 are left
    // after that length.
    const VADDR layer = win32::heapAlloc(6);
    const DWORD claimed = 100000;
    std::memcpy(win32::resolve(layer).data(), &claimed, 4);
    model::GetPageRecord(project, 1)->charLayer = layer;

    model::ProjectChunks chunks;
    chunks.Build(project);
    // A chunk is made for every counted page, although pages 4 to 40 have no record behind them.
    EXPECT_EQ(chunks.pages.size(), 40u);
    // The table claims 500 bitmaps inside 8 bytes, and none is made from them.
    EXPECT_TRUE(chunks.bitmaps.empty());
    CEditBuffer& buffer = chunks.pages.FindPage(1)->GetEditBuffer();
    // Page 1 has a record, but its layer is too short for the length it claims, so it counts as
    // having no text.
    EXPECT_FALSE(buffer.HasText(0));
    chunks.Clear();

    // The record lets go of the layer before the block is freed, so the image does not keep its
    // address.
    model::GetPageRecord(project, 1)->charLayer = 0;
    win32::heapFree(layer);
    // The damaged fields are not the image's to free.
    project.pageCount = 3;
    project.languageCount = 0;
    project.languages = 0;
    project.languagePageEntries = 0;
    project.bitmapTable = {};
    project.overlayTablePresent = 0;
    project.overlayTable = project.charObjectTable = project.objectExtrasTable = project.forthTransfer = 0;
    // Several fields shared this block, so it is freed once, after each of them has been cleared.
    win32::heapFree(small);
}

}  // namespace
