// Model names for lists and reports, and the controller string that names
// a project's model in the panel image.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ProjectModel.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

using namespace plc;

namespace {

constexpr UINT kModelNameBase = 300;
constexpr std::size_t kModelNameSize = 127;
constexpr std::size_t kMaxListedModels = 127;
constexpr std::size_t kProjectModelWord = offsetof(sPROJECT, targetSetup) + offsetof(sTARGSETUP, plcSetup) + 1;

std::string modelName(WORD model) {
    std::string name;
    if (const auto named = driverDescription().hooks.modelName) {
        if (!named(model, name)) name.clear();
    } else {
        name = LoadDriverString(kModelNameBase + model);
    }
    if (name.size() > kModelNameSize) name.resize(kModelNameSize);
    return name;
}

std::string controllerString(WORD model) {
    char entry[kPlcStringSize + 1] = {};
    GetModelPlcString(model, entry);
    return std::string(driverDescription().familyText ? driverDescription().familyText : "") + "-" + entry;
}

LONG packedSize(std::size_t nameBytes, std::size_t count) {
    return static_cast<LONG>((static_cast<DWORD>(nameBytes & 0xFFFF) << 16) | (count & 0xFFFF));
}

// The models of the member's list order first, in that order, then the rest
// by id.
void orderModels(std::vector<WORD>& models) {
    const std::span<const WORD> order = driverDescription().variants.setup.modelOrder;
    std::stable_sort(models.begin(), models.end(), [&](WORD a, WORD b) {
        const auto rank = [&](WORD model) {
            return static_cast<std::size_t>(std::find(order.begin(), order.end(), model) - order.begin());
        };
        return rank(a) < rank(b);
    });
}

}  // namespace

WORD plc::ProjectModel(const sPROJECT& project) {
    WORD model;
    std::memcpy(&model, reinterpret_cast<const BYTE*>(&project) + kProjectModelWord, sizeof model);
    return model;
}

void plc::SetProjectModel(sPROJECT& project, WORD model) {
    std::memcpy(reinterpret_cast<BYTE*>(&project) + kProjectModelWord, &model, sizeof model);
}

PLC_OVERRIDABLE void ExpSetPLCModel(int model, uPLCSETUP* setup) {
    if (setup) setup->common.model = static_cast<WORD>(model);
}

PLC_OVERRIDABLE BOOL ExpGetModelName(sSETUPNETINFO* setup, WORD nodeKey, char* buffer, int size) {
    if (setup == nullptr || buffer == nullptr || size <= 0) return FALSE;
    const auto* asSetup = reinterpret_cast<const uPLCSETUP*>(setup);
    WORD model = asSetup->common.model;
    sNETNODEREC node{};
    if (ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(setup), TRUE, nodeKey, &node))
        model = reinterpret_cast<const uPLCSETUP*>(&node)->common.model;
    const std::string name = modelName(model);
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return TRUE;
}

PLC_OVERRIDABLE LONG ExpGetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names) {
    std::vector<WORD> models;
    if (setup) {
        models.push_back(WORD{setup->common.model});
    } else {
        const std::size_t count = std::min<std::size_t>(driverDescription().modelCount, kMaxListedModels);
        const DWORD listed = driverDescription().variants.setup.listedModels;
        for (std::size_t model = 1; model <= count; ++model)
            if (listed == 0 || (model < 32 && (listed & (1u << model)))) models.push_back(static_cast<WORD>(model));
        orderModels(models);
    }
    std::size_t nameBytes = 0;
    for (const WORD model : models) nameBytes += modelName(model).size() + 1;
    if (ids == nullptr || names == nullptr) return packedSize(nameBytes, models.size());
    for (const WORD model : models) {
        *ids++ = model;
        const std::string name = modelName(model);
        std::memcpy(names, name.c_str(), name.size() + 1);
        names += name.size() + 1;
    }
    return setup ? 1 : static_cast<LONG>(models.size());
}

PLC_OVERRIDABLE DWORD ExpConvertPLCStringProject2PLC(char* text, sPROJECT* project) {
    if (text == nullptr || project == nullptr) return 0;
    WORD model = ProjectModel(*project);
    if (!IsValidModel(model)) model = GetDefaultModel();
    const std::string value = controllerString(model);
    std::memcpy(text, value.c_str(), value.size() + 1);
    return driverDescription().variants.setup.controllerStringLength ? static_cast<DWORD>(value.size() + 1) : 0;
}

PLC_OVERRIDABLE const char* ExpConvertPLCStringPLC2Project(const char* stored, sPROJECT* project) {
    if (project == nullptr) return nullptr;
    SetProjectModel(*project, GetDefaultModel());
    if (stored == nullptr) return nullptr;
    for (WORD model = 1; model <= driverDescription().modelCount; ++model) {
        char entry[kPlcStringSize + 1] = {};
        // A model without a controller string names nothing, so it cannot
        // match every stored string.
        if (!GetModelPlcString(model, entry)) continue;
        if (const char* found = std::strstr(stored, entry)) {
            SetProjectModel(*project, model);
            return found;
        }
    }
    return nullptr;
}
