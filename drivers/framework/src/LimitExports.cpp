// The limit and scaling-factor exports. Values travel through the pointers;
// texts handed out hold at most kLimitTextSize bytes.
#include <algorithm>
#include <cstring>

#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"

using namespace plc;

namespace {

char* copyOut(const std::string& text, char* destination) {
    if (destination == nullptr) return nullptr;
    const std::size_t length = std::min(text.size(), kLimitTextSize - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return destination;
}

}  // namespace

PLC_OVERRIDABLE BOOL ExpConvertString2MaxMin(sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address, int action) {
    if (display == nullptr || value == nullptr || address == nullptr) return FALSE;
    return ParseMaxMinText(*display, *value, text, *address, action) ? TRUE : FALSE;
}

PLC_OVERRIDABLE char* ExpConvertMaxMin2String(sDISPFORMAT* display, DWORD value, char* text, uPLCADR* address) {
    if (display == nullptr || address == nullptr) return copyOut({}, text);
    return copyOut(FormatMaxMinText(*display, value, *address), text);
}

PLC_OVERRIDABLE void ExpValidateMaxMin(sDISPFORMAT* display, DWORD* maximum, DWORD* minimum, uPLCADR* address, int reset,
                       int moveMaximum) {
    if (display == nullptr || maximum == nullptr || minimum == nullptr || address == nullptr) return;
    SettleFloatScaling(*display, *address);
    ValidateMaxMinPair(*display, *maximum, *minimum, *address, reset != 0, moveMaximum != 0);
}

PLC_OVERRIDABLE BOOL ExpConvertString2ScaleFac(int type, sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address) {
    if (display == nullptr || address == nullptr) return FALSE;
    DWORD local = 0;
    return ParseScaleFactor(type, *display, value ? *value : local, text, *address) ? TRUE : FALSE;
}

PLC_OVERRIDABLE char* ExpConvertScaleFac2String(int type, sDISPFORMAT* display, DWORD value, char* text, uPLCADR* address) {
    if (display == nullptr || address == nullptr) return copyOut({}, text);
    return copyOut(FormatScaleFactor(*display, value, *address), text);
}

PLC_OVERRIDABLE BOOL ExpValidateScaleFac(int type, sDISPFORMAT* display, DWORD* value, uPLCADR* address) {
    if (display == nullptr || value == nullptr || address == nullptr) return FALSE;
    const std::string text = FormatScaleFactor(*display, *value, *address);
    return ParseScaleFactor(type, *display, *value, text.c_str(), *address) ? TRUE : FALSE;
}
