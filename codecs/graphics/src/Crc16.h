// CRC-16 of a picture's raw bytes: reflected polynomial 0xA001, initial value
// 0, result not inverted (the check value of "123456789" is 0xBB3D).
#pragma once

#include <span>

#include "win32/types.h"

namespace xsg {

WORD Crc16(std::span<const BYTE> bytes);

}  // namespace xsg
