#include "FxTables.h"

#include <algorithm>

namespace plc::asia {

Member FxSerialMember() {
    Member m{};
    m.formats = FxFormats;
    m.baudRate = 6;
    m.parity = 2;
    m.minNode = m.maxNode = m.defaultNode = 0;
    m.defaultArea = 11;
    m.bitSeparator = ' ';
    m.familyText = "Mitsubishi";
    m.modelValues = FxModelValues;
    m.member = AddressMember::Long10;
    m.specialFile = false;
    m.maxBitItems = 16;
    return m;
}

void FxModelValues(WORD model, ModelEntry& m) {
    m.dataBits = 0;
    if (model == 2) m.rdaElements = {4, 8, 2, 0, 2, 4, 2, 0, 16};
}

Formats FxFormats() {
    const BYTE fp = kBase2, sc = kScalingTypes;
    return {{
        {},
        MakeFormat(0, 0),                                                  // BIT
        MakeFormat(1, 1),                                                  // BYTE(Bin)
        MakeFormat(1, 1, true),                                            // BYTE(BCD)
        MakeFormat(2, 2, false, false, false, fp, sc),                     // WORD(Bin)
        MakeFormat(2, 2, true, false, false, fp, sc),                      // WORD(BCD)
        MakeFormat(4, 3, false, false, false, fp, sc),                     // DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, false, fp, sc),                      // DBLE WORD(BCD)
        MakeFormat(0, 4),                                                  // ASCII
        MakeFormat(4, 3, false, true, false, fp, kNumeric, {0, 1, 4, 3}),  // FLOAT
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),
    }};
}

DWORD FxOptimisedFormats(WORD area) {
    const auto in = [area](std::initializer_list<WORD> areas) { return std::ranges::find(areas, area) != areas.end(); };
    DWORD formats = 0;
    if (in({1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15})) formats |= 1u << kBit;
    if (in({6, 9, 11, 12, 13, 15})) formats |= 1u << kWord;
    if (in({10, 11, 12, 13, 15})) formats |= 1u << kDword;
    if (in({11, 12, 13, 15})) formats |= 1u << kAscii;
    return formats;
}

}  // namespace plc::asia
