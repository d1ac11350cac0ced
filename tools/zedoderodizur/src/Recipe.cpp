/*
 * Turns the panel's item description and recipe image into pages and items, and writes them back
 * as an image or as a panel recipe file. ParseDescription comes first, because LoadImage accepts
 * only an image with the page count found there. LoadImage also sizes the kept image that
 * StoreImage later fills. After page data change, UpdateChecksum renews the checksum and
 * StoreImage copies the data; neither does the other's work. BuildPanelFileData needs both maps,
 * as it copies value by value from the pages at the offsets the items give.
 */
#include "Recipe.h"

#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"

IMPLEMENT_DYNAMIC(CObjectEx, CObject)
IMPLEMENT_SERIAL(CRecipe, CObjectEx, 1)

namespace {

std::uint16_t big16(const std::uint8_t* bytes) { return std::uint16_t((bytes[0] << 8) | bytes[1]); }

void putBig16(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = std::uint8_t(value >> 8);
    bytes[1] = std::uint8_t(value);
}

// Lowest byte first, for a `width` of at most 4: 0x1234 in two bytes becomes 34 12.
void putLittle(std::uint8_t* bytes, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes[i] = std::uint8_t(value >> (8 * i));
}

// The bytes an item takes when the description sizes its page's data set:
// text and array items count their sub-format byte, unknown type codes the
// size of the item before them.
std::size_t describedSize(const CRecipeItemDescription& item, std::size_t previous) {
    if (item.displayFormat == kRecipeTextFormat || item.typeCode == kRecipeText || item.typeCode == kRecipeArray)
        return item.subFormat;
    // Size 0 marks an unknown type code; as the first item of a page it counts 0 bytes, because
    // the caller starts `previous` at 0.
    const std::size_t size = RecipeValueSize(item.typeCode, item.length);
    return size == 0 ? previous : size;
}

}  // namespace

RecipeImageCheck CheckRecipeImage(const std::uint8_t* image, std::size_t size, bool large) {
    if (size < kRecipeImageHeaderSize) return RecipeImageCheck::TooShort;
    const std::size_t pages = big16(image + 8);
    const std::size_t widest = big16(image + 10);
    if (pages == 0) return RecipeImageCheck::NoPages;
    const std::size_t recordSize = RecipeRecordSize(large);
    const std::size_t dataStart = kRecipeImageHeaderSize + recordSize * pages;
    // The page table must lie inside the image before the loop reads its records.
    if (dataStart > size) return RecipeImageCheck::TooShort;
    std::size_t dataSize = 0;
    for (std::size_t i = 0; i < pages; ++i) {
        const std::uint8_t* record = image + kRecipeImageHeaderSize + recordSize * i;
        // Widened before multiplying, since the product of two 16-bit numbers can exceed an int.
        dataSize += std::size_t(big16(record + 4)) * big16(record + 6);
    }
    // The 20 is the 12-byte header and 8 bytes more, so passing this test also keeps the checksum
    // loop inside the image.
    if (size < 20 + recordSize * pages + 2 * widest + dataSize) return RecipeImageCheck::TooShort;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < dataSize; ++i) sum = std::uint8_t(sum + image[dataStart + i]);
    // The sum of the page data modulo 256 is stored with its complement: a sum of 0x2C needs 0x2C
    // at byte 4 and 0xD3 at byte 5.
    if (std::uint8_t(~image[4]) != image[5] || sum != image[4]) return RecipeImageCheck::BadChecksum;
    return RecipeImageCheck::Ok;
}

// Needs only the header and page table to be present; the result may be larger than `size`.
std::uint32_t GetLargeImageSize(const std::uint8_t* image, std::size_t size) {
    if (size < kRecipeImageHeaderSize) return 0;
    const std::size_t pages = big16(image + 8);
    if (kRecipeImageHeaderSize + kLargeRecipeRecordSize * pages > size) return 0;
    std::size_t total = 20 + kLargeRecipeRecordSize * pages + 2 * std::size_t(big16(image + 10));
    for (std::size_t i = 0; i < pages; ++i) {
        const std::uint8_t* record = image + kRecipeImageHeaderSize + kLargeRecipeRecordSize * i;
        total += std::size_t(big16(record + 4)) * big16(record + 6);
    }
    return std::uint32_t(total);
}

// Takes no size, so the caller must make sure that at least the first 10 bytes are there.
std::size_t GetRecipeDataStart(bool large, const std::uint8_t* image) {
    return kRecipeImageHeaderSize + RecipeRecordSize(large) * big16(image + 8);
}

