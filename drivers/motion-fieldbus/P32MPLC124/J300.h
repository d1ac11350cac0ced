// The Hitachi J300 inverter plug-in: one model, three parameter areas and the
// scratch registers, and the inverter's parameter list that names each
// parameter and fixes its value size and decimals.
#pragma once

#include <cstddef>
#include <string>

#include "plcframework/DriverDescription.h"
#include "win32/types.h"

namespace plc::j300 {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
inline constexpr WORD kFormatCount = 14;
enum Area : WORD { kParameters1 = 1, kParameters2, kMessages, kScratch };
inline constexpr WORD kAreaCount = 4;

// One record of the parameter list.
struct ParameterRecord {
    DWORD number = 0;
    WORD area = 0;
    WORD offset = 0;
    BYTE decimals = 0;
    BYTE sizeCode = 0;  // 1 byte, 2 word, 4 double word, 0 no fixed size
    std::string name;
    // Whether the record fixes the field's data format: the 8- and 32-bit
    // parameters leave it to the user.
    bool fixesFormat() const;
};

inline constexpr std::size_t kRecordCount = 381;
inline constexpr std::size_t kParameterRecords = 125;  // records 0..124, record 0 empty

const ParameterRecord& RecordAt(std::size_t index);
// The record at the area and offset; null when there is none.
const ParameterRecord* RecordOf(WORD area, WORD offset);

enum class Lookup { Exact, Next, Previous };
// Finds a record from the number for the current area and offset (Exact:
// the record with that number unless it is the current one; Next and
// Previous: the neighbour of the current record, wrapping); null for none.
const ParameterRecord* FindParameterRecord(WORD model, DWORD number, WORD area, WORD offset, Lookup lookup);

// The parameter's value width in bits where it is not its area's element
// (8 or 32); 0 for the others.
int ParameterWidthBits(WORD area, WORD offset);
// Whether a format suits the parameter at the offset (its width).
bool FormatFitsParameter(WORD area, WORD offset, WORD format);

BOOL FormatJ300Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int blockForm);
void SetJ300Page(DriverDescription& d);

}  // namespace plc::j300
