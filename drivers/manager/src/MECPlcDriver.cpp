// Loading, caching and releasing plug-in modules, the current module, the
// setup block and the driver-kind tests.
#include "mec/MECPlcDriver.h"

#include <cstring>

#include "PlcExportLookup.h"
#include "PluginFileName.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/DriverVersion.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"
#include "pavabout/CompanyKey.h"

namespace {

constexpr unsigned kInternalDriverDll = 89;
constexpr unsigned kInternalCoDeSysProxyRequest = 175;
constexpr unsigned short kInternalCoDeSysDll = 196;
constexpr const char* kSysVarDriverFile = "P32MPANEL.DLL";
constexpr const char* kInternalDriverFile = "P32MPLC089.DLL";
constexpr const char* kInternalMemoryBufferDriverFile = "P32MPLC204.DLL";
constexpr const char* kForthDriverFile = "P32MPLC108.DLL";
constexpr const char* kTerminalEmulatorFile = "P32MPLC027.DLL";
constexpr const char* kNoRdaDriverName = "NMEA 0183 ";
constexpr int kDriverNameSize = 255;

}  // namespace

MECPlcDriver::MECPlcDriver() = default;

MECPlcDriver::MECPlcDriver(HINSTANCE module) : module_(module) {}

MECPlcDriver::MECPlcDriver(const MECPlcDriver& other)
    : module_(other.module_), formatNames_(other.formatNames_), modules_(other.modules_) {
    if (other.setup_) setup_ = std::make_unique<std::array<BYTE, mec::kPlcSetupSize>>(*other.setup_);
}

MECPlcDriver& MECPlcDriver::operator=(const MECPlcDriver& other) {
    if (this == &other) return *this;
    module_ = other.module_;
    formatNames_ = other.formatNames_;
    modules_ = other.modules_;
    if (other.setup_) setup_ = std::make_unique<std::array<BYTE, mec::kPlcSetupSize>>(*other.setup_);
    else setup_.reset();
    return *this;
}

MECPlcDriver::~MECPlcDriver() = default;

BOOL MECPlcDriver::SetDriver(HINSTANCE module) {
    formatNames_.clear();
    module_ = module;
    return TRUE;
}

BOOL MECPlcDriver::LoadDriver(const CString& path) {
    formatNames_.clear();
    const auto cached = modules_.find(path.str());
    if (cached != modules_.end()) {
        module_ = cached->second;
        return TRUE;
    }
    if (path.IsEmpty()) {
        module_ = nullptr;
        return FALSE;
    }
    module_ = LoadLibrary(path);
    DoSpecialInit();
    // A failed load is cached too, so the same text is not tried again until
    // FreeDrivers; callers test IsValid after loading.
    modules_.emplace(path.str(), module_);
    return TRUE;
}

BOOL MECPlcDriver::LoadDriver(CPlcInfo* info) {
    if (info == nullptr || info->GetDLLName().IsEmpty()) return FALSE;
    return LoadDriver(info->GetDLLName());
}

BOOL MECPlcDriver::LoadDriver(unsigned short projectCode) {
    CPlcInfoList list(pavabout::kShippedCompanyKey);
    list.InsertClientInfo(TRUE);
    list.Load(FALSE);
    CPlcInfo* info = projectCode <= 255 ? list.FindVersion(static_cast<unsigned char>(projectCode)) : nullptr;
    if (info == nullptr) return FALSE;
    LoadDriver(info);
    return TRUE;
}

BOOL MECPlcDriver::LoadDriverByDllCode(unsigned short dllNumber) {
    return LoadDriver(CString(mec::pluginFileName(dllNumber).c_str()));
}

// The fixed driver files are looked for in the program folder only.
BOOL MECPlcDriver::loadByFixedName(const char* fileName) {
    const std::string found = win32::locateModuleFile(fileName);
    if (found.empty()) return FALSE;
    return LoadDriver(CString(found.c_str()));
}

BOOL MECPlcDriver::LoadSysVarDriver() {
    formatNames_.clear();
    return loadByFixedName(kSysVarDriverFile);
}

BOOL MECPlcDriver::LoadInternalDriver() { return loadByFixedName(kInternalDriverFile); }

