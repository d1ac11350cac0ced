// The panel's baud-rate code: the low nibble of every serial settings byte the
// panel reads (the printer port of the target setup, the line settings of a
// transfer) and the loader's "/Baud" argument. Codes 0 to 9 stand for 150 to
// 57,600 baud.
#pragma once

#include <array>
#include <optional>

#include "win32/types.h"

inline constexpr int kPanelBaudCodeCount = 10;
inline constexpr DWORD kPanelBaudRates[kPanelBaudCodeCount] = {150,  300,  600,   1200,  2400,
                                                               4800, 9600, 19200, 38400, 57600};
// The codes' names as the dialogs, the printouts and the plug-ins show them.
inline constexpr std::array<const char*, kPanelBaudCodeCount> kPanelBaudNames = {
    "150", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
// 9600 baud: what a rate the panel does not offer falls back to.
inline constexpr BYTE kDefaultPanelBaudCode = 6;

// The code of a baud rate; nullopt for a rate the panel does not offer.
constexpr std::optional<BYTE> findPanelBaudCode(long baud) {
    for (int code = 0; code < kPanelBaudCodeCount; ++code)
        if (static_cast<long>(kPanelBaudRates[code]) == baud) return static_cast<BYTE>(code);
    return std::nullopt;
}

// The code of a baud rate; 9600's code for a rate the panel does not offer.
constexpr BYTE panelBaudCode(long baud) { return findPanelBaudCode(baud).value_or(kDefaultPanelBaudCode); }

// The baud rate of a code. The nibble can hold 10 to 15 too; the link has
// always driven those at the fastest rate.
constexpr DWORD baudOfPanelCode(BYTE code) {
    return code < kPanelBaudCodeCount ? kPanelBaudRates[code] : kPanelBaudRates[kPanelBaudCodeCount - 1];
}
