// The modems, the predefined SMS texts and the write-protection password of
// P32MPLC191.ini, read when the plug-in is first asked and again on every
// ExpDoSpecialInit.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "win32/module.h"

#include "FileFind.h"
#include "Sms.h"
#include "plcframework/IniModels.h"
#include "plcframework/PluginModule.h"
#include "plcframework/PlcExports.h"
#include "win32/messagebox.h"

namespace plc::sms {
namespace {

constexpr DWORD kPathSize = 255;
constexpr DWORD kValueSize = 4096;
constexpr std::size_t kCommandSize = 5;
constexpr std::size_t kIndicationTailSize = 11;
constexpr int kModemSections = 9;

std::string readValue(const std::string& section, const char* key, const char* path) {
    return ReadIniValue(path, section, key, kValueSize);
}

void initFailed() { MessageBox(nullptr, "Initialization failed!", "INI file", MB_OK); }

// A command of 1 to 5 characters; a longer one is ignored, not cut.
void storeCommand(BYTE* record, std::size_t at, const std::string& value) {
    if (value.empty() || value.size() > kCommandSize) return;
    std::memcpy(record + at, value.data(), value.size());
}

// "+CMTI=1,2": the text before "=" (within the first 6 characters) and the
// run of digits, "," and "=" from the "=" on.
void storeIndication(BYTE* record, const std::string& value) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals >= kCommandSize + 1) return;
    std::memcpy(record + 21, value.data(), equals);
    std::size_t length = 0;
    while (equals + length < value.size() && length < kIndicationTailSize) {
        const char c = value[equals + length];
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '=') break;
        ++length;
    }
    std::memcpy(record + 36, value.data() + equals, length);
}

void readModem(State& s, int k, const std::string& section, const char* path) {
    BYTE* record = s.modems[k].data();
    record[0] = static_cast<BYTE>(k);
    // "1" alone, white space around it, makes the modem the default one.
    if (IniFlag(readValue(section, "DefModel", path), '1', IniBlanks::WhiteSpace)) s.defaultModel = s.modelCount;
    static constexpr struct { const char* key; std::size_t at; } kCommands[] = {
        {"send", 1}, {"delete", 6}, {"service", 11}, {"list", 16}, {"MODE", 26}, {"ERROR", 31},
        {"NETREG", 47}, {"SIGNALQ", 52}};
    for (const auto& command : kCommands) storeCommand(record, command.at, readValue(section, command.key, path));
    storeIndication(record, readValue(section, "NEWSMSIND", path));
}

void readModems(State& s, const char* path) {
    s.modelCount = 1;
    s.defaultModel = 1;
    s.names = {};
    std::strcpy(s.names[1].data(), "User Defined");
    s.modems = {};
    const auto read = [&](int n, const std::string& section, const std::string& name) {
        if (!name.empty()) {
            auto& slot = s.names[s.modelCount];
            slot = {};
            std::memcpy(slot.data(), name.data(), std::min(name.size(), kModelNameSize - 1));
            readModem(s, n - 1, section, path);
        }
        ++s.modelCount;
    };
    ReadModelSections(path, "Modem", "Name", kModemSections, kValueSize, read);
}

bool readTexts(State& s, const char* path) {
    s.texts.clear();
    s.hasTexts = true;
    for (int n = 0;; ++n) {
        const std::string text = readValue("PredefinedSMS", ("SMS" + std::to_string(n)).c_str(), path);
        if (text.empty()) return true;
        if (s.texts.size() + text.size() + 2 >= kTextBufferSize) {
            initFailed();
            return false;
        }
        s.texts.push_back('\0');
        s.texts += text;
        s.texts.push_back('\0');
    }
}

// The first four characters; a value of blanks only (or blanks up to its
// last three characters) names no password and fails the reading.
bool readPassword(State& s, const char* path) {
    const std::string value = readValue("WRITEprotection", "Password", path);
    s.password.clear();
    if (value.empty()) return true;
    if (value[0] == ' ') {
        const std::size_t searched = value.size() > 3 ? value.size() - 3 : 0;
        if (value.find_first_not_of(' ') >= searched) {
            initFailed();
            return false;
        }
    }
    s.password = value.substr(0, 4);
    s.password.resize(4, '\0');
    return true;
}

bool g_read = false;

}  // namespace

State& state() {
    static State s = [] {
        State fresh;
        std::strcpy(fresh.names[1].data(), "User Defined");
        return fresh;
    }();
    return s;
}

bool ReadIniFile() {
    g_read = true;
    State& s = state();
    char path[kPathSize + 1] = {};
    if (!GetIniFileName(PluginModule(), path, kPathSize)) {
        s.iniMissing = true;
        // Model 1 stays, so the plug-in still answers for a project of it.
        s.modelCount = 2;
        s.modemsRead = false;
        return false;
    }
    s.iniMissing = false;
    readModems(s, path);
    s.modemsRead = true;
    if (!readTexts(s, path)) return false;
    return readPassword(s, path);
}

// Every load of the plug-in reads the file, also the editor's scan of the
// whole plug-in folder: a missing file is told when the user sets up the
// modem, once per process, not for each plug-in the scan passes.
void TellMissingIniFile() {
    State& s = state();
    if (!s.iniMissing || s.iniMissingShown) return;
    s.iniMissingShown = true;
    char name[kPathSize + 1] = {};
    GetModuleFileName(PluginModule(), name, kPathSize);
    std::string file = name;
    if (const auto slash = file.find_last_of("/\\"); slash != std::string::npos) file.erase(0, slash + 1);
    if (const auto dot = file.find_last_of('.'); dot != std::string::npos) file.erase(dot);
    const std::string text =
        "INI file \"" + file + ".ini\" not found in Pavimo directory.\nInvalid project parameters can appear.";
    MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
    initFailed();
}

void EnsureIniRead() {
    if (!g_read) ReadIniFile();
}

}  // namespace plc::sms

WIN32_EXPORT BOOL ExpDoSpecialInit();
BOOL ExpDoSpecialInit() { return plc::sms::ReadIniFile() ? TRUE : FALSE; }
