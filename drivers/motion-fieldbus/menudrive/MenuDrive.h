// The drives addressed in their own menu notation: every menu is a memory
// area, the parameter number within the menu the offset ("MENU 1.21"). A
// member is its menus, its models and the named settings below; family code
// never asks which member it serves.
#pragma once

#include <array>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::menudrive {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kWordInverted, kDwordInverted
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxModels = 5;
inline constexpr WORD kMaxAreas = 39;

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// One menu: its number, and for each model whether it has it (bit m of
// `models`, bit m of `specialModels` for the usage-mask special test).
struct MenuRow {
    WORD menu = 0;
    BYTE models = 0;
    BYTE specialModels = 0;
};

// What differs between the models of a member.
struct ModelRow {
    ModelEntry entry;
    BYTE elementSize = 2;
    WORD defaultFormat = kWord;
    BYTE familyCode = 0;  // the drive family the panel is told of (bits 4-5 of the drive flags)
    // The model's highest offset in the first menu where it differs (0 there: no parameter number).
    bool firstMenuSingle = false;
    // Which format-area table the model's fields use (0 or 1).
    BYTE formatGroup = 0;
};

struct Member {
    WORD protocol = 0;
    WORD modelCount = 0;
    WORD areaCount = 0;
    const char* familyText = "";
    std::span<const ModelRow> models;   // index 0 unused
    std::span<const MenuRow> menus;     // index 0 unused; each menu's prefix is "MENU <number>."
    BYTE offsetRadix = 10;
    DWORD maxOffset = 999;
    // The neutral area code is the menu number; else the area id less one.
    bool menuIsProjectCode = true;
    // Positions 1.. of the menu list name areas in menu order; empty: id order.
    std::span<const WORD> displayOrder;
    // Address byte 10 holds the drive flags (decimals, family code, "Display Format Only").
    bool driveFlags = false;
    // Setup byte 6 holds the option module, 0 UD71, 1 UD70.
    bool optionModule = false;
    std::array<FormatEntry, kFormatCount + 1> (*formats)() = nullptr;
    // The format-area tables of the format groups.
    std::array<void (*)(FormatAreas& table, WORD areaCount), 2> formatAreas{};
};

DriverDescription MenuDriveDescription(const Member& member);
const Member& ThisMember();

// Address byte 10 of the members with drive flags.
inline constexpr std::size_t kDriveFlagsByte = 10;
inline constexpr BYTE kDecimalsNibble = 0x0F, kFamilyCodeBits = 0x30, kDisplayFormatOnly = 0x80;
BYTE FamilyCodeOf(WORD model);

BOOL ParseMenuAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

void SetMenuDrivePage(DriverDescription& d, const Member& member);
void SetMenuDriveSetup(DriverDescription& d, const Member& member);

}  // namespace plc::menudrive
