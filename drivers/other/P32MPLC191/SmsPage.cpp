// The SMS GSM field-address page: a command header's nine fields are picked
// by name, area 12's registers by number, and the single-cell areas need
// neither; the address text is kept but not shown.
#include <vector>

#include "Sms.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/dialog.h"

namespace plc::sms {
namespace {

constexpr int kCommandCombo = 405, kCommandLabel = 414;
constexpr LONG kCommandItemBase = 90;  // item data of command field o: 90 + o (string 990 + o)
constexpr int kFormatListMask = 0x278, kOffsetMask = 0x1E;
constexpr int kSelectionChange = 1, kCloseUp = 9;

WORD displayTypeOf(const tagFIELDREC& field) { return field.display.displayType; }
bool isCommandArea(WORD area) { return area >= 1 && area <= kCommandAreaLast; }

// The command-field rule for the offset: the field's when it may use it,
// else the first it may.
DWORD commandOffset(WORD displayType, DWORD offset) {
    // An allowed offset is returned unchanged, so applying the rule again does not move it. When
    // no offset from 0 to 8 is allowed, the result is 0.
    if (CommandOffsetAllowed(displayType, offset)) return offset;
    for (DWORD candidate = 0; candidate < kCommandFields; ++candidate)
        if (CommandOffsetAllowed(displayType, candidate)) return candidate;
    return 0;
}

// In a command header the offset names a field, so it follows the command-field rule: the step is
// ignored and a negative value counts as 0. In the other areas the step is passed on to
// SpinAreaOffset with the model, format and width.
std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD area = AddressArea(field.address);
    if (isCommandArea(area)) return commandOffset(displayTypeOf(field), static_cast<DWORD>(offset < 0 ? 0 : offset));
    return SpinAreaOffset(context.nodeSetup.common.model, static_cast<LONG>(offset), AddressFormat(field.address),
                          area, field.width, FieldUsageMask(context) & kOffsetMask, step);
}

// The formats a command-header field may use: the rule and the usage filters.
std::vector<LONG> commandFormats(const _tagDEFIELD& context, const tagFIELDREC& field, WORD area) {
    const WORD model = context.nodeSetup.common.model;
    const WORD type = displayTypeOf(field);
    const int mask = FieldUsageMask(context) & kFormatListMask;
    // A format must pass both tests: the command-header rule for the display type, and the general
    // check with the usage mask.
    return CodesWhere(14, [&](WORD format) {
        return CommandFormatAllowed(type, format) &&
               IsDataFormatAllowed(model, type, format, area, field.fieldClass, mask);
    });
}

// Fills both lists and also corrects the field itself, so that what is stored matches what the
// lists can show. The format is settled first, then the offset.
void showCommandFields(HWND page, _tagDEFIELD& context, tagFIELDREC& field, WORD area) {
    const std::vector<LONG> formats = commandFormats(context, field, area);
    WORD format = AddressFormat(field.address);
    bool kept = false;
    for (const LONG f : formats) kept = kept || f == format;
    // A format that is no longer in the list gives way to the first one listed. With an empty list
    // there is nothing to choose from and the old format stays.
    if (!kept && !formats.empty()) format = static_cast<WORD>(formats.front());
    SetAddressFormat(field.address, format);
    FillCodeList(page, kPageFormat, kFormatNameBase, formats, format);
    const WORD type = displayTypeOf(field);
    const DWORD offset = commandOffset(type, AddressOffset(field.address));
    SetAddressOffset(field.address, offset);
    // The list holds codes, not offsets: field 3 is entered as 90 + 3 = 93, and command()
    // subtracts the 90 again.
    std::vector<LONG> fields;
    for (DWORD o = 0; o < kCommandFields; ++o)
        if (CommandOffsetAllowed(type, o)) fields.push_back(kCommandItemBase + static_cast<LONG>(o));
    FillCodeList(page, kCommandCombo, kAreaNameBase, fields, kCommandItemBase + static_cast<LONG>(offset));
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    // The area decides which controls show: 1 to 11 the field list, 12 the offset controls, the
    // other areas neither. Both groups are set on each pass, so a change of area also hides what
    // the former one used.
    const WORD area = AddressArea(field->address);
    const bool command = isCommandArea(area);
    const bool registers = area == kRegisterArea;
    if (command) showCommandFields(page, context, *field, area);
    ShowAndEnablePageControl(page, kCommandCombo, command);
    ShowPageControl(page, kCommandLabel, command);
    for (const int id : {int{kPageOffset}, int{kPageOffsetSpin}, int{kPageOffsetLabel}})
        ShowAndEnablePageControl(page, id, registers);
    ShowPageControl(page, kPageOffsetSpinLabel, false);
    ShowPageControl(page, kPageAddress, false);
}

// Answers for the command list alone; false leaves other controls to the caller. Notices from the
// list that are no choice return true without changing the field.
bool command(HWND page, _tagDEFIELD& context, int id, int code, bool) {
    if (id != kCommandCombo) return false;
    if (code != kSelectionChange && code != kCloseUp) return true;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    // The code of the present offset is handed in along with the list, as the value that stands
    // for the field's current choice.
    const LONG chosen = ChosenCode(page, kCommandCombo, kCommandItemBase + static_cast<LONG>(AddressOffset(field->address)));
    // Accepts 90 to 98, the codes of offsets 0 to 8, so the subtraction below cannot give an
    // offset outside the header.
    if (chosen >= kCommandItemBase && chosen < kCommandItemBase + kCommandFields) {
        // The offset has to be stored before the controls are filled again, as they are filled
        // from the same context.
        SetAddressOffset(field->address, static_cast<DWORD>(chosen - kCommandItemBase));
        FillLocalDBControls(page, context, kChangePlain);
    }
    return true;
}

}  // namespace

// Ties the functions above to the page. SetSmsHooks calls this while it sets up the driver
// description.
void SetSmsPage(DriverDescription& d) {
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.templateName = "SMSFIELDREFPPG";
    d.variants.page.refreshesAtStart = true;
    d.pageHooks.offset = keptOffset;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
}

}  // namespace plc::sms
