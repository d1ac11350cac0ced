#include "shell/controllers/PluginFieldDriver.h"

#include <cstddef>
#include <string>
#include <utility>

#include "afxui/afxwin.h"
#include "controllers/NodeSetups.h"
#include "mec/LogicalAddressText.h"
#include "mec/MECPlcDriver.h"
#include "sPROJECT.h"
#include "shell/app/Managers.h"
#include "shell/project/ProjectData.h"

namespace {

class PluginFieldDriver : public model::FieldDriver {
public:
    explicit PluginFieldDriver(std::unique_ptr<MECPlcDriver> driver) : driver_(std::move(driver)) {}
    ~PluginFieldDriver() override { driver_->FreeDrivers(); }

    void SetPlcSetup(const uPLCSETUP& setup) override { driver_->SetPlcSetup(&setup); }
    std::string GetLogicalAddress(uPLCADR& address) override {
        return LogicalAddressText(*driver_, driver_->GetPlcSetupPtr(), address);
    }
    std::string GetLogicalAddressFull(uPLCADR& address, BYTE option, int option2, int option3) override {
        char text[kAddressText] = {};
        driver_->GetLogicalAddress(text, driver_->GetPlcSetupPtr(), &address, option, option2, option3, g_pProject);
        text[sizeof text - 1] = '\0';
        return text;
    }
    WORD GetDataFormat(uPLCADR& address) override {
        WORD format = 0;
        driver_->GetDataFormat(format, &address);
        return format;
    }
    std::string GetDataFormatName(WORD format) override {
        CString name;
        driver_->GetDataFormatStringFromId(format, name);
        return name.GetString();
    }
    bool IsInternalDriver() override { return driver_->IsInternalDriver() != FALSE; }
    BYTE GetPlcType() override { return driver_->GetPlcType(); }
    void InitPlcDefaults(sTARGSETUP&, tagFIELDREC&) override {}
    void SetFullRange(sDISPFORMAT&, uPLCADR&) override {}
    void FixNumericBase(tagFIELDREC& field) override { driver_->FixNumericbase(driver_->GetPlcSetupPtr(), &field); }
    WORD GetPreferredDataFormat(uPLCADR& address) override {
        WORD format = 0;
        driver_->GetPreferredDataFormat(format, driver_->GetPlcSetupPtr(), &address);
        return format;
    }
    void SetDataFormat(uPLCADR& address, WORD format) override { driver_->SetDataFormat(format, &address); }
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return false; }
    WORD GetDataFormatIdFromString(const std::string& name) override {
        WORD id = 0;
        return driver_->GetDataFormatIdFromString(id, name.c_str()) ? id : WORD{0};
    }
    bool UseTagforAllFormats() override { return driver_->UseTagforAllFormats() != FALSE; }
    bool UseCustomTagValidation() override { return driver_->UseCustomTagValdiation() != FALSE; }
    bool IsCompatibleTag(const std::string& tagAddress, WORD format, uPLCADR& address) override {
        std::string text = tagAddress;
        return driver_->IsCompatibleTag(text.data(), format, driver_->GetPlcSetupPtr(), &address) != FALSE;
    }
    bool IsASCIIDataFormat(WORD format) override {
        uPLCADR probe{};
        driver_->SetDataFormat(format, &probe);
        return driver_->IsASCIIDataFormat(&probe) != FALSE;
    }

private:
    static constexpr std::size_t kAddressText = 260;
    std::unique_ptr<MECPlcDriver> driver_;
};

// `loadedOnly`: a manager that answers with a plug-in module it could not load
// gives no driver either.
std::unique_ptr<model::FieldDriver> loadDriver(WORD protocolCode, bool loadedOnly) {
    auto driver = std::make_unique<MECPlcDriver>();
    if (!g_pControllerMgr || g_pControllerMgr->LoadDriverForProtocol(nullptr, protocolCode, *driver) == 0 ||
        (loadedOnly && !driver->IsValid())) {
        driver->FreeDrivers();
        return nullptr;
    }
    return std::make_unique<PluginFieldDriver>(std::move(driver));
}

}  // namespace

std::unique_ptr<model::FieldDriver> LoadPluginFieldDriver(WORD protocolCode) { return loadDriver(protocolCode, false); }

std::unique_ptr<model::FieldDriver> LoadPluginAddressTextDriver(const uPLCADR& address) {
    auto driver = loadDriver(address.record.protocolCode, true);
    if (!driver || !g_pProject) return driver;
    // The node's own setup, as the block dialog and the interface sheet
    // write the address: a node on a panel network may run another setup
    // than the project's first controller.
    uPLCADR copy = address;
    uPLCSETUP setup{};
    const auto* first = reinterpret_cast<const uPLCSETUP*>(g_pProject->targetSetup.plcSetup);
    if (controllers::GetAddressNodeSetup(*first, copy, setup)) driver->SetPlcSetup(setup);
    return driver;
}
