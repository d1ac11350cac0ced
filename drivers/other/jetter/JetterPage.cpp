// The family's reference page: area, slot (405, spin 418), offset (404,
// spin 417), format, bit index, byte and word position and the address
// text, over the framework's page. What the family adds: FLOAT values keep
// to the model's FLOAT registers, the address's signed byte follows the
// field's signed flag, and a field of no configured controller moves to the
// first one.
#include <algorithm>
#include <cstdlib>

#include "JetterFamily.h"
#include "NetworkFolder.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "sDISPFORMAT.h"
#include "sNETNODEREC.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace plc::jetter {
namespace {

constexpr int kOffsetMask = 0x1E;
// The host's notifications that sign and unsign the field.
constexpr int kSetSigned = 2563, kClearSigned = 2564;

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }

std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD model = modelOf(context), format = AddressFormat(field.address), area = AddressArea(field.address);
    const int mask = FieldUsageMask(context) & kOffsetMask;
    const std::int64_t value = std::clamp<std::int64_t>(offset, 0, 0xFFFFFFFF);
    if (format == kFloat && ThisMember().floatRange != nullptr) {
        const std::int64_t kept = SpinOffset(model, value, format, area, field.width, mask, 2);
        return ClampFloatRegister(static_cast<DWORD>(kept), model, step == 0 || step == 1 ? step : 2);
    }
    return SpinOffset(model, value, format, area, field.width, mask, step);
}

// A typed offset in the area's radix, as wide as the member's offsets.
bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    const int radix = RowOf(modelOf(context), AddressArea(address)).offsetRadix;
    char* end = nullptr;
    const unsigned long long read = std::strtoull(text, &end, radix);
    if (end == text) return false;
    offset = static_cast<std::int64_t>(std::min<unsigned long long>(read, 0xFFFFFFFFull));
    return true;
}

// The address's signed byte mirrors the field's signed flag; a command
// area's format and address text are not the user's to change.
void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    if (const BYTE at = ThisMember().signedAt; at != 0)
        field->address.bytes[at] = (field->display.flags & kDispSigned) ? 1 : 0;
    const bool open = !RowOf(modelOf(context), AddressArea(field->address)).command;
    for (const int id : {int{kPageFormat}, int{kPageFormatLabel}, int{kPageAddress}, int{kPageAddressLabel}})
        EnablePageControl(page, id, open);
}

bool command(HWND page, _tagDEFIELD& context, int id, int, bool) {
    if (id != kSetSigned && id != kClearSigned) return false;
    if (tagFIELDREC* field = FieldOf(context)) ExpOnSignedUnsigned(field, id == kSetSigned ? 1 : 0);
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

// The page offers no controller choice: a field whose controller word names
// no configured controller addresses the first one.
void start(_tagDEFIELD& context) {
    auto* field = win32::resolveAs<tagFIELDREC>(context.field);
    const auto* project = win32::resolveAs<sNETNODEREC>(context.plcSetup);
    if (field == nullptr || project == nullptr) return;
    if ((project->flags & kPlcSetupMultipleControllers) == 0 || project->childCount == 0) return;
    sNETNODEREC node{};
    if (ExpGetNetNodeData(project, TRUE, field->address.record.nodeKey, &node)) return;
    if (ExpGetNetNodeData(project, FALSE, 0, &node)) field->address.record.nodeKey = node.nodeId;
}

}  // namespace

DWORD ClampFloatRegister(DWORD offset, WORD model, int step) {
    const auto rangeOf = ThisMember().floatRange;
    if (rangeOf == nullptr) return offset;
    const FloatRange r = rangeOf(model);
    if (r.min == r.max) return offset;
    const DWORD kept = std::clamp(offset, r.min, r.max);
    if (step == 0) return kept >= r.max ? r.min : kept + 1;
    if (step == 1) return kept <= r.min ? r.max : kept - 1;
    return kept;
}

void SetJetterPage(DriverDescription& d, const Member& member) {
    PageVariants& p = d.variants.page;
    p.baseSign = member.baseSign;
    p.maxBitItems = member.maxBitItems;
    p.form = member.pageForm;
    p.areaReport = AreaReport::OnLeave;
    p.keptAddressBytes = d.addressLayout.size;
    p.secondNumber = true;
    p.secondNumberOnlyWithBlocks = true;
    p.checksVersion = true;
    p.refreshesAtStart = true;
    d.pageHooks.offset = keptOffset;
    if (member.wideOffsets) d.pageHooks.readOffset = readOffset;
    d.pageHooks.refresh = refresh;
    if (member.signedAt != 0) d.pageHooks.command = command;
    if (member.checksControllerKey) d.pageHooks.start = start;
}

}  // namespace plc::jetter
