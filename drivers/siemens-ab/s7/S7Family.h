// The Siemens S7 family: one set of tables that four plug-ins share. A member
// names its identity, its models with their ranges and the few choices it
// differs in; S7Description builds its driver description from them.
#pragma once

#include <span>

#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::s7 {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSimaticTime, kCounterKZ, kReal,
    kTimerFormat, kCounterFormat, kSpecialForm6,
};
inline constexpr WORD kFormatCount = 14;

// Memory areas; the variable memory and the analog areas of the S7-200 take
// the places of the data block and the peripheral areas.
enum Area : WORD {
    kDataBlock = 1, kInput, kOutput, kMemory, kSpecialMemory, kPeripheralInput, kPeripheralOutput, kTimerValue,
    kTimerBit, kCounterValue, kCounterBit, kHighSpeedCounter,
};
inline constexpr WORD kAreaCount = 12;

// Display codes of the special formats in the decimal base.
enum SpecialForm : WORD { kFormReal = 4, kFormKT = 129, kFormKZ = 130, kFormTV = 132, kFormCV = 133 };

inline constexpr WORD areaBit(WORD area) { return static_cast<WORD>(1u << area); }

// One model: its controller string and the highest offsets of its areas.
struct ModelRow {
    const char* plcString;
    WORD dataOffset;       // data block (variable memory) offsets
    WORD maxDataBlock;     // highest data block number; 0: no data blocks
    WORD inputOutput;      // I and Q
    WORD memory;           // M
    WORD specialMemory;    // SM
    WORD peripheralInput;  // PI (AI)
    WORD peripheralOutput; // PQ (AQ)
    WORD timersCounters;   // T, T., C and C.
    WORD highSpeedCounter; // HC
    WORD offered;          // areaBit() of each area offered for new addresses
};

struct Member {
    WORD protocol;
    const char* seriesText;        // head of the controller string
    std::span<const ModelRow> models;
    bool dataBlocks = true;        // "DB<n>." before data block addresses (not in the S7-200)
    bool s7200Formats = false;     // special formats 9, 10, 12-14 carry no value; PI/PQ hold AI/AQ words
    bool realOnBargraphs = false;  // REAL in data block and memory also on bar graphs
    WORD specialMemoryReadFrom = 0;  // lowest read/write offset of the special memory
    BYTE baudRate = 6;
    // Bytes of one optimised read, and with a message length set the most it
    // may take (0: the same); whether merged writes are offered.
    BYTE readSpan = 58;
    BYTE messageReadSpan = 0;
    bool writeOptimisation = true;
    // Read datagrams (marker 0: none), with the limits that follow the model
    // of the field being placed. A member with datagrams keeps its
    // description non-const: placing a field sets these limits in it.
    DatagramRules datagrams{};
    void (*datagramLimits)(WORD model, DatagramRules& rules) = nullptr;
    // The request share of an item of an area code from 7 (timers, counters,
    // high speed counters) is 2.5 times its length.
    bool costlyCounterItems = false;
    // The member's bytes of the controller setup: defaults after the
    // framework's, the local protocol parameter bytes 0-9 and their way back,
    // the setup dialog's own controls.
    void (*modelDefaults)(uPLCSETUP& setup) = nullptr;
    void (*packProtocolParams)(const uPLCSETUP& setup, BYTE* record) = nullptr;
    void (*unpackProtocolParams)(const BYTE* record, uPLCSETUP& setup) = nullptr;
    SetupDialogHooks setupDialog{};
    // Setup bytes of the panel that OK gives every configured controller (SetupVariants).
    DWORD panelBytes = 0;
};

// A setup value outside low..high takes `fallback` (the nearest bound when
// none is given).
BYTE Clamped(int value, int low, int high, int fallback = -1);
// A setup dialog's number edit; -1 when it holds no number.
int DialogNumber(HWND dialog, int id);
void ShowDialogNumber(HWND dialog, int id, int value);

DriverDescription S7Description(const Member& member);
// The family's settings and parts of the reference page.
void SetS7Page(DriverDescription& description, const Member& member);
// The member's datagram rules with the family's item form.
void SetS7Datagrams(DriverDescription& description, const Member& member);
const Member& ThisMember();

// The family's address text: the data block prefix over the framework's
// syntax. preferred: the area's preferred format and only offered areas.
BOOL FormatS7Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                     int preferred);
BOOL ParseS7Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferred);
// Whether the model offers the area for new addresses.
bool OffersArea(WORD model, WORD area);

}  // namespace plc::s7

// The Ethernet member's controller address for the host's lists.
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
