// The Modbus family: one set of routines that five plug-ins share. A member
// names its identity and its tables (areas, ranges per model, formats,
// byte-swap sets, setup bytes) and every way it differs from the others as a
// named setting of its Member; ModbusDescription builds the framework's
// description from them. The family's routines read those settings and never
// ask which member they serve, so a new member that combines the settings of
// two others needs no change here.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::modbus {

// Format ids shared by every member (the base decides ids 9 to 15).
enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat,
    kAsciiInverted = 15,
};
// Formats of the slave member that differ.
enum SlaveFormat : WORD { kSlaveFloatIeee = 9, kSlaveFloat = 10, kSlaveWordInverted = 11 };

// Area numbers of the Modbus areas.
enum Area : WORD { kInputs = 1, kCoils, kHolding, kInputRegisters, kNodeOverride, kNodeControl };

// One area of one model.
struct AreaRange {
    bool available = false;
    DWORD minOffset = 0;
    DWORD maxOffset = 0;
    WORD projectCode = 0;
    LONG addressBase = 0;  // turns a stored offset into a zero-based protocol element
    bool swapped = false;  // bytes swapped within the register in this model
    DWORD notInBlocks = 0; // bit f: format f is never read in blocks here
};

// Display types that may write an area (AreaDefinition::access).
inline constexpr BYTE kNumericOnly = 0x01, kNumericMessage = 0x03, kWithAscii = 0x07, kEveryType = 0x7F;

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

inline constexpr WORD kMaxFormats = 15;
inline constexpr WORD kMaxAreas = 6;
using Formats = std::array<FormatEntry, kMaxFormats + 1>;
using FormatAreas = std::array<FormatAreaEntry, (kMaxFormats + 1) * (kMaxAreas + 1)>;

struct Member {
    WORD protocol;
    WORD modelCount;
    std::span<const AreaDefinition> areas;    // index 0 unused
    AreaRange (*range)(WORD model, WORD area);
    std::span<const char* const> plcStrings;  // per model, index 0 unused
    const char* familyText = "";             // head of the controller string
    BYTE blockLimit = 60;

    // The data formats (ids 1 to formatCount) and where each may stand.
    WORD formatCount = 14;
    Formats (*formats)() = nullptr;
    FormatAreas (*formatAreas)(WORD areaCount) = nullptr;  // a table over the member's areas
    // Formats 10 to this one carry the inverted mark in the panel data form (0 none).
    WORD lastInvertedFormat = 0;

    // Numbering. Stored offsets take the address's high offset word (32 bits).
    bool offsetHighWord = false;
    // Areas 1 to 4 keep Modicon references whose first element only the
    // numbering switch opens (the switch then moves the protocol element).
    bool modiconNumbering = false;
    BYTE modiconSwitchByte = 0;               // setup byte of the numbering switch, 0 none
    // The switch only shows numbers one lower; protocol elements stay.
    bool zeroBasedText = false;
    // Stored offset -> number in the address text (direction 0) and back
    // (1); none: the number is the stored offset.
    std::int64_t (*referenceNumber)(WORD model, WORD area, int direction, std::int64_t number) = nullptr;

    // Address text. A hexadecimal suffix after a register names a byte
    // position for formats shorter than the register (else only bits).
    bool bytePositionSuffix = false;
    // A parsed address keeps a format that an ASCII field may show.
    bool keepAsciiFieldFormat = false;

    // The panel address record. Real arithmetic between stored offsets and
    // protocol elements; none: the area's address base (and the numbering).
    std::int64_t (*protocolElement)(WORD area, std::int64_t stored) = nullptr;
    bool (*storedOfProtocol)(WORD model, WORD area, DWORD address, std::int64_t& stored) = nullptr;
    // Below this interface level a record's address has 16 bits only.
    int longAddressLevel = 10;
    // Record bytes 6 and 7 flag IEEE float and ASCII instead of the format id.
    bool panelFormatFlags = false;
    // A node number set in the setup is kept in the address's node word.
    bool nodeWord = false;
    // Whether two records with the same node and area code share memory.
    DWORD (*sameMemory)(const BYTE* first, const BYTE* second) = nullptr;

    // Node areas (0 none): the node control area ("NC" texts, the node word
    // as its number, offered with several controllers only) and a node area
    // whose page shows no offset.
    WORD nodeControlArea = 0;
    WORD offsetlessNodeArea = 0;

    // Read blocks: a model that reads none, and a setup byte that limits a block.
    WORD noBlocksModel = 0;
    BYTE blockSizeByte = 0;
    // Merged writes stop while this setup byte asks for single register writes (0 none).
    BYTE singleWriteSwitchByte = 0;

