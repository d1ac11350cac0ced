// The drives addressed by parameter: every parameter group of a drive series
// is a memory area, and the offset inside it is the position of a parameter
// in the group's table. A parameter carries its name (its address text), the
// drive's own parameter index, its number of decimals, whether a field may
// write it and whether its data format is fixed. Areas without records hold
// numbered variables (IPOS variables, a drive's variables and command words,
// a controller's registers), optionally with an index as a second number, or
// a free drive index. A member is its tables and the named settings below;
// family code never asks which member it serves.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::paramdrive {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxModels = 2;
inline constexpr WORD kMaxAreas = 18;
inline constexpr BYTE kElementSize = 4;

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// One parameter of a group.
struct ParameterRecord {
    DWORD index = 0;        // the drive's parameter index
    DWORD writable = 0;     // non-zero: a field may read and write it
    BYTE decimals = 0;      // decimal places of its value
    DWORD fixedFormat = 0;  // non-zero: the field's format is always DBLE WORD(Bin)
    const char* name = "";  // its address text
};

// One model's parameters, its groups one after another; `start` gives each
// area's first record, -1 for an area the model does not have. Areas whose
// start is the table's length hold numbered variables.
struct ModelParameters {
    std::span<const ParameterRecord> records;
    std::array<SHORT, kMaxAreas + 1> start{};
};

// What an area's offset counts.
enum class AreaKind : BYTE {
    Parameters,  // the position of a parameter in the group's table
    Variables,   // a numbered variable, typed after the prefix
    FreeIndex,   // a drive index of the user's own choice, typed in the index entry
};

// One memory area: the model that has it, its offsets and its prefix.
struct AreaRow {
    WORD model = 0;
    DWORD maxOffset = 0;
    const char* prefix = "";
    AreaKind kind = AreaKind::Parameters;
    DWORD minOffset = 0;
    BYTE elementSize = kElementSize;
    // Bytes of an optimised read; 0: the area takes no part in it.
    BYTE readSpan = 0;
    WORD defaultFormat = kDword;
    SHORT projectCode = -1;    // the neutral area code; -1: the area id less one
    BYTE access = 0x7F;        // bit t: display type t may read and write
    BYTE offsetRadix = 10;
    bool special = true;       // offered to block fields (the usage mask's special test)
    // A command area: offered only to the fields the host marks as command fields.
    bool command = false;
    BYTE moreModels = 0;       // bit m: model m has the area too
    LONG offsetBias = 0;       // added to the offset in the neutral address
    WORD maxIndex = 0;         // the highest index of a member with an index word (0: none)
    BYTE wordSize = 0;         // bytes of the word bits are counted in; 0: the element's
    // The bit, byte, word and double-word formats may join an optimised read of `readSpan` bytes.
    bool optimised = false;
};

// One entry of a model's parameter index, sorted by index.
struct IndexEntry {
    DWORD index = 0;
    WORD area = 0;
    WORD offset = 0;
};

struct Member {
    WORD protocol = 0;
    WORD modelCount = 0;
    WORD areaCount = 0;
    const char* familyText = "";
    std::span<const ModelEntry> models;             // index 0 unused
    std::span<const AreaRow> areas;                 // index 0 unused
    std::span<const ModelParameters> parameters;    // index 0 unused
    // The address text is written in upper case (else as the parameter's name stands).
    bool upperCaseText = false;
    // A parameter's address text is its name; else the prefix and its position.
    bool namesParameters = true;
    // The logical tag is the address's numbers, colon-separated; else the address text.
    bool colonLogicalTag = true;
    // The index entry steps through the parameters in the order of the
    // tables (an index may stand more than once); else by ascending index.
    bool indexInTableOrder = false;
    // A number after the separator of a format narrower than the element is
    // its position inside it (a byte, or a word of two bytes).
    bool positionSuffix = false;
    // The parser keeps a format that ASCII fields may use in the area (else
    // only one that numeric fields may use).
    bool asciiKeepsFormat = false;
    // Parameters whose values are texts: they take format ASCII and make the
    // field an ASCII field; stepping skips them for other than numeric fields.
    std::span<const DWORD> textIndexes;
    // The index entry has no spin of its own: the offset spin steps the index.
    bool indexSpinHidden = false;
    // Setup byte 4 says whether the panel addresses the controller by its
    // slave id; the panel learns the model and it in protocol bytes 0 and 1.
    bool addressingFlag = false;
    // The address has a second number, the index, in its word at 10 (the
    // 12-byte address); typed after the offset where the area has indexes.
    bool indexWord = false;
    // The page shows no offset and no address text (the area and format are all a field chooses).
    bool pageWithoutAddress = false;
    // The data formats and where they may stand; null: the family's.
    std::array<FormatEntry, kFormatCount + 1> (*formats)() = nullptr;
    void (*formatAreas)(FormatAreas& table, WORD areaCount) = nullptr;
};

// The family's formats: BIT to ASCII, the numbers with the decimal fixed
// point, every field type but ASCII scaled.
std::array<FormatEntry, kFormatCount + 1> FamilyFormats();

// The description of the member whose tables are given; called once by the
// member's driverDescription().
DriverDescription ParamDriveDescription(const Member& member);
const Member& ThisMember();

// The parameter at the area's start + offset: none for a variable area, an
// area the model lacks or an offset beyond the group.
const ParameterRecord* FindParameter(WORD model, DWORD offset, WORD area);
bool IsVariableArea(WORD model, WORD area);
bool IsCommandArea(WORD area);
bool IsFreeIndexArea(WORD model, WORD area);
bool IsTextParameter(const ParameterRecord& parameter);
// The model's index entries, by ascending index (entries of one index in the
// order of the tables).
const std::vector<IndexEntry>& ParameterIndex(WORD model);
// Mode 0 the entry after the one with the index (the first after the last),
// 1 the one before (the last before the first), 2 the entry itself unless it
// already names the area and offset; none when the index is not listed.
// `skipsText`: stepping passes over text parameters (a field that is not numeric).
std::optional<IndexEntry> StepParameterIndex(WORD model, DWORD index, DWORD offset, WORD area, int mode,
                                             bool skipsText = false);

// The address text both ways (hooks of the description).
BOOL ParseParamAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatParamAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                        int blockForm);
// Whether the address is one this driver can have (area, format, offset,
// bit and byte index); `blockForm`: the field uses the area's preferred
// format with the ASCII length as its size.
bool CheckLogicalAddress(const uPLCSETUP* setup, const uPLCADR& address, int width, bool blockForm);

// The reference page's parts (the parameter index entry, decimals, fixed formats).
void SetParamDrivePage(DriverDescription& d, const Member& member);
void SetParamDriveSetup(DriverDescription& d, const Member& member);

}  // namespace plc::paramdrive
