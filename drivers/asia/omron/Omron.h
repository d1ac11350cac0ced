// The Omron family: FINS over a serial line or Ethernet, and the C series
// over Host Link. Sixteen models share one set of memory areas (the C-series
// member knows the first ten, with its own prefixes); the EM area of two
// models carries a bank number in the address's block word. A member is its
// identity, its table differences and the named settings below; family code
// never asks which member it serves.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::omron {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloatBcd, kFloatPoint
};
enum Area : WORD { kCio = 1, kAux, kHolding, kLink, kTimer, kTimerValue, kDm, kCounter, kCounterValue, kEm, kWork,
                   kIndex, kDataRegister };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kModelCount = 16;
inline constexpr WORD kMaxAreas = 13;
inline constexpr WORD kDefaultModel = 15;
// The display code of a FLOAT BCD value shown in decimal.
inline constexpr WORD kFloatBcdForm = 129;

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// The FINS members' prefixes, one per area.
inline constexpr AreaPrefix kFinsPrefixes[] = {
    {"CIO", kCio, 0, 0},          {"A", kAux, 0, 0}, {"H", kHolding, 0, 0}, {"LR", kLink, 0, 0},
    {"T", kTimer, 0, 0},          {"TPV", kTimerValue, 0, 0}, {"D", kDm, 0, 0}, {"C", kCounter, 0, 0},
    {"CVS", kCounterValue, 0, 0}, {"E", kEm, 0, 0}, {"W", kWork, 0, 0}, {"IR", kIndex, 0, 0},
    {"DR", kDataRegister, 0, 0},
};

struct Member {
    WORD protocol = 0;
    WORD areaCount = kMaxAreas;
    std::span<const AreaPrefix> prefixes;
    // Values where the member differs from the family's tables.
    void (*modelValues)(WORD model, ModelEntry& entry) = nullptr;
    void (*areaValues)(WORD model, WORD area, AreaEntry& entry) = nullptr;
    void (*formatValues)(std::array<FormatEntry, kFormatCount + 1>& formats) = nullptr;
    // Where each format may stand; null: the family's table.
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // Per area, bit t: display type t may read and write; null: the family's.
    BYTE (*areaAccess)(WORD area) = nullptr;
    // The setup's byte-order flag makes the panel's bytes mirrored in their
    // word when an address comes back from the panel; false: never.
    bool setupSelectsSwap = true;
    // Bit m: the setup dialog lists model m; 0: every model.
    DWORD listedModels = 0;
};

const Member& ThisMember();
// Models 9 and 10, the CV series, which name some areas and count counters their own way.
bool IsCvSeries(WORD model);
// The family's table of where each format may stand, for members that change a few cells.
void FamilyFormatAreas(FormatAreas& table);
DriverDescription OmronDescription(const Member& member);

// The family's tables: FLOAT BCD encoding of a float and back.
DWORD EncodeFloatBcd(float value);
float DecodeFloatBcd(DWORD bcd);

// Address text.
bool GetAreaPrefixText(WORD model, WORD area, char* text, std::size_t size);
BOOL ParseOmronAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatOmronAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                        int blockForm);

// Limits and recipe values of FLOAT BCD.
void SetFloatBcdLimits(DriverDescription& description);

// The serial members' setup (multipoint, slave id), and the Ethernet member's.
void SerialSetup(DriverDescription& description);
// The setup dialog's model list, cut to the models the member offers.
void ListMemberModels(HWND dialog, WORD selected);
void EthernetSetup(DriverDescription& description);

}  // namespace plc::omron
