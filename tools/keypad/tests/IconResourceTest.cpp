// Key icons: reading .ico files, and the icon block of the keypad file
// written and read back, with every damaged block refused.
#include <gtest/gtest.h>

#include <cstring>

#include "IconFiles.h"
#include "keypad/IconResource.h"

namespace keypad {
namespace {

using testing::iconFile;
using testing::iconImage;
using testing::put;

// Checks ParseIconFile on whole icon files, and StoreIconBlock together with LoadIconBlock on
// blocks. Bytes come from the builders in IconFiles.h, and put then overwrites single fields of a
// copy to make the damaged cases. Two of the block tests dereference ParseIconFile's result
// unchecked, so they depend on the parser accepting those images. LoadIconBlock takes its offset
// by reference: a successful read moves it behind the block, a refusal must leave it as it was.
TEST(IconResourceTest, AnIconFileGivesOneEntryPerImage) {
    const auto small = iconImage(16, 16, 4), large = iconImage(32, 32, 8);
    const auto icon = ParseIconFile(iconFile({small, large}));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(icon->images[0].width, 16u);
    EXPECT_EQ(icon->images[0].height, 16u);
    EXPECT_EQ(icon->images[0].bitDepth, 4u);
    EXPECT_EQ(icon->images[0].data, small);
    EXPECT_EQ(icon->images[1].bitDepth, 8u);
    EXPECT_EQ(icon->images[1].data, large);
}

TEST(IconResourceTest, DamagedIconFilesGiveNoIcon) {
    const auto good = iconFile({iconImage(16, 16, 4)});
    auto shortImage = iconImage(16, 16, 4);
    shortImage.pop_back();  // the mask's last byte is missing
    auto oddBits = iconImage(16, 16, 4);
    put<uint16_t>(oddBits, 14, 3);
    auto noHeight = iconImage(16, 16, 4);
    put<int32_t>(noHeight, 8, 0);
    auto hugeHeader = iconImage(16, 16, 4);
    put<uint32_t>(hugeHeader, 0, 0xFFFFFFF0u);
    auto pastEnd = good;
    // Added in 32 bits, this offset and the image's 296 bytes wrap to 280, which lies inside the
    // 318-byte file, so the sum alone would look valid.
    put<uint32_t>(pastEnd, 6 + 12, 0xFFFFFFF0u);
    auto manyImages = good;
    // A directory of 200 entries would need 3206 bytes, far more than the file has.
    put<uint16_t>(manyImages, 4, 200);
    const std::vector<std::vector<uint8_t>> files = {
        {},  iconFile({}), iconFile({shortImage}), iconFile({oddBits}), iconFile({noHeight}), iconFile({hugeHeader}),
        pastEnd, manyImages, std::vector<uint8_t>(good.begin(), good.begin() + 30),
    };
    for (size_t i = 0; i < files.size(); ++i) EXPECT_FALSE(ParseIconFile(files[i])) << i;
    // The undamaged file still parses, so the refusals above come from the damage.
    EXPECT_TRUE(ParseIconFile(good));
}

TEST(IconResourceTest, TheBlockReadsBackAsWritten) {
    IconResource icon = *ParseIconFile(iconFile({iconImage(16, 16, 4), iconImage(32, 32, 1)}));
    icon.iconFile = "/icons/stop.ico";
    icon.changed = 1;
    const auto block = StoreIconBlock(icon);
    ASSERT_EQ(block.size(), 528 + 32 + 2 * 32 + icon.images[0].data.size() + icon.images[1].data.size());
    EXPECT_EQ(std::memcmp(block.data() + 528, block.data() + 560, 32), 0);  // the header's copy of entry 0

    // Bytes before and after the block show that reading starts at the offset and stops at the
    // block's end, not at the file's.
    std::vector<uint8_t> file{1, 2, 3};
    file.insert(file.end(), block.begin(), block.end());
    file.push_back(9);
    size_t offset = 3;
    const auto read = LoadIconBlock(file, offset);
    ASSERT_TRUE(read);
    EXPECT_EQ(offset, file.size() - 1);
    EXPECT_EQ(read->changed, 1);
    EXPECT_EQ(read->iconFile, "/icons/stop.ico");
    ASSERT_EQ(read->images.size(), 2u);
    EXPECT_EQ(read->images[1].data, icon.images[1].data);
    EXPECT_EQ(read->images[1].height, 32u);
}

TEST(IconResourceTest, EveryCutOrBadBlockIsRefusedWithoutMoving) {
    const IconResource icon = *ParseIconFile(iconFile({iconImage(16, 16, 4)}));
    const auto block = StoreIconBlock(icon);
    // The full length is left out because it would load.
    for (size_t length = 0; length < block.size(); ++length) {
        size_t offset = 0;
        EXPECT_FALSE(LoadIconBlock(std::span(block.data(), length), offset)) << length;
        EXPECT_EQ(offset, 0u);
    }
    auto manyImages = block;
    put<uint32_t>(manyImages, 524, 0xFFFFFFFFu);
    auto bigData = block;
    put<uint32_t>(bigData, 560 + 16, 0xFFFFFFF0u);
    auto badHeader = block;
    // With one image its data starts at 592, right after the entry, and 14 bytes further is the
    // bit count.
    put<uint16_t>(badHeader, 560 + 32 + 14, 7);
    for (const auto& bad : {manyImages, bigData, badHeader}) {
        size_t offset = 0;
        EXPECT_FALSE(LoadIconBlock(bad, offset));
        EXPECT_EQ(offset, 0u);
    }
    // From an offset behind the end, an unsigned size minus offset would wrap to a huge remainder.
    size_t past = block.size() + 1;
    EXPECT_FALSE(LoadIconBlock(block, past));
}

TEST(IconResourceTest, LongPathsAreCutToTheirField) {
    // No images are added, so this also covers a block without any.
    IconResource icon;
    icon.iconFile = std::string(300, 'a');
    const auto block = StoreIconBlock(icon);
    size_t offset = 0;
    const auto read = LoadIconBlock(block, offset);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->iconFile, std::string(259, 'a'));
    EXPECT_TRUE(read->images.empty());
}

}  // namespace
}  // namespace keypad
