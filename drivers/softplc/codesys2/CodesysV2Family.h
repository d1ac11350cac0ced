// The CoDeSys v2 family: controllers whose memory is a set of segments
// (POURefs). An address names the area, the segment where the area has more
// than one, a byte-boolean flag (a BOOL held in a whole byte) and the offset,
// with a bit text for BIT; the panel reads it as node, area code, 32-bit byte
// offset, segment and flag.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::codesys2 {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv, kDwordInv, kTime, kTimeInv,
    kFloat, kFloatInv,
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kAreaCount = 14;
// The area whose segment is the setup's retain segment.
inline constexpr WORD kRetainArea = 5;
// Setup bytes of the family.
inline constexpr std::size_t kSetupRetainByte = 5;
inline constexpr std::size_t kSetupOptionByte = 6;
inline constexpr BYTE kMinRetainSegment = 3;
inline constexpr BYTE kMaxRetainSegment = 4;
// The address byte of a bound field's native-size code (internal controller).
inline constexpr std::size_t kNativeSizeByte = 14;
// Bytes of the panel-image address.
inline constexpr DWORD kPanelAddressLength = 8;

// What the members of the family differ in.
struct Member {
    WORD protocol;               // the first number of string 1
    DWORD capability = 0;        // first word of the capability block
    // Offsets counted in 32 bits (the internal controller's whole memory)
    // rather than the serial protocol's 16.
    bool wideOffsets = false;
    // Read blocks grow to this many bytes when the setup's option byte is
    // set; 0: the option byte is the Motorola byte order, blocks stay 60.
    BYTE extendedReadBlock = 0;
    // The symbol import writes the host's full tag records, reads TIME as a
    // double word, asks about names too long for them and never asks the
    // byte order; else compact 232-byte records after the byte-order question.
    bool fullTagRecords = false;
    // The protocol parameters carry the retain segment first, the option byte second.
    bool retainFirstInProtocol = false;
    // The panel address carries the data format's low byte in a ninth byte.
    bool formatInPanelAddress = false;
    // Fields bound to tags of the tag database keep a native-size code in
    // address byte 14, which the page keeps as it starts and follows.
    bool nativeSizeCode = false;
    // The page's offset does not wrap: a value stepped or typed outside the
    // area takes the area's highest.
    bool offsetSpinHolds = false;
    // A float field's limits are settled as integer ones are: an integer 1
    // left as scaling factor becomes 1.0, the limits are read back from
    // their texts.
    bool floatLimitsSettled = false;
};

DriverDescription CodesysV2Description(const Member& member);
// The member the plug-in was built as.
const Member& ThisMember();

// The segment (POURef) and the byte-boolean flag of an address.
BYTE Segment(const uPLCADR& address);
void SetSegment(uPLCADR& address, BYTE segment);
BYTE ByteBoolean(const uPLCADR& address);
void SetByteBoolean(uPLCADR& address, BYTE flag);

// The family's per-area ranges of the segment and the flag.
BYTE GetAreaPouRefMin(WORD model, WORD area);
BYTE GetAreaPouRefMax(WORD model, WORD area);
BYTE GetAreaPouRefRadix(WORD model, WORD area);
BYTE GetAreaByteBoolMin(WORD model, WORD area);
BYTE GetAreaByteBoolMax(WORD model, WORD area);
BYTE GetAreaByteBoolRadix(WORD model, WORD area);
BYTE GetMaxRetainSegment(WORD model);
// The setup's retain segment (the segment of every PLC Retain address).
BYTE RetainSegment(const uPLCSETUP* setup);

// Steps an offset (direction 0 up, 1 down, 2 none) and wraps it into the
// area's range: the read/write range under flag 4, with room for one value
// under flag 2 (its bytes: `width` for ASCII or under flag 8).
std::int64_t SpinAreaOffset64(WORD model, std::int64_t value, WORD format, WORD area, int width, int flags,
                              int direction);
// The same without wrapping: a value outside the range takes its highest.
std::int64_t HoldAreaOffset64(WORD model, std::int64_t value, WORD format, WORD area, int width, int flags,
                              int direction);
// The same for the segment and the flag within the area's ranges.
BYTE SpinPouRef(WORD model, int value, WORD area, int direction);
BYTE SpinByteBool(WORD model, int value, WORD area, int direction);

// The address text.
BOOL FormatCodesysV2Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                            int useDefaultFormat);
BOOL ParseCodesysV2Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                           int useDefaultFormat);

