// The TI 500/505 family's parts of the controller reference page: the drum
// areas name their offset "Drum Number", and a DCP address shows its drum in
// the offset edit and its step (1 to 16) in a second edit with its spin.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TiFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::ti;

namespace {

enum : int { kOffsetLabel = 411, kStepLabel = 412, kStepEdit = 405, kStepSpin = 418 };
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

std::string loadText(UINT id) {
    char text[64] = {};
    LoadString(PluginModule(), id, text, sizeof text);
    return text;
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD area = AddressArea(field->address);
    SetPageTextIfDifferent(page, kOffsetLabel, loadText(drumArea(area) ? kDrumNumberText : kAddressOffsetText));
    const bool steps = area == kDCP;
    for (const int id : {kStepLabel, kStepEdit, kStepSpin}) ShowAndEnablePageControl(page, id, steps);
    if (steps) SetPageTextIfDifferent(page, kStepEdit, std::to_string(stepOf(AddressOffset(field->address))));
}

void setStep(HWND page, _tagDEFIELD& context, LONG step) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || AddressArea(field->address) != kDCP) return;
    if (step < 1 || step > LONG{kStepsPerDrum}) step = 1;
    const LONG drum = drumOf(AddressOffset(field->address));
    SetAddressOffset(field->address, static_cast<DWORD>((drum - 1) * kStepsPerDrum + step));
    FillLocalDBControls(page, context, kChangePlain);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (id != kStepEdit) return false;
    if (code == EN_KILLFOCUS && !nested) {
        const std::string text = PageText(page, kStepEdit);
        char* end = nullptr;
        const long step = std::strtol(text.c_str(), &end, 10);
        setStep(page, context, end == text.c_str() ? 0 : step);
    }
    return true;
}

bool spin(HWND page, _tagDEFIELD& context, HWND control, int direction) {
    if (GetDlgCtrlID(control) != kStepSpin) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    const LONG step = stepOf(AddressOffset(field->address)) + (direction == 0 ? 1 : -1);
    setStep(page, context, step < 1 ? LONG{kStepsPerDrum} : step);
    return true;
}

}  // namespace

namespace plc::ti {

void SetTiPage(DriverDescription& d) {
    auto& page = d.variants.page;
    page.form = PageForm::NoOkAction;
    page.refreshesAtStart = true;
    d.pageHooks.offset = pageOffset;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.spin = spin;
}

}  // namespace plc::ti
