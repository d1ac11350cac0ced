// The FX members of the Asian family (Mitsubishi FX on a serial link and
// over Ethernet): the panel addresses a device by a 16-bit base code and a
// byte address relative to it, so the family's neutral form does not fit.
#pragma once

#include "AsiaFamily.h"

namespace plc::asia {

// The panel form: node, device base code, byte address (both 16 bits).
inline constexpr std::size_t kFxPanelSize = 5;

}  // namespace plc::asia
