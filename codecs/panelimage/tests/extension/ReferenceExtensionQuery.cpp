// The extension query (ordinal 75) of the codec's test build of the
// reference plug-in: its tables and conversions unchanged, plus the query
// that no shipped plug-in exports, so the plug-in extension block can be
// written, uploaded and fuzzed through a framework plug-in.
//
// Mode 1 answers 1 for the groups of the mask (they reserve their first
// slots). Mode 2 places a decoded reference of the extension's own protocol
// by its address: the data block (member byte 0) names the group, the low
// byte of the offset (member byte 1) the slot.
#include "plcframework/OrdinalList.h"
#include "win32/exports.h"
#include "win32/memory.h"

namespace {

constexpr DWORD kModeReservedSlots = 1;
constexpr DWORD kModeFindReference = 2;
constexpr std::size_t kReferenceBlockSize = 32;
constexpr std::size_t kBlockByte = 0, kOffsetLowByte = 1;
DWORD reservingGroups = 1;

}  // namespace

WIN32_EXPORT void ReferenceExtensionSetReservingGroups(DWORD mask) { reservingGroups = mask; }

// `query`: mode 1 {u32 group in, u32 answer out}; mode 2 {u32 address of the
// reference block in, u32 slot, u32 group, u32 found out}.
WIN32_EXPORT DWORD ReferenceExtensionQuery(DWORD mode, void* record) {
    if (record == nullptr) return 0;
    auto* query = static_cast<DWORD*>(record);
    if (mode == kModeReservedSlots) {
        query[1] = query[0] < 32 && ((reservingGroups >> query[0]) & 1) ? 1 : 0;
        return 1;
    }
    if (mode != kModeFindReference) return 0;
    const auto reference = win32::resolve(query[0], kReferenceBlockSize);
    if (reference.empty()) return 0;
    query[1] = reference[kOffsetLowByte];
    query[2] = reference[kBlockByte];
    query[3] = 1;
    return 1;
}

// The framework's ordinals and the query's.
extern "C" __attribute__((visibility("protected"))) const Win32OrdinalEntry Win32OrdinalTable[] = {
    PLC_COMMON_ORDINALS,
    {75, "ReferenceExtensionQuery"},
    {110, "ExpIsWriteOptimizationSupported"},
    {111, "ExpNumBytesForWriteOptimization"},
    {0, nullptr}};
