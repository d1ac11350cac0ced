#include "LargeRecipeData.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "win32/file.h"

namespace {

std::uint32_t little(const std::uint8_t* bytes, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i > 0; --i) value = (value << 8) | bytes[i - 1];
    return value;
}

std::vector<std::uint8_t> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

CRecipeItemDescription ItemFromFieldRecord(const RecipeFieldItemRecord& record) {
    CRecipeItemDescription item;
    item.addressLength = kRecipeFieldAddressLength;
    std::copy_n(record.address, kRecipeFieldAddressLength, item.address.begin());
    item.subFormat = record.subFormat;
    item.typeCode = record.typeCode;
    item.displayFormat = record.displayFormat;
    item.decimals = record.decimals;
    item.length = record.length;
    item.numerator = little(record.numerator, 4);
    item.denominator = little(record.denominator, 4);
    // "0 means 1" in the item's own coding: a float item's 1 is 1.0.
    if (item.numerator == 0) item.numerator = item.ScalingOne();
    if (item.denominator == 0) item.denominator = item.ScalingOne();
    item.scaleOffset = little(record.scaleOffset, 4);
    item.offset = std::uint16_t(little(record.offset, 2));
    return item;
}

void CLargeRecipeData::Load(const std::string& dataPath, const std::string& descriptionPath) {
    m_data = readWhole(dataPath);
    m_description = readWhole(descriptionPath);
}

void CLargeRecipeData::SetDescription(std::vector<std::uint8_t> description) { m_description = std::move(description); }

std::uint32_t CLargeRecipeData::word32(std::size_t at) const { return little(m_description.data() + at, 4); }

std::size_t CLargeRecipeData::pageEntry(std::size_t page) const {
    if (m_description.size() < 4 || page >= word32(0)) return 0;
    std::size_t at = 4;
    for (std::size_t index = 0;; ++index) {
        if (m_description.size() - at < kRecipeFieldPageHeaderSize) return 0;
        const std::size_t items = word32(at + 8);
        const std::size_t room = (m_description.size() - at - kRecipeFieldPageHeaderSize) / sizeof(RecipeFieldItemRecord);
        if (items > room) return 0;
        if (index == page) return at;
        at += kRecipeFieldPageHeaderSize + items * sizeof(RecipeFieldItemRecord);
    }
}

std::uint32_t CLargeRecipeData::GetPageCount() const {
    if (m_description.size() < 4) return 0;
    const std::uint32_t stated = word32(0);
    std::size_t at = 4;
    std::uint32_t count = 0;
    while (count < stated && m_description.size() - at >= kRecipeFieldPageHeaderSize) {
        const std::size_t items = word32(at + 8);
        const std::size_t room = (m_description.size() - at - kRecipeFieldPageHeaderSize) / sizeof(RecipeFieldItemRecord);
        if (items > room) break;
        at += kRecipeFieldPageHeaderSize + items * sizeof(RecipeFieldItemRecord);
        ++count;
    }
    return count;
}

std::uint32_t CLargeRecipeData::GetPageNumber(std::size_t page) const {
    const std::size_t at = pageEntry(page);
    return at == 0 ? 0 : word32(at);
}

std::uint32_t CLargeRecipeData::GetSetCount(std::size_t page) const {
    const std::size_t at = pageEntry(page);
    return at == 0 ? 0 : word32(at + 4);
}

std::uint32_t CLargeRecipeData::GetItemCount(std::size_t page) const {
    const std::size_t at = pageEntry(page);
    return at == 0 ? 0 : word32(at + 8);
}

const RecipeFieldItemRecord* CLargeRecipeData::GetItemRecord(std::size_t page, std::size_t item) const {
    const std::size_t at = pageEntry(page);
    if (at == 0 || item >= word32(at + 8)) return nullptr;
    return reinterpret_cast<const RecipeFieldItemRecord*>(m_description.data() + at + kRecipeFieldPageHeaderSize +
                                                          item * sizeof(RecipeFieldItemRecord));
}

std::uint8_t CLargeRecipeData::GetItemSize(std::size_t page, std::size_t item) const {
    const RecipeFieldItemRecord* record = GetItemRecord(page, item);
    return record == nullptr ? 0 : RecipeValueSize(record->typeCode, record->length);
}

std::uint16_t CLargeRecipeData::GetItemOffset(std::size_t page, std::size_t item) const {
    const RecipeFieldItemRecord* record = GetItemRecord(page, item);
    return record == nullptr ? 0 : std::uint16_t(little(record->offset, 2));
}

std::string CLargeRecipeData::GetItemTypeName(std::size_t page, std::size_t item) const {
    const RecipeFieldItemRecord* record = GetItemRecord(page, item);
    return record == nullptr ? std::string()
                             : RecipeTypeName(record->typeCode, record->subFormat, record->displayFormat, record->length);
}

std::uint16_t CLargeRecipeData::GetSetSize(std::size_t page) const {
    std::uint16_t size = 0;
    for (std::size_t item = 0; item < GetItemCount(page); ++item)
        size = std::max(size, std::uint16_t(GetItemOffset(page, item) + GetItemSize(page, item)));
    return size;
}

void CLargeRecipeData::AllocateData() {
    std::size_t size = 0;
    for (std::size_t page = 0; page < GetPageCount(); ++page) size += GetPageDataSize(page);
    // A description claiming more than any panel holds is refused rather
    // than allocated.
    if (size == 0 || size > kMaxLargeRecipeData) {
        m_data.clear();
        return;
    }
    m_data.assign(size + 2, 0);
}

std::uint8_t* CLargeRecipeData::GetPageData(std::size_t page) {
    if (page >= GetPageCount()) return nullptr;
    std::size_t start = 0;
    for (std::size_t earlier = 0; earlier < page; ++earlier) start += GetPageDataSize(earlier);
    if (start > m_data.size() || m_data.size() - start < GetPageDataSize(page)) return nullptr;
    return m_data.data() + start;
}

bool CLargeRecipeData::Save(const std::string& path) {
    if (m_data.size() < 2) return false;
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i + 2 < m_data.size(); ++i) sum = std::uint16_t(sum + m_data[i]);
    m_data[m_data.size() - 2] = std::uint8_t(sum);
    m_data[m_data.size() - 1] = std::uint8_t(sum >> 8);
    return win32::replaceFileContents(path, {reinterpret_cast<const char*>(m_data.data()), m_data.size()});
}
