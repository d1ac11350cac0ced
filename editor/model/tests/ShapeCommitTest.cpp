// Vector shapes through a commit: the page writes its SVG file and the
// shapes come back from the image; and the fill index of a shape when the
// panel's palette mode changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImage.h"
#include "model/pages/ShapeData.h"
#include "sOBLISTREC.h"
#include "sPROJECTEXT.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

// Sixteen-colour index i is the colour 2i; in the 256-colour palette index
// and colour are the same.
class DoublingPalette : public model::PanelPalette {
public:
    // Because index and colour differ in the sixteen-colour mode, a conversion that is left out or
    // done twice shows in the result: index 3 gives colour 6, which is index 6 among 256 colours.
    LONG GetPaletteColor(int index, int kind) const override {
        return kind == model::kPalette256Colours ? index : index * 2;
    }
    // Undoes GetPaletteColor for the same kind. The division rounds down, so the odd colour 7 also
    // gives index 3.
    int GetPaletteIndex(LONG colour, int kind) const override {
        return kind == model::kPalette256Colours ? colour : colour / 2;
    }
    // No test fill value starts as 12 or converts to it, so a 12 in a record can only be this
    // default.
    int DefaultForegroundIndex() const override { return 12; }
};

// Makes the shape classes for their records.
class ShapeDocument : public FakeDocument {
public:
    // The order of the tests matters: the third line takes whatever SVG shape is neither oval nor
    // line. Shapes of another kind, such as the cell rectangles, go on to the base class.
    CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) override {
        if (type == SVG_SHAPE_KIND && subKind == SHAPE_TYPE_OVAL) return new COvalData();
        if (type == SVG_SHAPE_KIND && subKind == SHAPE_TYPE_LINE) return new CLineData();
        if (type == SVG_SHAPE_KIND) return new CRectData();
        return FakeDocument::CreateObjectChunk(type, subKind, record);
    }
};

// A copy of the values by which two shapes count as equal. It holds no pointers, so shapes from
// two separately built projects can be compared with the defaulted operator.
struct ShapeView {
    DWORD number;
    BYTE kind, type, thickness, fill, colour;
    model::Rect rect;
    bool operator==(const ShapeView&) const = default;
};

// Sorting by object number takes the order within the list out of the comparison; StoredOrder
// looks at that order separately. The cast relies on the SvgObjects list holding nothing but SVG
// shapes.
std::vector<ShapeView> ShapesOf(const CPageData& page) {
    std::vector<ShapeView> views;
    for (CObDataChunk* object : page.GetList(model::PageList::SvgObjects)) {
        const sOBHDR& head = *object->GetRecord();
        views.push_back({object->GetNumber(), head.type, head.subKind, head.gridCode,
                         static_cast<CSVGDataChunk*>(object)->RecordByte(SVG_FILL_COLOUR_OFFSET), head.colour1,
                         object->GetRect()});
    }
    std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return views;
}

// The object numbers of page 1's list in the image, in stored order.
std::vector<DWORD> StoredOrder(const sPROJECT& project) {
    std::vector<DWORD> numbers;
    // A missing extension, an empty page table or a list that does not resolve gives an empty
    // result, which then fails the comparison in the test instead of crashing it.
    const sPROJECTEXT* extension = model::GetExtension(project);
    if (!extension || extension->pageListCount == 0) return numbers;
    const auto* list = win32::resolveAs<sOBLISTREC>(extension->pageLists);
    if (!list) return numbers;
    // Packed fields: copied out before use.
    const WORD count = list->count;
    const VADDR records = list->records;
    // Covers all the addresses in one range; if it does not resolve, the result is empty and the
    // loop below does not start.
    const auto addresses = win32::resolve(records, std::size_t{count} * sizeof(VADDR));
    for (std::size_t i = 0; i < count && !addresses.empty(); ++i) {
        VADDR address;
        // The addresses lie in a byte range without a promise of alignment, so they are copied out
        // and not read through a cast pointer. The object number below is taken in the same way.
        std::memcpy(&address, addresses.data() + i * sizeof(VADDR), sizeof address);
        const auto head = win32::resolve(address, sizeof(sOBHDR));
        // An address without a readable header is left out, so a lost object shows as a shorter
        // list.
        if (head.empty()) continue;
        DWORD number;
        std::memcpy(&number, head.data() + offsetof(sOBHDR, objectNumber), sizeof number);
        numbers.push_back(number);
    }
    return numbers;
}

