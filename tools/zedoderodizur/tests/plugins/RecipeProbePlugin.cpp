// A controller plug-in for the recipe tests: it answers the naming exports
// with a text that shows what the exchanger handed it, and converts the
// special display format 0x81.
#include <cstdio>
#include <cstring>

#include "win32/exports.h"
#include "win32/types.h"

namespace {

// What the calls before the address text saw.
struct Seen {
    bool setupInProject = false;
    unsigned fieldClass = 0, decimals = 0, usage = 0;
    unsigned pair0 = 0, pair1 = 0, code = 0, subFormat = 0, addressLength = 0;
} seen;

// Reads the low byte first: 34 12 gives 0x1234.
unsigned word(const BYTE* at) { return unsigned(at[0] | (at[1] << 8)); }

}  // namespace

WIN32_EXPORT BOOL InitPlcDefaults(BYTE* project, BYTE* network, BYTE* setup, BYTE* field, WORD) {
    // True only when setup lies 630 bytes into the project block and network is the same pointer;
    // the address text shows it as s1.
    seen.setupInProject = setup == project + 630 && network == setup;
    seen.fieldClass = word(field + 4);
    seen.decimals = field[8];
    seen.usage = field[95];
    return TRUE;
}

WIN32_EXPORT DWORD ExpConvertDataFormPLC2Project(BYTE*, BYTE*, BYTE* pair, int code) {
    seen.pair0 = pair[0];
    seen.pair1 = pair[1];
    seen.code = unsigned(code);
    return 1;
}

WIN32_EXPORT DWORD ExpConvertAddressPLC2Project(BYTE* address, BYTE* panel, BYTE*, BYTE*, int length, int panelLength) {
    // Only the first byte is carried over. It becomes the number after A in the address text, and
    // 0xEE makes that later call return FALSE.
    address[0] = panel[0];
    seen.subFormat = unsigned(length);
    seen.addressLength = unsigned(panelLength);
    return 1;
}

// Prints project bytes together with what the three exports above stored in seen, so those must
// run first for the same address; otherwise values from an earlier call are shown. The text buffer
// needs room for 256 characters.
WIN32_EXPORT BOOL ExpWriteLogicalAddressString(char* text, BYTE* project, BYTE*, BYTE* address, BYTE width, int,
                                               int) {
    std::snprintf(text, 256, "A%u w%04X.%04X.%04X b%u%u%u t%04X s%d f%u.%u.%u p%u.%u c%u l%u.%u W%u",
                  address[0], word(project + 51), word(project + 409), word(project + 664), project[61], project[411],
                  project[674], word(project + 627), seen.setupInProject ? 1 : 0, seen.fieldClass, seen.decimals,
                  seen.usage, seen.pair0, seen.pair1, seen.code, seen.subFormat, seen.addressLength, width);
    return address[0] != 0xEE;
}

WIN32_EXPORT BOOL ExpConvertSFValue2String(DWORD format, BYTE* value, char* text) {
    if (format != 0x81) return FALSE;
    // The bytes AB CD become "sfABCD".
    std::snprintf(text, 256, "sf%02X%02X", value[0], value[1]);
    return TRUE;
}

WIN32_EXPORT BOOL ExpConvertString2SFValue(WORD format, char* text, BYTE* value, DWORD* count) {
    if (format != 0x81 || std::strncmp(text, "sf", 2) != 0) return FALSE;
    // What follows "sf" is not read: any such text gives AB CD, and count reports the two bytes
    // written.
    value[0] = 0xAB;
    value[1] = 0xCD;
    *count = 2;
    return TRUE;
}
