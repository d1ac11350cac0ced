// The Modbus family's parts of the controller reference page: the offset edit
// speaks the text numbering (Modicon references, zero-based numbers, April
// points), the node areas hide parts of the page, and the node control area
// is offered only to a network of several slaves.
#include <cstdio>
#include <cstdlib>

#include "ModbusFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

using namespace plc;
using namespace plc::modbus;

namespace {

constexpr int kAddressLabel = 414;
constexpr int kWrittenField = 0x04;  // usage mask: the field reads and writes
constexpr std::int64_t kModiconSpan = 65536;

bool isNodeControl(WORD area) { return area != 0 && area == ThisMember().nodeControlArea; }
bool isOffsetlessNode(WORD area) { return area != 0 && area == ThisMember().offsetlessNodeArea; }
bool multipleSlaves(const _tagDEFIELD& context) {
    return (context.nodeSetup.common.flags & kPlcSetupMultipleControllers) != 0;
}

// The offset kept within the area for the field, stepped (0 up, 1 down, other
// none); the generic base's Modicon areas follow the numbering switch, the node
// control area keeps the node word.
std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD model = ModelOfSetup(&context.nodeSetup);
    const WORD area = field.address.common.area, format = field.address.common.format;
    if (isNodeControl(area)) return NodeWord(field.address);
    const int flags = 2 | (FieldUsageMask(context) & kWrittenField ? 4 : 0);
    const std::int64_t base = ModiconBase(model, area);
    if (base < 0) return ClipAreaOffset(model, offset, format, area, field.width, flags, step);
    const bool zeroBased = ZeroBased(&context.nodeSetup);
    const std::int64_t lowest = zeroBased ? base : base + 1;
    const std::int64_t highest = zeroBased ? base + kModiconSpan - 1 : base + kModiconSpan;
    if (step == 0) offset = offset >= highest ? lowest : offset + 1;
    else if (step == 1) offset = offset <= lowest ? highest : offset - 1;
    offset = ClipAreaOffset(model, offset, format, area, field.width, flags, 2);
    if (offset > highest) offset = highest;
    if (!zeroBased && offset == base) offset = base + 1;
    return offset;
}

bool offersArea(const _tagDEFIELD& context, WORD area) { return !isNodeControl(area) || multipleSlaves(context); }

void offsetText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    const WORD model = ModelOfSetup(&context.nodeSetup);
    std::snprintf(text, size, "%lld",
                  static_cast<long long>(TextNumberOf(&context.nodeSetup, model, address.common.area, StoredOffset(address))));
}

bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 10);
    if (end == text || number < 0) return false;
    if (ThisMember().zeroBasedText && ZeroBased(&context.nodeSetup)) ++number;
    offset = ShiftReferenceNumber(ModelOfSetup(&context.nodeSetup), address.common.area, 1, number);
    return offset >= 0 && offset <= 0xFFFFFFFFLL;
}

// The node areas hide what they have no use for; an area of one fixed offset
// keeps its spin, disabled.
void refresh(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = ModelOfSetup(&context.nodeSetup), area = field->address.common.area;
    const AreaRange range = RangeOf(model, area);
    const bool numbered = range.minOffset != range.maxOffset;
    EnablePageControl(page, kPageOffset, numbered);
    EnablePageControl(page, kPageOffsetSpin, numbered);
    const bool nodeControl = isNodeControl(area);
    const bool offsetShown = !isOffsetlessNode(area) && !nodeControl;
    for (const int id : {int{kPageOffset}, int{kPageOffsetLabel}}) ShowPageControl(page, id, offsetShown);
    ShowPageControl(page, kPageOffsetSpin, !nodeControl);
    ShowPageControl(page, kPageAddress, !nodeControl);
    ShowPageControl(page, kAddressLabel, !nodeControl);
    EnablePageControl(page, kPageFormat, !nodeControl);
}

}  // namespace

namespace plc::modbus {

void SetModbusPage(DriverDescription& d) {
    auto& page = d.variants.page;
    page.form = PageForm::NoOkAction;
    page.keptAddressBytes = 22;  // the node word lies behind the member; the start clears nothing
    page.baseSign = BaseSignRule::Unchecked;
    page.maxBitItems = 32;
    page.checksVersion = true;
    page.refreshesAtStart = true;
    d.pageHooks.offersArea = offersArea;
    d.pageHooks.offset = pageOffset;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
    d.pageHooks.refresh = refresh;
}

}  // namespace plc::modbus
