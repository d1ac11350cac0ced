// The record that a plug-in's controller setup dialog works on. It is shared
// between separately built modules, so its 632-byte layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mec/PlcInterface.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct PlcSetupDlgRecord {
    DWORD size;                          // 0: 632
    DWORD captionModule;                 // 4: module whose string 101 captions the plug-in's messages
    DWORD projectValue;                  // 8: the caller's project value
    DWORD reserved12;                    // 12: 0
    BYTE field[mec::kFieldRecordSize];   // 16: field record with the defaults for new fields
    BYTE target[mec::kTargetSetupCopySize];  // 127: copy of the target setup
    BYTE plcSetup[mec::kPlcSetupSize];   // 554: controller setup with a node list of its own
    WORD flags;                          // 618: see kPlcSetupDlgCallerFlag
    VADDR baudRateNames;                 // 620: ten text addresses
    DWORD targetFlag;                    // 624: reserved areas follow this protocol
    DWORD reserved628;                   // 628: 0
};
#pragma pack(pop)

static_assert(sizeof(PlcSetupDlgRecord) == 632);
static_assert(offsetof(PlcSetupDlgRecord, captionModule) == 4);
static_assert(offsetof(PlcSetupDlgRecord, field) == 16);
static_assert(offsetof(PlcSetupDlgRecord, target) == 127);
static_assert(offsetof(PlcSetupDlgRecord, plcSetup) == 554);
static_assert(offsetof(PlcSetupDlgRecord, flags) == 618);
static_assert(offsetof(PlcSetupDlgRecord, baudRateNames) == 620);
static_assert(offsetof(PlcSetupDlgRecord, targetFlag) == 624);

// Module handles are small numbers that fit the record's 32-bit word.
inline DWORD CaptionModuleWord(HINSTANCE module) {
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(module));
}
inline HINSTANCE CaptionModuleOf(const PlcSetupDlgRecord& record) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(record.captionModule));
}

// Bit of `flags` that carries the caller's last DoPlc argument.
inline constexpr WORD kPlcSetupDlgCallerFlag = 1u << 2;