    // The member's setup (dialog hooks and protocol bytes), and a repair of
    // an older stored setup run before its record is read.
    void (*setup)(DriverDescription& description) = nullptr;
    void (*mendSetup)(uPLCSETUP& setup) = nullptr;

    // What the member tells the host it can do (ExpGetDriverCapability), its
    // tag file reader (none: a tag file gives no tags) and whether the host
    // checks imported tags through the member (ExpUseCustomTagValidation).
    std::array<DWORD, 5> capability{};
    sP32TAG* (*parseTagFile)(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block,
                             LONG& count, BYTE option) = nullptr;
    bool customTagValidation = false;
};

// The family's format tables: the generic base's fifteen formats, the Modicon
// base's fourteen, and where each may stand among a member's areas.
Formats GenericFormats();
Formats ModiconFormats();
FormatAreas GenericFormatAreas(WORD areaCount);
FormatAreas ModiconFormatAreas(WORD areaCount);

// One format: its size, neutral value class, BCD, float and word-swap marks,
// and the numeric bases with fixed point and the display types with scaling.
FormatEntry MakeFormat(BYTE size, BYTE kindCode, bool bcd = false, bool isFloat = false, bool swapped = false,
                       BYTE fixedPoint = 0, BYTE scaling = 0);

// Display types and numeric bases as bits of a format-area table entry.
inline constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
inline constexpr BYTE kAttribute = 0x80;
inline constexpr BYTE kAsZero = kNumeric | kMessage | kBars | kGraphics;  // every type but ASCII
inline constexpr BYTE kBitTypes = kNumeric | kMessage | kGraphics;        // bar graphs show no bits
inline constexpr BYTE kBase2 = 0x04, kBase3 = 0x08;
inline constexpr BYTE kScalingTypes = kNumeric | kBars;  // NUMERIC and the two bar graphs

// Fills a format-area table: the display types and bases each format may
// use in each area.
using TableBuilder = FormatAreaTable<(kMaxFormats + 1) * (kMaxAreas + 1)>;

// Reference numbers: the generic base's six-digit references in every model,
// the Quantum models' (8 and 9) six-digit references.
std::int64_t GenericReferenceNumber(WORD model, WORD area, int direction, std::int64_t number);
std::int64_t QuantumReferenceNumber(WORD model, WORD area, int direction, std::int64_t number);

// Which formats keep two records with the same node and area apart.
DWORD AnyFormatSharesMemory(const BYTE* first, const BYTE* second);
DWORD InvertedTextApart(const BYTE* first, const BYTE* second);
DWORD FloatApart(const BYTE* first, const BYTE* second);
DWORD FlaggedFormatsApart(const BYTE* first, const BYTE* second);

// The members' setups.
void TcpSetup(DriverDescription& description);
void RtuSetup(DriverDescription& description);
void SlaveSetup(DriverDescription& description);
void AprilSetup(DriverDescription& description);

// The member the plug-in was built for (set by ModbusDescription).
const Member& ThisMember();
DriverDescription ModbusDescription(const Member& member);
// The family's settings and parts of the reference page.
void SetModbusPage(DriverDescription& description);

// Area tables of the member for a model (an empty range outside them).
AreaRange RangeOf(WORD model, WORD area);
const AreaDefinition* DefinitionOf(WORD area);
WORD ModelOfSetup(const uPLCSETUP* setup);  // 1 for a missing or invalid setup

// The stored offset of an address: both words with offsetHighWord.
void SetAddressAreaFormat(uPLCADR& address, WORD area, WORD format);
// Formats of the text value class (ASCII, and ASCII INV where the member has it).
bool IsTextFormat(WORD format);
DWORD StoredOffset(const uPLCADR& address);
void SetStoredOffset(uPLCADR& address, DWORD offset);
// The node word (byte 26).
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

// The Modicon controllers: their areas, model names and ranges (the
// Modicon member's, and the slave's ranges from model 2 on).
inline constexpr AreaDefinition kModiconAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, false, true, false, false, false},
    {"OUTP", 0, kBit, kNumericMessage, false, true, false, false, false},
    {"HREG", 2, kWord, kWithAscii, true, true, false, true, false},
    {"IREG", 2, kWord, 0, true, true, false, true, false},
};
inline constexpr const char* kModiconModels[] = {"",           "Modicon 084", "Modicon 184", "Modicon 384",
                                                 "Modicon 484", "Modicon 584", "Modicon 884", "Modicon 984",
                                                 "Quantum 113", "Quantum 213"};
AreaRange ModiconRange(WORD model, WORD area);

// The import of a controller's symbol list (a CoDeSys symbol file, or a
// Schneider variable list) through the ranges of the member's INI file.
sP32TAG* ImportSymbolFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE option);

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
// 1 when the member's imported tags are checked through it.
WIN32_EXPORT BOOL ExpUseCustomTagValidation();
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