bool CRecipe::ParseDescription(const std::uint8_t* description, std::size_t size) {
    if (size < 2 || description[0] != 1) return false;
    m_addressLength = description[1];
    m_items.clear();
    std::size_t at = 2;
    // The length byte does not count itself, so an entry's last byte is at `at` + length. An entry
    // cut short at the end finishes the loop without an error.
    while (at < size && at + description[at] < size) {
        const std::size_t entryLength = description[at];
        if (entryLength < 2) return false;
        auto item = std::make_unique<CRecipeItemDescription>();
        // An entry is its length, two bytes of page number and the item's fields. With length 12
        // at position 2, the page is at 3 and 4, the fields fill 5 to 14 and the next entry starts
        // at 15.
        if (!item->Read(description + at + 3, entryLength - 2, m_addressLength)) return false;
        // Low byte first, unlike the numbers in the recipe image.
        const std::uint16_t page = std::uint16_t(description[at + 1] | (description[at + 2] << 8));
        m_items[page].push_back(std::move(item));
        at += entryLength + 1;
    }
    m_pages.clear();
    m_largestSetSize = 0;
    m_highestPage = 0;
    for (const auto& [pageNumber, items] : m_items) {
        auto page = std::make_unique<CRecipePage>(m_large);
        page->pageNumber = pageNumber;
        std::size_t previous = 0;
        std::size_t setSize = 0;
        for (const auto& item : items) {
            previous = describedSize(*item, previous);
            // The set reaches to the furthest item end, whatever the order of the items: 2 bytes
            // at offset 0 and 4 bytes at offset 4 make 8.
            setSize = std::max(setSize, item->offset + previous);
        }
        page->setSize = std::uint16_t(std::min<std::size_t>(setSize, 0xFFFF));
        m_largestSetSize = std::max(m_largestSetSize, page->setSize);
        m_highestPage = std::max(m_highestPage, pageNumber);
        m_pages[pageNumber] = std::move(page);
    }
    m_pageCount = std::uint16_t(m_pages.size());
    return true;
}

bool CRecipe::LoadImage(const std::uint8_t* image, std::size_t size) {
    if (size < kRecipeImageHeaderSize || big16(image + 8) != m_pageCount) return false;
    // Collected apart from m_pages, so that a bad record leaves the recipe as it was.
    std::map<std::uint16_t, std::unique_ptr<CRecipePage>> pages;
    std::uint16_t highest = 0;
    for (std::size_t i = 0; i < m_pageCount; ++i) {
        auto page = std::make_unique<CRecipePage>(m_large);
        if (!page->Load(image, size, kRecipeImageHeaderSize + RecipeRecordSize(m_large) * i)) return false;
        highest = std::max(highest, page->pageNumber);
        // Keyed by page number: a second record with the same number replaces the first.
        pages[page->pageNumber] = std::move(page);
    }
    // Kept in memory order and written back the same way by StoreImage, so the four bytes return
    // unchanged.
    std::memcpy(&m_reserved0, image, 4);
    m_checksum = image[4];
    m_checksumComplement = image[5];
    m_reserved6 = big16(image + 6);
    m_largestSetSize = big16(image + 10);
    m_pages = std::move(pages);
    m_highestPage = highest;
    // GetImageSize adds up m_pages, so the new pages must already be in place. Bytes beyond the
    // uploaded image stay 0.
    m_image.assign(GetImageSize(), 0);
    std::copy_n(image, std::min<std::size_t>(size, m_image.size()), m_image.begin());
    // Loading resets the separator, so SetSeparator has to be called afterwards.
    m_separator = ",";
    return true;
}

// Counts records of the normal size even for a large recipe, because StoreImage writes that
// layout.
std::uint32_t CRecipe::GetImageSize() const {
    std::size_t size = kRecipeImageHeaderSize + kRecipeRecordSize * m_pageCount;
    for (const auto& [number, page] : m_pages) size += page->DataSize();
    return std::uint32_t(size);
}