class ShapeCommitTest : public ::testing::Test {
protected:
    // The members, including the image, exist before this body runs. It makes the shape document
    // the current one, describes a panel of 40 x 8 = 320 by 30 x 8 = 240 pixels, and gives the
    // image its setup block, two named pages and two languages before a test builds from it.
    ShapeCommitTest() {
        model::SetCurrentDoc(&document);
        env.panel.pixelAddressed = true;
        env.panel.colour = true;
        env.panel.colourBits = 4;
        env.panel.columns = 40;
        env.panel.rows = 30;
        env.panel.charWidth = 8;
        env.panel.charHeight = 8;
        model::AllocWorkBuffer();
        sPROJECT& project = image.Project();
        project.setupBlock = win32::heapCalloc(model::kSetupBlockSize);
        for (int page = 1; page <= 2; ++page)
            model::GetPageRecord(project, page)->nameText = CheckStringIn(("Page " + std::to_string(page)).c_str(), &project);
        image.AddLanguages(2);
    }
    // Both projects are emptied here, while the work buffer, the image and the documents still
    // exist; the members themselves are destroyed only after this body.
    ~ShapeCommitTest() override {
        first.Clear();
        second.Clear();
        model::FreeWorkBuffer();
    }

    // Makes a shape, sets its thickness, box and number, and hands it to the page. The returned
    // pointer is for later checks; the tests do not delete it. The check is an EXPECT because an
    // ASSERT cannot stand in a function that returns a value.
    template <typename T>
    T* Add(CPageData& page, model::Rect rect, DWORD number, BYTE thickness) {
        auto* shape = new T();
        shape->GetRecord()->gridCode = thickness;
        shape->SetRectExact(rect);
        shape->SetNumber(number);
        EXPECT_TRUE(page.AddObject(nullptr, shape, false, false));
        return shape;
    }

    ModelEnvironment env;
    ShapeDocument document;
    // Must stay below the document, which its constructor takes: members are built in the order
    // they are declared.
    TestImage image{document, 2};
    // The first project is edited and committed, the second is built from the resulting image, so
    // nothing passes between them except through the image.
    model::ProjectChunks first, second;
};

