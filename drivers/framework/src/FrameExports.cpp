// The frame exports that belong to no other area: identity and capability.
#include <cstring>

#include "plcframework/DriverDescription.h"
#include "plcframework/PlcExports.h"

namespace {
constexpr DWORD kNoGenericTagImport = 1u << 9;
}

PLC_OVERRIDABLE DWORD ExpGetPLCType() { return plc::driverDescription().protocol; }

PLC_OVERRIDABLE BOOL ExpGetDriverCapability(DWORD* capability) {
    if (capability == nullptr) return FALSE;
    const auto& words = plc::driverDescription().capability;
    std::memcpy(capability, words.data(), sizeof(DWORD) * words.size());
    return TRUE;
}

PLC_OVERRIDABLE BOOL ExpIsGenericTagImportSupported(DWORD* capability) {
    DWORD local[5] = {};
    DWORD* words = capability ? capability : local;
    ExpGetDriverCapability(words);
    return (words[0] & kNoGenericTagImport) == 0 ? TRUE : FALSE;
}

PLC_OVERRIDABLE WORD ExpGetSizeofP32Tag() { return sizeof(sP32TAG); }

PLC_OVERRIDABLE BOOL IsRDADefault(void*, void*) { return FALSE; }
