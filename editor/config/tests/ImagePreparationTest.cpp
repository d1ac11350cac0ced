// The TrueType text images of a project: equal texts on any page share one
// number and one image per language; the numbers reach the objects' records;
// the tables are freed again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "encoding/ImagePreparation.h"
#include "encoding/MirTTFMLStr.h"
#include "model/text/StaticText.h"
#include "model/touch/PushTouchCellData.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

// Draws a small block per call and counts the calls.
class CountingRenderer : public encoding::TrueTypeImageRenderer {
public:
    // Returns a real block because the image table takes it over; the block count in TearDown then
    // shows whether freeing the table released it.
    HGLOBAL Render(const CTTFText& object, int language) override {
        calls.push_back(language);
        return GlobalAlloc(GHND, 40);
    }
    // The pages of these tests hold plain text objects, so there is no message to draw.
    HGLOBAL RenderMessage(const CTTFMsgTextField&, int, int, int) override { return 0; }
    std::vector<int> calls;
};

// The rectangle is 40 wide and 12 high wherever left puts it (20 - 8 = 12). Tests vary left to
// show that position does not matter, and read 40 and 12 back as the picture's size.
std::unique_ptr<CTTFText> Text(const char* text, LONG left) {
    auto object = std::make_unique<CTTFText>(text);
    object->SetFontKind(CHUNK_FONT_TRUETYPE);
    object->SetRectExact({left, 8, left + 40, 20});
    return object;
}

// The number lies in the record low byte first: 0x02 at 281 and 0x01 at 282 give 0x0102, or 258. A
// result of 0 means that the object got no number, as real ones start at 1.
WORD ImageNumber(const CTTFText& object) { return static_cast<WORD>(object.RecordByte(281) | object.RecordByte(282) << 8); }

class ImagePreparationTest : public ::testing::Test {
protected:
    void SetUp() override { project.setupBlock = GlobalAlloc(GHND, 420); }
    // The order matters. The image table is reached through the setup block, so it is freed while
    // that block still exists; then follow the picture cell, the block itself and the objects.
    // After that the block count must be back at its starting value.
    void TearDown() override {
        encoding::FreeTTFImages(project);
        // The picture cell the setup block holds at 28 goes with the block.
        if (const auto setup = win32::resolve(project.setupBlock, 32); !setup.empty()) {
            // The setup block is a plain run of bytes here, so the handle is copied out rather
            // than read through a cast pointer.
            VADDR cell;
            std::memcpy(&cell, setup.data() + 28, sizeof cell);
            win32::heapFree(cell);
        }
        GlobalFree(project.setupBlock);
        objects.clear();
        EXPECT_EQ(win32::liveBlockCount(), before);
    }
    // The fixture owns the object and the page gets a plain pointer. That pointer stays valid when
    // the vector grows, because growing moves the unique_ptr and not the text object.
    CTTFText* Add(std::vector<CObDataChunk*>& page, const char* text, LONG left) {
        objects.push_back(Text(text, left));
        page.push_back(objects.back().get());
        return objects.back().get();
    }

    // Taken while the fixture is constructed, before SetUp allocates the setup block, so that
    // block counts as a leak too unless TearDown frees it.
    std::size_t before = win32::liveBlockCount();
    sPROJECT project{};
    std::vector<std::unique_ptr<CTTFText>> objects;
    CountingRenderer renderer;
};

