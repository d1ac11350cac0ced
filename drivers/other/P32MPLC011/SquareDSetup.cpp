// The SY/MAX setup: byte 3 says the panel reaches its drop through a 1:N
// routing system (check box 520, which enables the drop number); the
// per-slave protocol bytes carry the drop, the model and that flag.
#include <algorithm>
#include <cstring>
#include <string>

#include "SquareD.h"
#include "WordArea.h"
#include "plcframework/NeutralAddress.h"

namespace plc::squared {
namespace {

constexpr std::size_t kRouting = 3;
constexpr WORD kModelCount = 6, kDefaultModel = 3;

void defaults(uPLCSETUP& setup) { setup.bytes[kRouting] = 1; }

// Record byte 0 the drop (the setup's when set, else the node the host gave
// the conversion), 1 the model less 1, 2 the routing flag.
void pack(const uPLCSETUP& setup, BYTE* record) {
    const bool set = (setup.common.flags & kPlcSetupNodeIdSet) != 0;
    record[0] = set ? static_cast<BYTE>(setup.common.nodeId) : DefaultPanelNode();
    const WORD model = setup.common.model;
    record[1] = static_cast<BYTE>((model >= 1 && model <= kModelCount ? model : kDefaultModel) - 1);
    record[2] = setup.bytes[kRouting];
}
void unpack(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kRouting] = record[2]; }

DWORD parseLimit(const sDISPFORMAT&, WORD form, const char* text, int action) {
    return form == kSquareDFloatForm ? wordarea::ParseFloatLimit(text, action) : 0;
}
void formatLimit(const sDISPFORMAT&, WORD form, DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    const std::string out = form == kSquareDFloatForm ? wordarea::FloatLimitText(value) : std::string();
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
}

}  // namespace

void SquareDSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.hooks.parseSpecialLimit = parseLimit;
    d.hooks.formatSpecialLimit = formatLimit;
    d.variants.setup.multipointWord = kRouting;
}

}  // namespace plc::squared
