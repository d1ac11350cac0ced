#include "FirmwareTables.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "panellink/P32PANLINK.h"
#include "win32/ini.h"

namespace {

constexpr DWORD kWorkBufferSize = 8192;

std::array<int, kModelCodes> modelTable{};
std::vector<HardwareRecord> hardwareTable;

int decimalValue(const char* text) { return std::atoi(text); }

// The numbers of an "fw" text: runs of digits, whatever separates them.
std::vector<long> numbersOf(const char* text) {
    std::vector<long> numbers;
    for (const char* at = text; *at != '\0';) {
        if (!std::isdigit(static_cast<unsigned char>(*at))) {
            ++at;
            continue;
        }
        char* end = nullptr;
        numbers.push_back(std::strtol(at, &end, 10));
        at = end;
    }
    return numbers;
}

char kindLetter(int fileKind) {
    switch (fileKind) {
    case kFileFirmware: return 'F';
    case kFileBoot: return 'B';
    case kFileMips: return 'M';
    case kFileMser: return 'S';
    default: return '\0';
    }
}

}  // namespace

const std::map<int, std::string>& FirmwareFamilyNames() {
    static const std::map<int, std::string> names{
        {0, "Unknown"}, {1, "FW32, FW34, FW52, FW53"}, {2, "FW33"}, {3, "FW45, FW54, FW55, FW56"},
        {4, "FW37"},    {5, "FW38 (Boot 38/39/48/49)"}, {6, "FW58, FW6x, FW7x"}};
    return names;
}

std::optional<int> FamilyOfFirmwareNumber(int firmware) {
    static const std::map<int, int> families{{0, 0},  {32, 1}, {34, 1}, {52, 1}, {53, 1}, {33, 2}, {45, 3},
                                             {54, 3}, {55, 3}, {56, 3}, {37, 4}, {38, 5}, {39, 5}, {48, 5},
                                             {58, 6}, {60, 6}, {61, 6}, {70, 6}, {71, 6}, {72, 6}, {73, 6},
                                             {76, 6}};
    const auto found = families.find(firmware);
    if (found == families.end()) return std::nullopt;
    return found->second;
}

void LoadFirmwareTables(const char* iniPath) {
    std::vector<char> work(kWorkBufferSize, '\0');
    modelTable.fill(0);
    for (int model = 0; model < kModelCodes; ++model) {
        char key[32];
        std::snprintf(key, sizeof key, "ModelCode%d", model);
        char value[64] = {};
        GetPrivateProfileString("Models2Firmware", key, "0", value, sizeof value, iniPath);
        modelTable[static_cast<std::size_t>(model)] = decimalValue(value);
    }
    const DWORD length = GetPrivateProfileString("AvailHw", nullptr, "", work.data(), kWorkBufferSize, iniPath);
    hardwareTable.clear();
    for (DWORD at = 0; at < length && at < kWorkBufferSize;) {
        const char* key = work.data() + at;
        const std::size_t keyLength = strnlen(key, kWorkBufferSize - at);
        if (keyLength == 0) break;
        HardwareRecord record;
        record.hardware = keyLength > 2 ? decimalValue(key + 2) : 0;
        GetPrivateProfileString(key, "valid", "", record.valid, sizeof record.valid, iniPath);
        GetPrivateProfileString(key, "fw", "", record.fw, sizeof record.fw, iniPath);
        hardwareTable.push_back(record);
        at += DWORD(keyLength) + 1;
    }
    hardwareTable.push_back(HardwareRecord{});  // the all-zero end record
}

const std::array<int, kModelCodes>& ModelToHardwareTable() { return modelTable; }
const std::vector<HardwareRecord>& HardwareCompatibilityTable() { return hardwareTable; }

int GetPanelFirmwareFamily(const BYTE* identification, const XilinxVersionReader& readVersion) {
    const unsigned model = identification[60] | (unsigned(identification[61]) << 8);
    const int hardware = model < kModelCodes ? modelTable[model] : 0;
    if (hardware == 32) return identification[3] == '"' ? 34 : 32;
    if (hardware == 38) {
        BYTE version[25] = {};
        if ((readVersion(version) & 0xFFFF) == 0) {
            const char* text = reinterpret_cast<const char*>(version + 5);
            if (strncasecmp(text, "H50TD", 5) == 0) return 39;
            return 38;  // "H50TA" and every other version
        }
        if (identification[3] != 0) return identification[3];
    } else if (hardware != 0) {
        return hardware;
    }
    return model == 0 ? 0 : -1;
}

int GetPanelFirmwareFamily(const BYTE* identification) {
    return GetPanelFirmwareFamily(identification, [](BYTE* buffer) { return GetXilinxVersion(buffer); });
}

// The versions of a record are compared as numbers: a version is allowed
// only when it is one of them, never because its digits occur in another.
bool IsHardwareVersionAllowed(int hardware, int version, int fileKind) {
    const char letter = kindLetter(fileKind);
    for (const HardwareRecord& record : hardwareTable) {
        if (record.hardware == 0) break;
        if (record.hardware != hardware) continue;
        if (letter != '\0' && std::strchr(record.valid, letter) == nullptr) continue;
        for (const long number : numbersOf(record.fw))
            if (number == version) return true;
        return false;
    }
    return hardware == version;
}
