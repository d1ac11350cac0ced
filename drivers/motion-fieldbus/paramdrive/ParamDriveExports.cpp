// The exports whose bodies are this family's: the logical tag text (the
// address's numbers, colon-separated, or the address text) and the read/write test, which asks the
// parameter table whether the drive lets a field write the parameter.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ParamDrive.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::paramdrive;

namespace {

constexpr WORD kFieldRequest = 2;
// Seven types, numbered 0 to 6, match the seven bits set in the default access mask 0x7F of an
// area row.
constexpr WORD kDisplayTypes = 7;
// The shortest complete text, five one-digit numbers each followed by ":".
constexpr std::size_t kShortestLogicalTag = 10;
// Bounds the scan for the terminating zero, so a longer text is read only up to this many
// characters.
constexpr std::size_t kMaxLogicalTag = 255;
constexpr int kLogicalTagWidth = 1;
constexpr std::size_t kNeutralIndexByte = 4;

// The numbers of a colon-separated text, missing ones 0; false when a piece
// holds no number or one beyond a word.
bool readPieces(std::string_view text, DWORD (&pieces)[5]) {
    // Blanks are skipped only before the first number; one anywhere later makes its piece fail the
    // digit test.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    for (DWORD& piece : pieces) {
        piece = 0;
        // Once the text is used up, the remaining pieces stay 0: "3:12:4000:" gives 3, 12, 4000,
        // 0, 0.
        if (at >= text.size()) continue;
        // Without a further colon, find returns npos and the minimum makes the piece end with the
        // text, so the last colon may be missing.
        const std::size_t end = std::min(text.find(':', at), text.size());
        const std::string_view digits = text.substr(at, end - at);
        // Five digits at most keep the sum below within 99999, so it cannot wrap before the word
        // limit is tested; 65536 passes here and fails there.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        for (const char c : digits) piece = piece * 10 + static_cast<DWORD>(c - '0');
        if (piece > 0xFFFF) return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

BOOL ExpGetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address) {
    if (!ThisMember().colonLogicalTag) return FormatParamAddress(text, kAddressTextSize, setup, address, 1, 0);
    if (text == nullptr) return FALSE;
    // Emptied before the check, so a refused address leaves an empty string and not the buffer's
    // old content.
    text[0] = '\0';
    if (address == nullptr || !CheckLogicalAddress(setup, *address, kLogicalTagWidth, false)) return FALSE;
    // Format 6, area 1, offset 20 with bit and byte index 0 becomes "6:1:20:0:0:", the order in
    // which ExpSetLogicalTag reads the numbers back.
    std::snprintf(text, kAddressTextSize, "%u:%u:%u:%u:%d:", AddressFormat(*address), AddressArea(*address),
                  static_cast<unsigned>(AddressOffset(*address)), AddressBitField(*address),
                  static_cast<int>(AddressByteIndex(*address)));
    return TRUE;
}

BOOL ExpSetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* address) {
    if (!ThisMember().colonLogicalTag) return ParseParamAddress(text, setup, address, 1, 0);
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxLogicalTag));
    if (input.size() < kShortestLogicalTag) return FALSE;
    DWORD pieces[5] = {};
    if (!readPieces(input, pieces)) return FALSE;
    // The numbers go into a copy: a refused text leaves the caller's address untouched, and parts
    // the tag does not carry, such as the index word, keep their values.
    uPLCADR read = *address;
    SetAddressFormat(read, static_cast<WORD>(pieces[0]));
    SetAddressArea(read, static_cast<WORD>(pieces[1]));
    SetAddressOffset(read, pieces[2]);
    SetAddressBitField(read, static_cast<WORD>(pieces[3]));
    // Tested before the cast, which would turn 256 into 0.
    if (pieces[4] > 0xFF) return FALSE;
    SetAddressByteIndex(read, static_cast<BYTE>(pieces[4]));
    if (!CheckLogicalAddress(setup, read, kLogicalTagWidth, false)) return FALSE;
    *address = read;
    return TRUE;
}

BOOL ExpIsReadWriteSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    if (address == nullptr || fieldClass != kFieldRequest || displayType >= kDisplayTypes) return FALSE;
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const DWORD offset = AddressOffset(*address);
    // These areas have no parameter records, so FindParameter would return null and refuse them
    // all; their access is decided by the area instead.
    if (IsVariableArea(model, area) || IsFreeIndexArea(model, area))
        return IsAreaAccessValid(model, displayType, area, offset, fieldClass);
    const ParameterRecord* parameter = FindParameter(model, offset, area);
    return parameter != nullptr && parameter->writable != 0 && offset >= GetAreaValidMinOffset(model, area) &&
                   offset <= GetAreaValidMaxOffset(model, area)
               ? TRUE
               : FALSE;
}

// The index of a member with an index word travels in the neutral address's
// byte 4, which the panel's form leaves free.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    // The index is added after the conversion, and only if that returned non-zero. One byte
    // carries it, so the range is 0 to 255.
    if (result != 0 && ThisMember().indexWord) panel[kNeutralIndexByte] = static_cast<BYTE>(AddressBlock(*address));
    return result;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int length,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    const DWORD result = ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    if (ThisMember().indexWord) {
        // The area is taken from the address only after the conversion has filled it in, because
        // it decides whether byte 4 counts as an index.
        const WORD area = AddressArea(*address), model = ModelOf(setup);
        const bool indexes = GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area);
        // Where the highest block number is not above the lowest, the area has no indexes and the
        // word is set to 0, whatever byte 4 holds.
        SetAddressBlock(*address, indexes ? panel[kNeutralIndexByte] : 0);
    }
    return result;
}
