// The fields of the serial settings byte and the baud-rate index steps.
#pragma once

#include <optional>

#include "p32pavutil1_export.h"
#include "PanelBaudCode.h"
#include "win32/types.h"

namespace pavutil1 {

inline constexpr int kBaudRateCount = kPanelBaudCodeCount;

enum class Parity { None = 0, Odd = 1, Even = 2 };

inline int baudIndexOf(BYTE settings) { return settings & 0x0F; }
inline int parityOf(BYTE settings) { return (settings >> 5) & 0x03; }
inline bool hasEightDataBits(BYTE settings) { return (settings & 0x10) != 0; }
inline bool hasTwoStopBits(BYTE settings) { return (settings & 0x80) != 0; }

inline BYTE withBaudIndex(BYTE settings, int index) { return BYTE((settings & 0xF0) | (index & 0x0F)); }
inline BYTE withParity(BYTE settings, int parity) { return BYTE((settings & 0x9F) | ((parity & 0x03) << 5)); }
inline BYTE withEightDataBits(BYTE settings, bool eight) { return BYTE(eight ? settings | 0x10 : settings & ~0x10); }
inline BYTE withTwoStopBits(BYTE settings, bool two) { return BYTE(two ? settings | 0x80 : settings & ~0x80); }

// One step of the baud-rate index up (or down), wrapping within [lowest, highest].
P32PAVUTIL1_EXPORT int stepBaudIndex(int index, bool up, int lowest, int highest);

// The index of a baud rate, nullopt for a rate that is not offered.
std::optional<int> baudIndexOfRate(long rate);

// The name of a baud-rate index from the caller's table; "" for an index the
// table cannot hold (the tables have one name per index 0 to 9).
P32PAVUTIL1_EXPORT const char* baudName(const LPCSTR* names, long index);

}  // namespace pavutil1
