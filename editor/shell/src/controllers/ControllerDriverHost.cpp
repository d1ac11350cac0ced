#include "shell/controllers/ControllerDriverHost.h"

#include <cstring>
#include <vector>

#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "pageview/views/MirakWindow.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "sSETUPNETINFO.h"
#include "shell/project/ProjectData.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kModelNameSize = 64;
// The wrapper's default request of a controller setup filled with a
// plug-in's defaults.
constexpr unsigned short kDefaultsRequest = 0;

// One plug-in behind the driver wrapper. A driver made on the kept module
// only borrows it; one the wrapper loaded is released with it.
class WrappedDriver : public model::ProtocolDriver {
public:
    explicit WrappedDriver(HINSTANCE kept) : driver_(kept) {}
    WrappedDriver() = default;
    ~WrappedDriver() override { driver_.FreeDrivers(); }
    WrappedDriver(const WrappedDriver&) = delete;
    WrappedDriver& operator=(const WrappedDriver&) = delete;

    MECPlcDriver& Wrapper() { return driver_; }

    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO& info) override {
        char* data = nullptr;
        const LONG size = driver_.GetQuenBinaryResource(&data, &info);
        std::vector<BYTE> image;
        // The plug-in states the size; only what its block really holds is
        // taken.
        if (data != nullptr && size > 0)
            if (const VADDR address = win32::addressOf(data); address != 0) {
                const auto bytes = win32::resolve(address, static_cast<std::size_t>(size));
                image.assign(bytes.begin(), bytes.end());
            }
        driver_.FreeQuenBinaryResource();
        return image;
    }
    BYTE GetPlcType() override { return driver_.GetPlcType(); }
    std::string GetFileName() override {
        CString name;
        return driver_.GetDLLName(name) ? name.GetString() : std::string{};
    }
    void InitPlcDefaults(uPLCSETUP& setup, tagFIELDREC& scratch) override {
        driver_.InitPlcDefaults(nullptr, &setup, &setup, &scratch, kDefaultsRequest);
    }
    std::string GetDescription() override {
        CString name;
        return driver_.GetDriverName(name) ? name.GetString() : std::string{};
    }
    std::string GetModelName(const uPLCSETUP& setup) override {
        sSETUPNETINFO info{};
        std::memcpy(&info, &setup, sizeof info);
        char text[kModelNameSize + 1] = {};
        if (!driver_.GetModelName(&info, info.nodeKey, text, static_cast<int>(kModelNameSize))) return {};
        return text;
    }
    int GetModelNumber(const uPLCSETUP& setup) override {
        uPLCSETUP copy = setup;
        return driver_.GetModelNumber(&copy, GetModelName(setup).c_str());
    }
    std::string GetAddressText(const uPLCSETUP& setup) override {
        uPLCSETUP copy = setup;
        CString text;
        return driver_.GetPLCNodeStringAsIP(&copy, text) ? text.GetString() : std::string{};
    }
    bool IsRDAPermitted(const uPLCSETUP&) override { return driver_.IsRDAPermitted(); }
    bool IsInternalDriver() override { return driver_.IsInternalDriver() != FALSE; }
    bool IsCoDeSysDriver() override { return driver_.IsCodeSysDriver() != FALSE; }
    bool IsQEMQMOVEDriver() override { return driver_.IsQEMQMOVEDriver() != FALSE; }
    bool IsPLCParamDataDriver() override { return driver_.IsPLCParamDataDriver() != FALSE; }
    void SetQEMCheckSum(uPLCSETUP& setup, DWORD checksum, bool isNew) override {
        driver_.SetQEMCheckSum(&setup, checksum, isNew ? 1 : 0);
    }
    void SetPLCParamData(uPLCSETUP& setup, const std::string& data) override {
        std::vector<char> text(data.begin(), data.end());
        text.push_back('\0');
        driver_.SetPLCParamData(&setup, static_cast<DWORD>(data.size()), text.data());
    }

private:
    MECPlcDriver driver_;
};

std::unique_ptr<model::ProtocolDriver> validOrNone(std::unique_ptr<WrappedDriver> driver) {
    if (!driver->Wrapper().IsValid()) return nullptr;
    return driver;
}

const CPlcInfo* installedInfo(CPlcInfoList& list, WORD controllerType) {
    if (controllerType == 0 || controllerType > 0xFF) return nullptr;
    list.InsertClientInfo(TRUE);
    list.Load(FALSE);
    return list.FindVersion(static_cast<unsigned char>(controllerType));
}

}  // namespace

std::unique_ptr<model::ProtocolDriver> CControllerDriverHost::LoadFirstProtocolDriver() {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (kept == nullptr) return nullptr;
    return std::make_unique<WrappedDriver>(kept);
}

std::unique_ptr<model::ProtocolDriver> CControllerDriverHost::LoadDriverByType(WORD controllerType) {
    auto driver = std::make_unique<WrappedDriver>();
    if (controllerType == 0 || !driver->Wrapper().LoadDriver(static_cast<unsigned short>(controllerType))) return nullptr;
    return validOrNone(std::move(driver));
}

std::unique_ptr<model::ProtocolDriver> CControllerDriverHost::LoadDriverFile(const std::string& fileName) {
    auto driver = std::make_unique<WrappedDriver>();
    if (fileName.empty()) return nullptr;
    driver->Wrapper().LoadDriver(CString(fileName.c_str()));
    return validOrNone(std::move(driver));
}

std::unique_ptr<model::ProtocolDriver> CControllerDriverHost::LoadInternalControllerDriver() {
    auto driver = std::make_unique<WrappedDriver>();
    driver->Wrapper().LoadInternalDriver();
    return validOrNone(std::move(driver));
}

bool CControllerDriverHost::IsDriverInstalled(WORD controllerType) {
    CPlcInfoList list;
    return installedInfo(list, controllerType) != nullptr;
}

std::string CControllerDriverHost::GetDriverFilePart(WORD controllerType) {
    CString file, description;
    CPlcInfo::GetDriverDetails(file, description, controllerType);
    return file.GetString();
}

std::string CControllerDriverHost::GetDriverDescription(WORD controllerType) {
    CString file, description;
    CPlcInfo::GetDriverDetails(file, description, controllerType);
    return description.GetString();
}

int CControllerDriverHost::GetFirstFirmwareType() {
    // The open project's panel model file, as its display model keeps it.
    if (CPavimoDoc* doc = PavGetCurrentDoc())
        if (CMirakWindow* display = doc->GetMirakWindow())
            if (const model::CPanelFile* file = display->GetPanelFile()) {
                const std::vector<WORD> types = file->FirmwareTypes();
                if (!types.empty()) return types.front();
            }
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel != nullptr ? panel->firmwareType : 0;
}
