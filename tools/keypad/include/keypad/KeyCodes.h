// The list of named key codes a key can be given, read from "KeyCodes.txt"
// next to the program: whitespace-separated pairs "code name", the code
// decimal or, after "0x", hexadecimal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace keypad {

struct KeyCodeEntry {
    int code = 0;
    std::string name;
};

// Pairs in file order. Reading ends at the first pair that cannot be read
// whole: a missing name, a code that is not a number, a code longer than 19
// characters or a name longer than 51. A missing file gives no entries.
std::vector<KeyCodeEntry> ReadKeyCodes(const std::filesystem::path& file);
std::vector<KeyCodeEntry> ParseKeyCodes(const std::string& text);

}  // namespace keypad
