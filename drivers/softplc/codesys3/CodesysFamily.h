// The CoDeSys v3 family: controllers whose variables are reached by symbol
// path. Its memory areas are the IEC elementary types, one area per type;
// a field normally names a tag imported from the controller's XML symbol
// file, and the address keeps the tag's own format, the byte count of a
// string or whole array and an array flag behind the 12-byte member.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

struct sPROJECT;

namespace plc::codesys3 {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal, kWordInv, kDwordInv, kDateTime,
};
inline constexpr WORD kFormatCount = 14;

enum Area : WORD {
    kBoolean = 1, kByteArea, kWordArea, kDoubleWord, kShortInteger, kInteger, kDoubleInteger, kRealArea, kTime,
    kTod, kTimeOfDay, kDate, kDt, kDateAndTime, kString, kNodeOverrideIp, kNodeOverrideEnabled,
};
inline constexpr WORD kAreaCount = 18;

// What the members of the family differ in.
struct Member {
    WORD protocol;       // the first number of string 1
    DWORD capability;    // first word of the capability block
};

DriverDescription CodesysDescription(const Member& member);

// A format entry of the members with tables of their own (a float's decimal
// display form is its own); fixed point and scaling are set per table.
constexpr FormatEntry MemberFormat(BYTE size, BYTE formClass, bool bcd = false, bool isFloat = false,
                                   bool swapped = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.swapped = swapped;
    f.projectCode = formClass;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

// The formats 1 to 9 those members share (BIT to DWORD, 8-byte ASCII, REAL);
// each names the rest.
template <std::size_t Size>
constexpr std::array<FormatEntry, Size> MemberFormats() {
    static_assert(Size > 9);
    std::array<FormatEntry, Size> f{};
    f[1] = MemberFormat(0, 0);               // BIT
    f[2] = MemberFormat(1, 1);               // BYTE (Bin)
    f[3] = MemberFormat(1, 1, true);         // BYTE (BCD)
    f[4] = MemberFormat(2, 2);               // WORD (Bin)
    f[5] = MemberFormat(2, 2, true);         // WORD (BCD)
    f[6] = MemberFormat(4, 3);               // DWORD (Bin)
    f[7] = MemberFormat(4, 3, true);         // DWORD (BCD)
    f[8] = MemberFormat(8, 4);               // ASCII
    f[9] = MemberFormat(4, 3, false, true);  // REAL
    return f;
}

// The members with tables of their own (Beckhoff ADS, ProConOS): a model's
// line defaults, and the part of the description they share (models from 1,
// the first one the default).
inline ModelEntry OwnMemberModel(const char* plcString, WORD defaultArea) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 7;
    m.parity = 2;
    m.minNode = 0;
    m.maxNode = 255;
    m.defaultArea = m.rdaArea = defaultArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}
inline DriverDescription OwnMemberDescription(WORD protocol, std::span<const ModelEntry> models, WORD areaCount,
                                              WORD formatCount) {
    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = static_cast<WORD>(models.size() - 1);
    d.areaCount = areaCount;
    d.formatCount = formatCount;
    d.defaultModel = 1;
    d.capability = {0x00001F20, 0, 0, 0, 0};
    d.defaultPlcString = models[1].plcString;
    d.models = models;
    return d;
}

// The symbol fields of the address member.
WORD NativeFormat(const uPLCADR& address);
void SetNativeFormat(uPLCADR& address, WORD format);
WORD ValueCount(const uPLCADR& address);
void SetValueCount(uPLCADR& address, WORD count);
bool IsWholeArray(const uPLCADR& address);
void SetWholeArray(uPLCADR& address, bool whole);

// Steps the value (step 0 up, 1 down, 2 none) and keeps it in the area's
// range: the read/write range under flag 4, with room for one value under
// flag 2 (its bytes: `byteCount` for ASCII or under flag 8, else the
// format's size).
DWORD ClampAreaOffset(WORD model, std::int64_t value, WORD format, WORD area, int byteCount, int flags, int step);

// The setup dialog's parts and the node list's settings.
void SetCodesysSetup(DriverDescription& description);
// The communication timeout in milliseconds (stored high byte first), and
// a new one kept within 100..60000.
WORD TimeoutOf(const uPLCSETUP& setup);
void SetTimeout(uPLCSETUP& setup, unsigned milliseconds);

// Setup dialog pieces of the members with setups of their own: bytes as
// dotted decimal text ("192.168.0.5"), read back into `count` bytes (those
// the text lacks stay), and a timeout kept within 100..60000 ms (false and
// the timeout unchanged when the edit holds no number).
inline constexpr unsigned kShortestTimeout = 100, kLongestTimeout = 60000;
std::string DottedBytes(const BYTE* bytes, std::size_t count);
void ReadDottedBytes(HWND dialog, int id, BYTE* bytes, std::size_t count);
WORD KeptTimeout(unsigned milliseconds);
bool ReadTimeoutEdit(HWND dialog, int id, WORD& timeout);

