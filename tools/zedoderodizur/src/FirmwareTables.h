// The firmware families of the Firmware list and the two tables of the INI
// file that tie panels and files to hardware numbers: the model-to-hardware
// table and the hardware compatibility table.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

constexpr int kModelCodes = 1024;

// File kinds of the compatibility table and their letters.
enum FileKind { kFileFirmware = 1, kFileBoot = 2, kFileMips = 3, kFileMser = 4 };

struct HardwareRecord {
    int hardware = 0;       // 0 ends the table
    char valid[10] = {};    // letters of the accepted file kinds
    char fw[40] = {};       // accepted file versions, decimal numbers in one text
};

// Family number to the name shown in the Firmware list, ordered by number.
const std::map<int, std::string>& FirmwareFamilyNames();
// The family that a -fw firmware number selects; none for an unknown number.
std::optional<int> FamilyOfFirmwareNumber(int firmware);

// Fills both tables from the INI file; a missing file gives zeros and an
// empty compatibility table.
void LoadFirmwareTables(const char* iniPath);
const std::array<int, kModelCodes>& ModelToHardwareTable();
const std::vector<HardwareRecord>& HardwareCompatibilityTable();

// Reads the panel's programmable-logic version into a 25-byte buffer; 0 done.
using XilinxVersionReader = std::function<DWORD(BYTE*)>;
// The hardware number of the panel whose 64-byte identification is given;
// 0 for model code 0, -1 for an unknown model.
int GetPanelFirmwareFamily(const BYTE* identification, const XilinxVersionReader& readVersion);
int GetPanelFirmwareFamily(const BYTE* identification);
// Whether a file of that version and kind may go to that hardware.
bool IsHardwareVersionAllowed(int hardware, int version, int fileKind);
