// The TI 500/505 family's parts of the controller reference page: the drum
// areas name their offset "Drum Number", and a DCP address shows its drum in
// the offset edit and its step (1 to 16) in the page's number edit 405 with
// its spin.
#include <cstdio>
#include <cstdlib>

#include "TiFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

using namespace plc;
using namespace plc::ti;

namespace {

enum : int { kStepLabel = 412, kStepEdit = 405, kStepSpin = 418 };
constexpr UINT kDrumNumberText = 801, kAddressOffsetText = 802;

WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}
bool drumArea(WORD area) { return area >= kDSP && area <= kDCB; }
LONG stepOf(DWORD offset) { return offset ? static_cast<LONG>((offset - 1) % kStepsPerDrum) + 1 : 1; }
LONG drumOf(DWORD offset) { return offset ? static_cast<LONG>((offset - 1) / kStepsPerDrum) + 1 : 1; }

// DCP steps by whole drums and keeps its step; other areas step their offset.
std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD model = modelOf(context);
    const WORD area = AddressArea(field.address), format = AddressFormat(field.address);
    const LONG value = static_cast<LONG>(std::min<std::int64_t>(std::max<std::int64_t>(offset, 0), 0xFFFF));
    if (area != kDCP) return SpinAreaOffset(model, value, format, area, field.width, kMaskFitValue, step);
    const LONG highest = static_cast<LONG>(GetAreaMaxOffset(model, area));
    const LONG stepInDrum = stepOf(static_cast<DWORD>(value));
    LONG next = value + (step == 0 ? LONG{kStepsPerDrum} : step == 1 ? -LONG{kStepsPerDrum} : 0);
    if (next > highest) next = stepInDrum;
    if (next < 1) next = (highest - stepInDrum) / kStepsPerDrum * kStepsPerDrum + stepInDrum;
    return next;
}

void offsetText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    const DWORD offset = AddressOffset(address);
    std::snprintf(text, size, "%ld", AddressArea(address) == kDCP ? drumOf(offset) : static_cast<long>(offset));
}

bool readOffset(const _tagDEFIELD&, const uPLCADR& address, const char* text, std::int64_t& offset) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text) return false;
    if (AddressArea(address) != kDCP) {
        offset = number;
        return true;
    }
    offset = (std::int64_t{number} - 1) * kStepsPerDrum + stepOf(AddressOffset(address));
    return true;
}

// The offset label names the drum in the drum areas.
UINT offsetLabel(WORD, WORD area) { return drumArea(area) ? kDrumNumberText : kAddressOffsetText; }

// The step of a DCP address, 1 to 16 in its drum: typed outside that range it
// is 1, stepped it wraps.
bool hasStep(const _tagDEFIELD&, const uPLCADR& address) { return AddressArea(address) == kDCP; }
void stepText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%ld", static_cast<long>(stepOf(AddressOffset(address))));
}
void setStep(uPLCADR& address, LONG step) {
    if (AddressArea(address) != kDCP) return;
    const LONG drum = drumOf(AddressOffset(address));
    SetAddressOffset(address, static_cast<DWORD>((drum - 1) * kStepsPerDrum + step));
}
void enterStep(const _tagDEFIELD&, uPLCADR& address, const char* text) {
    char* end = nullptr;
    const long step = std::strtol(text, &end, 10);
    setStep(address, end == text || step < 1 || step > long{kStepsPerDrum} ? 1 : step);
}
void spinStep(const _tagDEFIELD&, uPLCADR& address, int direction) {
    const LONG step = stepOf(AddressOffset(address)) + (direction == 0 ? 1 : -1);
    setStep(address, step < 1 ? LONG{kStepsPerDrum} : step > LONG{kStepsPerDrum} ? 1 : step);
}

constexpr PageNumberEdit kNumberEdits[] = {
    {kStepEdit, kStepSpin, {kStepLabel, 0}, hasStep, nullptr, stepText, enterStep, spinStep, nullptr},
};

}  // namespace

namespace plc::ti {

void SetTiPage(DriverDescription& d) {
    auto& page = d.variants.page;
    page.form = PageForm::NoOkAction;
    page.refreshesAtStart = true;
    d.pageHooks.offset = pageOffset;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
    d.pageHooks.offsetLabel = offsetLabel;
    d.pageHooks.numberEdits = kNumberEdits;
}

}  // namespace plc::ti
