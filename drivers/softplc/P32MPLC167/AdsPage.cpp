// The ADS reference page: an IEC type's offset is edited as its index group
// and index offset (two hexadecimal halves), a node area's as the node
// ("Slave ID"), and an element's index within its bounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AdsFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace plc::ads {
namespace {

// Shows the 32-bit offset of the selected field as two 16-bit hexadecimal edits, or as a node
// number for node areas, and writes changes back. Edits arrive in command() and arrow clicks in
// spin(); both let the shared element index code try first and then pass the two halves to
// setHalves, which stores them and refills the controls. These numbers must match the control ids
// of the page template that SetAdsPage names.
enum : int {
    kSlaveLabel = 411, kSlaveEdit = 404, kSlaveSpin = 417, kGroupLabel = 406, kGroupEdit = 405, kGroupSpin = 418,
    kOffsetLabel = 408, kOffsetEdit = 407, kOffsetSpin = 420,
};

// Passed as a callback to the shared element index functions. False means the area has no
// elements, and the two bounds are then left unset.
bool elementBounds(const uPLCADR& address, WORD& lower, WORD& upper) {
    if (!HasElementIndex(AddressArea(address))) return false;
    ElementBounds(address, lower, upper);
    return true;
}

std::string hexText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
    return text;
}

// Reading stops at the first character that is no hexadecimal digit, so empty text gives 0. Longer
// input keeps its low 16 bits: "14040" becomes 0x4040.
DWORD readHex(const std::string& text) {
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16) & 0xFFFF);
}

// Node areas keep their offset (the node) within 0..31.
std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    return codesys3::ClampAreaOffset(codesys3::ModelOfSetup(&context.nodeSetup), offset,
                                     AddressFormat(field.address), AddressArea(field.address), 0, 0, step);
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const uPLCADR& address = field->address;
    const WORD area = AddressArea(address);
    // The two control groups exclude each other, so one is shown exactly when the other is hidden.
    const bool node = IsNodeArea(area), halves = !node;
    for (const int id : {kSlaveLabel, kSlaveEdit, kSlaveSpin}) ShowAndEnablePageControl(page, id, node);
    for (const int id : {kGroupLabel, kGroupEdit, kGroupSpin, kOffsetLabel, kOffsetEdit, kOffsetSpin})
        ShowAndEnablePageControl(page, id, halves);
    if (halves) {
        // An offset of 0x4040000A appears as "4040" here and "A" in the other edit.
        SetPageTextIfDifferent(page, kGroupEdit, hexText(AddressOffset(address) >> 16));
        SetPageTextIfDifferent(page, kOffsetEdit, hexText(AddressOffset(address) & 0xFFFF));
    }
    codesys3::ShowElementIndex(page, address, elementBounds);
}

void setHalves(HWND page, _tagDEFIELD& context, DWORD group, DWORD offset) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    // Masking both halves keeps an oversized index offset from spilling into the index group.
    SetAddressOffset(field->address, (group & 0xFFFF) << 16 | (offset & 0xFFFF));
    FillLocalDBControls(page, context, kChangePlain);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (codesys3::ElementIndexCommand(page, context, id, code, nested, elementBounds)) return true;
    if (id != kGroupEdit && id != kOffsetEdit) return false;
    // True means handled. The value is taken when the edit loses focus, not at each keystroke, and
    // nested notifications are swallowed.
    if (code != EN_KILLFOCUS || nested) return true;
    // Both edits are read whichever one was left, since the offset is stored as a whole.
    setHalves(page, context, readHex(PageText(page, kGroupEdit)), readHex(PageText(page, kOffsetEdit)));
    return true;
}

bool spin(HWND page, _tagDEFIELD& context, HWND control, int direction) {
    if (codesys3::ElementIndexSpin(page, context, control, direction, elementBounds)) return true;
    const int id = GetDlgCtrlID(control);
    if (id != kGroupSpin && id != kOffsetSpin) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    const long step = direction == 0 ? 1 : direction == 1 ? -1 : 0;
    const DWORD offset = AddressOffset(field->address);
    // Signed values let a step below 0 reach -1 and be clamped, where an unsigned half would wrap.
    long group = static_cast<long>(offset >> 16), low = static_cast<long>(offset & 0xFFFF);
    // A reference, so the clamp below changes the chosen half in place. There is no carry: 0xFFFF
    // plus 1 stays 0xFFFF and the index group is untouched.
    long& half = id == kGroupSpin ? group : low;
    half = std::clamp<long>(half + step, 0, 0xFFFF);
    setHalves(page, context, static_cast<DWORD>(group), static_cast<DWORD>(low));
    return true;
}

}  // namespace

void SetAdsPage(DriverDescription& description) {
    PageVariants& page = description.variants.page;
    page.templateName = "FIELDREFPPG2";
    page.form = PageForm::NoOkAction;
    page.baseSign = BaseSignRule::Untouched;
    page.maxBitItems = 32;
    page.checksVersion = true;
    page.addressControlIsFamilys = true;
    page.refreshesAtStart = true;
    description.pageHooks.offset = keptOffset;
    description.pageHooks.refresh = refresh;
    description.pageHooks.command = command;
    description.pageHooks.spin = spin;
}

}  // namespace plc::ads
