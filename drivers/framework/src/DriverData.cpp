// The project's driver-data slots over the project record's fields.
#include "plcframework/DriverData.h"

#include <algorithm>
#include <cstring>

#include "win32/memory.h"

namespace plc {
namespace {

#pragma pack(push, 1)
struct DriverDataPair {
    DWORD size;
    HGLOBAL block;
};
#pragma pack(pop)
static_assert(sizeof(DriverDataPair) == 8);

DriverDataPair* secondPair(const sPROJECT& project) {
    return project.secondDriverData ? win32::resolveAs<DriverDataPair>(project.secondDriverData) : nullptr;
}

bool copyFrom(HGLOBAL block, std::span<BYTE> out) {
    if (block == 0 || GlobalSize(block) < out.size()) return false;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (bytes == nullptr) return false;
    std::memcpy(out.data(), bytes, out.size());
    GlobalUnlock(block);
    return true;
}

// Frees the block a slot held before it takes a new one.
void release(HGLOBAL held, HGLOBAL replacement) {
    if (held != 0 && held != replacement) GlobalFree(held);
}

}  // namespace

DriverDataSlot DriverDataSlotOf(WORD protocolFlags) {
    const WORD nibble = protocolFlags & 0xF000;
    if (protocolFlags == 0 || nibble == 0x1000) return DriverDataSlot::First;
    if (nibble == 0x2000) return DriverDataSlot::Second;
    return DriverDataSlot::None;
}

bool LoadDriverData(const sPROJECT& project, WORD protocolFlags, std::span<BYTE> out) {
    std::fill(out.begin(), out.end(), BYTE{0});
    const DriverDataSlot slot = DriverDataSlotOf(protocolFlags);
    if (slot == DriverDataSlot::None) return false;
    if (slot == DriverDataSlot::Second) {
        const DriverDataPair* pair = secondPair(project);
        if (pair != nullptr && pair->block != 0 && pair->size > 0) return copyFrom(pair->block, out);
    }
    if (project.driverDataSize > 0 && project.driverData != 0) return copyFrom(project.driverData, out);
    return false;
}

bool SaveDriverData(sPROJECT& project, WORD protocolFlags, std::span<const BYTE> data) {
    return SaveDriverData(project, protocolFlags, data, static_cast<DWORD>(data.size()));
}

bool SaveDriverData(sPROJECT& project, WORD protocolFlags, std::span<const BYTE> data, DWORD kind) {
    const DriverDataSlot slot = DriverDataSlotOf(protocolFlags);
    DriverDataPair* pair = secondPair(project);
    const bool inFirst = slot == DriverDataSlot::First || (slot == DriverDataSlot::Second && project.driverData == 0);
    if (slot == DriverDataSlot::None || (!inFirst && pair == nullptr)) return false;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<std::size_t>(data.size(), 1));
    if (block == 0) return false;
    if (auto* bytes = static_cast<BYTE*>(GlobalLock(block))) {
        std::memcpy(bytes, data.data(), data.size());
        GlobalUnlock(block);
    }
    if (inFirst) {
        release(project.driverData, block);
        project.driverData = block;
        project.driverDataSize = kind;
    } else {
        release(pair->block, block);
        pair->block = block;
        pair->size = kind;
    }
    return true;
}

}  // namespace plc
