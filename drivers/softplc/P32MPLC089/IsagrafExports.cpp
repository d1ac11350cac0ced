// The exports this plug-in has beside the framework's: its name, the page
// refresh with the host's later arguments, and the tag binding of fields.
#include <cstring>

#include "IsagrafFamily.h"
#include "IsagrafLocal.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PluginModule.h"
#include "_tagDEFIELD.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

extern "C" BOOL ISAGRAF_LOCAL(ExpInitFieldControls)(HWND page, _tagDEFIELD* context, int change);

namespace {

constexpr UINT kDriverNameString = 2;

}  // namespace

extern "C" void ISAGRAF_LOCAL(ExpGetDriverName)(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const std::string name = plc::LoadDriverString(kDriverNameString);
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

extern "C" void ISAGRAF_LOCAL(ExpInitFieldControls1)(HWND page, _tagDEFIELD* context, WORD mode, char*, char*) {
    ISAGRAF_LOCAL(ExpInitFieldControls)(page, context, mode);
}

extern "C" BOOL ISAGRAF_LOCAL(ExpIsCompatibleTag)(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    if (text == nullptr || address == nullptr) return FALSE;
    char formatted[plc::isagraf::kMaxAddressText + 1];
    plc::isagraf::FormatIsagrafAddress(formatted, sizeof formatted, setup, address, 1, 0);
    return std::strcmp(formatted, text) == 0 && plc::AddressFormat(*address) == format ? TRUE : FALSE;
}

// A tag's new address text moves the field only within its own area: only
// the offset is taken over.
extern "C" BOOL ISAGRAF_LOCAL(ExpUpdateFieldFromTagDb)(char* text, WORD, uPLCSETUP* setup, uPLCADR* address) {
    if (text == nullptr || address == nullptr) return FALSE;
    uPLCADR copy{};
    std::memcpy(copy.bytes, address->bytes, plc::AddressMemberSize());
    plc::isagraf::ParseIsagrafAddress(text, setup, &copy, 1, 0);
    const DWORD offset = plc::AddressOffset(copy);
    if (offset != plc::AddressOffset(*address)) plc::SetAddressOffset(*address, offset);
    return static_cast<BOOL>(offset);
}

extern "C" BOOL ISAGRAF_LOCAL(ExpUseCustomTagValidation)() { return FALSE; }

extern "C" _tagDEFIELD* ISAGRAF_LOCAL(ExpResetNativeDataFormat)(_tagDEFIELD*) { return nullptr; }
