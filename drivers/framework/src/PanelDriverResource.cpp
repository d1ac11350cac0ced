// The panel-side protocol driver that each plug-in carries as its resource
// "PROTOCOLBIN" of type "MPAPP". Gets and frees are counted, so a second get
// before a free keeps the handle of the first.
#include <cstring>

#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "win32/resources.h"

namespace {

constexpr const char* kResourceType = "MPAPP";
constexpr const char* kResourceName = "PROTOCOLBIN";
constexpr std::size_t kHeaderOffset = 0x100;
constexpr std::size_t kBlockCountOffset = 0x10;
constexpr int kBlockShift = 14;

struct HeldResource {
    HGLOBAL handle = 0;
    int gets = 0;
};
HeldResource held;

}  // namespace

PLC_OVERRIDABLE LONG GetQuenBinaryResource(char** data, sSPROTINFO* header) {
    if (data == nullptr || header == nullptr) return 0;
    const HMODULE module = plc::PluginModule();
    HRSRC resource = FindResource(module, kResourceName, kResourceType);
    if (resource == nullptr) return 0;
    const HGLOBAL handle = LoadResource(module, resource);
    if (handle == 0) return 0;
    auto* bytes = static_cast<char*>(LockResource(handle));
    const DWORD stored = SizeofResource(module, resource);
    // The header must lie inside what was stored, and so must the size the
    // block count announces: hosts copy that many bytes.
    const LONG announced = bytes && stored > kBlockCountOffset
                               ? static_cast<LONG>(static_cast<BYTE>(bytes[kBlockCountOffset])) << kBlockShift
                               : 0;
    if (bytes == nullptr || stored < kHeaderOffset + sizeof(sSPROTINFO) || static_cast<DWORD>(announced) > stored) {
        FreeResource(handle);
        return 0;
    }
    held.handle = handle;
    ++held.gets;
    std::memcpy(header, bytes + kHeaderOffset, sizeof(sSPROTINFO));
    *data = bytes;
    return announced;
}

PLC_OVERRIDABLE DWORD GetQuenBinaryResourceSize(sSPROTINFO* header) {
    if (header == nullptr) return 0;
    char* data = nullptr;
    const LONG size = GetQuenBinaryResource(&data, header);
    if (size != 0) FreeQuenBinaryResource();
    return static_cast<DWORD>(size);
}

PLC_OVERRIDABLE BOOL FreeQuenBinaryResource() {
    if (held.gets == 0) return TRUE;
    // FreeResource answers FALSE when it released the resource.
    if (FreeResource(held.handle)) return FALSE;
    if (--held.gets == 0) held.handle = 0;
    return TRUE;
}
