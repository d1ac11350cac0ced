// What the editor reads about the files on a panel's memory card: the file
// table the panel sends ("SSFDCProps.bin") and the keyboard listing of the
// card program's "/kbd". Both come from outside and are read bounded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keypad {

inline constexpr uint8_t kCardCodeFile = 4;
inline constexpr uint8_t kCardKeyboardFile = 6;

// One file of the card: its type, its number and the first bytes of it.
struct CardFileRecord {
    uint8_t type = 0;
    uint8_t number = 0;
    std::vector<uint8_t> head;
    // For a keyboard: the name of its keypad image head, as far as the head goes.
    std::string Name() const;
    // For a keyboard: the field kinds of its head, as far as the head goes.
    std::vector<uint8_t> FieldKinds() const;
};

// The records of a file table: int32 length of the record area, then
// records of a byte length R (with its 5-byte head; 0 ends the table), type,
// number, two zero bytes and R - 5 bytes of the file. None when the table is
// rejected: a record shorter than its head or a non-zero fourth or fifth
// head byte. The area ends at its stated length or at the end of the bytes.
std::optional<std::vector<CardFileRecord>> ParseFileTable(std::span<const uint8_t> bytes);

struct CardKeyboard {
    int number = 0;
    std::string name;
};
// The keyboard lines of a "/kbd" listing: lines that start with '6' after
// blanks, the number from the line's third character, the name between the
// first two double quotes.
std::vector<CardKeyboard> ParseKeyboardListing(std::string_view listing);

}  // namespace keypad
