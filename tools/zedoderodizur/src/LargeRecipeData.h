// The recipes of a memory card or USB stick: the large recipe data file
// "recipe.dat" and the recipe field description file beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RecipeItemDescription.h"

// An item record of the field description file, numbers least significant
// byte first.
#pragma pack(push, 1)
struct RecipeFieldItemRecord {
    std::uint8_t address[14];
    std::uint8_t subFormat;
    std::uint8_t typeCode;
    std::uint8_t displayFormat;
    std::uint8_t decimals;
    std::uint8_t length;
    std::uint8_t numerator[4];
    std::uint8_t denominator[4];
    std::uint8_t scaleOffset[4];
    std::uint8_t protocol;
    std::uint8_t unused;
    std::uint8_t offset[2];
};
#pragma pack(pop)
static_assert(sizeof(RecipeFieldItemRecord) == 35, "field description item record is 35 bytes");

constexpr std::size_t kRecipeFieldPageHeaderSize = 12;
constexpr std::size_t kRecipeFieldAddressLength = 10;
constexpr std::size_t kMaxLargeRecipeData = 64u << 20;

// The item of a field description record (address length 10, a scaling
// numerator or denominator of 0 taken as 1).
CRecipeItemDescription ItemFromFieldRecord(const RecipeFieldItemRecord& record);

class CLargeRecipeData {
public:
    // Reads both files whole; one that cannot be read leaves its buffer empty.
    void Load(const std::string& dataPath, const std::string& descriptionPath);
    void SetDescription(std::vector<std::uint8_t> description);
    // A zero-filled data buffer for every page's data sets and the checksum;
    // none when there are no data or more than kMaxLargeRecipeData.
    void AllocateData();
    // Stores the 16-bit sum in the last two bytes and writes the file.
    bool Save(const std::string& path);

    // Pages whose entries lie wholly inside the description, at most as many
    // as its header says.
    std::uint32_t GetPageCount() const;
    std::uint32_t GetPageNumber(std::size_t page) const;
    std::uint32_t GetSetCount(std::size_t page) const;
    std::uint32_t GetItemCount(std::size_t page) const;
    const RecipeFieldItemRecord* GetItemRecord(std::size_t page, std::size_t item) const;
    std::uint8_t GetItemSize(std::size_t page, std::size_t item) const;
    std::uint16_t GetItemOffset(std::size_t page, std::size_t item) const;
    std::uint16_t GetSetSize(std::size_t page) const;
    std::string GetItemTypeName(std::size_t page, std::size_t item) const;
    std::size_t GetPageDataSize(std::size_t page) const { return std::size_t(GetSetCount(page)) * GetSetSize(page); }
    // The page's data inside the data buffer; nullptr when the buffer does not
    // hold all of it.
    std::uint8_t* GetPageData(std::size_t page);

    std::vector<std::uint8_t> m_data;
    std::vector<std::uint8_t> m_description;

private:
    // Offset of the page entry in the description; 0 when there is none.
    std::size_t pageEntry(std::size_t page) const;
    std::uint32_t word32(std::size_t at) const;
};
