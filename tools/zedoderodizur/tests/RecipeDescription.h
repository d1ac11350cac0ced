// The recipe description a panel sends (bank 13), built item by item for
// the tests that play a panel with recipes.
#pragma once

#include <cstdint>
#include <vector>

namespace zedotest {

// One item of a recipe description with unit scaling (one byte each).
struct DescribedItem {
    std::uint16_t page;
    std::uint8_t type, subFormat, display, length;
    std::uint16_t offset;
    std::vector<std::uint8_t> address;
};

inline std::vector<std::uint8_t> description(std::uint8_t addressLength, const std::vector<DescribedItem>& items) {
    std::vector<std::uint8_t> out{1, addressLength};
    for (const DescribedItem& item : items) {
        std::vector<std::uint8_t> d(20 + addressLength, 0);
        d[4] = item.type;
        d[5] = item.subFormat;
        d[6] = item.display;
        d[9] = item.length;
        std::copy(item.address.begin(), item.address.end(), d.begin() + 10);
        d[12 + addressLength] = 4;  // the block of the offset
        d[14 + addressLength] = std::uint8_t(item.offset);
        d[15 + addressLength] = std::uint8_t(item.offset >> 8);
        d[16 + addressLength] = 1;  // scaling numbers of one byte: 1, 1, 0
        d[17 + addressLength] = 1;
        d[18 + addressLength] = 1;
        out.push_back(std::uint8_t(d.size() + 2));
        out.push_back(std::uint8_t(item.page));
        out.push_back(std::uint8_t(item.page >> 8));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

// Page 1: a word and a byte; page 3: a double word; every item a word of
// the plug-in's data area.
inline std::vector<DescribedItem> twoPages(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second,
                                           const std::vector<std::uint8_t>& third) {
    return {{1, 2, 1, 0x30, 0, 0, first}, {1, 1, 0, 0x30, 0, 2, second}, {3, 3, 1, 0x30, 0, 0, third}};
}

}  // namespace zedotest
