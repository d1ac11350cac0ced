// The S7 read datagrams: items of whole words of an area, never of the timer
// and counter bits, under the limits of the model being encoded.
#include <algorithm>

#include "S7Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc::s7 {
namespace {

// Project area codes of Timer Bit and Counter Bit: the panel reads them singly.
constexpr BYTE kTimerBitCode = 8, kCounterBitCode = 10;
constexpr BYTE kFirstCounterCode = 7;

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

bool makeS7Item(const BYTE* address, DWORD valueBytes, const uPLCSETUP* setup, DatagramItem& item) {
    const Member& member = ThisMember();
    const WORD model = ModelOf(setup);
    if (member.datagramLimits)
        member.datagramLimits(model, const_cast<DatagramRules&>(driverDescription().datagrams));
    const BYTE code = address[1];
    if (code == kTimerBitCode || code == kCounterBitCode || code >= kAreaCount) return false;
    item.node = address[0];
    item.areaCode = code;
    item.block = member.dataBlocks ? get16(address + 2) : 0;
    DWORD length = valueBytes;
    const DWORD start = ExpGetByteOffsetAndLengthForOpt(const_cast<BYTE*>(address), nullptr, valueBytes, 1, &length);
    // The area with this code is the next id (codes count from 0).
    const DWORD word = std::max<BYTE>(GetAreaWordSize(model, static_cast<WORD>(code + 1)), 1);
    item.start = start / word * word;
    const DWORD end = (start + length + word - 1) / word * word;
    item.length = end - item.start;
    return true;
}

WORD costlyCounterShare(const DatagramItem& item) {
    const DWORD cost = item.areaCode >= kFirstCounterCode ? item.length * 5 / 2 : item.length;
    return static_cast<WORD>(cost + 5);
}

}  // namespace

void SetS7Datagrams(DriverDescription& description, const Member& member) {
    description.datagrams = member.datagrams;
    if (!member.datagrams.enabled()) return;
    description.datagrams.makeItem = makeS7Item;
    if (member.costlyCounterItems) description.datagrams.requestShare = costlyCounterShare;
}

}  // namespace plc::s7