// A file that cannot be opened gives an empty string, so the searches for tags in it fail without
// a separate check.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ShapeCommitTest, PageWithShapesInTwoLanguagesWritesItsSvgFileAndRebuildsEqual) {
    testsupport::TempFolder folder;
    const std::string base = (folder.path() / "plant").string();
    first.Build(image.Project());
    ASSERT_EQ(first.languages.GetLanguageCount(), 2);

    CPageData& one = *first.pages.FindPage(1);
    auto* rect = Add<CRectData>(one, {10, 20, 40, 60}, 41, 3);
    auto* oval = Add<COvalData>(one, {0, 0, 31, 21}, 42, 1);
    auto* line = Add<CLineData>(one, {50, 100, 120, 100}, 43, 1);
    Add<CCharRectData>(*first.pages.FindPage(2), {0, 0, 16, 16}, 51, 1);  // drawn in cells, not in SVG
    one.RebuildDrawList();
    first.pages.FindPage(2)->RebuildDrawList();

    // The paths have to be there before the commit, since a page without one exports nothing and
    // still reports success.
    first.AssignSvgPaths(base);
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitObjectLists));

    const std::string text = ReadFile(base + "P001.svg");
    EXPECT_NE(text.find("<rect"), std::string::npos) << text;
    EXPECT_NE(text.find("<ellipse"), std::string::npos);
    EXPECT_NE(text.find("<line"), std::string::npos);
    // 40 columns of 8 pixels make the drawing 320 wide.
    EXPECT_NE(text.find("width=\"320\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(base + "P002.svg"));
    // The shapes keep the bare file name, without the folder. The casts give the list a single
    // element type.
    for (CSVGDataChunk* shape : {static_cast<CSVGDataChunk*>(rect), static_cast<CSVGDataChunk*>(oval),
                                 static_cast<CSVGDataChunk*>(line)})
        EXPECT_EQ(shape->GetSvgFileName(), "plantP001.svg");

    second.Build(image.Project());
    EXPECT_EQ(second.languages.GetLanguageCount(), 2);
    ASSERT_EQ(second.pages.size(), first.pages.size());
    EXPECT_EQ(ShapesOf(*second.pages.FindPage(1)), ShapesOf(one));
    // Two empty lists would also be equal, so the count is checked as well.
    EXPECT_EQ(ShapesOf(*second.pages.FindPage(1)).size(), 3u);
}

// A page read back joins its objects by drawing level; stored in that order,
// it comes back as it was stored and is stored again in the same order.
TEST_F(ShapeCommitTest, ObjectsAreStoredInTheOrderTheyAreReadBackIn) {
    first.Build(image.Project());
    CPageData& one = *first.pages.FindPage(1);
    auto* oval = Add<COvalData>(one, {0, 0, 31, 21}, 42, 1);             // drawing level 4, drawn first
    auto* cells = Add<CCharRectData>(one, {40, 40, 80, 64}, 51, 1);     // drawing level 3, drawn last
    // The z-order runs against the drawing levels on purpose: by z-order the result would be 42,
    // 51, by level it is 51, 42.
    oval->SetZOrder(1);
    cells->SetZOrder(2);
    one.RebuildDrawList();
    ASSERT_TRUE(first.Commit(image.Project(), model::kCommitObjectLists));
    const std::vector<DWORD> stored = StoredOrder(image.Project());
    EXPECT_EQ(stored, (std::vector<DWORD>{51, 42}));
    second.Build(image.Project());
    // Nothing is changed between this build and its commit, so a different order here would mean
    // that merely opening and saving a project reshuffles it.
    ASSERT_TRUE(second.Commit(image.Project(), model::kCommitObjectLists));
    EXPECT_EQ(StoredOrder(image.Project()), stored);
}

TEST_F(ShapeCommitTest, PageWithoutPathOrShapesWritesNothing) {
    first.Build(image.Project());
    CPageData& one = *first.pages.FindPage(1);
    // A success here means that no write failed, not that a file was written.
    EXPECT_TRUE(one.ExportSvg());  // nothing due
    Add<COvalData>(one, {0, 0, 31, 21}, 42, 1);
    EXPECT_TRUE(one.ExportSvg());  // no path given
    one.SetSvgFilePath("/nonexistent-folder/x/plantP001.svg");
    EXPECT_FALSE(one.ExportSvg());
    // The path that cannot be written is still set, so this commit meets the same failed export
    // and must succeed all the same.
    EXPECT_TRUE(first.Commit(image.Project(), model::kCommitObjectLists));  // a failed file does not stop it
}

// Ordinary numbers are padded to three digits, 7 becoming P007. Numbers from the special range
// lose its start value and are not padded, so the start plus 7 becomes SP7.
TEST(SvgPageFileName, PagesAndScreensHaveTheirOwnNames) {
    EXPECT_EQ(model::SvgPageFileName("/p/plant", 7), "/p/plantP007.svg");
    EXPECT_EQ(model::SvgPageFileName("/p/plant", 123), "/p/plantP123.svg");
    EXPECT_EQ(model::SvgPageFileName("/p/plant", FIRST_SPECIAL_PAGE_NUMBER + 7), "/p/plantSP7.svg");
}

class ShapeFillTest : public ::testing::Test {
protected:
    ShapeFillTest() {
        env.panel.pixelAddressed = true;
        env.panel.columns = 40;
        env.panel.rows = 30;
        env.panel.charWidth = 8;
        env.panel.charHeight = 8;
        model::SetCurrentPanelPalette(&palette);
    }
    // The current palette is a global pointer to a member of this fixture. It is set back while
    // both palettes are alive, or it would point to a destroyed object afterwards.
    ~ShapeFillTest() override { model::SetCurrentPanelPalette(&env.palette); }

    ModelEnvironment env;
    DoublingPalette palette;
};

// Each case starts from fill index 3. With the doubling palette 16 to 256 colours goes 3, colour
// 6, index 6; from 16 to eight colours it goes 3, colour 6, index 3. Monochrome has no colour to
// carry over, so leaving it takes the palette's default 12 and entering it takes 1.
TEST_F(ShapeFillTest, FillIndexFollowsThePaletteMode) {
    struct Case {
        const char* name;
        BYTE oldMode;
        bool colour;
        int colourBits;
        bool objects256;
        BYTE expectedMode, expectedFill;
    };
    const Case cases[] = {
        {"unchanged mode keeps the index", 0, true, 4, false, 0, 3},
        {"16 to 256 colours converts once", 0, true, 8, true, 2, 6},
        {"monochrome to colour takes the default", 1, true, 4, false, 0, 12},
        {"colour to monochrome takes 1", 0, false, 1, false, 1, 1},
        {"eight colours from 16", 0, true, 3, false, 4, 3},
    };
    for (const Case& c : cases) {
        env.panel.colour = c.colour;
        env.panel.colourBits = c.colourBits;
        env.panel.objects256 = c.objects256;
        // The same cases run on the base class and on a derived rectangle, so a derived class that
        // converts the fill a second time is caught.
        for (CSVGDataChunk* shape : {new CSVGDataChunk(), static_cast<CSVGDataChunk*>(new CRectData())}) {
            shape->SetRectExact({0, 0, 32, 32});
            shape->GetRecord()->paletteKind = c.oldMode;
            shape->SetRecordByte(SVG_FILL_COLOUR_OFFSET, 3);
            EXPECT_TRUE(shape->AdaptToPanelModel(&env.document, env.panel, false)) << c.name;
            EXPECT_EQ(shape->GetRecord()->paletteKind, c.expectedMode) << c.name;
            EXPECT_EQ(shape->RecordByte(SVG_FILL_COLOUR_OFFSET), c.expectedFill) << c.name << " " << shape->GetKindCode();
            delete shape;
        }
    }
}

TEST_F(ShapeFillTest, OvalConvertsItsFillOnce) {
    env.panel.colour = true;
    env.panel.colourBits = 8;
    env.panel.objects256 = true;
    COvalData oval;
    oval.SetRectExact({0, 0, 32, 32});
    oval.GetRecord()->paletteKind = 0;
    oval.SetRecordByte(SVG_FILL_COLOUR_OFFSET, 3);
    ASSERT_TRUE(oval.AdaptToPanelModel(&env.document, env.panel, false));
    // A second conversion would read 6 as a sixteen-colour index again and give 12.
    EXPECT_EQ(oval.RecordByte(SVG_FILL_COLOUR_OFFSET), 6);
}

}  // namespace
