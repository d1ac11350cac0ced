// The ten baud-rate names that a controller setup's baud-rate index (bits 0
// to 3 of its first byte) selects from.
#pragma once

#include <array>

#include "mec_export.h"
#include "PanelBaudCode.h"
#include "win32/types.h"

namespace mec {

inline constexpr const auto& kBaudRateNames = kPanelBaudNames;

// The same names as a table of ten 32-bit text addresses followed by the
// texts, in one block of the process-wide address table, for records that
// hand the table to a plug-in. Built on first use and kept for the process.
MEC_EXPORT VADDR baudRateNameTableAddress();

}  // namespace mec
