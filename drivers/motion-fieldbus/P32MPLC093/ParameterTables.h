// The parameter tables of P32MPLC093, one per model.
#pragma once

#include <array>

#include "ParamDrive.h"

namespace plc::sew {

extern const std::array<paramdrive::ParameterRecord, 194> kMovidynParameters;
extern const std::array<paramdrive::ParameterRecord, 315> kMovitracParameters;

}  // namespace plc::sew
