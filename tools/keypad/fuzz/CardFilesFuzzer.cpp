// The memory card's outside input: the file table the panel sends, with
// each record's name and field kinds, the card program's "/kbd" listing and
// the field kinds of an uploaded keypad image head.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "keypad/CardFiles.h"
#include "keypad/Transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (auto records = keypad::ParseFileTable(bytes))
        for (const keypad::CardFileRecord& record : *records) {
            (void)record.Name();
            (void)record.FieldKinds();
        }
    (void)keypad::ParseKeyboardListing(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)keypad::FieldKindsText(bytes);
    return 0;
}
