/*
 * Hands out clipboard format numbers by name and turns a number back into its name. One shared
 * list, guarded by its mutex, serves both directions. Names are only ever appended, so a number
 * once given keeps its name.
 */
#include "win32/clipformat.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;

struct FormatNames {
    std::mutex lock;
    std::vector<std::string> names;  // index + 0xC000 is the format
};

FormatNames& table() {
    static FormatNames shared;
    return shared;
}

}  // namespace

extern "C" UINT RegisterClipboardFormat(LPCSTR name) {
    if (!name || !*name) return 0;
    FormatNames& t = table();
    std::lock_guard guard(t.lock);
    // Case is ignored: "rtf" after "RTF" gets the number already given.
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (strcasecmp(t.names[i].c_str(), name) == 0) return kFirstRegisteredFormat + static_cast<UINT>(i);
    // Full at 0x4000 names; the last one, at index 0x3FFF, is format 0xFFFF.
    if (t.names.size() > kLastRegisteredFormat - kFirstRegisteredFormat) return 0;
    t.names.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(t.names.size() - 1);
}

extern "C" int GetClipboardFormatName(UINT format, LPSTR name, int size) {
    if (!name || size <= 0) return 0;
    FormatNames& t = table();
    std::lock_guard guard(t.lock);
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= t.names.size()) {
        name[0] = '\0';
        return 0;
    }
    const std::string& found = t.names[format - kFirstRegisteredFormat];
    // One place is kept for the terminator: a 10-character name with size 4 yields 3 characters.
    const std::size_t copied = std::min(found.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(name, found.data(), copied);
    name[copied] = '\0';
    return static_cast<int>(copied);
}