TEST_F(ImagePreparationTest, EqualTextsOnTwoPagesShareOneNumberAndOneImagePerLanguage) {
    project.languageCount = 2;
    std::vector<std::vector<CObDataChunk*>> pages(2);
    CTTFText* first = Add(pages[0], "Pump", 4);
    CTTFText* other = Add(pages[0], "Valve", 60);
    CTTFText* again = Add(pages[1], "Pump", 100);
    CTTFText* aligned = Add(pages[1], "Pump", 4);
    aligned->SetRecordByte(31, 3);  // another style: right-aligned
    // Numbers follow the first appearance in page order: "Pump" is 1, "Valve" 2, the second plain
    // "Pump" takes 1 again, and the right-aligned one is a new key with 3.
    EXPECT_EQ(encoding::PrepareTTFImages(project, pages, renderer), 3);
    EXPECT_EQ(ImageNumber(*first), 1);
    EXPECT_EQ(ImageNumber(*again), 1);
    EXPECT_EQ(ImageNumber(*other), 2);
    EXPECT_EQ(ImageNumber(*aligned), 3);

    // Records count from 1 but ImageAt counts from 0, so "Valve" with number 2 is found at index
    // 1.
    const VADDR table = encoding::TrueTypeImageTable(project);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(encoding::ImageCount(table), 3u);
    // Every language has an entry for every number; a text that is the same
    // in every language is drawn for language 0 only.
    for (int language = 0; language < 2; ++language)
        for (DWORD i = 0; i < 3; ++i) ASSERT_NE(encoding::ImageAt(table, language, i), nullptr);
    EXPECT_NE(DWORD{encoding::ImageAt(table, 0, 0)->image}, 0u);
    EXPECT_EQ(WORD{encoding::ImageAt(table, 0, 1)->x}, 40);  // the picture's size
    EXPECT_EQ(WORD{encoding::ImageAt(table, 0, 1)->y}, 12);
    // Three keys are drawn for language 0. If the texts depend on the language, three more follow
    // for language 1, making 6.
    EXPECT_EQ(renderer.calls.size(), 3u + (first->IsLanguageDependent() ? 3u : 0u));
    if (!first->IsLanguageDependent()) {
        EXPECT_EQ(DWORD{encoding::ImageAt(table, 1, 0)->image}, 0u);
    }
}

TEST_F(ImagePreparationTest, OneLanguageRendersOneImagePerKey) {
    project.languageCount = 0;
    std::vector<std::vector<CObDataChunk*>> pages(1);
    // The remainder makes texts T0 to T17 and then T0 and T1 once more, so 20 objects give 18
    // keys. With a language count of 0, language 0 is still drawn.
    for (LONG i = 0; i < 20; ++i) Add(pages[0], ("T" + std::to_string(i % 18)).c_str(), i * 10);
    EXPECT_EQ(encoding::PrepareTTFImages(project, pages, renderer), 18);
    EXPECT_EQ(renderer.calls, std::vector<int>(18, 0));
    // The arrays grew past their first 16 entries.
    EXPECT_NE(encoding::ImageAt(encoding::TrueTypeImageTable(project), 0, 17), nullptr);
    // Freeing detaches the table; the teardown finds no block left.
    encoding::FreeTTFImages(project);
    // TearDown frees the images a second time, so the call must also accept a project whose table
    // is already detached.
    EXPECT_EQ(encoding::TrueTypeImageTable(project), 0u);
}

TEST_F(ImagePreparationTest, KeysTellColoursFontsAndNormalisedTexts) {
    const auto a = Text("Pump", 0);
    auto b = Text("Pump", 50);
    EXPECT_TRUE(CMirTTFMLStr(*a).IsSame(CMirTTFMLStr(*b))) << "the position is no part of the key";
    CMirTTFMLStr red(*b);
    red.textColour = 0xFF;
    EXPECT_FALSE(CMirTTFMLStr(*a).IsSame(red));
    CMirTTFMLStr font(*b);
    // Flipping one bit makes the font differ whatever the first byte held; assigning a fixed value
    // might have matched it.
    font.font[0] ^= 1;
    EXPECT_FALSE(CMirTTFMLStr(*a).IsSame(font));
    EXPECT_FALSE(CMirTTFMLStr(*a).IsSame(CMirTTFMLStr(*Text("Pumps", 0))));
}

// The table needs the setup block to hang on. Without one the preparation returns 0 before drawing
// anything, and the text keeps number 0.
TEST_F(ImagePreparationTest, AProjectWithoutExtensionRecordPreparesNothing) {
    GlobalFree(project.setupBlock);
    project.setupBlock = 0;
    std::vector<std::vector<CObDataChunk*>> pages(1);
    CTTFText* text = Add(pages[0], "Pump", 4);
    EXPECT_EQ(encoding::PrepareTTFImages(project, pages, renderer), 0);
    EXPECT_EQ(ImageNumber(*text), 0);
    EXPECT_TRUE(renderer.calls.empty());
    // Gives TearDown a block to resolve and free, as in the other tests.
    project.setupBlock = GlobalAlloc(GHND, 420);
}

