// The Telemecanique TSX controllers: six models in two address notations
// (TSX 17 and 47 without "%" and with ","; TSX 07, 37 and 57 with "%", "."
// between the numbers and ":" before a bit), a station number for the common
// words and a module number for the I/O areas before the offset, and a
// ten-byte neutral address that carries both.
#pragma once

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::tsx {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
inline constexpr WORD kModelCount = 6, kAreaCount = 18, kFormatCount = 14;
inline constexpr WORD kInternalWords = 7, kCommonWords = 8;
// Address bytes of the station and the module.
inline constexpr std::size_t kStationByte = 10, kModuleByte = 11;
// Setup bytes: the 1:N multipoint flag and the turn-around in milliseconds.
inline constexpr std::size_t kMultipointByte = 3, kTurnAroundByte = 4;
inline constexpr BYTE kLongestTurnAround = 150;

// The separators and prefixes of one notation.
struct Notation {
    const char* prefixes[kAreaCount + 1];
    char numberSeparator;  // after the station and after the module
    char suffixSeparator;  // before a bit or byte suffix
};
const Notation& NotationOf(WORD model);

DriverDescription TsxDescription(WORD protocol);

BOOL FormatTsxAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int blockForm);
BOOL ParseTsxAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

// The ten-byte neutral address: node, area code at 6, byte offset at 7-8,
// station and module at 9.
inline constexpr DWORD kNeutralLength = 10;
inline constexpr std::size_t kCodeByte = 6, kOffsetByte = 7, kPlaceByte = 9;
void TsxAddressToPanel(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bit, int raw, int length);
// Station and module come from byte 9 only `withPlace`, else they are 0.
void TsxAddressFromPanel(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm,
                         bool withPlace);

void ShowTsxSetup(HWND dialog, PlcSetupDlgRecord& record);
void ReadTsxSetup(HWND dialog, PlcSetupDlgRecord& record);
bool TsxSetupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code);
void PackTsxParams(const uPLCSETUP& setup, BYTE* record);
void UnpackTsxParams(const BYTE* record, uPLCSETUP& setup);

}  // namespace plc::tsx
