// One record of a keypad image: what a key, a value box or the background
// contributes. Only the data reaches the file; its first byte repeats the
// type.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace keypad {

struct KeypadImageRecord {
    uint8_t type = 0;
    uint8_t subtype = 0;
    int32_t id = 0;
    std::vector<uint8_t> data;

    int32_t GetLength() const { return static_cast<int32_t>(data.size()); }
};

// The first 25 bytes that most records share; x and y count from the
// keypad's top-left corner except in a key's face bitmaps.
#pragma pack(push, 1)
struct KeypadRecordCommon {
    uint8_t type;
    uint8_t attribute1;
    uint8_t attribute2;
    int32_t id;
    uint8_t reserved[10];
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};
#pragma pack(pop)
static_assert(sizeof(KeypadRecordCommon) == 25);

// A record whose data are the bytes of one packed structure.
template <typename Packed>
std::unique_ptr<KeypadImageRecord> MakeRecord(uint8_t type, uint8_t subtype, int32_t id, const Packed& bytes) {
    static_assert(std::is_trivially_copyable_v<Packed>);
    auto record = std::make_unique<KeypadImageRecord>();
    record->type = type;
    record->subtype = subtype;
    record->id = id;
    record->data.resize(sizeof bytes);
    std::memcpy(record->data.data(), &bytes, sizeof bytes);
    return record;
}

}  // namespace keypad
