// One recipe item: where its value lies in a data set, how it is coded and
// scaled, and the controller address it stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "win32/types.h"

// Type codes of a recipe item (value type and byte order).
enum RecipeTypeCode : std::uint8_t {
    kRecipeBit = 0,
    kRecipeByte = 1,
    kRecipeWord = 2,
    kRecipeDword = 3,
    kRecipeText = 4,
    kRecipeDwordWordSwapped = 0x43,
    kRecipeWordHighFirst = 0x82,
    kRecipeDwordHighFirst = 0x83,
    kRecipeDwordHalvesSwapped = 0xC3,
    kRecipeArray = 0x84,
};

constexpr std::size_t kRecipeAddressSize = 14;
constexpr std::size_t kRecipeProjectAddressSize = 32;
constexpr std::uint8_t kRecipeTextFormat = 0x40;

// The bytes a value of this type takes in a data set; 0 for unknown codes.
std::uint8_t RecipeValueSize(std::uint8_t typeCode, std::uint8_t length);
// "BIT", "WORD", "ARRAY[8]", "SF:81" and so on; empty for unknown codes.
std::string RecipeTypeName(std::uint8_t typeCode, std::uint8_t subFormat, std::uint8_t displayFormat,
                           std::uint8_t length);
constexpr std::uint8_t kRecipeFloatFormat = 3;

class CRecipeItemDescription {
public:
    CRecipeItemDescription() = default;
    virtual ~CRecipeItemDescription() = default;

    // Reads the item description `d` of a panel's recipe description entry
    // (`size` bytes of it); false when the entry is too short for its fields.
    bool Read(const std::uint8_t* d, std::size_t size, std::uint8_t addressLength);

    std::uint8_t GetValueSize() const { return RecipeValueSize(typeCode, length); }
    // A double word read as an IEEE single; its scaling numbers are singles too.
    bool IsFloat() const;
    // The scaling number 1 in the item's own coding: the bits of 1.0 for a
    // float item, the integer 1 otherwise.
    std::uint32_t ScalingOne() const;
    // The type column of the recipe text files.
    std::string GetTypeName() const { return RecipeTypeName(typeCode, subFormat, displayFormat, length); }
    // Names the item with the address text that `module` writes; true when
    // it wrote one (the name is left alone otherwise).
    bool ResolveName(HMODULE module);

    std::uint8_t addressLength = 0;
    std::array<std::uint8_t, kRecipeAddressSize> address{};
    std::uint8_t subFormat = 0;
    std::uint8_t typeCode = 0;
    std::uint8_t displayFormat = 0;
    std::uint8_t decimals = 0;
    std::uint8_t length = 0;
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    std::uint32_t scaleOffset = 0;
    std::uint16_t offset = 0;  // of the value inside a data set
    std::string name;
    std::array<std::uint8_t, kRecipeProjectAddressSize> projectAddress{};
};
