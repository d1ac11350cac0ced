// The parameter table of P32MPLC118.
#pragma once

#include <array>

#include "ParamDrive.h"

namespace plc::movilink {

extern const std::array<paramdrive::ParameterRecord, 370> kMovidriveParameters;

}  // namespace plc::movilink
