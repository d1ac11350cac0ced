// The Klöckner-Moeller fieldbus family: the panel joins the Suconet K bus as
// a slave station through a fieldbus card. The tables (nine PS models, six
// memory areas of which only the markers are offered), the address text over
// the framework's syntax, the neutral address with its element bytes, the
// per-station protocol record and the setup dialog's buffer sizes and panel
// station are the family's; a member names its identity.
#pragma once

#include <array>
#include <span>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::suconet {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat,
};
enum Area : WORD { kInput = 1, kOutput, kMarkerLow, kMarker, kPage0, kPage1 };
inline constexpr WORD kModelCount = 9, kAreaCount = 6, kFormatCount = 14;

// The six areas take the formats alike, by field type, with hexadecimal
// BYTE, WORD and DBLE WORD; the decimal base is every format's
// (`everyFormatDecimal`) or the numeric formats' alone (the SUCOM A plug-in).
std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> SuconetFormatAreas(bool everyFormatDecimal);

// The formats of the PS controllers' plug-ins: the binary and BCD ones with
// decimals and the scaling field types, FLOAT with decimals and scaling in
// the field types `floatScaling` names.
std::array<FormatEntry, kFormatCount + 1> SuconetFormats(BYTE floatScaling);

// A PS controller model on the plug-in's line: 8 data bits, no parity, the
// markers as default and reserved area.
ModelEntry SuconetModel(const char* plcString, BYTE stopBits, BYTE baudRate);
inline constexpr WORD kDefaultModel = 2;

// Setup bytes of the family: the panel's station on the bus and the sizes of
// the communication buffers.
inline constexpr std::size_t kPanelIdByte = 3, kInputBufferByte = 4, kOutputBufferByte = 5;
// The address bytes of the three extra elements (areas I and Q of the
// byte-element models).
inline constexpr std::size_t kElementBytes[3] = {10, 11, 12};
inline constexpr std::size_t kAddressMemberSize = 13;

// The setup-dialog controls of the family.
enum SetupControl : int { kPanelIdEdit = 534, kInputEdit = 536, kOutputEdit = 541 };

struct Range {
    BYTE lowest;
    BYTE highest;
};

// What a model brings beside the framework's model row.
struct ModelValues {
    BYTE code;  // model code of the per-station protocol record
    Range panelId;
    Range inputBuffer;
    Range outputBuffer;
};

struct Member {
    WORD protocol;
    const char* familyText;  // head of the controller string
    DWORD capability = 0;
};

DriverDescription SuconetDescription(const Member& member);

// The model's values; a model outside the table reads all zero.
const ModelValues& ModelValuesOf(WORD model);

// The area prefixes by data format (bit, byte, word and longer), then the
// one prefix of each area.
std::span<const AreaPrefix> SuconetPrefixes();
// What every plug-in over the PS address syntax describes alike: the counts
// and the default model, the prefixes, the address member (the ten-byte one
// without a block word, three element bytes behind it), the format ids and
// the address text routines.
void DescribeSuconetSyntax(DriverDescription& d);

// What a member's tables add to the family's syntax and conversions.
struct SyntaxRules {
    // Areas whose addresses carry the extra elements Line, Station and Module
    // (decimal, each followed by "." before the offset); null: none does.
    bool (*carriesElements)(WORD model, WORD area) = nullptr;
    // The element ranges (line, station, module).
    std::array<Range, 3> elementRanges{};
    // An area whose offsets below `below` lie at another bias in the neutral
    // address (an area that continues the range of another).
    struct SplitBias {
        WORD model;
        WORD area;
        DWORD below;
        LONG bias;
    };
    std::span<const SplitBias> splitBiases;
    // Models that count bytes but start their wider values at a multiple of
    // their size from the area's start (the offset spin steps by the size);
    // null: none.
    bool (*alignsWideValues)(WORD model) = nullptr;
};
// Each member names its rules (in its tables).
const SyntaxRules& MemberSyntax();

// The offset checked (step 2) or stepped (0 up, 1 down) inside the area, as
// the address text, the conversions and the reference page use it: wrapped
// inside the range (the read/write range for kMaskReadWrite, room for the
// whole value with kMaskFitValue), aligned for the models that align values.
LONG CheckOffset(WORD model, LONG offset, WORD format, WORD area, int width, int mask, int step);

// The address text: the framework's syntax, under the family's offset check.
BOOL ParseSuconetAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
// The framework's text with the extra elements behind the prefix.
BOOL FormatSuconetAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int blockForm);

// The setup: a model's values pulled into its ranges, the protocol record's
// bytes 0 to 3, and the setup dialog's own edits.
void PullIntoModelRanges(uPLCSETUP& setup);
void ApplyModelDefaults(uPLCSETUP& setup);
void PackProtocolParams(const uPLCSETUP& setup, BYTE* record);
void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup);
void ShowSetupValues(HWND dialog, PlcSetupDlgRecord& record);
void ReadSetupValues(HWND dialog, PlcSetupDlgRecord& record);

// The reference page's parts: the offset kept by CheckOffset.
void SetSuconetPage(DriverDescription& description);

// Where the reserved data area starts inside its area (the framework hook).
std::int64_t RdaStart(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD flags);

}  // namespace plc::suconet
