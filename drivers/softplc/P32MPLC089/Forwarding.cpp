// The panel's internal controller runs either ISaGRAF or CoDeSys. The host
// always loads this plug-in for it; when the main INI file chooses CoDeSys
// ([Mplc89] ProxyDll=175) the exports of ForwardedExports.def go to the
// internal-controller CoDeSys driver P32MPLC196, which lies beside this one.
//
// Every forwarded export is a jump through its own slot; the slots are set
// whenever the choice changes: the CoDeSys driver's export, or this
// plug-in's own body (the framework's, renamed to plcLocal_<name> for this
// plug-in by the build) or a body that answers 0 when that driver lacks
// the export. A jump keeps the caller's arguments as they are, whatever
// the export's signature.
#include <array>
#include <cstring>
#include <string>

#include "IsagrafFamily.h"
#include "IsagrafLocal.h"
#include "plcframework/PluginModule.h"
#include "win32/exports.h"
#include "win32/ini.h"
#include "win32/module.h"

#if !defined(__x86_64__)
#error "the forwarding jumps are written for x86-64"
#endif

namespace {

enum class Fallback : BYTE { Local, Zero };

extern "C" __attribute__((visibility("hidden"))) long isagrafAnswerZero() { return 0; }

}  // namespace

// The jump of each export, and its slot (set before any call: the local body).
#define ISAGRAF_FORWARDED(name, target, fallback)                                                        \
    extern "C" void plcLocal_##name();                                                                   \
    extern "C" {                                                                                         \
    __attribute__((visibility("hidden"))) void (*isagrafSlot_##name)() = &plcLocal_##name;               \
    }                                                                                                    \
    asm(".pushsection .text\n\t.globl " #name "\n\t.type " #name ", @function\n" #name                      \
        ":\n\tendbr64\n\tjmp *isagrafSlot_" #name "(%rip)\n\t.size " #name ", .-" #name "\n\t.popsection");
#include "ForwardedExports.def"
#undef ISAGRAF_FORWARDED

namespace plc::isagraf {
namespace {

struct ForwardedExport {
    const char* targetName;
    void (*local)();
    void (**slot)();
    Fallback fallback;
};

const ForwardedExport kForwarded[] = {
#define ISAGRAF_FORWARDED(name, target, fallback) {#target, &plcLocal_##name, &isagrafSlot_##name, Fallback::fallback},
#include "ForwardedExports.def"
#undef ISAGRAF_FORWARDED
};

constexpr const char* kIniFile = "Pavimo32.ini";
constexpr const char* kProxyFile = "P32MPLC196.dll";
constexpr const char* kSection = "Mplc89";
constexpr const char* kKey = "ProxyDll";
constexpr LONG kIsagraf = 89, kCodesys = 175;
constexpr DWORD kPathSize = 256;
constexpr DWORD kSettingSize = 51;

struct ForwardingState {
    std::string folder;
    std::string iniPath;
    std::string proxyPath;
    HMODULE proxyModule = nullptr;
    HMODULE forwardTarget = nullptr;
    bool forwardingOn = false;

    ~ForwardingState() {
        if (proxyModule) FreeLibrary(proxyModule);
    }
};

ForwardingState& state() {
    static ForwardingState s;
    return s;
}

void setSlots() {
    const ForwardingState& s = state();
    for (const ForwardedExport& e : kForwarded) {
        void (*target)() = s.forwardingOn ? reinterpret_cast<void (*)()>(ResolveForwarded(e.targetName)) : nullptr;
        if (!target) target = s.forwardingOn && e.fallback == Fallback::Zero ? reinterpret_cast<void (*)()>(&isagrafAnswerZero)
                                                                              : e.local;
        *e.slot = target;
    }
}

void forwardTo(HMODULE target) {
    ForwardingState& s = state();
    s.forwardTarget = target;
    s.forwardingOn = target != nullptr;
    setSlots();
}

void store(const char* value) { WritePrivateProfileString(kSection, kKey, value, state().iniPath.c_str()); }

}  // namespace

FARPROC ResolveForwarded(const char* name) {
    const HMODULE target = state().forwardTarget;
    return target && name ? GetProcAddress(target, name) : nullptr;
}

bool ForwardingOn() { return state().forwardingOn; }

void StartForwarding(HINSTANCE instance) {
    ForwardingState& s = state();
    char path[kPathSize] = {};
    const DWORD length = GetModuleFileName(instance, path, kPathSize);
    // The folder of the module's own file, whatever the file is called.
    std::string own(path, length < kPathSize ? length : 0);
    const std::size_t slash = own.find_last_of("/\\");
    s.folder = slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
    s.iniPath = s.folder + kIniFile;
    s.proxyPath = s.folder + kProxyFile;
    if (!s.proxyModule) s.proxyModule = LoadLibrary(s.proxyPath.c_str());
    forwardTo(nullptr);
    char setting[kSettingSize] = {};
    GetPrivateProfileString(kSection, kKey, "89", setting, kSettingSize, s.iniPath.c_str());
    if (std::strcmp(setting, "175") == 0 && s.proxyModule) forwardTo(s.proxyModule);
}

}  // namespace plc::isagraf

using namespace plc::isagraf;

WIN32_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) StartForwarding(instance);
    return TRUE;
}

WIN32_EXPORT LONG ProxyToDll(LONG request) {
    ForwardingState& s = state();
    // A module loaded without its start-up entry finds its folder now.
    if (s.iniPath.empty()) StartForwarding(plc::PluginModule());
    switch (request) {
    case kIsagraf:
        forwardTo(nullptr);
        store("89");
        return 1;
    case kCodesys:
        if (!s.proxyModule) return 0;
        forwardTo(s.proxyModule);
        store("175");
        return 1;
    case -1:
        return static_cast<LONG>(GetPrivateProfileInt(kSection, kKey, kIsagraf, s.iniPath.c_str()));
    default:
        return 1;
    }
}