TEST(CreateObjectOfSameClassTest, ANewObjectOfTheSameClass) {
    CTTFText text("X");
    // The function returns a plain pointer that the caller owns, hence the unique_ptr around it.
    std::unique_ptr<CObDataChunk> made(encoding::CreateObjectOfSameClass(text));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CTTFText*>(made.get()), nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), text.GetRuntimeClass());
}

// Draws a 24 x 16 bitmap head per state image and records what it drew.
class CellRenderer : public encoding::TouchCellImageRenderer {
public:
    // Records state before language, the order in which the expected pairs below are written.
    HGLOBAL Render(const CTouchCellData&, int state, int language) override {
        drawn.emplace_back(state, language);
        // The head of a device-independent bitmap: size, width, height.
        const LONG head[3] = {40, 24, 16};
        // Copies the 12 bytes into a global block, because the local array ends with the call
        // while the image table keeps the handle.
        return win32::globalCopy(std::span<const BYTE>(reinterpret_cast<const BYTE*>(head), sizeof head));
    }
    std::vector<std::pair<int, int>> drawn;
};

// Image numbers of cells are indexes counting from 0, unlike those of texts, so 0 is a valid image
// here and does not mean "none".
WORD StateImage(CTouchCellData& cell, int state) { return cell.GetTouchRecord().stateImages[state]; }

TEST(TouchCellImagesTest, CellImagesCountFromZeroAndEqualCellsShareThem) {
    // The inner braces destroy the project and the cells before the blocks are counted again at
    // the end.
    const std::size_t before = win32::liveBlockCount();
    {
        sPROJECT project{};
        project.languageCount = 2;
        CPushTouchCellData first, same, other;
        // Starts from 1 so that the 0 set in the sharing cell is visible as a change; the cell
        // that owns the images keeps its 1.
        for (CPushTouchCellData* cell : {&first, &same, &other}) cell->GetTouchRecord().sharedImages = 1;
        other.GetTouchRecord().head.colour1 = 7;
        std::vector<std::vector<CObDataChunk*>> pages = {{&first}, {&same, &other}};
        CellRenderer renderer;
        // Two distinct cells with two states each make 4 images: first gets 0 and 1, same takes
        // over 0 and 1, other gets 2 and 3. This works with no setup block, whereas
        // PrepareTTFImages prepares nothing without one.
        EXPECT_EQ(encoding::PrepareTouchCellBitmaps(project, pages, renderer), 4);
        EXPECT_EQ(StateImage(first, 0), 0);
        EXPECT_EQ(StateImage(first, 1), 1);
        EXPECT_EQ(StateImage(same, 0), 0);
        EXPECT_EQ(StateImage(same, 1), 1);
        EXPECT_EQ(LONG{same.GetTouchRecord().sharedImages}, 0) << "marked as sharing";
        EXPECT_EQ(LONG{first.GetTouchRecord().sharedImages}, 1);
        EXPECT_EQ(StateImage(other, 0), 2);
        EXPECT_EQ(StateImage(other, 1), 3);
        // Language 0 always has its image; the other language a null handle
        // for a cell without language images.
        EXPECT_EQ(renderer.drawn, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}, {1, 0}}));
        const VADDR table = encoding::TouchCellImageTable(project);
        ASSERT_NE(encoding::ImageAt(table, 1, 3), nullptr);
        // The entry must exist although its image is null, so that the same index is valid in
        // every language's array.
        EXPECT_EQ(DWORD{encoding::ImageAt(table, 1, 3)->image}, 0u);
        EXPECT_EQ(WORD{encoding::ImageAt(table, 0, 3)->x}, 24);
        encoding::FreeTouchCellBitmaps(project);
        EXPECT_EQ(encoding::TouchCellImageTable(project), 0u);
    }
    EXPECT_EQ(win32::liveBlockCount(), before);
}

}  // namespace
