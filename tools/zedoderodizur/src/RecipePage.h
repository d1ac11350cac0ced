// One page of a panel's recipes: its page record and the bytes of its data
// sets, every set of the page the same size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A page record of the recipe image, numbers most significant byte first.
// Normal panels use 14 bytes (16-bit data offset at 8), panels with large
// recipes 16 bytes (32-bit data offset at 12).
struct RecipePageRecord {
    std::uint8_t reserved0[2];
    std::uint8_t page[2];
    std::uint8_t setCount[2];
    std::uint8_t setSize[2];
    std::uint8_t field8[2];   // normal: data offset; large: reserved
    std::uint8_t field10[2];  // normal: reserved; large: reserved
    std::uint8_t field12[2];  // normal: reserved; large: data offset, high half
    std::uint8_t field14[2];  // large only: data offset, low half
};
static_assert(sizeof(RecipePageRecord) == 16, "large page record is 16 bytes");
constexpr std::size_t kRecipeRecordSize = 14;
constexpr std::size_t kLargeRecipeRecordSize = 16;
constexpr std::size_t RecipeRecordSize(bool large) { return large ? kLargeRecipeRecordSize : kRecipeRecordSize; }

class CRecipePage {
public:
    explicit CRecipePage(bool large = false) : m_large(large) {}
    // Reads the record at `recordOffset` of an image of `imageSize` bytes and
    // copies the page's data; false when the record or the data lie past the
    // bytes given (the page is then left empty).
    bool Load(const std::uint8_t* image, std::size_t imageSize, std::size_t recordOffset);
    virtual ~CRecipePage() = default;

    // The value of the item at `itemOffset` in data set `setIndex`; nullptr
    // when `valueSize` bytes from there would leave the data set or the data.
    std::uint8_t* GetValueAddress(std::size_t itemOffset, std::size_t setIndex, std::size_t valueSize = 1);
    const std::uint8_t* GetValueAddress(std::size_t itemOffset, std::size_t setIndex,
                                        std::size_t valueSize = 1) const;

    // The 14- or 16-byte record rebuilt from the fields.
    std::vector<std::uint8_t> BuildRecord() const;

    std::size_t DataSize() const { return std::size_t(setCount) * setSize; }
    // Resizes the data to `sets` data sets, zero-filling new bytes.
    void SetSetCount(std::uint16_t sets);

    std::array<std::uint8_t, kLargeRecipeRecordSize> record{};  // the copy of the record
    std::vector<std::uint8_t> data;
    std::uint16_t reserved8 = 0;   // the reserved words shared by both layouts
    std::uint16_t reserved10 = 0;
    std::uint32_t dataOffset = 0;
    std::uint16_t setSize = 0;
    std::uint16_t setCount = 0;
    std::uint16_t pageNumber = 0;
    bool m_large = false;
};
