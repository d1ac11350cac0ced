#include "ModemStrings.h"

#include <cstring>

#include "ProjectFields.h"
#include "StringFolder.h"
#include "UploadFields.h"

namespace saveget {
namespace {

// Element far-pointer positions in the order the strings are written, with
// the project's string slot (dial, escape, hang-off, start response, start
// request, stop response, stop request, configuration response and request).
struct ModemString {
    DWORD pointer;
    int projectSlot;
};
constexpr ModemString kOrder[9] = {{16, 0}, {19, 1}, {22, 2}, {27, 4}, {30, 3}, {33, 6}, {36, 5}, {39, 8}, {42, 7}};

}  // namespace

DWORD WriteModemStrings(sPROJECT& project, Image& image, DWORD cursor) {
    for (DWORD i = 0; i < kModemFixedSize; ++i) image.put8(cursor + i, 0);
    const BYTE* settings = bytesOf(project) + project::kModemSettings;
    image.put8(cursor + 8, 1);
    image.put8(cursor + 9, settings[0]);
    image.putBytes(cursor + 10, settings + 1, 2);
    image.putBytes(cursor + 12, settings + 3, 4);
    image.putBytes(cursor + 25, settings + 7, 2);
    DWORD at = cursor + kModemFixedSize;
    for (const ModemString& string : kOrder) {
        char text[kModemStringCap + 1] = {};
        const WORD number = projectWord(project, project::kModemStrings + 2 * string.projectSlot);
        RemoveString(number, &project, text, sizeof text, FALSE);
        const DWORD length = static_cast<DWORD>(std::strlen(text));
        if (length == 0) continue;  // the pointer stays 00 00 00
        image.put8(at, static_cast<BYTE>(length));
        image.putBytes(at + 1, text, length);
        DWORD start = at;
        DWORD end = at + 1 + length;
        image.KeepInPage(start, end);
        image.putFarPtr(cursor + string.pointer, start);
        at = end;
    }
    return at;
}

}  // namespace saveget
