// Setup dialog pieces of the members with setups of their own: dotted
// address texts both ways and a communication timeout kept within its range.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CodesysFamily.h"
#include "plcframework/DriverData.h"
#include "sPROJECT.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc::codesys3 {
namespace {

// The project's own controller setup starts at project byte 17.
constexpr std::size_t kProjectSetup = 17;

BYTE* ownSetup(sPROJECT& project, std::size_t at) { return reinterpret_cast<BYTE*>(&project) + kProjectSetup + at; }

}  // namespace

bool LoadNodeTable(sPROJECT* project, WORD protocolFlags, std::span<BYTE> data, std::size_t entryAt,
                   std::size_t setupAt, std::size_t size) {
    if (project == nullptr || DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return false;
    std::fill(data.begin(), data.end(), BYTE{0});
    if (LoadDriverData(*project, protocolFlags, data)) std::memcpy(ownSetup(*project, setupAt), data.data() + entryAt, size);
    return true;
}

bool SaveNodeTable(sPROJECT* project, WORD protocolFlags, std::span<BYTE> data, std::size_t entryAt,
                   std::size_t setupAt, std::size_t size) {
    if (project == nullptr || DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return false;
    std::memcpy(data.data() + entryAt, ownSetup(*project, setupAt), size);
    return SaveDriverData(*project, protocolFlags, data);
}

std::string DottedBytes(const BYTE* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? "." : "") + std::to_string(bytes[i]);
    return text;
}

void ReadDottedBytes(HWND dialog, int id, BYTE* bytes, std::size_t count) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* at = text;
    for (std::size_t i = 0; i < count && *at; ++i) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 10);
        if (end == at) break;
        bytes[i] = static_cast<BYTE>(value);
        at = *end == '.' ? end + 1 : end;
    }
}

WORD KeptTimeout(unsigned milliseconds) {
    return static_cast<WORD>(std::clamp<unsigned>(milliseconds, kShortestTimeout, kLongestTimeout));
}

bool ReadTimeoutEdit(HWND dialog, int id, WORD& timeout) {
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &number, FALSE);
    if (!number) return false;
    timeout = KeptTimeout(value);
    return true;
}

}  // namespace plc::codesys3
