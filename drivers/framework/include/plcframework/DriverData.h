// The project's driver-data slots: a block of its own that a plug-in keeps in
// the project between a load and the next save. The first protocol's slot is
// the project record's size and handle; the second protocol's is the
// {size, handle} pair its pointer names. The protocol flags of the load and
// save exports choose the slot.
#pragma once

#include <cstddef>
#include <span>

#include "sPROJECT.h"
#include "win32/types.h"

namespace plc {

enum class DriverDataSlot { None, First, Second };

// Flags 0 or a high nibble of 0x1000: the first protocol; 0x2000: the
// second; anything else names no slot.
DriverDataSlot DriverDataSlotOf(WORD protocolFlags);

// Fills `out` from the slot's block: zeros first, then the block's leading
// bytes when it holds at least out.size() of them. The second protocol's
// pair is used when it holds a block, else the first protocol's slot. False
// when no block was read.
bool LoadDriverData(const sPROJECT& project, WORD protocolFlags, std::span<BYTE> out);

// Stores a copy of `data` as a new global block in the slot, freeing the
// block the slot held before; the project owns the new block from then on.
// The second protocol stores into the first slot while that is empty. False
// (and the project unchanged) when no slot takes it or memory is short.
bool SaveDriverData(sPROJECT& project, WORD protocolFlags, std::span<const BYTE> data);
// The same for a family whose slot names the kind of its block instead of
// its size: the slot's first word receives `kind`.
bool SaveDriverData(sPROJECT& project, WORD protocolFlags, std::span<const BYTE> data, DWORD kind);

}  // namespace plc
