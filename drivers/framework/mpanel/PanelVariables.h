// The panel's system variables: the "memory areas" of the panel plug-in
// P32MPANEL, its settings and the project data the host hands it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "win32/types.h"

namespace panel {

enum Variable : WORD {
    kRecipeFileStatus = 1, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField, kPassword,
    kLanguage, kForth, kRecipeKey, kRecipePageSelection, kPassThrough, kInternal, kBackup, kPlcPortMode,
    kPcPortMode, kPlcPortModule, kPcPortModule, kSchedulerSelector, kScheduler,
};
inline constexpr WORD kVariableCount = 19;

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat,
};
inline constexpr WORD kFormatCount = 14;

struct VariableRow {
    const char* mnemonic;
    BYTE areaCode;        // byte 1 of the neutral address
    BYTE gaLength;        // 2, 3, 4 or 5
    WORD indexMin, indexMax;  // 1..1 for a variable without an index
    WORD entryMin, entryMax;  // the range in which data entry is possible
    BYTE elementBytes;
    BYTE subElementBytes; // what a narrower value's byte position counts against
    WORD preferred;
    bool hasIndex;
};

// Row 0 is no variable.
const VariableRow& Row(WORD variable);

// Variables whose values a BIT field may address bit by bit.
bool HasBits(WORD variable);

// The settings read when the plug-in is attached (defaults without the file).
struct Settings {
    bool portVariables = false;  // "EnableiPLC" of section "dORO"
    bool forth = true;           // "EnableForth" of section "Forth"
};
const Settings& PanelSettings();
// Whether the variable is offered at all with the settings.
bool IsOffered(WORD variable);

// Project data of ExpSetProjectData.
struct ProjectData {
    LONG languages = 0;
    VADDR project = 0;
    VADDR internalNames = 0;  // list head: first node at 8; node: name at 0, next at 8
};
ProjectData& CurrentProjectData();

// The largest value of the Language variable.
LONG LanguageMaximum();

// The field's variable name (Forth and Internal variables); empty without one.
std::string VariableName(const tagFIELDREC& field);

// The time scheduler's item names (string 10000 + item).
inline constexpr UINT kSchedulerItemBase = 10000;
inline constexpr WORD kLastSchedulerItem = 25;

// The project's trigger names (the list at offset 987 of the project record).
std::string TriggerName(const sPROJECT* project, WORD trigger, bool& found);
std::size_t TriggerCount(const sPROJECT* project);

// The address text of the panel's syntax; empty for a variable outside the
// table, and for Time scheduler fields without a project.
std::string FormatPanelAddress(const sPROJECT* project, const uPLCADR& address);

// The index step rule: the variable's index range (its data-entry range with
// mask 0x004), lowered for a value of several units with mask 0x002; step
// +1, -1 or 0, wrapping at the ends.
LONG StepIndex(WORD variable, LONG value, WORD format, int asciiLength, int mask, int step);

}  // namespace panel
