/*
 * Writes an address with the family's formatter, then appends the byte position when a one-byte
 * format lies in an area of wider elements.
 */
#include <cstdio>
#include <cstring>

#include "Koyo.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::asia {

BOOL FormatKoyoAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int special) {
    if (!FormatAsiaAddress(text, size, setup, address, width, special)) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    const int element = GetAreaElementSize(model, area);
    const int position = AddressByteIndex(*address);
    // With 2-byte elements, positions 0 and 1 are written; a position of 2 or more is left out,
    // and the text still counts as a success.
    if (GetFormatByteSize(format) != 1 || element <= 1 || position >= element) return TRUE;
    const std::size_t used = std::strlen(text);
    std::snprintf(text + used, size - used, "%c%d", GetBitSeparatorChar(model), position);
    return TRUE;
}

}  // namespace plc::asia