bool CRecipe::StoreImage() {
    if (m_image.size() < kRecipeImageHeaderSize + kRecipeRecordSize * m_pages.size()) return false;
    std::memcpy(m_image.data(), &m_reserved0, 4);
    m_image[4] = m_checksum;
    m_image[5] = m_checksumComplement;
    putBig16(&m_image[6], m_reserved6);
    putBig16(&m_image[8], m_pageCount);
    putBig16(&m_image[10], m_largestSetSize);
    std::size_t recordAt = kRecipeImageHeaderSize;
    for (const auto& [number, page] : m_pages) {
        const std::size_t dataSize = page->DataSize();
        // The offset is compared first, so that the subtraction cannot wrap below zero.
        if (page->dataOffset > m_image.size() || m_image.size() - page->dataOffset < dataSize ||
            page->data.size() < dataSize)
            return false;
        const std::vector<std::uint8_t> record = page->BuildRecord();
        std::vector<std::uint8_t> normalRecord(record.begin(), record.begin() + kRecipeRecordSize);
        if (page->m_large) {
            // The normal layout keeps the 16-bit data offset at 8 and the two
            // reserved words after it.
            putBig16(&normalRecord[8], page->dataOffset);
            putBig16(&normalRecord[10], page->reserved8);
            putBig16(&normalRecord[12], page->reserved10);
        }
        std::copy(normalRecord.begin(), normalRecord.end(), m_image.begin() + recordAt);
        // The data go to the page's own offset, while the records are packed in ascending page
        // number.
        std::copy_n(page->data.begin(), dataSize, m_image.begin() + page->dataOffset);
        recordAt += kRecipeRecordSize;
    }
    return true;
}

// Sums the pages, not the kept image, and patches only the two checksum bytes there; changed data
// still need StoreImage.
void CRecipe::UpdateChecksum() {
    std::uint8_t sum = 0;
    for (const auto& [number, page] : m_pages)
        for (std::size_t i = 0; i < page->DataSize() && i < page->data.size(); ++i)
            sum = std::uint8_t(sum + page->data[i]);
    m_checksum = sum;
    m_checksumComplement = std::uint8_t(~sum);
    if (m_image.size() >= 6) {
        m_image[4] = m_checksum;
        m_image[5] = m_checksumComplement;
    }
}

std::vector<std::uint8_t> CRecipe::BuildPanelFileData(const std::tm& now) const {
    // Pages with both data and item descriptions, in ascending page number.
    std::vector<std::pair<const CRecipePage*, const ItemArray*>> pages;
    std::size_t dataSize = 0;
    // Numbers run from 1 and may have gaps, so the highest page number can exceed the page count.
    const std::size_t last = std::max<std::size_t>(m_highestPage, m_pageCount);
    for (std::size_t number = 1; number <= last; ++number) {
        const auto page = m_pages.find(std::uint16_t(number));
        const auto items = m_items.find(std::uint16_t(number));
        if (page == m_pages.end() || items == m_items.end()) continue;
        pages.emplace_back(page->second.get(), &items->second);
        dataSize += page->second->DataSize();
    }
    if (dataSize == 0) return {};
    // Header, data and a two-byte sum: 100 data bytes make a file of 135. Bytes that belong to no
    // item stay 0.
    std::vector<std::uint8_t> file(kPanelRecipeFileHeaderSize + dataSize + 2, 0);
    file[5] = std::uint8_t(now.tm_sec);
    file[6] = std::uint8_t(now.tm_min);
    file[7] = std::uint8_t(now.tm_hour);
    file[8] = std::uint8_t(now.tm_mday);
    file[9] = std::uint8_t(now.tm_mon + 1);
    // tm_year counts from 1900, so 2024 is stored as 124.
    file[10] = std::uint8_t(now.tm_year);
    file[12] = 10;
    // Exactly the 10 characters of the name, without a terminating zero.
    std::memcpy(&file[13], "recipe.dat", 10);
    putLittle(&file[27], std::uint32_t(file.size()), 4);
    std::size_t pageStart = kPanelRecipeFileHeaderSize;
    for (const auto& [page, items] : pages) {
        for (const auto& item : *items) {
            const std::size_t valueSize = item->GetValueSize();
            for (std::size_t set = 0; set < page->setCount; ++set) {
                const std::uint8_t* value = page->GetValueAddress(item->offset, set, valueSize);
                // One value outside its page's data gives up the whole file rather than leaving a
                // hole in it.
                if (value == nullptr) return {};
                // Set 2 of the first page, with 20-byte sets and an item at offset 4, lands at 33
                // + 40 + 4 = 77.
                std::copy_n(value, valueSize, file.begin() + pageStart + set * page->setSize + item->offset);
            }
        }
        // Must advance by the same sizes that were added into dataSize, in the same page order.
        pageStart += page->DataSize();
    }
    std::uint16_t sum = 0;
    // Covers the data alone: the header with its time stamp is left out, and the bound stops
    // before the two bytes of the sum itself.
    for (std::size_t i = kPanelRecipeFileHeaderSize; i + 2 < file.size(); ++i) sum = std::uint16_t(sum + file[i]);
    putLittle(&file[file.size() - 2], sum, 2);
    return file;
}
