// The Modbus family: one set of routines that five plug-ins share. A member
// names its identity and its tables (areas, ranges per model, numbering,
// byte-swap sets, setup bytes); ModbusDescription builds the framework's
// description from them. Two bases live in the same code as settings of the
// member: the "generic" base (32-bit offsets, a switchable Modicon
// numbering, an extra node word) and the "Modicon" base (16-bit offsets,
// numbering fixed per model).
#pragma once

#include <cstdint>
#include <span>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::modbus {

enum class MemberKind : BYTE { Tcp, Rtu, Modicon, Slave, April };

// Format ids shared by every member (the base decides ids 9 to 15).
enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat,
    kAsciiInverted = 15,
};
// Formats of the slave member that differ.
enum SlaveFormat : WORD { kSlaveFloatIeee = 9, kSlaveFloat = 10, kSlaveWordInverted = 11 };

// Area numbers of the Modbus areas (the April member names them IX, QX, MW, MX, RX).
enum Area : WORD { kInputs = 1, kCoils, kHolding, kInputRegisters, kNodeOverride, kNodeControl };
enum AprilArea : WORD { kAprilIX = 1, kAprilQX, kAprilMW, kAprilMX, kAprilRX };

// One area of one model.
struct AreaRange {
    bool available = false;
    DWORD minOffset = 0;
    DWORD maxOffset = 0;
    WORD projectCode = 0;
    LONG addressBase = 0;  // turns a stored offset into a zero-based protocol element
    bool swapped = false;  // bytes swapped within the register in this model
};

// One area of the member, the same in every model.
struct AreaDefinition {
    const char* mnemonic;
    BYTE elementSize;      // 0 bit area, 1 byte, 2 register
    WORD preferredFormat;
    BYTE access;           // bit t: a field of display type t may write
    bool special;          // available for block addresses
    bool blockRead;        // takes part in read blocks
    bool swapPlain;        // byte order swapped within the register in every model
    bool swapBlock;        // byte order swapped for block (usage bit 3) fields
    bool writeMerge;       // writes may be merged (model 1)
};

struct Member {
    MemberKind kind;
    WORD protocol;
    WORD modelCount;
    std::span<const AreaDefinition> areas;    // index 0 unused
    AreaRange (*range)(WORD model, WORD area);
    std::span<const char* const> plcStrings;  // per model, index 0 unused
    BYTE modiconSwitchByte = 0;               // setup byte of "Disable Modicon Mode", 0 none
    BYTE blockLimit = 60;
    const char* familyText = "";             // head of the controller string
};

inline bool IsGeneric(const Member& m) { return m.kind == MemberKind::Tcp || m.kind == MemberKind::Rtu; }

// The member the plug-in was built for (set by ModbusDescription).
const Member& ThisMember();
DriverDescription ModbusDescription(const Member& member);

// Area tables of the member for a model (an empty range outside them).
AreaRange RangeOf(WORD model, WORD area);
const AreaDefinition* DefinitionOf(WORD area);
WORD ModelOfSetup(const uPLCSETUP* setup);  // 1 for a missing or invalid setup

// The stored offset of an address: both words in the generic base.
void SetAddressAreaFormat(uPLCADR& address, WORD area, WORD format);
DWORD StoredOffset(const uPLCADR& address);
void SetStoredOffset(uPLCADR& address, DWORD offset);
// The node word of the generic base (byte 26).
WORD NodeWord(const uPLCADR& address);
void SetNodeWord(uPLCADR& address, WORD node);

// Whether the setup asks for zero-based numbering.
bool ZeroBased(const uPLCSETUP* setup);
// The first element of a Modicon-numbered area (the area's base), or -1.
std::int64_t ModiconBase(WORD model, WORD area);

// Stored offset -> number in address text (direction 0) and back (1).
std::int64_t ShiftReferenceNumber(WORD model, WORD area, int direction, std::int64_t number);
// Step 0 up, 1 down, other none; flags bit 1 fit the datum, bit 2 valid
// range, bit 3 the field length sizes the datum. Wraps at both ends.
std::int64_t ClipAreaOffset(WORD model, std::int64_t offset, WORD format, WORD area, int width, int flags, int step);

BOOL FormatModbusAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                         int preferred);
BOOL ParseModbusAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferred);

// The number shown for an address (after the Modicon-mode and zero-based rules).
std::int64_t TextNumberOf(const uPLCSETUP* setup, WORD model, WORD area, DWORD stored);

// The ranges of the Modicon controller models (Modicon and slave members).
AreaRange ModiconRange(WORD model, WORD area);

// The setup routines of the members (setup dialog hooks and protocol bytes).
void ApplyMemberSetup(DriverDescription& description, const Member& member);
// Older Modbus RTU setups keep the time-out two bytes later; moves them once.
void MendOldRtuSetup(uPLCSETUP& setup);

// The serial defaults an INI section "CommParams" may give (Modbus RTU and
// the slave member); false when the section is missing, incomplete or holds
// a value outside the accepted ones.
struct CommParams { BYTE baud, parity, dataBits, stopBits; };
bool ReadCommParams(const char* iniFile, CommParams& out);

}  // namespace plc::modbus

// Exports of the family that the framework does not have.
#include "win32/exports.h"
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
