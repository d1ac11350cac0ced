// The prefix-table drives: servo drives and motion controllers whose memory
// areas are named by text prefixes of a table. Address texts are read and
// written through that table by the framework's common syntax; a member is
// its models, its area rows, its prefixes and its format tables, and what
// differs between members is a setting of the Member below, never a switch
// on the member in family code.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::prefixtable {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal,
    kSpecial2, kSpecial3, kSpecial4, kSpecial5, kSpecial6
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxModels = 8;
inline constexpr WORD kMaxAreas = 101;

// Display-type bits of the format-area and access tables.
inline constexpr BYTE kType0 = 0x01, kType1 = 0x02, kType2 = 0x04, kType3 = 0x08, kType4 = 0x10, kType5 = 0x20,
                      kType6 = 0x40, kTag = 0x80;
inline constexpr BYTE kAllTypes = 0x7F;

using Formats = std::array<FormatEntry, kFormatCount + 1>;
using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// The offset ranges of an area a model does not override.
inline constexpr DWORD kSameAsOffsets = 0xFFFFFFFF;

// One memory area, the same in every model unless the member's
// `adjustArea` changes it.
struct AreaRow {
    WORD defaultFormat = kWord;
    DWORD maxOffset = 0;
    DWORD minOffset = 0;
    // Range accepted for read/write access; kSameAsOffsets: the offsets.
    DWORD validMinOffset = kSameAsOffsets;
    DWORD validMaxOffset = kSameAsOffsets;
    BYTE elementSize = 2;
    BYTE unitSize = 2;       // native size: the byte-order unit and the byte-position unit
    WORD projectCode = 0;
    LONG bias = 0;
    BYTE radix = 10;
    bool offered = true;     // in the area lists of ordinary fields
    bool special = false;    // offered to fields of the special usage
    // Left out of area lists unless the filter admits restricted areas; the
    // page disables the format list and the address text in it.
    bool restricted = false;
    BYTE access = 0;         // bit t: display type t may read and write
    BYTE readSpan = 0;       // bytes ExpNumBytesForOptimization reports
    DWORD optimizableFormats = 0;  // bit f: format f joins an optimised read
    WORD minBlock = 0;       // block or axis number range (0, 0: none)
    WORD maxBlock = 0;
};

// How a member's area filter treats its restricted areas.
enum class RestrictedFilter : BYTE {
    AdmittedByEither,  // filter bits 0x001 or 0x100 admit them beside the others
    OnlyWithSpecial,   // 0x001 admits them beside the others, 0x100 admits only them
    OnlyRestricted,    // 0x100 admits only them; 0x001 is not read
};

struct ModelRow {
    const char* listText = "";  // for the reader of the member file; the strings hold it
    const char* plcString = "";
    BYTE baudRate = 6;
    BYTE minNode = 0, maxNode = 255, defaultNode = 0;
    WORD defaultArea = 1, rdaArea = 1;
    std::array<BYTE, kRdaElementCount> rdaElements{};
};

struct Member {
    WORD protocol = 0;
    WORD defaultModel = 1;            // the controller-name index of an unnamed model
    const char* familyText = "";      // head of the controller string
    std::span<const ModelRow> models;  // index 0 unused
    std::span<const AreaRow> areas;    // index 0 unused
    std::span<const AreaPrefix> prefixes;
    Formats (*formats)() = nullptr;
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // The model's cell of an area where models differ; null: the rows hold.
    void (*adjustArea)(WORD model, WORD area, AreaEntry& entry) = nullptr;
    WORD fallbackRdaArea = 1;
    RestrictedFilter restrictedFilter = RestrictedFilter::AdmittedByEither;
    // The page disables the format list and the address text in restricted
    // areas; false: the filter alone knows them.
    bool restrictedLocksPage = true;
    BYTE maxBitItems = 32;            // the page's bit list
    BYTE capability = 0;              // byte 0 of the capability record
    // The framework's parser replaces a current area outside the table by
    // area 1; false: such an address is refused unchanged.
    bool outsideAreaStartsAtOne = true;
    // A typed text reaches every area of the table, also those no area list
    // offers; only a special field's text asks whether its area is open to it.
    bool textsReachUnlistedAreas = false;
    // The neutral address finds only areas offered to ordinary fields (else
    // the special usage's areas count as well).
    bool neutralNeedsOrdinaryArea = false;
    // Address byte 10 keeps the model id in bits 4-5 and travels as byte 4
    // of the neutral address.
    bool modelInByteTen = false;
    // The prefixes begin with blanks that the writer keeps but that no text
    // read (its leading blanks dropped) could match: the parser compares
    // them without their leading blanks.
    bool prefixLeadingBlanks = false;
    // The member's part of a page refresh, after the family's.
    void (*pageRefresh)(HWND page, _tagDEFIELD& context) = nullptr;
    // The family's description as the framework reads it, once built, for
    // the few settings and hooks a member adds (an own address text, a
    // protocol byte, a limit rule).
    void (*finish)(DriverDescription& description) = nullptr;
};

const Member& ThisMember();
DriverDescription PrefixTableDescription(const Member& member);

// The formats most members start from: the framework's fourteen ids with
// their sizes and classes, REAL of size 4 and class 3, nothing flagged BCD.
Formats CommonFormats();

bool IsAreaRestricted(WORD area);

// The page's part shared by the family: the format list and the address
// text disabled in a restricted area.
void SetPrefixTablePage(DriverDescription& description);

}  // namespace plc::prefixtable
