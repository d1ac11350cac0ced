#include "controllers/DriverPreparation.h"

#include <cstring>
#include <span>

#include "win32/memory.h"

namespace controllers {

namespace {

constexpr WORD kForthCodes = 0xA000;
constexpr WORD kMemoryCodes = 0x4000;
constexpr WORD kInternalCodes = 0x8000;
constexpr WORD kInternalCodes2 = 0x9000;
constexpr WORD kSecondProtocolBit = 0x2000;
constexpr WORD kFirstProtocolBit = 0x1000;
// Internal memory a network node gets when the panel's own size does not
// apply to it.
constexpr DWORD kNodeInternalMemory = 8192;
// Node record bytes.
constexpr std::size_t kNodeProjectCode = 50;
constexpr std::size_t kNodeInternalFlag = 62;

WORD NodeProjectCode(const sNETNODEREC& node) {
    WORD code = 0;
    std::memcpy(&code, reinterpret_cast<const BYTE*>(&node) + kNodeProjectCode, sizeof code);
    return code;
}

static_assert(sizeof(sNETNODEREC) == sizeof(uPLCSETUP));

// The setup block's pointer to the internal controller record, and the
// record's setup after its size and controller choice words.
constexpr std::size_t kSetupBlockInternalController = 20;
constexpr std::size_t kInternalControllerRecordSetup = 4;

}  // namespace

int InternalControllerKind(const sTARGSETUP& setup) { return (setup.features1 >> 1) & 0x03; }

namespace {

// The bytes of the internal controller record's setup; empty without one.
std::span<BYTE> internalControllerSetupBytes(const sPROJECT& project) {
    const auto slot = win32::resolve(project.setupBlock + static_cast<VADDR>(kSetupBlockInternalController), sizeof(VADDR));
    if (slot.empty()) return {};
    VADDR record = 0;
    std::memcpy(&record, slot.data(), sizeof record);
    const auto bytes = win32::resolve(record, kInternalControllerRecordSetup + sizeof(uPLCSETUP));
    return bytes.empty() ? bytes : bytes.subspan(kInternalControllerRecordSetup, sizeof(uPLCSETUP));
}

}  // namespace

std::optional<uPLCSETUP> InternalControllerSetup(const sPROJECT& project) {
    const auto bytes = internalControllerSetupBytes(project);
    if (bytes.empty()) return std::nullopt;
    uPLCSETUP setup{};
    std::memcpy(&setup, bytes.data(), sizeof setup);
    return setup;
}

bool SetInternalControllerSetup(const sPROJECT& project, const uPLCSETUP& setup) {
    const auto bytes = internalControllerSetupBytes(project);
    if (bytes.empty()) return false;
    std::memcpy(bytes.data(), &setup, sizeof setup);
    return true;
}

bool DriverPreparation::SpecialControllersInUse() {
    return InternalControllerKind(project_.TargetSetup()) != 0 || project_.ForthProgram().has_value() ||
           project_.InternalMemorySize() != 0;
}

bool DriverPreparation::LoadDriverForProtocol(PreparedDriver& driver, WORD code) {
    if (project_.HasNetworkNodes()) return LoadNetworkNodeDriver(driver, code);
    if (SpecialControllersInUse()) return LoadSpecialDriver(driver, code);
    return LoadProtocolDriver(driver, code);
}

bool DriverPreparation::LoadSpecialDriver(PreparedDriver& driver, WORD code) {
    uPLCSETUP defaults{};
    if ((code & 0xFF00) == kForthCodes) {
        if (!driver.LoadForthDriver()) return false;
        driver.InitPlcDefaults(defaults);
        driver.SetPlcSetup(defaults);
        driver.InitForth(project_.ForthProgram().value_or(std::string()));
        return true;
    }
    if ((code & 0xF000) == kMemoryCodes) {
        if (!driver.LoadInternalMemoryBufferDriver()) return false;
        driver.InitPlcDefaults(defaults);
        driver.SetPlcSetup(defaults);
        DWORD size = project_.InternalMemorySize();
        // On a network the panel's own size belongs to its own node only.
        if (project_.HasNetworkNodes() && (project_.TargetSetup().networkNode != (code & 0x00FF) || size == 0))
            size = kNodeInternalMemory;
        driver.SetPanelInternalMemorySize(size);
        return true;
    }
    const WORD group = code & 0xF000;
    if (group == kInternalCodes || group == kInternalCodes2 || InternalControllerKind(project_.TargetSetup()) == 1) {
        if (!driver.LoadInternalDriver()) return false;
        if (const uPLCSETUP* internal = project_.InternalControllerSetup()) {
            driver.SetPlcSetup(*internal);
        } else {
            driver.InitPlcDefaults(defaults);
            driver.SetPlcSetup(defaults);
        }
        return true;
    }
    return LoadProtocolDriver(driver, code);
}

bool DriverPreparation::IsSpecialNode(WORD code) {
    const WORD toggled = code ^ kInternalCodes;
    std::optional<sNETNODEREC> node = project_.NetworkNode(toggled);
    if (!node) node = project_.NetworkNode(toggled | kFirstProtocolBit);
    if (!node) return false;
    return (reinterpret_cast<const BYTE*>(&*node)[kNodeInternalFlag] & 0x01) != 0;
}

bool DriverPreparation::LoadNetworkNodeDriver(PreparedDriver& driver, WORD code) {
    if (!project_.HasNetworkNodes()) return false;
    const WORD high = code & 0xFF00;
    if (high == kMemoryCodes) return LoadSpecialDriver(driver, code);
    if (high == kForthCodes || high == kInternalCodes) {
        if (IsSpecialNode(code)) return LoadSpecialDriver(driver, code);
        code ^= kInternalCodes;
    }
    if (code == 0) code = project_.FindProtocolNetNode();
    if (code == 0) return false;
    const std::optional<sNETNODEREC> node = project_.NetworkNode(code);
    if (!node) return false;
    std::memcpy(&nodeSetup_, &*node, sizeof nodeSetup_);
    const WORD nodeDriver = NodeProjectCode(*node);
    // Another panel: nothing of it runs here.
    if (nodeDriver == kNetworkClientCode) return false;
    if (!driver.LoadInstalledDriver(nodeDriver)) return false;
    if (driver.IsInternalOrForthDriver()) driver.InitPlcDefaults(nodeSetup_);
    driver.SetPlcSetup(nodeSetup_);
    return true;
}

bool DriverPreparation::LoadProtocolDriver(PreparedDriver& driver, WORD code) {
    const SecondProtocolSetup second = project_.SecondProtocol();
    if (second.enabled && (code & kSecondProtocolBit) != 0) {
        if (!driver.LoadInstalledDriver(second.projectCode)) return false;
        driver.SetPlcSetup(second.setup);
        return true;
    }
    driver.SetDriver(kept_);
    uPLCSETUP first{};
    std::memcpy(&first, project_.TargetSetup().plcSetup, sizeof first);
    driver.SetPlcSetup(first);
    return kept_ != nullptr;
}

bool DriverPreparation::LoadDriverForFieldAddress(PreparedDriver& driver, uPLCADR& address,
                                                  const std::function<void(uPLCADR&)>& updateFlags) {
    if (project_.HasNetworkNodes() && (address.record.protocolCode & 0x0FFF) == 0)
        address.record.protocolCode = project_.FindProtocolNetNode();
    if (LoadDriverForProtocol(driver, address.record.protocolCode)) return true;
    if (updateFlags) updateFlags(address);
    return LoadDriverForProtocol(driver, address.record.protocolCode);
}

}  // namespace controllers
