// A controller plug-in for the tests of pages, fields and recipes, with an
// address form a test can read: the project address record's bytes 0-4 are
// the 5-byte generic address (byte 0 the memory area, bytes 1-2 the byte
// offset), byte 5 the data size class and byte 6 the bit number. Built
// complete, without the write optimisation exports and without the limit
// conversion.
#include <cstring>

#include "win32/exports.h"
#include "win32/types.h"

// Records the conversions take by pointer only.
struct sTARGSETUP;
union uPLCSETUP;

namespace {
DWORD writeBytes = 16;
DWORD specialFileEnd = 0;
DWORD readSpan = 0;
DWORD widthOf(BYTE sizeClass) { return sizeClass == 1 ? 1 : sizeClass == 2 ? 2 : sizeClass == 3 ? 4 : 0; }
}  // namespace

WIN32_EXPORT void StubSetWriteBytes(DWORD bytes) { writeBytes = bytes; }

WIN32_EXPORT DWORD ExpGetPLCType() { return 30; }
WIN32_EXPORT DWORD ExpGetGALength() { return 5; }
WIN32_EXPORT void StubSetSpecialFileEnd(DWORD end) { specialFileEnd = end; }
WIN32_EXPORT DWORD ExpPutSpecialFile(void*, void*, DWORD offset) { return specialFileEnd ? specialFileEnd : offset; }
WIN32_EXPORT DWORD ExpConvertPLCStringProject2PLC(char* text, void*) {
    std::strcpy(text, "Field stub");
    return 1;
}
WIN32_EXPORT DWORD ExpConvertAddressProject2PLC(BYTE* generic, BYTE* address, void*, BYTE* bit, int, int) {
    std::memcpy(generic, address, 5);
    if (bit) *bit = address[6];
    return 1;
}
WIN32_EXPORT DWORD ExpConvertDataFormProject2PLC(BYTE* address, int, int bit, int length, BYTE* pair) {
    pair[0] = address[5];
    pair[1] = static_cast<BYTE>(address[5] == 0 ? bit : address[5] == 4 ? length : 0);
    return 1;
}
WIN32_EXPORT DWORD ExpConvertDisplayFormProject2PLC(BYTE*, BYTE* display, int size1, int size2, BYTE* code, BYTE* a,
                                                    BYTE* b) {
    *code = display[0];
    *a = static_cast<BYTE>(size1);
    *b = static_cast<BYTE>(size2);
    return 1;
}
#ifndef STUB_NO_MAXMIN
// The low bytes of the minimum and the maximum in the class width (one byte of two bits for a bit).
WIN32_EXPORT DWORD ExpConvertMaxMinProject2PLC(BYTE* block, BYTE* display, int sizeClass, int, int, BYTE*) {
    DWORD minimum = 0, maximum = 0;
    std::memcpy(&minimum, display + 4, 4);
    std::memcpy(&maximum, display + 8, 4);
    if (sizeClass == 0) {
        block[0] = static_cast<BYTE>((minimum & 1) | (maximum & 1) << 1);
        return 1;
    }
    const DWORD width = widthOf(static_cast<BYTE>(sizeClass));
    std::memcpy(block, &minimum, width);
    std::memcpy(block + width, &maximum, width);
    return 1;
}
#endif
// Read optimisation, off until a test gives the span one message may read:
// every data field joins, as many bytes as its size class.
WIN32_EXPORT void StubSetReadSpan(DWORD bytes) { readSpan = bytes; }
WIN32_EXPORT DWORD ExpOptimizationSupported(void*, BYTE* field, BYTE* count) {
    if (readSpan == 0 || field == nullptr) return 0;
    const BYTE sizeClass = field[68];
    if (count) *count = sizeClass == 3 ? 4 : sizeClass == 2 ? 2 : 1;
    return 1;
}
WIN32_EXPORT DWORD ExpNumBytesForOptimization(void*, void*) { return readSpan; }
WIN32_EXPORT DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, void*) {
    std::memcpy(out, in, 5);
    return 1;
}
WIN32_EXPORT DWORD ExpMemoryAreasCompatible(BYTE* a, BYTE* b) { return a[0] == b[0]; }
WIN32_EXPORT DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* generic, void*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return generic[1] | generic[2] << 8;
}
#ifndef STUB_NO_WRITE_OPTIMISATION
WIN32_EXPORT DWORD ExpIsWriteOptimizationSupported(void*, void*, BYTE* out) {
    if (out) *out = 0;
    return 1;
}
WIN32_EXPORT DWORD ExpNumBytesForWriteOptimization(void*, void*) { return writeBytes; }
#endif
// Texts as their characters, numbers in the width of their class.
WIN32_EXPORT DWORD ExpConvertRecDefProject2PLC(BYTE* out, DWORD_PTR value, BYTE*, BYTE* pair, int) {
    if ((pair[0] & 0x3F) == 4) {
        const char* text = reinterpret_cast<const char*>(value);
        std::memcpy(out, text, std::strlen(text));
        return 1;
    }
    if ((pair[0] & 0x3F) == 0) {
        out[0] = static_cast<BYTE>(value ? out[0] | (1u << (pair[1] & 7)) : out[0]);
        return 1;
    }
    const DWORD raw = static_cast<DWORD>(value);
    std::memcpy(out, &raw, widthOf(pair[0] & 0x3F));
    return 1;
}
// Upload: the reverse of the conversions above.
WIN32_EXPORT DWORD ExpConvertRecDefPLC2Project(BYTE* in, void* out, BYTE*, BYTE* pair, int) {
    auto* bytes = static_cast<BYTE*>(out);
    if ((pair[0] & 0x3F) == 4) {
        std::memcpy(bytes, in, pair[1]);
        bytes[pair[1]] = 0;
        return 1;
    }
    DWORD value = 0;
    if ((pair[0] & 0x3F) == 0) value = (in[0] >> (pair[1] & 7)) & 1;
    else std::memcpy(&value, in, widthOf(pair[0] & 0x3F));
    std::memcpy(bytes, &value, sizeof value);
    return 1;
}
WIN32_EXPORT DWORD ExpConvertAddressPLC2Project(BYTE* address, BYTE* generic, void*, BYTE* pair, int, int) {
    std::memcpy(address, generic, 5);
    if (pair) address[5] = pair[0] & 0x3F;
    return 1;
}
WIN32_EXPORT DWORD ExpConvertDataFormPLC2Project(BYTE* address, BYTE*, BYTE* pair, int) {
    address[5] = pair[0] & 0x3F;
    address[6] = (pair[0] & 0x3F) == 0 ? pair[1] : 0;
    return 1;
}
WIN32_EXPORT DWORD ExpConvertAttributeDataFormPLC2Project(BYTE* address, BYTE*, BYTE* pair) {
    address[5] = pair[0] & 0x3F;
    return 1;
}
WIN32_EXPORT DWORD ExpConvertDisplayFormPLC2Project(BYTE*, BYTE* display, BYTE* size1, BYTE* size2, int code, int a,
                                                    int b) {
    display[0] = static_cast<BYTE>(code);
    *size1 = static_cast<BYTE>(a);
    *size2 = static_cast<BYTE>(b);
    return 1;
}
WIN32_EXPORT DWORD ExpConvertMaxMinPLC2Project(BYTE* block, BYTE* display, int sizeClass, int, int, BYTE*) {
    DWORD minimum = 0, maximum = 0;
    if (sizeClass == 0) {
        minimum = block[0] & 1;
        maximum = (block[0] >> 1) & 1;
    } else {
        const DWORD width = widthOf(static_cast<BYTE>(sizeClass));
        std::memcpy(&minimum, block, width);
        std::memcpy(&maximum, block + width, width);
        if (width < 4) {  // signed values of the class width
            const DWORD sign = 1u << (8 * width - 1);
            minimum = (minimum ^ sign) - sign;
            maximum = (maximum ^ sign) - sign;
        }
    }
    std::memcpy(display + 4, &minimum, 4);
    std::memcpy(display + 8, &maximum, 4);
    return 1;
}
WIN32_EXPORT DWORD ExpGetSetGATagIndex(BYTE*, int, DWORD, DWORD) { return 0; }
WIN32_EXPORT DWORD ExpGetSlaveIDFromGA(BYTE*, void*, WORD*) { return 0; }

