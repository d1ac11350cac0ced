// The profile functions over the INI document store.
#include "win32/ini.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "ini_cache.h"
#include "win32/error.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace win32 {

namespace {

// Strips one matching outer pair: "a b" in double quotes becomes a b. A lone quote character is
// too short to be a pair and stays, as do quotes of two different kinds.
std::string_view withoutQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// A value cut to size - 1 bytes and a NUL.
DWORD copyValue(std::string_view value, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    // A value of "hello" with size 4 gives "hel", returns 3 and sets ERROR_MORE_DATA. The
    // subtraction cannot wrap because size 0 has already returned.
    const std::size_t length = std::min<std::size_t>(value.size(), size - 1);
    // An empty view may hold a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length > 0)
        std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    if (length < value.size())
        SetLastError(ERROR_MORE_DATA);
    return static_cast<DWORD>(length);
}

// NUL-terminated strings and a final NUL. When they do not fit, the buffer takes the first
// size - 2 bytes of the list (the last string cut) and two NULs, and size - 2 is returned.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\0';
    }
    // The items "a" and "bc" make a 5-byte list, each string with its NUL. A size of 6 or more
    // holds it with the final NUL, and 5 is returned, as the final NUL is not counted.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list still ends in two NULs where there is room, for callers that scan for the
        // pair.
        if (list.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // Handled apart because size - 2 would wrap around for a size of 1.
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    // With size 5 the same 5-byte list is cut to its first 3 bytes, 'a', NUL and 'b', then the two
    // NULs, and 3 is returned.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would not read back as written.
bool writable(LPCSTR section, LPCSTR key, LPCSTR value)
{
    // The parser ends a section name at the first ']', so "a]b" would read back as "a".
    if (section && (hasLineBreak(section) || std::strchr(section, ']')))
        return false;
    if (key) {
        const std::string_view name = key;
        const std::size_t first = name.find_first_not_of(" \t");
        // The parser splits at the first '=', so key "a=b" with value "c" would read back as key
        // "a" with value "b=c". A leading ';' would turn the line into a comment and a leading '['
        // into a section header.
        if (hasLineBreak(name) || name.find('=') != std::string_view::npos ||
            (first != std::string_view::npos && (name[first] == ';' || name[first] == '[')))
            return false;
    }
    return !value || !hasLineBreak(value);
}

bool hexDigit(char c, UINT& digit)
{
    if (!std::isxdigit(static_cast<unsigned char>(c)))
        return false;
    digit = std::isdigit(static_cast<unsigned char>(c)) ? UINT(c - '0') : UINT(std::tolower(c) - 'a' + 10);
    return true;
}

// Leading blanks, a sign, then decimal or "0x" hexadecimal digits; false without a digit.
bool parseProfileNumber(std::string_view text, UINT& number)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    UINT base = 10;
    UINT digit = 0;
    // The prefix counts only when a hexadecimal digit follows it. "0x1F" gives 31, while "0xg" is
    // read as decimal 0 that stops at the 'x'.
    if (at + 2 < text.size() && text[at] == '0' && std::tolower(static_cast<unsigned char>(text[at + 1])) == 'x' &&
        hexDigit(text[at + 2], digit)) {
        base = 16;
        at += 2;
    }
    UINT value = 0;
    bool any = false;
    // Letters pass hexDigit as 10 to 15, so the test against base is what ends a decimal number:
    // "12ab" gives 12.
    for (; at < text.size() && hexDigit(text[at], digit) && digit < base; ++at) {
        value = value * base + digit;  // wraps as the 32-bit original does
        any = true;
    }
    // Negation is done unsigned, so "-1" becomes 0xFFFFFFFF, which a caller can cast back to INT
    // -1.
    number = negative ? 0u - value : value;
    return any;
}

// The list must end with an empty string, that is, with a second NUL: the loop steps past one NUL
// at a time and stops on nothing else. A list that starts with NUL gives no items.
std::vector<std::string> splitNulList(LPCSTR list)
{
    std::vector<std::string> items;
    for (const char* at = list; *at; at += std::strlen(at) + 1)
        items.emplace_back(at);
    return items;
}

// A file of the program folder reads as its user copy over the shipped file.
struct Layers {
    // Either pointer may be null: the user one when there is no user copy, and both when the load
    // fails. The documents are shared and const, so a later edit or cache flush does not disturb a
    // reader that holds them.
    std::shared_ptr<const IniDocument> user;
    std::shared_ptr<const IniDocument> shipped;
};

Layers loadLayers(LPCSTR fileName)
{
    const std::string path = iniFilePath(fileName);
    const std::string copy = userCopyOf(path);
    Layers layers;
    if (!copy.empty()) {
        const DWORD error = GetLastError();  // a missing user copy is the usual case, not an error
        layers.user = loadIniFile(copy);
        SetLastError(error);
    }
    layers.shipped = loadIniFile(path);
    return layers;
}

// The choice is made per key, not per file. A key that the user copy holds with an empty value
// counts as found and hides the shipped one.
std::optional<std::string> valueOf(const Layers& layers, LPCSTR section, LPCSTR key)
{
    if (layers.user)
        if (auto value = layers.user->value(section, key))
            return value;
    return layers.shipped ? layers.shipped->value(section, key) : std::nullopt;
}

// "Color =red" gives "Color". A line without '=' is its own key, since the search result npos
// makes substr take all of it.
std::string keyOfLine(std::string_view line)
{
    return std::string(withoutTrailingBlanks(line.substr(0, line.find('='))));
}

