// The S5 value encodings and the family's limit texts of the special
// display forms (KT, KZ, KG, TIMER VALUE, COUNTER VALUE, SPC FORM 6).
#pragma once

#include <string>

#include "sDISPFORMAT.h"
#include "win32/types.h"

namespace plc::s5 {

// A time as a number of digits and the decimals they carry (12.34 s = 1234, 2).
WORD EncodeKT(DWORD digits, int decimals);
WORD EncodeTimerValue(DWORD digits, int decimals);
std::string DecodeKT(WORD value);
std::string DecodeTimerValue(WORD value);
WORD EncodeBcd(DWORD value, int digits);
DWORD DecodeBcd(DWORD value, int digits);
DWORD FloatToKG(float value);
float KGToFloat(DWORD value);

DWORD ParseS5SpecialLimit(const sDISPFORMAT& display, WORD formCode, const char* text, int action);
void FormatS5SpecialLimit(const sDISPFORMAT& display, WORD formCode, DWORD value, char* text, std::size_t size);

}  // namespace plc::s5
