// The panel printer report settings of a project that defines no printer,
// report or trigger, in their stored form. The disk project codec writes and
// reads them so, and a new project starts with them in its image (behind a
// 32-bit byte count, at root offset 834).
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "win32/types.h"

inline std::vector<BYTE> DefaultReportSettings() {
    std::vector<BYTE> bytes;
    const auto words = [&bytes](std::initializer_list<WORD> values) {
        for (const WORD value : values) {
            bytes.push_back(static_cast<BYTE>(value & 0xFF));
            bytes.push_back(static_cast<BYTE>(value >> 8));
        }
    };
    const auto zeros = [&bytes](std::size_t count) { bytes.insert(bytes.end(), count, BYTE{0}); };
    words({80, 60});  // page width and length
    zeros(20);
    words({0, 1, 0, 0, 6});
    zeros(30);
    words({0});
    zeros(4);
    words({1, 1, 100, 0, 0, 0, 1, 1});
    bytes.push_back(12);
    zeros(41);
    zeros(21 * sizeof(WORD));  // 21 empty report texts
    zeros(300);
    words({0});  // no triggers
    zeros(40);
    words({0});  // no reports
    return bytes;
}
