// What the tables, the address text, the neutral form, the page and the
// setup of P32MPLC156 share: the indexer's command records (the "areas"),
// their value types and flags, and the address bytes beyond the member.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::indexer {

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT };
enum ValueType : BYTE { BIT_VALUE, BYTE_VALUE, WORD_VALUE, SIGNED_WORD, DWORD_VALUE, SIGNED_DWORD, TEXT };
enum RecordFlag : BYTE { READABLE = 0x01, WRITABLE = 0x02, COMMAND = 0x04, OPTIMISED = 0x08, RESTRICTED = 0x10,
                         SIGNED = 0x40, TEXT_SIGN = 0x80 };
inline constexpr WORD kRecordCount = 103, kFormatCount = 14;
inline constexpr WORD kParameterRecord = 30;

// Address bytes behind the 10-byte member.
inline constexpr std::size_t kIndexByte = 10, kSendModeByte = 11, kSignedByte = 12;
inline constexpr BYTE kBroadcast = 1, kNodeOnly = 2;

struct Record {
    const char* mnemonic;
    ValueType type;
    BYTE flags;
    BYTE radix;
    WORD firstOffset, lastOffset;
    bool indexed;
    WORD firstIndex, lastIndex;
    const char* name;
};

// The record of an id 1..103; null for any other.
const Record* RecordOf(WORD id);
BYTE ElementSizeOf(ValueType type);
bool HasOffsetRange(const Record& record);

BOOL ParseIndexerAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatIndexerAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int blockForm);
void SetIndexerPage(DriverDescription& description);
void SetIndexerSetup(DriverDescription& description);

}  // namespace plc::indexer
