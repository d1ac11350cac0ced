// The Ethernet member's further exports: its capability, a node's IP
// address as text, and the native format a field takes from the tag it is
// bound to.
#include <cstdio>
#include <cstring>
#include <string>

#include "CodesysV2Family.h"
#include "EthFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32/resources.h"

using namespace plc;
using namespace plc::codesys2eth;

namespace {

constexpr UINT kFormatNameBase = 150;

// The format whose name is `name`; 0 when none is.
WORD formatNamed(const char* name) {
    if (name == nullptr) return 0;
    for (WORD format = 1; format <= kFormatCount; ++format) {
        char text[64] = {};
        LoadString(PluginModule(), kFormatNameBase + format, text, sizeof text);
        if (std::strcmp(text, name) == 0) return format;
    }
    return 0;
}

void setNativeFormat(_tagDEFIELD* context, WORD format) {
    if (context == nullptr) return;
    if (tagFIELDREC* field = FieldOf(*context)) SetAddressFieldValue(field->address, AddressField::NativeFormat, format);
}

constexpr int kOffsetLabel = 411, kFirstByteRadio = 494;
constexpr WORD kFirstOverrideArea = 15, kOverrideIpArea = 17;

}  // namespace

plc::BoundValue plc::codesys2eth::BoundEthValue(const uPLCADR& address) {
    const WORD native = NativeFormat(address);
    if (native == 0) return {};
    return {true, static_cast<BYTE>(native == kAscii ? 0 : GetFormatByteSize(native)), native == kAscii};
}

// The format and bit controls of a field bound to a BIT variable carry the
// host's mark, the byte and word selectors always.
void plc::codesys2eth::MarkEthPage(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    codesys2::MarkPageControls(page, {493, 494, 495, 496, 497, 490, 491, 492}, true);
    if (field != nullptr && NativeFormat(field->address) == kBit)
        codesys2::MarkPageControls(page, {codesys2::kPageBitList, codesys2::kPageBitLabel, codesys2::kPageFormatList},
                                   true);
}

// The override areas are numbered by node; an IP address's bytes are
// counted from its last.
void plc::codesys2eth::RefreshEthPage(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD area = AddressArea(field->address);
    codesys2::RefreshBoundMarks(page, NativeFormat(field->address) == kBit);
    SetPageTextIfDifferent(page, kOffsetLabel, area >= kFirstOverrideArea ? "Node ID" : "Offset");
    for (int i = 0; i < 4; ++i)
        SetPageTextIfDifferent(page, kFirstByteRadio + i, std::to_string(area == kOverrideIpArea ? 3 - i : i));
}

void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (setup == nullptr || text == nullptr) return;
    const BYTE* ip = setup->bytes + kSetupIp;
    std::snprintf(text, 16, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD change, char*, char* formatName) {
    setNativeFormat(context, formatNamed(formatName));
    if (page != nullptr && context != nullptr) FillLocalDBControls(page, *context, change);
}

void ExpResetNativeDataFormat(_tagDEFIELD* context) { setNativeFormat(context, 0); }