// The driver data of a member that keeps a table of its node-list entries,
// in which the project's own controller (its setup bytes from `setupAt`,
// `size` of them) is the entry at `entryAt`. Loading clears `data`, fills it
// from the project's slot and restores the controller's bytes from the
// entry; saving stores them into the entry and `data` into the slot. Both
// answer false for protocol flags that name no slot.
bool LoadNodeTable(sPROJECT* project, WORD protocolFlags, std::span<BYTE> data, std::size_t entryAt,
                   std::size_t setupAt, std::size_t size);
bool SaveNodeTable(sPROJECT* project, WORD protocolFlags, std::span<BYTE> data, std::size_t entryAt,
                   std::size_t setupAt, std::size_t size);
// A 16-bit setup value, low byte first.
inline WORD SetupWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
inline void PutSetupWord(BYTE* p, WORD value) {
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

// The local protocol parameters' family bytes.
void SetCodesysPanelForm(DriverDescription& description);

// The reference page's settings.
void SetCodesysPage(DriverDescription& description);

// The read datagrams' rules and item form.
void SetCodesysDatagrams(DriverDescription& description);

// The name of a format (string 150 + format); empty for none.
std::string LoadDriverFormatName(WORD format);

// The setup's model; the family's only model for a setup that names none.
WORD ModelOfSetup(const uPLCSETUP* setup);

// The family's address text (the framework's hooks).
BOOL FormatCodesysAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int useDefaultFormat);
// The ".bit", ".byte" or ".word" text behind an offset, and reading it back
// from `at` (with `bitlessBitTakesWholeElement`, a BIT address that names no
// bit becomes the format of its whole 8-, 16- or 32-bit element).
std::string AddressSuffixText(WORD model, WORD area, WORD format, const uPLCADR& address);
void ReadAddressSuffix(const std::string& text, std::size_t at, WORD model, WORD area, WORD format,
                       uPLCADR& address, bool bitlessBitTakesWholeElement);
// Whether a NUMERIC or ASCII field may show the format in the area.
bool AllowedForFields(WORD model, WORD format, WORD area);
// Reads an unsigned number in `radix` (upper-case digits) at `at`; false
// without digits or beyond 32 bits.
bool ReadOffsetInRadix(const std::string& text, std::size_t& at, int radix, DWORD& value);
// Reads "lower..upper]" at `at` into the address's bounds and moves `at` to
// the first blank behind it; false when the text has no such pair.
bool ReadArrayBounds(const std::string& text, std::size_t& at, uPLCADR& address);
// "lower..upper] " of an array element's address; empty for another.
std::string ArrayBoundsText(const uPLCADR& address);
// Reads an address text in the member's areas: the text upper-cased without
// its leading blanks, tried in the address's own area and then in areas 1 to
// `areaCount` on a copy of the address, of which the first that `inArea`
// accepts is kept. False (and the address untouched) for none, and for an
// address whose area lies beyond `areaCount`.
using AreaTextReader = std::function<bool(const std::string& text, WORD area, uPLCADR& address)>;
bool ParseInMemberAreas(const char* text, uPLCADR& address, WORD areaCount, const AreaTextReader& inArea);
// Copies an address text upper-cased into the caller's buffer, cut to fit.
BOOL CopyAddressText(std::string out, char* text, std::size_t size);
BOOL ParseCodesysAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int useDefaultFormat);

// The reference page's element index (label 413, edit 1001, spin 419) of a
// member whose address names one element of an array. `ElementBounds`
// answers false for an address without an element index.
using ElementBounds = bool (*)(const uPLCADR& address, WORD& lower, WORD& upper);
void ShowElementIndex(HWND page, const uPLCADR& address, ElementBounds bounds);
bool ElementIndexCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested, ElementBounds bounds);
bool ElementIndexSpin(HWND page, _tagDEFIELD& context, HWND control, int direction, ElementBounds bounds);

// The symbol file import (the framework's tag file hook).
sP32TAG* ParseSymbolFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                         BYTE option);

// The format whose name (strings 151 to 164) equals `name` exactly; 0 when none.
WORD FormatOfName(const char* name);

}  // namespace plc::codesys3

// The family's tag exports beside the framework's.
WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD mode, char* value, char* formatName);
WIN32_EXPORT _tagDEFIELD* ExpResetNativeDataFormat(_tagDEFIELD* context);
WIN32_EXPORT BOOL ExpUseTagforAllFormats();
WIN32_EXPORT BOOL ExpUseCustomTagValidation();
WIN32_EXPORT int ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
// The family's driver data carried through the project's driver-data slot.
WIN32_EXPORT bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags);
WIN32_EXPORT bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags);