#define STUB_EXPORT(name) \
    WIN32_EXPORT DWORD name(void*, void*, void*, void*, void*, void*) { return 0; }
// The conversions the codec calls through typed pointers keep their types.
WIN32_EXPORT DWORD ExpConvertCommParamProject2PLC(BYTE*, BYTE*) { return 0; }
WIN32_EXPORT DWORD ExpConvertProtocParamProject2PLC(BYTE*, sTARGSETUP*) { return 0; }
WIN32_EXPORT DWORD ExpConvertLocalProtocParamProject2PLC(BYTE*, uPLCSETUP*, BYTE*) { return 0; }
STUB_EXPORT(ExpDataItemInDataGram)
STUB_EXPORT(ExpCreateNewDataGram)
STUB_EXPORT(ExpPlaceDataItemInDataGram)
STUB_EXPORT(ExpPlaceDataGramsInProjectFile)
STUB_EXPORT(ExpAlignPointersToDataGrams)
STUB_EXPORT(ExpConvertCommParamPLC2Project)
STUB_EXPORT(ExpConvertPLCStringPLC2Project)
STUB_EXPORT(ExpConvertProtocParamPLC2Project)
WIN32_EXPORT DWORD ExpConvertLocalProtocParamPLC2Project(BYTE*, uPLCSETUP*, void*) { return 0; }

#ifdef STUB_EXTENSION_QUERY
#include "win32/memory.h"
// The extension query (ordinal 75): the groups of the mask reserve their first
// slots; a decoded reference belongs to the group and slot its address bytes
// 1 and 2 name.
namespace {
DWORD reservingGroups = 1;
}  // namespace
WIN32_EXPORT void StubSetReservingGroups(DWORD mask) { reservingGroups = mask; }
WIN32_EXPORT DWORD StubExtensionQuery(DWORD mode, void* query) {
    auto* words = static_cast<DWORD*>(query);
    if (mode == 1) {
        words[1] = words[0] < 32 && (reservingGroups >> words[0]) & 1 ? 1 : 0;
        return 1;
    }
    const auto reference = win32::resolve(words[0], 32);
    if (mode != 2 || reference.empty()) return 0;
    words[1] = reference[2];
    words[2] = reference[1];
    words[3] = 1;
    return 1;
}
WIN32_ORDINAL_TABLE({75, "StubExtensionQuery"})
#endif
