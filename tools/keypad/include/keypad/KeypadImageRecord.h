// One record of a keypad image: what a key, a value box or the background
// contributes. Only the data reaches the file; its first byte repeats the
// type.
#pragma once

#include <cstdint>
#include <vector>

namespace keypad {

struct KeypadImageRecord {
    uint8_t type = 0;
    uint8_t subtype = 0;
    int32_t id = 0;
    std::vector<uint8_t> data;

    int32_t GetLength() const { return static_cast<int32_t>(data.size()); }
};

}  // namespace keypad
