// The reference page's parts of this plug-in: the network as the page's
// second number (405 with spin 418, hidden where the area has none), the
// offset shown in values of the format's size and stepped by them, and the
// command areas reported to the host as the page is left.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Asi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::asi {
namespace {

constexpr int kNetworkSpin = 418;

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }

std::int64_t offset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t value, int step) {
    const WORD area = AddressArea(field.address);
    const LONG clamped = static_cast<LONG>(std::clamp<std::int64_t>(value, -1, 0xFFFF));
    return StepAsiOffset(modelOf(context), area, AddressFormat(field.address), field.width, clamped, step);
}

void offsetText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    const std::string number =
        std::to_string(AddressOffset(address) / StepSize(AddressArea(address), AddressFormat(address)));
    std::snprintf(text, size, "%s", number.c_str());
}

// A typed number of values, back in bytes; the page then keeps it to a start.
bool readOffset(const _tagDEFIELD&, const uPLCADR& address, const char* text, std::int64_t& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || number < 0 || number > 0xFFFF) return false;
    value = std::int64_t{number} * StepSize(AddressArea(address), AddressFormat(address));
    return true;
}

void refresh(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD area = AddressArea(field->address);
    const bool networks = GetAreaMaxBlockNumber(modelOf(context), area) > GetAreaMinBlockNumber(modelOf(context), area);
    if (HWND spin = GetDlgItem(page, kNetworkSpin)) ShowWindow(spin, networks ? SW_SHOW : SW_HIDE);
}

}  // namespace

void SetAsiPage(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::Common;
    page.baseSign = BaseSignRule::Always;
    page.secondNumber = true;
    page.secondNumberOnlyWithBlocks = true;
    page.areaReport = AreaReport::OnLeave;
    d.pageHooks.offset = offset;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
    d.pageHooks.refresh = refresh;
}

}  // namespace plc::asi
