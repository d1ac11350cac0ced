// The family's parts of the controller reference page: the framework's page
// of area, offset, address text, format, bit index and byte position, whose
// offset the family's check keeps (the byte-element models that align their
// wider values step those by the value's size).
#include <algorithm>

#include "SuconetFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::suconet {
namespace {

// The usage bits that bear on the offset range (room for the value,
// read/write range, special usage).
constexpr int kOffsetMask = 0x1E;

std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const uPLCADR& address = field.address;
    const auto value = static_cast<LONG>(std::min<std::int64_t>(offset, 0x7FFFFFFF));
    return CheckOffset(context.nodeSetup.common.model, value, AddressFormat(address), AddressArea(address), field.width,
                       FieldUsageMask(context) & kOffsetMask, step);
}

}  // namespace

void SetSuconetPage(DriverDescription& d) {
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.pageHooks.offset = pageOffset;
}

}  // namespace plc::suconet
