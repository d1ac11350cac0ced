#include "RecipePage.h"

#include <algorithm>

namespace {

std::uint16_t big16(const std::uint8_t* bytes) { return std::uint16_t((bytes[0] << 8) | bytes[1]); }

void putBig16(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = std::uint8_t(value >> 8);
    bytes[1] = std::uint8_t(value);
}

}  // namespace

bool CRecipePage::Load(const std::uint8_t* image, std::size_t imageSize, std::size_t recordOffset) {
    const std::size_t recordSize = RecipeRecordSize(m_large);
    if (recordOffset > imageSize || imageSize - recordOffset < recordSize) return false;
    const std::uint8_t* r = image + recordOffset;
    std::copy_n(r, recordSize, record.begin());
    pageNumber = big16(r + 2);
    const std::uint16_t sets = big16(r + 4);
    setSize = big16(r + 6);
    if (m_large) {
        reserved8 = big16(r + 8);
        reserved10 = big16(r + 10);
        dataOffset = (std::uint32_t(big16(r + 12)) << 16) | big16(r + 14);
    } else {
        dataOffset = big16(r + 8);
        reserved8 = big16(r + 10);
        reserved10 = big16(r + 12);
    }
    const std::size_t size = std::size_t(sets) * setSize;
    if (dataOffset > imageSize || imageSize - dataOffset < size) return false;
    setCount = sets;
    data.assign(image + dataOffset, image + dataOffset + size);
    return true;
}

std::uint8_t* CRecipePage::GetValueAddress(std::size_t itemOffset, std::size_t setIndex, std::size_t valueSize) {
    if (setIndex >= setCount || itemOffset + valueSize > setSize) return nullptr;
    const std::size_t at = std::size_t(setSize) * setIndex + itemOffset;
    if (at + valueSize > data.size()) return nullptr;
    return data.data() + at;
}

const std::uint8_t* CRecipePage::GetValueAddress(std::size_t itemOffset, std::size_t setIndex,
                                                 std::size_t valueSize) const {
    return const_cast<CRecipePage*>(this)->GetValueAddress(itemOffset, setIndex, valueSize);
}

std::vector<std::uint8_t> CRecipePage::BuildRecord() const {
    std::vector<std::uint8_t> out(RecipeRecordSize(m_large), 0);
    std::copy_n(record.begin(), 2, out.begin());
    putBig16(&out[2], pageNumber);
    putBig16(&out[4], setCount);
    putBig16(&out[6], setSize);
    if (m_large) {
        putBig16(&out[8], reserved8);
        putBig16(&out[10], reserved10);
        putBig16(&out[12], dataOffset >> 16);
        putBig16(&out[14], dataOffset);
    } else {
        putBig16(&out[8], dataOffset);
        putBig16(&out[10], reserved8);
        putBig16(&out[12], reserved10);
    }
    return out;
}

void CRecipePage::SetSetCount(std::uint16_t sets) {
    setCount = sets;
    data.resize(DataSize(), 0);
}
