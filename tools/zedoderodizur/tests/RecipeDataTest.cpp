// The recipe description, recipe image, panel recipe file and the card and
// stick files of large recipes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "LargeRecipeData.h"
#include "Recipe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Goes into the block header as the second byte and shifts each field behind the address. entry()
// writes exactly two address bytes, so changing this value means changing entry() too.
constexpr std::uint8_t kAddressLength = 2;

// One item as a test states it; the defaults give an unscaled entry. For arrays and texts the
// recipe takes subFormat as the bytes counted for the set size and length as the size of the
// value, so the two may differ.
struct Item {
    std::uint16_t page;
    std::uint8_t type;
    std::uint16_t offset;
    std::uint8_t subFormat = 1;
    std::uint8_t length = 0;
    std::uint8_t displayFormat = 0x30;
    std::uint8_t widthCode = 0;  // 0: no scaling block
    // Sent only with a nonzero widthCode, and cut to its width: with two-byte numbers 65536 would
    // go out as 0.
    std::uint32_t numerator = 0, denominator = 0, scaleOffset = 0;
};

// One description entry: length byte, page number, item description.
Bytes entry(const Item& item) {
    // The fixed part is 16 bytes plus the address, 18 here. Fields up to the address have fixed
    // places, those behind it move by a.
    const std::size_t a = kAddressLength;
    Bytes d(16 + a, 0);
    d[4] = item.type;
    d[5] = item.subFormat;
    d[6] = item.displayFormat;
    d[9] = item.length;
    d[10] = 0xA1;
    d[11] = 0xA2;
    d[12 + a] = 4;  // K: the block up to the scaling width code
    d[14 + a] = std::uint8_t(item.offset);
    d[15 + a] = std::uint8_t(item.offset >> 8);
    if (item.widthCode != 0) {
        d.push_back(item.widthCode);
        // Only the code modulo 64 gives the width, and 3 means four bytes: 66 gives 2, 3 gives 4.
        // All three numbers share the width and go low byte first.
        const std::size_t width = item.widthCode % 64 == 3 ? 4 : item.widthCode % 64;
        for (std::uint32_t value : {item.numerator, item.denominator, item.scaleOffset})
            for (std::size_t i = 0; i < width; ++i) d.push_back(std::uint8_t(value >> (8 * i)));
    }
    // The length byte counts the page number and the description but not itself: 18 + 2 = 20
    // without scaling, 33 with four-byte scaling numbers (18 + 1 + 12 + 2).
    Bytes out{std::uint8_t(d.size() + 2), std::uint8_t(item.page), std::uint8_t(item.page >> 8)};
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

// The block is version 1, the address length, then the entries in the order given. It has neither
// a count nor an end mark, so the parser has only the block size to stop by.
Bytes description(const std::vector<Item>& items) {
    Bytes out{1, kAddressLength};
    for (const Item& item : items) {
        const Bytes e = entry(item);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// image() writes just the low byte of page, sets and setSize, so keep them below 256. It doesn't
// check that data holds sets * setSize bytes either; a test that breaks this gets an inconsistent
// image.
struct PageData {
    std::uint16_t page, sets, setSize;
    Bytes data;
};

// A normal recipe image with its pages' data back to back after the table.
Bytes image(const std::vector<PageData>& pages, std::uint16_t widest, bool goodSum = true) {
    Bytes out(12 + 14 * pages.size(), 0);
    out[0] = 0xDE;
    out[3] = 0xAD;
    out[7] = 0x55;
    out[8] = 0;
    out[9] = std::uint8_t(pages.size());
    out[10] = std::uint8_t(widest >> 8);
    out[11] = std::uint8_t(widest);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Fetched anew for each page, because the insert below may move the buffer. The record
        // must be filled before that insert.
        std::uint8_t* r = &out[12 + 14 * i];
        // Offsets count from the start of the image, high byte first, unlike the low-first
        // description. With one page the data starts at 12 + 14 = 26.
        const std::size_t at = out.size();
        r[0] = 0x12;
        r[3] = std::uint8_t(pages[i].page);
        r[5] = std::uint8_t(pages[i].sets);
        r[7] = std::uint8_t(pages[i].setSize);
        r[8] = std::uint8_t(at >> 8);
        r[9] = std::uint8_t(at);
        r[11] = 0x77;
        out.insert(out.end(), pages[i].data.begin(), pages[i].data.end());
        // Only page data enters the sum, modulo 256; header, table and tail stay out.
        for (std::uint8_t b : pages[i].data) sum = std::uint8_t(sum + b);
    }
    // The complement is taken from the byte actually written, so a bad sum still has a matching
    // complement and only the comparison with the data can fail.
    out[4] = goodSum ? sum : std::uint8_t(sum + 1);
    out[5] = std::uint8_t(~out[4]);
    out.resize(out.size() + 8 + 2 * widest, 0);  // the panel's bank tail
    return out;
}

// Page 3 gets its items in block order, not by offset: the word at 4 first, then the dword at 0.
// Its set size is the furthest end, max(4 + 2, 0 + 4) = 6. Width code 66 sends two-byte numbers,
// so 65535 also shows that they are read unsigned.
TEST(RecipeDescription, EntriesGroupByPageInBlockOrderAndSizeTheirPages) {
    CRecipe recipe;
    const Bytes block = description({{3, kRecipeWord, 4},
                                     {1, kRecipeByte, 0},
                                     {3, kRecipeDword, 0, 1, 0, 0x30, 66, 3, 65535, 7},
                                     {1, kRecipeArray, 2, 5, 9}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    EXPECT_EQ(recipe.m_pageCount, 2);
    EXPECT_EQ(recipe.m_addressLength, kAddressLength);
    ASSERT_EQ(recipe.m_items[3].size(), 2u);
    EXPECT_EQ(recipe.m_items[3][0]->offset, 4);
    EXPECT_EQ(recipe.m_items[3][0]->numerator, 1u);  // no scaling block
    const CRecipeItemDescription& scaled = *recipe.m_items[3][1];
    EXPECT_EQ(scaled.numerator, 3u);
    EXPECT_EQ(scaled.denominator, 65535u);
    EXPECT_EQ(scaled.scaleOffset, 7u);
    EXPECT_EQ(scaled.address[0], 0xA1);
    EXPECT_EQ(scaled.address[2], 0);
    EXPECT_EQ(recipe.m_pages[3]->setSize, 6);
    // The array counts its sub-format byte (5) for the set size and its
    // length byte (9) as its value size.
    EXPECT_EQ(recipe.m_pages[1]->setSize, 7);
    // The same array ends at 2 + 5 = 7 for the set size, yet its value is 9 bytes long.
    EXPECT_EQ(recipe.m_items[1][1]->GetValueSize(), 9);
    EXPECT_EQ(recipe.m_largestSetSize, 7);
    // A description carries no set counts; they stay 0 until an image is loaded or SetSetCount is
    // called.
    EXPECT_EQ(recipe.m_pages[1]->setCount, 0);
}

// The entry claims 20 bytes but 19 are left. That ends the parse quietly with no items and still
// returns true, unlike a malformed entry inside the block, which is refused.
TEST(RecipeDescription, ABlockWhoseFirstEntryReachesTheEndHasNoItems) {
    CRecipe recipe;
    Bytes block = description({{1, kRecipeByte, 0}});
    block.pop_back();
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    EXPECT_EQ(recipe.m_pageCount, 0);
    EXPECT_EQ(recipe.m_largestSetSize, 0);
    EXPECT_TRUE(recipe.m_items.empty());
}

TEST(RecipeDescription, RefusesWrongVersionsAndEntriesTooShortForTheirFields) {
    const Bytes good = description({{1, kRecipeWord, 0, 1, 0, 0x30, 3, 1, 1, 0}});
    struct Case {
        const char* what;
        Bytes block;
    };
    std::vector<Case> cases{{"version 2", good}, {"empty", {}}, {"entry of one byte", {1, 2, 1, 0, 0, 0}}};
    cases[0].block[0] = 2;
    // The entry claims 10 bytes and 11 follow, so it ends inside the block and fails for its
    // missing fixed fields, not by reaching the end.
    Bytes cutFixed{1, kAddressLength, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    cases.push_back({"fixed fields cut", cutFixed});
    Bytes cutScaling = good;
    // 33 becomes 29: page number, fixed part, width code, numerator and denominator fit exactly,
    // and the scaling offset is gone.
    cutScaling[2] -= 4;  // the entry now ends inside its scaling numbers
    cases.push_back({"scaling cut", cutScaling});
    for (const Case& c : cases) {
        CRecipe recipe;
        EXPECT_FALSE(recipe.ParseDescription(c.block.data(), c.block.size())) << c.what;
    }
}

TEST(RecipeImage, CheckAnswersByTheFirstFault) {
    const std::vector<PageData> pages{{1, 2, 3, {1, 2, 3, 4, 5, 6}}};
    const Bytes good = image(pages, 3);
    Bytes empty = good;
    empty[9] = 0;
    // The good image is 12 + 14 + 6 data bytes + 14 tail bytes = 46. Dropping one tail byte is
    // enough for TooShort, so the check counts the tail as well.
    Bytes shortImage(good.begin(), good.end() - 1);
    Bytes badComplement = good;
    badComplement[5] ^= 1;
    const Bytes badSum = image(pages, 3, false);
    Bytes huge = good;
    // This is byte 5 of the first page record, the low byte of the set count: 255 sets of 3 bytes
    // need 765. The answer is TooShort, so sizes are settled before the checksum.
    huge[13 + 4] = 0xFF;  // a set count far past the bytes
    struct Case {
        const char* what;
        Bytes bytes;
        RecipeImageCheck expected;
    } cases[] = {{"good", good, RecipeImageCheck::Ok},
                 {"no pages", empty, RecipeImageCheck::NoPages},
                 {"one byte short", shortImage, RecipeImageCheck::TooShort},
                 {"header only", Bytes(5, 0), RecipeImageCheck::TooShort},
                 {"huge set count", huge, RecipeImageCheck::TooShort},
                 {"complement", badComplement, RecipeImageCheck::BadChecksum},
                 {"sum", badSum, RecipeImageCheck::BadChecksum}};
    for (const Case& c : cases) EXPECT_EQ(CheckRecipeImage(c.bytes.data(), c.bytes.size(), false), c.expected) << c.what;
}

// The stored image leaves out the bank tail: 58 bytes come in, 46 go back.
TEST(RecipeImage, LoadStoreAndChecksumGiveTheImageBack) {
    CRecipe recipe;
    const Bytes block = description({{1, kRecipeWord, 0}, {2, kRecipeByte, 1}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    const Bytes uploaded = image({{1, 2, 2, {0x12, 0x34, 0x56, 0x78}}, {2, 1, 2, {9, 10}}}, 2);
    ASSERT_EQ(CheckRecipeImage(uploaded.data(), uploaded.size(), false), RecipeImageCheck::Ok);
    ASSERT_TRUE(recipe.LoadImage(uploaded.data(), uploaded.size()));
    EXPECT_EQ(recipe.GetImageSize(), 12u + 28 + 6);
    EXPECT_EQ(recipe.m_highestPage, 2);

    // Lands on the second byte of the second set, data byte 1 * 2 + 1 = 3. Going from 0x78 to 0x79
    // raises the sum by one, which the expected header bytes below rely on.
    recipe.m_pages[1]->GetValueAddress(0, 1, 2)[1] = 0x79;
    recipe.UpdateChecksum();
    ASSERT_TRUE(recipe.StoreImage());
    Bytes expected(uploaded.begin(), uploaded.begin() + recipe.GetImageSize());
    expected[12 + 28 + 3] = 0x79;
    expected[4] = std::uint8_t(uploaded[4] + 1);
    expected[5] = std::uint8_t(~expected[4]);
    EXPECT_EQ(recipe.m_image, expected);
}

TEST(RecipeImage, RefusesImagesThatDoNotMatchOrPointPastTheBytes) {
    CRecipe recipe;
    const Bytes block = description({{1, kRecipeWord, 0}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    const Bytes twoPages = image({{1, 1, 2, {1, 2}}, {2, 1, 2, {3, 4}}}, 2);
    EXPECT_FALSE(recipe.LoadImage(twoPages.data(), twoPages.size()));

    Bytes pastEnd = image({{1, 1, 2, {1, 2}}}, 2);
    // The high byte of the offset, turning 26 into 0xFF1A. The last call below passes 11 bytes,
    // one less than the header alone.
    pastEnd[12 + 8] = 0xFF;  // data offset far past the bytes
    EXPECT_FALSE(recipe.LoadImage(pastEnd.data(), pastEnd.size()));
    EXPECT_FALSE(recipe.LoadImage(pastEnd.data(), 11));
}

TEST(PanelRecipeFile, HoldsPagesBackToBackWithHeaderAndSum) {
    CRecipe recipe(true);
    const Bytes block = description({{1, kRecipeWord, 0}, {3, kRecipeByte, 1}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    recipe.m_pages[1]->SetSetCount(2);  // 2 sets of 2 bytes
    recipe.m_pages[3]->SetSetCount(1);  // 1 set of 2 bytes, item at 1
    recipe.m_pages[1]->data = {1, 2, 3, 4};
    // The file is filled item by item, so 0xEE reaches neither the data nor the sum: 1 + 2 + 3 + 4
    // + 0 + 5 = 15.
    recipe.m_pages[3]->data = {0xEE, 5};  // byte 0 is no item's: left 0
    std::tm now{};
    now.tm_year = 106;
    now.tm_mon = 4;
    now.tm_mday = 17;
    now.tm_hour = 13;
    now.tm_min = 14;
    now.tm_sec = 15;
    const Bytes file = recipe.BuildPanelFileData(now);
    ASSERT_EQ(file.size(), 33u + 6 + 2);
    // The time goes in from seconds up to the year. The month is stored counting from 1, so tm_mon
    // 4 becomes 5, while the year stays as tm_year has it.
    EXPECT_EQ(Bytes(file.begin() + 5, file.begin() + 13), (Bytes{15, 14, 13, 17, 5, 106, 0, 10}));
    EXPECT_EQ(std::string(file.begin() + 13, file.begin() + 23), "recipe.dat");
    EXPECT_EQ(file[27], file.size());
    EXPECT_EQ(Bytes(file.begin() + 33, file.end()), (Bytes{1, 2, 3, 4, 0, 5, 15, 0}));
}

// The first call fails for want of sets. The second has one, but the set size counts the text's
// sub-format (2) while its value takes 6 bytes, so it would run past its set.
TEST(PanelRecipeFile, NothingWithoutDataOrWhenAnItemLeavesItsSet) {
    CRecipe recipe(true);
    const Bytes block = description({{1, kRecipeText, 0, 2, 6, 0x40}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    EXPECT_TRUE(recipe.BuildPanelFileData(std::tm{}).empty());
    recipe.m_pages[1]->SetSetCount(1);  // set of 2 bytes, text of 6
    EXPECT_TRUE(recipe.BuildPanelFileData(std::tm{}).empty());
}

// A field description of pages of (page number, sets, item records).
Bytes fieldDescription(const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::vector<RecipeFieldItemRecord>>>& pages) {
    Bytes out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    put32(std::uint32_t(pages.size()));
    for (const auto& [number, sets, records] : pages) {
        put32(number);
        put32(sets);
        put32(std::uint32_t(records.size()));
        for (const RecipeFieldItemRecord& r : records) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
            out.insert(out.end(), bytes, bytes + sizeof r);
        }
    }
    return out;
}

// Everything not set here stays zero, including the scaling numbers, which ItemFromFieldRecord
// then reads as 1.
RecipeFieldItemRecord field(std::uint8_t type, std::uint16_t offset, std::uint8_t length = 0) {
    RecipeFieldItemRecord r{};
    r.typeCode = type;
    r.length = length;
    r.offset[0] = std::uint8_t(offset);
    r.offset[1] = std::uint8_t(offset >> 8);
    return r;
}

// Pages are addressed by index, not by page number: index 1 is page 9. Here a text's length counts
// for the set size, 2 + 4 = 6. The data takes 2 * 4 + 3 * 6 = 26 bytes, plus two for the sum.
TEST(LargeRecipeData, PagesFollowEachOtherAndTheSumEndsTheFile) {
    CLargeRecipeData data;
    data.SetDescription(fieldDescription({{5, 2, {field(kRecipeWord, 2), field(kRecipeByte, 0)}},
                                          {9, 3, {field(kRecipeText, 2, 4)}}}));
    ASSERT_EQ(data.GetPageCount(), 2u);
    EXPECT_EQ(data.GetSetSize(0), 4);
    EXPECT_EQ(data.GetSetSize(1), 6);
    EXPECT_EQ(data.GetPageNumber(1), 9u);
    EXPECT_EQ(data.GetItemRecord(2, 0), nullptr);
    data.AllocateData();
    ASSERT_EQ(data.m_data.size(), 28u);
    data.GetPageData(1)[0] = 200;
    data.GetPageData(0)[7] = 100;
    const auto path = std::filesystem::temp_directory_path() / "recipe-data-test.dat";
    ASSERT_TRUE(data.Save(path.string()));
    CLargeRecipeData back;
    // Without its description file the data still loads, but no pages are known.
    back.Load(path.string(), (path.string() + ".missing"));
    std::filesystem::remove(path);
    ASSERT_EQ(back.m_data.size(), 28u);
    // The sum is 16 bits, low byte first: 200 + 100 = 300 is stored as 44 and 1.
    EXPECT_EQ(back.m_data[26], 300 % 256);
    EXPECT_EQ(back.m_data[27], 300 / 256);
    EXPECT_TRUE(back.m_description.empty());
    EXPECT_EQ(back.GetPageCount(), 0u);
}

// The second page lacks the last byte of its only record, so the whole page drops out.
TEST(LargeRecipeData, CutDescriptionsAnswerOnlyForWholePages) {
    Bytes bytes = fieldDescription({{1, 1, {field(kRecipeByte, 0)}}, {2, 1, {field(kRecipeWord, 0)}}});
    bytes.pop_back();
    CLargeRecipeData data;
    data.SetDescription(bytes);
    EXPECT_EQ(data.GetPageCount(), 1u);
    EXPECT_EQ(data.GetItemCount(1), 0u);
    // The count now reads 0xFF0000FF; pages are still counted only as far as the bytes hold them,
    // leaving one byte of data and two of sum.
    bytes[0] = 0xFF;  // a page count past the entries
    bytes[3] = 0xFF;
    data.SetDescription(bytes);
    EXPECT_EQ(data.GetPageCount(), 1u);
    data.AllocateData();
    EXPECT_EQ(data.m_data.size(), 3u);
}

// The scaling offset is held unsigned but means a signed number, hence the cast: 0xFFFFFFFE is -2.
TEST(LargeRecipeData, ZeroScalingReadsAsOne) {
    RecipeFieldItemRecord record = field(kRecipeWord, 4);
    record.scaleOffset[0] = 0xFE;
    record.scaleOffset[1] = 0xFF;
    record.scaleOffset[2] = 0xFF;
    record.scaleOffset[3] = 0xFF;
    const CRecipeItemDescription item = ItemFromFieldRecord(record);
    EXPECT_EQ(item.numerator, 1u);
    EXPECT_EQ(item.denominator, 1u);
    EXPECT_EQ(std::int32_t(item.scaleOffset), -2);
    EXPECT_EQ(item.offset, 4);
    EXPECT_EQ(item.addressLength, 10);
}

// A float item's scaling numbers are singles: the card's "0 means 1" and the
// link's unscaled entry are 1.0 for it, so its values come back unchanged.
TEST(LargeRecipeData, FloatItemsWithoutScalingKeepTheirValues) {
    RecipeFieldItemRecord record = field(kRecipeDword, 0);
    record.subFormat = kRecipeFloatFormat;
    CRecipe recipe;
    const Bytes block = description({{1, kRecipeDword, 0, kRecipeFloatFormat}});
    ASSERT_TRUE(recipe.ParseDescription(block.data(), block.size()));
    const std::pair<const char*, CRecipeItemDescription> items[] = {{"card", ItemFromFieldRecord(record)},
                                                                    {"link", *recipe.m_items.at(1).at(0)}};
    for (const auto& [where, item] : items) {
        // Each value must survive the six decimals of %f, since the text is parsed back and
        // compared bit for bit; 0.1f prints as 0.100000 and returns to the same single.
        for (const float value : {1.5f, 0.1f, -2.25f, 123456.7f}) {
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
            const Bytes bytes{std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                              std::uint8_t(bits >> 24)};
            char expected[64];
            std::snprintf(expected, sizeof expected, "%f", double(value));
            const std::string text = CRecipe::FormatValue(item, bytes);
            EXPECT_EQ(text, expected) << where;
            Bytes back(4, 0);
            CRecipe::ParseValue(item, text, 0, ",", back);
            EXPECT_EQ(back, bytes) << where << " " << text;
        }
    }
}

}  // namespace