// The user's names (or lines) first, then the shipped ones the user's do not name.
std::vector<std::string> merged(std::vector<std::string> user, const std::vector<std::string>& shipped,
                                std::string (*nameOf)(std::string_view))
{
    // Shipped items are compared with the user's items alone, not with shipped ones already added,
    // so keys repeated in the shipped file all stay. User {A=1} with shipped {a=2, B=3} gives
    // {A=1, B=3}.
    const std::size_t own = user.size();
    for (const std::string& item : shipped) {
        const std::string name = nameOf(item);
        const auto same = [&](const std::string& mine) { return equalsIgnoringCase(nameOf(mine), name); };
        if (std::none_of(user.begin(), user.begin() + static_cast<std::ptrdiff_t>(own), same))
            user.push_back(item);
    }
    return user;
}

std::string wholeName(std::string_view name) { return std::string(name); }

// List is a callable that takes a document and returns its names or lines; a missing layer counts
// as an empty list.
template <typename List>
std::vector<std::string> mergedList(const Layers& layers, List list, std::string (*nameOf)(std::string_view))
{
    return merged(layers.user ? list(*layers.user) : std::vector<std::string>(),
                  layers.shipped ? list(*layers.shipped) : std::vector<std::string>(), nameOf);
}

// A user copy that cannot be written is told once per file; the program goes on, and
// reads what the files hold, without the change.
void tellUnwritable(const std::string& copy)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    // Saved before the lock and the output, which may disturb it, and put back at the end so that
    // the caller of the profile function sees why the write failed.
    const DWORD error = GetLastError();
    std::lock_guard lock(mutex);
    if (told.insert(copy).second)
        std::fprintf(stderr, "Settings cannot be kept in %s (error %lu); a change is lost and the former value is read.\n",
                     copy.c_str(), static_cast<unsigned long>(error));
    SetLastError(error);
}

// Edits the user copy of a program-folder file, else the file itself.
bool editProfile(const std::string& path, const std::function<bool(IniDocument&)>& change)
{
    const std::string target = userFileToWrite(path);
    // An edit that finds nothing to change also succeeds here, so removing an absent key reports
    // TRUE.
    if (editIniFile(target, change))
        return true;
    // The message is for user copies; a failed write to any other file shows only in the result
    // and the last error.
    if (target != path)
        tellUnwritable(target);
    return false;
}

} // namespace

// A bare name is looked for in the program folder, not in the current directory. A null or empty
// name gives an empty path, which the write functions reject.
std::string iniFilePath(const char* fileName)
{
    if (!fileName || !*fileName)
        return {};
    if (isBareFileName(fileName))
        return resolvePath(joinPath(programFolder(), fileName));
    return resolvePath(fileName);
}

} // namespace win32

extern "C" {

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    const auto layers = win32::loadLayers(fileName);
    if (!section) {
        const auto names = [](const win32::IniDocument& document) { return document.sectionNames(); };
        return win32::copyList(win32::mergedList(layers, names, win32::wholeName), buffer, size);
    }
    if (!key) {
        const auto names = [section](const win32::IniDocument& document) { return document.keyNames(section); };
        return win32::copyList(win32::mergedList(layers, names, win32::wholeName), buffer, size);
    }
    // Quotes are taken off a stored value but not off the default, which loses just its trailing
    // blanks.
    if (const auto value = win32::valueOf(layers, section, key))
        return win32::copyValue(win32::withoutQuotes(*value), buffer, size);
    return win32::copyValue(win32::withoutTrailingBlanks(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    const auto value = win32::valueOf(win32::loadLayers(fileName), section, key);
    UINT number = 0;
    // The default also stands in for a stored value without digits, such as "yes" or an empty one.
    if (!value || !win32::parseProfileNumber(win32::withoutQuotes(*value), number))
        return static_cast<UINT>(defaultValue);
    return number;
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    if (!section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // The buffer still becomes a valid empty list, so a caller that ignores the error does not
        // read old contents.
        return win32::copyList({}, buffer, size);
    }
    // Whole lines are merged by key name, so the user's "A=1" hides the shipped "a=2".
    const auto lines = [section](const win32::IniDocument& document) { return document.sectionLines(section); };
    return win32::copyList(win32::mergedList(win32::loadLayers(fileName), lines, win32::keyOfLine), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // Three nulls ask for a flush. Edits reach the disk as they are made, so there is nothing to
    // write; dropping the parsed files makes the next read parse them again.
    if (!section && !key && !value) {
        win32::forgetIniFiles();
        return TRUE;
    }
    const std::string path = win32::iniFilePath(fileName);
    if (!section || path.empty() || !win32::writable(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return win32::editProfile(path, [&](win32::IniDocument& document) {
        // The order matters: a null key removes the whole section whatever value holds, and a null
        // value then removes the one key.
        if (!key)
            return document.removeSection(section);
        if (!value)
            return document.removeKey(section, key);
        return document.setValue(section, key, value);
    });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName)
{
    const std::string path = win32::iniFilePath(fileName);
    if (!section || path.empty() || !win32::writable(section, nullptr, nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::vector<std::string> entries = lines ? win32::splitNulList(lines) : std::vector<std::string>();
    // The entries are checked before the file is touched, so one bad entry leaves it unchanged. An
    // entry that starts with '[' would open another section when read back.
    for (const std::string& entry : entries) {
        const std::size_t first = entry.find_first_not_of(" \t");
        if (win32::hasLineBreak(entry) || (first != std::string::npos && entry[first] == '[')) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return win32::editProfile(path, [&](win32::IniDocument& document) {
        // Null lines remove the section with its header, while an empty list keeps the header and
        // clears what is below it.
        return lines ? document.replaceSection(section, entries) : document.removeSection(section);
    });
}

} // extern "C"