// The setup dialog's family controls.
void SetCodesysV2Setup(DriverDescription& description);
// The reference page's family parts.
void SetCodesysV2Page(DriverDescription& description, const Member& member);

// The mark (window user data) the host reads on the page's controls of a
// field bound to a tag of the tag database.
inline constexpr LONG_PTR kBoundMark = 0x4000000;
inline constexpr int kPageFormatList = 402, kPageBitList = 428, kPageBitLabel = 429;
void MarkPageControls(HWND page, std::initializer_list<int> ids, bool on);
// On each refresh: a field bound to a BIT tag has its format and bit
// controls unmarked, any other field marked, with the format list enabled.
void RefreshBoundMarks(HWND page, bool boundToBit);

// The family bytes of the local protocol parameters and of a new setup.
void PackProtocolParams(const uPLCSETUP& setup, BYTE* record);
void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup);
void ModelDefaults(uPLCSETUP& setup);

// Reads decimal digits at `at`; nothing when there are none. The value
// saturates one above 32 bits, so a longer number never passes a range test.
std::optional<std::uint64_t> ReadDecimal(const std::string& text, std::size_t& at);

// The pieces the address readers of the family's members share.
// The setup's model, or the default model where it names none.
WORD ModelOrDefault(const uPLCSETUP* setup);
// Whether the area's addresses carry an offset (else the area has one).
bool AreaHasOffsets(WORD model, WORD area);
// The bit text of bit index n (1-based): "00" to "31".
std::string TwoDigitBitText(int index);
// The first bit index among 1..min(bits, 32) whose bit text reads as
// `number` in hexadecimal; 0 when none does.
WORD BitOfTwoDigitText(unsigned long number, int bits);
// The hexadecimal digits (at most 8) an address text holds at `at`.
std::string HexDigitsAt(const std::string& text, std::size_t at);
// The format of an element's whole value: BYTE, WORD or DWORD.
WORD WholeElementFormat(int elementBits);
// Where an address text goes on behind the area's prefix; none when it does
// not begin with the prefix, or when the area has offsets and no digit follows.
std::optional<std::size_t> AfterAreaPrefix(const std::string& text, WORD model, WORD area);
// The decimal offset at `at`, or the area's only one; none when an area with
// offsets finds none.
std::optional<std::int64_t> ReadAreaOffset(const std::string& text, std::size_t& at, WORD model, WORD area);
// The format when a numeric or ASCII field of the area takes it, else the
// area's default.
WORD FormatTakenInArea(WORD model, WORD area, WORD format);
// Whether a read offset is one the area keeps for a value of the format; a
// special (block) form needs an area open to it and room for `width` bytes.
bool OffsetKeptInArea(WORD model, WORD area, std::int64_t offset, WORD format, int width, bool special);

// TIME limits: the decimal milliseconds; the extremes of the actions.
DWORD ParseTimeLimit(const char* text, int action);
void FormatTimeLimit(DWORD value, char* text, std::size_t size);

// How a member reads the additional symbol table: the bits of an entry's
// segment that are its POURef, the area of a segment, and whether the
// table export hands out tags (else it only checks the table's types).
struct GlobalAddressRules {
    BYTE segmentMask;
    WORD (*areaOfSegment)(unsigned segment, const uPLCSETUP* setup);
    bool importsTags;
};
// Supplied by each member.
const GlobalAddressRules& GlobalRules();

// Reads a typed address text (blanks before it dropped, in upper case) in
// the address's own area first, since two areas share "IB" and the one a
// field already lies in keeps it, then in every area by id:
// `parseInArea(text, area, trial)` reads it into a copy of the address, which
// replaces the address when it is taken. FALSE for an area beyond the count.
template <class ParseInArea>
BOOL ParseInOwnAreaFirst(const char* text, uPLCADR& address, WORD areaCount, ParseInArea parseInArea) {
    std::string upper(text + std::strspn(text, " "));
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD current = AddressArea(address);
    if (current > areaCount) return FALSE;
    for (WORD i = 0; i <= areaCount; ++i) {
        const WORD area = i == 0 ? current : i;
        if (area == 0) continue;
        uPLCADR trial = address;
        if (parseInArea(upper, area, trial)) {
            address = trial;
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace plc::codesys2

// The driver's name (string 2).
WIN32_EXPORT void ExpGetDriverName(char* buffer, int size);
// The internal controller's tag-database exports.
struct _tagDEFIELD;
WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD change, char* unused, char* formatName);
WIN32_EXPORT void ExpResetNativeDataFormat(_tagDEFIELD* context);
