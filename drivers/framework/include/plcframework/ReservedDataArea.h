// The reserved data area (RDA): the controller memory through which panel
// and controller exchange keys, panel status, time, current page, page
// requests, LEDs, control commands and alarms. Its definition lies in the
// target setup; these routines reset it to a model's defaults and lay its
// four blocks out inside one memory area.
#pragma once

#include <cstdint>

#include "sTARGSETUP.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// Layout flags.
inline constexpr WORD kLayoutStartMinusOne = 0x01;
inline constexpr WORD kLayoutStartAsGiven = 0x02;
inline constexpr WORD kLayoutOneBlock = 0x04;
inline constexpr WORD kLayoutKeyBlock = 0x08;
inline constexpr WORD kLayoutPanelBlock = 0x10;
inline constexpr WORD kLayoutControllerBlock = 0x20;
inline constexpr WORD kLayoutAlarmBlock = 0x40;

// Reset: requests 3 and 5 empty every block, request 7 takes the model's
// default sizes. The network setup may be null.
void ResetRdaDefinition(sTARGSETUP& target, const uPLCSETUP* network, const uPLCSETUP& setup, WORD request);
// The start of `total` elements of reserved blocks asked to start at
// `requested` in an area of offsets lowest to highest; without a request
// inside the area, highest - total - 1.
std::int64_t RdaStartWithin(std::int64_t lowest, std::int64_t highest, std::int64_t total, std::int64_t requested);
// Lays the blocks out in the area of the address from its offset on; returns
// the start offset.
LONG LayoutRdaBlocks(const uPLCADR& address, sTARGSETUP& target, const uPLCSETUP& setup, WORD flags);
// Default block sizes in elements of the area; a mask of -1 reads 0.
void GetRdaBlockSizes(WORD model, WORD area, WORD sizes[4], SHORT keyMask, SHORT panelMask, SHORT controllerMask,
                      SHORT alarmMask);
WORD GetRdaTotalSize(WORD model, WORD area, SHORT keyMask, SHORT panelMask, SHORT controllerMask, SHORT alarmMask);

}  // namespace plc
