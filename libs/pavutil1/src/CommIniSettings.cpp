// The four serial parameters of the PC link in an INI section: "BaudRate"
// (a rate such as 9600), "DataBits" (7 or 8), "Parity" (one of the record's
// parity names) and "StopBits" (1 or 2). A missing or invalid value keeps that
// part of the settings byte.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommParameters.h"
#include "SerialSettings.h"
#include "win32/ini.h"

namespace {

constexpr int kParityTextSize = 50;  // at most 49 characters
// How many leading characters of each parity name must match: none, odd, even.
constexpr std::size_t kParityCompareLength[3] = {4, 3, 4};

constexpr const char* kMissing = "";

// The key's number, -1 when the key is missing or holds no number.
long readNumber(const sPORTSETUP& setup, const char* key) {
    std::array<char, 32> text{};
    GetPrivateProfileString(setup.iniSection, key, kMissing, text.data(), text.size(), setup.iniFile);
    char* end = nullptr;
    const long value = std::strtol(text.data(), &end, 10);
    return end == text.data() ? -1 : value;
}

bool readBaudRate(const sPORTSETUP& setup, BYTE& settings) {
    const auto index = pavutil1::baudIndexOfRate(readNumber(setup, "BaudRate"));
    if (!index) return false;
    settings = pavutil1::withBaudIndex(settings, *index);
    return true;
}

bool readDataBits(const sPORTSETUP& setup, BYTE& settings) {
    const long bits = readNumber(setup, "DataBits");
    if (bits != 7 && bits != 8) return false;
    settings = pavutil1::withEightDataBits(settings, bits == 8);
    return true;
}

bool readParity(const sPORTSETUP& setup, BYTE& settings) {
    if (!setup.parityNames) return false;
    std::array<char, kParityTextSize> text{};
    const char* fallback = setup.parityNames[0] ? setup.parityNames[0] : "";
    GetPrivateProfileString(setup.iniSection, "Parity", fallback, text.data(), text.size(), setup.iniFile);
    for (int parity = 0; parity < 3; ++parity) {
        const char* name = setup.parityNames[parity];
        if (name && std::strncmp(text.data(), name, kParityCompareLength[parity]) == 0) {
            settings = pavutil1::withParity(settings, parity);
            return true;
        }
    }
    return false;
}

bool readStopBits(const sPORTSETUP& setup, BYTE& settings) {
    const long bits = readNumber(setup, "StopBits");
    if (bits != 1 && bits != 2) return false;
    settings = pavutil1::withTwoStopBits(settings, bits == 2);
    return true;
}

bool write(const sPORTSETUP& setup, const char* key, const char* value) {
    return value && *value && WritePrivateProfileString(setup.iniSection, key, value, setup.iniFile);
}

const char* parityName(const sPORTSETUP& setup, int parity) {
    return setup.parityNames && parity <= 2 ? setup.parityNames[parity] : nullptr;
}

}  // namespace

extern "C" DWORD LoadIniCommParams(sPORTSETUP* setup) {
    if (!setup || !setup->settings) return 1;
    BYTE settings = *setup->settings;
    bool valid = readBaudRate(*setup, settings);
    valid = readDataBits(*setup, settings) && valid;
    valid = readParity(*setup, settings) && valid;
    valid = readStopBits(*setup, settings) && valid;
    *setup->settings = settings;
    return valid ? 0 : 1;
}

extern "C" DWORD WriteIniCommParams(sPORTSETUP* setup) {
    if (!setup || !setup->settings) return 1;
    const BYTE settings = *setup->settings;
    bool written = write(*setup, "BaudRate", pavutil1::baudName(setup->baudNames, pavutil1::baudIndexOf(settings)));
    written = write(*setup, "DataBits", pavutil1::hasEightDataBits(settings) ? "8" : "7") && written;
    written = write(*setup, "Parity", parityName(*setup, pavutil1::parityOf(settings))) && written;
    written = write(*setup, "StopBits", pavutil1::hasTwoStopBits(settings) ? "2" : "1") && written;
    return written ? 0 : 1;
}
