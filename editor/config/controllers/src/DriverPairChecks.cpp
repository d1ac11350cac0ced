#include "controllers/DriverPairChecks.h"

#include <memory>
#include <optional>

#include "model/panel/DriverPairRules.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/ProtocolHost.h"
#include "tagFIELDREC.h"
#include "win32/messagebox.h"

namespace {

constexpr const char* kNoDriver = "Unable to load the driver for First protocol";
constexpr const char* kSwitchQuestion =
    "You are switching to a different PLC. Address information may be lost. Continue ?";

// A plug-in loaded by project code for one check.
struct CheckedDriver {
    explicit CheckedDriver(WORD code) : driver(model::CurrentProtocolHost().LoadDriverByType(code)) {
        if (driver) {
            sSPROTINFO info{};
            flags = model::DriverPairFlags(driver->GetPanelDriverImage(info));
        }
    }
    bool loaded() const { return driver != nullptr; }

    std::unique_ptr<model::ProtocolDriver> driver;
    std::optional<BYTE> flags;  // none without a panel-side driver
};

// Both plug-ins of a pair; false, with the message, when one cannot be
// loaded.
bool LoadPair(const CheckedDriver& first, const CheckedDriver& second, std::string& message) {
    if (first.loaded() && second.loaded()) return true;
    message = kNoDriver;
    return false;
}

}  // namespace

BOOL CheckDoubleProtocol(WORD code1, WORD code2, CString* message) {
    const model::PairPanel panel = model::CurrentPairPanel();
    if (model::PanelTakesAnyPair(panel)) return TRUE;
    const CheckedDriver first(code1), second(code2);
    std::string text;
    bool ok = LoadPair(first, second, text);
    if (ok && first.flags && second.flags) ok = model::CheckDoubleProtocolFlags(*first.flags, *second.flags, panel, text);
    if (message != nullptr && !text.empty()) *message = text.c_str();
    return ok ? TRUE : FALSE;
}

namespace controllers {

bool CheckNetworkPair(WORD code1, WORD code2, int networkKind, int order, std::string& message) {
    const model::PairPanel panel = model::CurrentPairPanel();
    const CheckedDriver first(code1), second(code2);
    // The panel that takes any pair needs no drivers for the double
    // protocol rules; the network rules read what could be loaded.
    if (!model::PanelTakesAnyPair(panel) && !LoadPair(first, second, message)) return false;
    if (!first.flags || !second.flags) return true;
    return model::CheckNetworkPairFlags(*first.flags, *second.flags, panel, networkKind, order, message);
}

bool CheckNetworkControllers(WORD code1, WORD code2, bool checkSerialPort) {
    const CSecProtocolData* second = model::CurrentSecProtocol();
    if (second == nullptr || !second->IsInUse()) return true;
    const CheckedDriver a(code1), b(code2);
    if (!a.flags || !b.flags) return true;
    return model::CheckNetworkControllerFlags(*a.flags, *b.flags, model::CurrentPairPanel(), checkSerialPort);
}

bool UsesEthernet(WORD code) {
    const CheckedDriver driver(code);
    return driver.flags && (*driver.flags & DRIVER_PAIR_ETHERNET) != 0;
}

void SetSecondProtocol(WORD code) {
    CSecProtocolData* second = model::CurrentSecProtocol();
    if (model::GetCurrentDoc() == nullptr || second == nullptr) return;
    if (model::CurrentFieldHost().HasNetworkNodes() || !model::PanelHasDoubleProtocol()) return;
    const bool enabled = second->used == 1;
    if (code == 0) {
        if (enabled) second->used = 0;
        return;
    }
    if (enabled && second->controllerType == code) return;
    if (MessageBox(nullptr, kSwitchQuestion, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    auto driver = model::CurrentProtocolHost().LoadDriverByType(code);
    if (!driver) return;
    tagFIELDREC scratch{};
    driver->InitPlcDefaults(second->setup, scratch);
    second->used = 1;
    second->controllerType = code;
}

}  // namespace controllers
