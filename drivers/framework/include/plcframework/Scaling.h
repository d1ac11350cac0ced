// The scaling arithmetic of a field: shown value = raw * numerator /
// denominator + offset, in 32-bit integers (signed or unsigned raw values),
// or in floating point for IEEE single-precision formats, where every value
// and factor holds the bits of a float.
#pragma once

#include "sDISPFORMAT.h"
#include "win32/types.h"

namespace plc {

inline constexpr float kFloatLimit = 3.4028235e38f;
inline constexpr double kSmallestFactor = 1.1920929e-7;  // 2^-23

// Raw to shown. The integer form reads the raw value as signed when the
// display format's signed flag is set; results are bounded to +-2147483647.
DWORD ScaleValue(DWORD raw, const sDISPFORMAT& display, bool isFloat);
// Shown to raw. Signed display formats give -2147483648 .. 2147483647,
// unsigned ones 0 .. 4294967295.
DWORD UnscaleValue(DWORD shown, const sDISPFORMAT& display, bool isFloat);

DWORD FloatBits(float value);
float FloatOf(DWORD bits);

}  // namespace plc