BOOL MECPlcDriver::LoadInternalDriver(unsigned proxyTarget) {
    if (proxyTarget == kInternalDriverDll) return LoadInternalDriver();
    if (proxyTarget == kInternalCoDeSysProxyRequest) return LoadDriverByDllCode(kInternalCoDeSysDll);
    return FALSE;
}

BOOL MECPlcDriver::LoadInternalMemoryBufferDriver() { return loadByFixedName(kInternalMemoryBufferDriverFile); }

BOOL MECPlcDriver::LoadForthDriver() { return loadByFixedName(kForthDriverFile); }

void MECPlcDriver::FreeDrivers() {
    formatNames_.clear();
    for (const auto& [path, module] : modules_)
        if (module != nullptr) FreeLibrary(module);
    modules_.clear();
}

BOOL MECPlcDriver::SetPlcSetup(const uPLCSETUP* setup) {
    if (setup == nullptr) return FALSE;
    if (!setup_) setup_ = std::make_unique<std::array<BYTE, mec::kPlcSetupSize>>();
    std::memcpy(setup_->data(), setup, setup_->size());
    return TRUE;
}

BOOL MECPlcDriver::GetPlcSetup(uPLCSETUP* setup) const {
    if (!setup_ || setup == nullptr) return FALSE;
    std::memcpy(setup, setup_->data(), setup_->size());
    return TRUE;
}

uPLCSETUP* MECPlcDriver::GetPlcSetupPtr() {
    return setup_ ? reinterpret_cast<uPLCSETUP*>(setup_->data()) : nullptr;
}

BOOL MECPlcDriver::SupportsPropPages() const {
    return module_ != nullptr && GetProcAddress(module_, "AttachPLCFieldDialog") != nullptr;
}

bool MECPlcDriver::IsDprotoAddFileSupported() const {
    return module_ != nullptr && GetProcAddress(module_, "ExpBeforePrjSaveAndDownload") != nullptr &&
           GetProcAddress(module_, "ExpAfterPrjLoadAndUpload") != nullptr;
}

BOOL MECPlcDriver::IsDProtoSupported() {
    constexpr std::size_t kInterfaceKindOffset = 0x0F;
    char* data = nullptr;
    BYTE header[mec::kProtocolHeaderSize] = {};
    const LONG size = GetQuenBinaryResource(&data, reinterpret_cast<sSPROTINFO*>(header));
    // The plug-in states the size of what it handed out; a resource too short
    // to hold the interface byte is no double-protocol driver.
    bool readable = data != nullptr && size > static_cast<LONG>(kInterfaceKindOffset);
    // Resource data lies in a block of the address table: check it holds the
    // byte, whatever size the plug-in claimed.
    if (const VADDR address = readable ? win32::addressOf(data) : 0; address != 0)
        readable = !win32::resolve(address, kInterfaceKindOffset + 1).empty();
    const BOOL doubleProtocol = readable && (static_cast<BYTE>(data[kInterfaceKindOffset]) & 0x80) != 0;
    FreeQuenBinaryResource();
    return doubleProtocol;
}

bool MECPlcDriver::GetDriverName(CString& name) {
    if (module_ == nullptr) return false;
    char text[kDriverNameSize + 1] = {};
    LoadString(module_, 2, text, sizeof text);
    name = text;
    if (IsInternalDriver() && ProxyToDll(-1) == static_cast<int>(kInternalCoDeSysProxyRequest)) {
        if (auto proc = lookup<mec::exports::ExpGetDriverName>("ExpGetDriverName")) {
            char proxied[kDriverNameSize + 1] = {};
            proc(proxied, kDriverNameSize);
            proxied[kDriverNameSize] = '\0';
            name = proxied;
        }
    }
    return true;
}

bool MECPlcDriver::GetDLLName(CString& name) const {
    if (module_ == nullptr) return false;
    char path[MAX_PATH] = {};
    GetModuleFileName(module_, path, sizeof path);
    name = CString(mec::windowsModuleName(win32::fileNameOf(path)).c_str());
    return true;
}

BOOL MECPlcDriver::IsTerminalEmulator() const {
    CString name;
    if (!GetDLLName(name)) return FALSE;
    name.MakeUpper();
    return name == kTerminalEmulatorFile;
}

bool MECPlcDriver::IsRDAPermitted() {
    CString name;
    GetDriverName(name);
    return name != kNoRdaDriverName;
}

BYTE MECPlcDriver::GetPlcType() const { return mec::projectCodeOf(module_); }
