// The exports of the INI-driven inverters beside the framework's: reading the
// INI file again, and the controller string that names the project's model.
#include <cstring>
#include <string>

#include "InverterFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ProjectModel.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"

using namespace plc;
using namespace plc::inverter;

WIN32_EXPORT BOOL ExpDoSpecialInit() { return LoadParameterIni(); }

DWORD ExpConvertPLCStringProject2PLC(char* text, sPROJECT* project) {
    if (text == nullptr || project == nullptr) return 0;
    WORD model = ProjectModel(*project);
    std::string name;
    if (!ModelText(model, name)) {
        model = 1;
        ModelText(model, name);
    }
    const std::string value = std::string(ThisMember().familyText) + "-" + name;
    std::memcpy(text, value.c_str(), value.size() + 1);
    return static_cast<DWORD>(value.size() + 1);
}

const char* ExpConvertPLCStringPLC2Project(const char* stored, sPROJECT* project) {
    if (project == nullptr) return nullptr;
    SetProjectModel(*project, 1);
    if (stored == nullptr) return nullptr;
    for (WORD model = 1; model <= driverDescription().modelCount; ++model) {
        std::string name;
        // A model without a text names nothing, so it cannot match every stored string.
        if (!ModelText(model, name) || name.empty()) continue;
        if (const char* found = std::strstr(stored, name.c_str())) {
            SetProjectModel(*project, model);
            return found;
        }
    }
    return nullptr;
}
