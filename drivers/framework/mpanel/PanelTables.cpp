// The tables of the panel plug-in: one model, the nineteen system variables as
// its areas, the fourteen data formats, and the settings and project data
// that decide what is offered.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "PanelVariables.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/PluginModule.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace panel {
namespace {

// The upper bound for index and data entry in the page-numbered rows PRS, RAC, RKY and RPS, so
// PRS40000 lies outside the table.
constexpr WORD kPages = 32767;

// A row's position is its variable number, so the rows must stay in the order of enum Variable.
// PAS stands at position 6, kPassword: area code 18, neutral length 3, index 2 to 9. The empty row
// 0 has a null mnemonic.
const std::array<VariableRow, kVariableCount + 1> kRows = {{
    {},
    {"RFS", 1, 4, 1, 1, 1, 1, 2, 2, kWord, false},
    {"PRS", 2, 4, 1, kPages, 1, kPages, 2, 2, kWord, true},
    {"RAC", 3, 4, 1, kPages, 1, kPages, 2, 2, kWord, true},
    {"DES", 16, 4, 1, 1, 1, 1, 2, 2, kWord, false},
    {"DEF", 17, 4, 1, 1, 1, 1, 2, 2, kWord, false},
    {"PAS", 18, 3, 2, 9, 2, 9, 2, 2, kWord, true},
    {"LNG", 32, 4, 1, 1, 1, 1, 1, 1, kByte, false},
    {"4TH", 48, 4, 1, 1, 1, 1, 1, 2, kWord, false},
    {"RKY", 5, 4, 1, kPages, 1, kPages, 2, 2, kWord, true},
    {"RPS", 6, 4, 1, kPages, 1, kPages, 2, 2, kWord, true},
    {"PTS", 49, 4, 1, 1, 1, 1, 2, 2, kWord, false},
    {"MIR", 64, 4, 1, 1, 1, 1, 1, 4, kDword, false},
    {"BKP", 80, 2, 1, 1, 1, 1, 1, 1, kByte, false},
    {"PP1", 96, 4, 1, 1, 0, 2, 1, 1, kByte, false},
    {"PP2", 97, 4, 1, 1, 0, 2, 1, 1, kByte, false},
    {"PP3", 98, 4, 1, 1, 1, 7, 1, 1, kByte, false},
    {"PP4", 99, 4, 1, 1, 1, 7, 1, 1, kByte, false},
    {"TST", 65, 3, 0, 25, 0, 18, 1, 1, kWord, true},
    {"TSD", 66, 5, 1, 25, 0, 18, 1, 0, kWord, true},
}};

// The project record's trigger list: {count, address of the 61-byte records}.
constexpr std::size_t kProjectTriggers = 987;
constexpr std::size_t kTriggerRecordSize = 61;

// A key missing from the file reads as 0, so under its own name the plug-in offers Forth only when
// the file enables it, although the member default is true.
Settings readSettings() {
    Settings settings;
    char path[1024] = {};
    GetModuleFileName(plc::PluginModule(), path, sizeof path);
    std::string upper(path);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // Settings are read only under the plug-in's own name; a renamed copy
    // keeps the defaults of an unnamed build (Forth on, ports off).
    if (upper.find("P32MPANEL.SO") == std::string::npos) return settings;
    // The folder is cut from the path as it was reported, not from the upper-case copy, because
    // file names can be case-sensitive.
    const std::string folder = std::string(path).substr(0, std::string(path).find_last_of("/\\") + 1);
    const std::string ini = folder + "pavimo32.ini";
    settings.portVariables = GetPrivateProfileInt("dORO", "EnableiPLC", 0, ini.c_str()) != 0;
    settings.forth = GetPrivateProfileInt("Forth", "EnableForth", 0, ini.c_str()) != 0;
    return settings;
}

// Read when the module is loaded, before any export runs.
const Settings& loadedSettings = PanelSettings();

// Yields zero when the value does not fit into the bytes, so an unresolved block reads as a count
// or address of 0. The copy also copes with unaligned places, such as the second trigger record at
// 61.
template <typename T>
T readAt(std::span<const BYTE> bytes, std::size_t at) {
    T value{};
    if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

}  // namespace

// A number above 19 falls back to row 0, so the reference is valid for whatever WORD comes in.
const VariableRow& Row(WORD variable) { return kRows[variable <= kVariableCount ? variable : 0]; }

// The static is filled on the first call and kept, so a later change to the file has no effect on
// a loaded module.
const Settings& PanelSettings() {
    static const Settings settings = readSettings();
    return settings;
}

// The checks on the port variables rely on 14 to 17 being consecutive in the enum.
bool IsOffered(WORD variable) {
    if (variable < 1 || variable > kVariableCount) return false;
    const Settings& s = PanelSettings();
    if (variable == kForth) return s.forth;
    // The port variables and the time scheduler come with the iPLC feature.
    if (variable >= kPlcPortMode && variable <= kPcPortModule) return s.portVariables;
    if (variable == kSchedulerSelector || variable == kScheduler) return s.portVariables;
    return true;
}

// One record for the whole module, zero until the host sets it; callers get a reference and see
// each other's writes.
ProjectData& CurrentProjectData() {
    static ProjectData data;
    return data;
}

// A count of 0 or -3 gives 1, which keeps the maximum from falling below the row's minimum of 1.
LONG LanguageMaximum() { return std::max<LONG>(CurrentProjectData().languages, 1); }

// The length is bounded by the resolved block, so a name without a terminator ends with its block.
std::string VariableName(const tagFIELDREC& field) {
    const auto bytes = win32::resolve(field.variableName);
    if (bytes.empty()) return {};
    const char* text = reinterpret_cast<const char*>(bytes.data());
    return std::string(text, strnlen(text, bytes.size()));
}

std::size_t TriggerCount(const sPROJECT* project) {
    if (project == nullptr) return 0;
    VADDR list = 0;
    std::memcpy(&list, reinterpret_cast<const BYTE*>(project) + kProjectTriggers, sizeof list);
    return readAt<DWORD>(win32::resolve(list, 8), 0);
}

// The trigger counts from 0. An empty result is ambiguous, so found tells a trigger outside the
// list from a listed one without a name.
std::string TriggerName(const sPROJECT* project, WORD trigger, bool& found) {
    found = false;
    if (project == nullptr) return {};
    VADDR list = 0;
    std::memcpy(&list, reinterpret_cast<const BYTE*>(project) + kProjectTriggers, sizeof list);
    const auto head = win32::resolve(list, 8);
    const DWORD count = readAt<DWORD>(head, 0);
    if (trigger >= count) return {};
    // Asks for the records only up to the wanted one: trigger 2 needs 3 * 61 = 183 bytes, and its
    // name address lies at 122.
    const auto records = win32::resolve(readAt<VADDR>(head, 4), (trigger + 1u) * kTriggerRecordSize);
    if (records.size() < (trigger + 1u) * kTriggerRecordSize) return {};
    const auto name = win32::resolve(readAt<VADDR>(records, trigger * kTriggerRecordSize));
    found = true;
    if (name.empty()) return {};
    return std::string(reinterpret_cast<const char*>(name.data()), strnlen(reinterpret_cast<const char*>(name.data()), name.size()));
}

}  // namespace panel
