#include "keypad/KeyCodes.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace keypad {
namespace {

constexpr size_t kMaxCodeLength = 19;
constexpr size_t kMaxNameLength = 51;

bool parseCode(const std::string& token, int& code) {
    const char* first = token.data();
    const char* last = first + token.size();
    int base = 10;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        first += 2;
        base = 16;
    }
    const auto [end, error] = std::from_chars(first, last, code, base);
    return error == std::errc() && end == last;
}

}  // namespace

std::vector<KeyCodeEntry> ParseKeyCodes(const std::string& text) {
    std::vector<KeyCodeEntry> entries;
    std::istringstream in(text);
    std::string code, name;
    while (in >> code >> name) {
        KeyCodeEntry entry;
        if (code.size() > kMaxCodeLength || name.size() > kMaxNameLength || !parseCode(code, entry.code))
            break;
        entry.name = name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<KeyCodeEntry> ReadKeyCodes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseKeyCodes(text.str());
}

}  // namespace keypad
