// Limit and scaling-factor texts of a field: typed in the field's numeric
// base, fixed-point position and sign, stored as 32-bit values bounded by
// what the field's data format can hold (in raw units, through the scaling).
#pragma once

#include <string>

#include "sDISPFORMAT.h"
#include "uPLCADR.h"
#include "win32/types.h"

namespace plc {

// Texts handed out by the limit exports hold at most this many bytes with
// the terminator; input texts are read up to 49 characters.
inline constexpr std::size_t kLimitTextSize = 50;

enum LimitAction { kLimitConvert = 0, kLimitMaximum = 1, kLimitMinimum = 2 };
enum ScaleFactorType { kScaleNumerator = 0, kScaleDenominator = 1, kScaleOffset = 2, kScaleReset = 3 };

// The value of a limit text (action 0), or the largest (1) or smallest (2)
// value the format allows. False for an unknown action (value unchanged).
bool ParseMaxMinText(const sDISPFORMAT& display, DWORD& value, const char* text, const uPLCADR& address,
                     int action);
std::string FormatMaxMinText(const sDISPFORMAT& display, DWORD value, const uPLCADR& address);
// Under ConversionVariants::floatPairSettled, a float field's integer 1 in
// numerator or denominator becomes 1.0 (called before the pair is validated).
void SettleFloatScaling(sDISPFORMAT& display, const uPLCADR& address);
void ValidateMaxMinPair(const sDISPFORMAT& display, DWORD& maximum, DWORD& minimum, const uPLCADR& address,
                        bool reset, bool moveMaximum);
// Type 3 resets the display format's factors and leaves the value alone.
// False for an unknown type (nothing written).
bool ParseScaleFactor(int type, sDISPFORMAT& display, DWORD& value, const char* text, const uPLCADR& address);
std::string FormatScaleFactor(const sDISPFORMAT& display, DWORD value, const uPLCADR& address);

}  // namespace plc
