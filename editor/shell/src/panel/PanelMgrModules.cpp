// The panel manager's view of the panel model: the I/O modules the main INI
// file lists, and the firmware type and memory block size that the current
// panel model file gives.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "shell/app/Managers.h"
#include "pageview/views/MirakWindow.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/ini.h"

namespace {

// The decimal number at the start of the text; false when there is none.
bool LeadingNumber(const std::string& text, long& value) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    value = parsed;
    return true;
}

// The panel model of the open project's display model, else the data
// model's current one.
const CPanelDisplayData* CurrentPanel() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
    if (display != nullptr && display->GetPanelDisplayData() != nullptr) return display->GetPanelDisplayData();
    return model::CurrentPanelModel();
}

// The model file of the current panel model, in the program's "Panels"
// folder; empty when the panel model names none.
std::string CurrentModelFilePath() {
    const CPanelDisplayData* panel = CurrentPanel();
    if (panel == nullptr || panel->GetModelFileName().empty()) return {};
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    const std::filesystem::path path =
        std::filesystem::path(ini.GetString()).parent_path() / "Panels" / panel->GetModelFileName();
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace

CPanelMgr::CPanelMgr(CWnd* owner) : CPavMgr(owner) {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    if (!ini.IsEmpty()) m_ioModules = ReadIOModules(ini.GetString());
}

sIOMODULE CPanelMgr::ParseIOModule(const std::string& text) {
    sIOMODULE module;
    // The parts between the commas, in order: code, name, inputs, outputs.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 4) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    long value = 0;
    if (LeadingNumber(parts[0].substr(0, 4), value) && value >= 0 && value <= 0xFFFF)
        module.code = static_cast<WORD>(value);
    if (parts.size() > 1) {
        // The name is one word: it ends at the first blank.
        const std::string& name = parts[1];
        const std::size_t length = std::min<std::size_t>(name.find(' ') == std::string::npos ? name.size()
                                                                                           : name.find(' '),
                                                         sizeof module.name - 1);
        std::memcpy(module.name, name.data(), length);
    }
    if (parts.size() > 2 && LeadingNumber(parts[2], value)) module.inputBytes = static_cast<WORD>(value);
    if (parts.size() > 3 && LeadingNumber(parts[3], value)) module.outputBytes = static_cast<WORD>(value);
    return module;
}

std::vector<sIOMODULE> CPanelMgr::ReadIOModules(const std::string& iniFile) {
    char text[256] = {};
    GetPrivateProfileString("IOModules", "NumModules", "0", text, sizeof text, iniFile.c_str());
    long count = 0;
    // A count that does not parse, or an absurd one, lists no module.
    if (!LeadingNumber(text, count) || count <= 0 || count > 1000) return {};
    std::vector<sIOMODULE> modules(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%ld", i);
        GetPrivateProfileString("IOModules", key, "", text, sizeof text, iniFile.c_str());
        modules[static_cast<std::size_t>(i)] = ParseIOModule(text);
    }
    return modules;
}

std::string CPanelMgr::GetModelFilePath() const { return CurrentModelFilePath(); }

WORD CPanelMgr::GetFirmwareType() const {
    // The open project's display model keeps the reader of its model file.
    CPavimoDoc* doc = PavGetCurrentDoc();
    CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
    if (display != nullptr) {
        const model::CPanelFile* file = display->GetPanelFile();
        if (file == nullptr) return 0;
        const std::vector<WORD> types = file->FirmwareTypes();
        return types.empty() ? 0 : types.front();
    }
    const std::string path = CurrentModelFilePath();
    if (path.empty()) return 0;
    const std::vector<WORD> types = model::CPanelFile(path).FirmwareTypes();
    return types.empty() ? 0 : types.front();
}

int CPanelMgr::GetBlockSize() const {
    const std::string path = CurrentModelFilePath();
    const CPanelDisplayData* panel = CurrentPanel();
    if (path.empty() || panel == nullptr) return 0;
    const model::NumberList list = model::CPanelFile(path).GetList("BlockSize", panel->GetFirmwareVersion());
    if (!list.defaultIndex) return 0;
    const std::optional<LONG> item = list.At(*list.defaultIndex);
    if (!item || *item < 0 || *item > 0xFFFF) return 0;
    return static_cast<int>((*item + 1) * 32768);
}
