// The model list a plug-in reads from its INI file at run time (the SMS
// modems, the Profibus HMI PLC types, the INI inverters' models): numbered
// sections that each name one model, their values and their flags.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "win32/ini.h"

namespace plc {

// A value of the INI file read through a buffer of `size` bytes, so a longer
// one comes cut to size - 1 characters, as the plug-in has always read it;
// empty when the key is missing.
inline std::string ReadIniValue(const char* path, const std::string& section, const char* key, std::size_t size) {
    std::vector<char> value(size, '\0');
    GetPrivateProfileString(section.c_str(), key, "", value.data(), static_cast<DWORD>(size), path);
    return value.data();
}

// Which characters around a flag count as blanks: the space alone, or every
// white-space character.
enum class IniBlanks { Spaces, WhiteSpace };

// A flag value such as "DefModel=1": `flag` after optional blanks, then the
// end or a blank.
inline bool IniFlag(const std::string& value, char flag, IniBlanks blanks) {
    const auto blank = [blanks](char c) {
        return blanks == IniBlanks::Spaces ? c == ' ' : std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    std::size_t at = 0;
    while (at < value.size() && blank(value[at])) ++at;
    if (at >= value.size() || value[at] != flag) return false;
    return at + 1 == value.size() || blank(value[at + 1]);
}

// The model sections `<word>1` .. `<word><most>`, each naming its model by
// the value of `key` (read through `valueSize` bytes): `read(n, section,
// name)` for each. A first section without a name still takes its model
// number (read with an empty name); a later one ends the list.
template <class Read>
void ReadModelSections(const char* path, const char* word, const char* key, int most, std::size_t valueSize,
                       Read read) {
    for (int n = 1; n <= most; ++n) {
        const std::string section = word + std::to_string(n);
        const std::string name = ReadIniValue(path, section, key, valueSize);
        if (name.empty() && n > 1) return;
        read(n, section, name);
    }
}

}  // namespace plc
