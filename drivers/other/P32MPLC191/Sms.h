// The SMS GSM modem plug-in: its tables, the modem list and texts read from
// its INI file, and the settings it keeps for the panel's SMS data block.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "win32/types.h"

namespace plc::sms {

inline constexpr WORD kAreaCount = 19;
inline constexpr WORD kMaxModelSlots = 10;      // model ids 0..9: at most nine modems
inline constexpr std::size_t kModelNameSize = 20;
inline constexpr std::size_t kModemRecordSize = 95;
inline constexpr std::size_t kTextBufferSize = 30000;
inline constexpr std::size_t kTargetCount = 11;  // 0 Interactive, 1 to 10 Alarm
inline constexpr std::size_t kSlotCount = 4;
inline constexpr std::size_t kSlotSize = 64;
inline constexpr WORD kCommandAreaLast = 11;     // areas 1 to 11 are command headers
inline constexpr WORD kRegisterArea = 12;
inline constexpr WORD kEraseQueueArea = 16;
inline constexpr WORD kCommandFields = 9;        // offsets 0 to 8 of a command header

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, WORD_INV, DWORD_INV };

// One SMS target as the dialog keeps it: each digit text with its terminator.
struct Target {
    char centreCountry[6];
    char centreNetwork[6];
    char centreNumber[13];
    char targetCountry[6];
    char targetNetwork[6];
    char targetNumber[13];
};
static_assert(sizeof(Target) == 50);

// What the plug-in holds for the whole process.
struct State {
    WORD modelCount = 2;  // 1 + modems read; valid model ids are 1 .. modelCount - 1
    WORD defaultModel = 1;
    std::array<std::array<char, kModelNameSize>, kMaxModelSlots> names{};
    std::array<std::array<BYTE, kModemRecordSize>, kMaxModelSlots - 1> modems{};
    std::string texts;     // predefined SMS texts, each as a zero byte, the text and a zero byte
    bool hasTexts = false;
    std::string password;  // 0 or 4 characters
    std::array<Target, kTargetCount> targets{};
    std::string counterText = "0";  // internal register address of the SMS counter
    std::array<std::array<BYTE, kSlotSize>, kSlotCount> slots{};
    bool iniMissing = false;       // the last read found no INI file
    bool iniMissingShown = false;
    bool modemsRead = false;  // the INI file gave the modem records (model count - 1 of them)
};
State& state();

// Reads the INI file again: the modems, the texts and the password.
bool ReadIniFile();
// Reads it once, the first time anything asks for the tables.
void EnsureIniRead();
// The missing INI file's messages, once per process, when the last read found none.
void TellMissingIniFile();

// The area's register width, which the byte-order moves mirror positions in.
BYTE GetAreaByteOrderUnit(WORD model, WORD area);
// Element size in bytes of an area (1 to 19), 0 outside.
BYTE AreaElementSize(WORD area);
// The command-field rule of the command headers: which offsets and formats a
// field of the display type may use.
bool CommandOffsetAllowed(WORD displayType, DWORD offset);
bool CommandFormatAllowed(WORD displayType, WORD format);
// The address-text name of a command field (offsets 0 to 8), else null.
const char* CommandFieldName(DWORD offset);

}  // namespace plc::sms
