// The Profibus HMI reference page (a variable type picks the memory type)
// and the setup dialog's variable-type configuration.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Hmi.h"
#include "ListComboHelpers.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::hmi {
namespace {

// Edits a field's variable type on the reference page and the bindings of variable types to memory
// types in the setup dialog. The bindings live in the setup bytes, which both halves reach through
// memoryOf or the byte helpers, while a field carries its variable type in its address next to the
// memory type. The page hooks keep those two in step: refresh repairs the variable type before it
// fills the list, and command writes both before it refills the controls. The dialog hooks write
// bindings as they are edited, and packParams and unpackParams move them to and from the protocol
// record. SetHmiPage and SetHmiSetup register all of this in the driver description.
constexpr int kVarTypeList = 405;
constexpr int kPanelNodeEdit = 534, kSetupVarTypes = 541, kSetupMemoryType = 536, kSetupId = 542;
constexpr UINT kMemoryTypeNames = 900;

// Returns 0, the mark of an undefined variable type, for any k outside 1 to 6, so callers may pass
// a number straight from an address. For k = 3 the byte read is 4 + 2 x 2 = 8, and its ID sits at
// 9.
WORD memoryOf(const uPLCSETUP& setup, WORD k) {
    return k >= 1 && k <= kVarTypes ? setup.bytes[VarTypeMemoryByte(k)] : WORD{0};
}

// Names belong to the PLC type, not to the setup, so a model number without a type yields "?"
// instead of a null access.
std::string varTypeName(WORD model, WORD k) {
    const PlcType* type = PlcTypeOf(model);
    return type && k >= 1 && k <= kVarTypes ? type->varTypes[k - 1].name : "?";
}

// --- the page ---------------------------------------------------------------------

// The memory type follows the variable type; a field moved to another memory
// type takes the last variable type bound to it.
void followVarType(_tagDEFIELD& context, tagFIELDREC& field) {
    const WORD area = AddressArea(field.address);
    // A variable type that already matches is kept. Without this test, a field whose memory type
    // is bound twice would jump to the higher variable type on every refresh.
    if (memoryOf(context.nodeSetup, VarTypeOf(field.address)) == area) return;
    // Counting down makes the highest match win: with memory types 2, 5, 5, 0, 0, 0 and area 5 the
    // field gets variable type 3. The loop ends at 0, so the unsigned counter does not wrap.
    // Without a match the field stays as it is.
    for (WORD k = kVarTypes; k >= 1; --k)
        if (memoryOf(context.nodeSetup, k) == area) {
            SetVarTypeOf(field.address, k);
            return;
        }
}

// Rebuilds the list from scratch, leaving out variable types that are undefined or whose memory
// type does not pass the tag check for this display type, field class and usage.
void fillVarTypes(HWND page, const _tagDEFIELD& context, const tagFIELDREC& field) {
    HWND list = GetDlgItem(page, kVarTypeList);
    if (list == nullptr) return;
    const WORD model = ModelOf(&context.nodeSetup);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (WORD k = 1; k <= kVarTypes; ++k) {
        const WORD memory = memoryOf(context.nodeSetup, k);
        if (MemoryTypeOf(memory) == nullptr ||
            !CheckTagContext(model, field.display.displayType, memory, field.fieldClass, FieldUsageMask(context)))
            continue;
        const std::string name = varTypeName(model, k);
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // Skipped variable types make the list position differ from k, so k itself is stored with
        // the item; command reads it back from there.
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), k);
    }
    SelectCBItem(list, VarTypeOf(field.address));
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    // Must come before fillVarTypes, which selects the entry for the variable type found in the
    // address.
    followVarType(context, *field);
    fillVarTypes(page, context, *field);
    // The memory type is not chosen directly on this page; it changes through the variable type
    // list.
    EnablePageControl(page, kPageArea, false);
}

// Returns true for each message of the variable type list, even one it ignores, and false for
// other controls. Nested notifications are swallowed without touching the field.
bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (id != kVarTypeList) return false;
    if (nested || (code != CBN_SELCHANGE && code != CBN_SELENDOK)) return true;
    tagFIELDREC* field = FieldOf(context);
    const LONG k = GetCBSelectionData(GetDlgItem(page, kVarTypeList));
    if (field == nullptr || k < 1 || k > kVarTypes) return true;
    SetVarTypeOf(field->address, static_cast<WORD>(k));
    // The memory type has to change along with the variable type. If only the latter were set,
    // followVarType would find a mismatch at the next refresh and go back to a variable type bound
    // to the old memory type.
    SetAddressArea(field->address, memoryOf(context.nodeSetup, static_cast<WORD>(k)));
    FillLocalDBControls(page, context, kChangeArea);
    return true;
}

// A new field: the first defined variable type and its memory type.
void fieldDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    // Stays 1 if there is no setup or none of its variable types is defined.
    WORD k = 1;
    for (WORD candidate = 1; setup && candidate <= kVarTypes; ++candidate)
        if (MemoryTypeOf(memoryOf(*setup, candidate))) {
            k = candidate;
            break;
        }
    // Falls back to memory type 1, so the MemoryTypeOf lookup below cannot return null. With
    // memory types 0, 0, 5 at the start of the setup, k becomes 3, memory 5, and the format search
    // starts from kWord.
    const WORD memory = setup && MemoryTypeOf(memoryOf(*setup, k)) ? memoryOf(*setup, k) : WORD{1};
    SetVarTypeOf(field.address, k);
    SetAddressArea(field.address, memory);
    const WORD model = setup ? ModelOf(setup) : WORD{1};
    SetAddressFormat(field.address, FindAllowedDataFormat(model, field.display.displayType, MemoryTypeOf(memory)->format,
                                                          memory, field.fieldClass, 2));
    SetAddressOffset(field.address, 0);
    // Channel and SetpointGroup carry Sub Ref 1 and Sub Ref 2 for this driver; areaEntry sets
    // their limits from the same two values.
    SetAddressFieldValue(field.address, AddressField::Channel, 0);
    SetAddressFieldValue(field.address, AddressField::SetpointGroup, 0);
    SetAddressByteIndex(field.address, 0);
}

// --- the setup dialog -----------------------------------------------------------------

WORD chosenVarType(HWND dialog) {
    // Reads the number stored with the list item, not its position, since undefined variable types
    // are left out of the list. The result 0 means that nothing usable is selected, and callers
    // must test for it before they compute a byte offset.
    const LONG k = GetCBSelectionData(GetDlgItem(dialog, kSetupVarTypes));
    return k >= 1 && k <= kVarTypes ? static_cast<WORD>(k) : WORD{0};
}

void showVarType(HWND dialog, const uPLCSETUP& setup) {
    const WORD k = chosenVarType(dialog);
    if (k == 0) return;
    SelectCBItem(GetDlgItem(dialog, kSetupMemoryType), setup.bytes[VarTypeMemoryByte(k)]);
    SetDlgItemText(dialog, kSetupId, std::to_string(setup.bytes[VarTypeIdByte(k)]).c_str());
}

void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // The clamped node is written back into the record's setup, so showing the dialog already
    // turns a stored 0 into 2.
    setup.bytes[kPanelNodeByte] =
        std::clamp<BYTE>(setup.bytes[kPanelNodeByte], kLowestPanelNode, kHighestPanelNode);
    SetDlgItemText(dialog, kPanelNodeEdit, std::to_string(setup.bytes[kPanelNodeByte]).c_str());
    HWND memory = GetDlgItem(dialog, kSetupMemoryType);
    std::vector<LONG> ids;
    for (LONG id = 1; id <= kMemoryTypes; ++id) ids.push_back(id);
    // The value -1 ends the ID list for the string helpers, which receive no count.
    ids.push_back(-1);
    // The memory type names do not depend on the model, so the list is refilled only when the
    // check fails.
    if (memory && !CheckCBStrings(memory, kMemoryTypeNames, ids.data())) {
        SendMessage(memory, CB_RESETCONTENT, 0, 0);
        SetCBStrings(memory, kMemoryTypeNames, ids.data());
    }
    HWND list = GetDlgItem(dialog, kSetupVarTypes);
    if (list) {
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        for (WORD k = 1; k <= kVarTypes; ++k) {
            if (setup.bytes[VarTypeMemoryByte(k)] == 0) continue;
            const std::string name = varTypeName(setup.common.model, k);
            const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), k);
        }
        // The selection must be set before showVarType runs, because that takes the variable type
        // from this list.
        SendMessage(list, CB_SETCURSEL, 0, 0);
    }
    showVarType(dialog, setup);
    // Only the built-in model 1 lets the user change bindings; for the other models they come from
    // the PLC type.
    const bool userDefined = setup.common.model == 1;
    EnableWindow(memory, userDefined ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kSetupId), userDefined ? TRUE : FALSE);
}

// Only the panel node is collected here, as setupCommand has stored memory types and IDs already.
// Empty or non-numeric text parses as 0 and becomes 2; 200 becomes 127.
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    char text[16] = {};
    GetDlgItemText(dialog, kPanelNodeEdit, text, sizeof text);
    RecordSetup(record).bytes[kPanelNodeByte] =
        static_cast<BYTE>(std::clamp<long>(std::strtol(text, nullptr, 10), kLowestPanelNode, kHighestPanelNode));
}

bool setupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    uPLCSETUP& setup = RecordSetup(record);
    const bool chosen = code == CBN_SELCHANGE || code == CBN_KILLFOCUS;
    switch (id) {
    case kSetupVarTypes:
        if (chosen) showVarType(dialog, setup);
        return true;
    case kSetupMemoryType:
        // Guards the offset: for variable type 0 the formula would give byte 2, which belongs to
        // no variable type.
        if (chosen && chosenVarType(dialog)) {
            const LONG memory = GetCBSelectionData(GetDlgItem(dialog, kSetupMemoryType));
            if (memory >= 1 && memory <= kMemoryTypes)
                setup.bytes[VarTypeMemoryByte(chosenVarType(dialog))] = static_cast<BYTE>(memory);
        }
        return true;
    case kSetupId:
        // The ID is taken over when the edit loses focus, not at each keystroke. With no variable
        // type chosen, VarTypeIdByte would work out to 3, the panel node's byte.
        if (code == EN_KILLFOCUS && chosenVarType(dialog)) {
            char text[16] = {};
            GetDlgItemText(dialog, kSetupId, text, sizeof text);
            setup.bytes[VarTypeIdByte(chosenVarType(dialog))] = static_cast<BYTE>(std::strtol(text, nullptr, 10));
        }
        return true;
    default: return false;
    }
}

// Expects the model number to be set already, since CopyPlcTypeVarTypes looks up the PLC type by
// it.
void modelDefaults(uPLCSETUP& setup) {
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    setup.bytes[kPanelNodeByte] = kLowestPanelNode;
    CopyPlcTypeVarTypes(setup);
}

// The protocol record's bytes 0-9: the panel's node, the six IDs as nibbles
// and the area codes of the six variable types' memory types.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kPanelNodeByte];
    // The odd variable type goes into the low nibble and the even one into the high nibble: IDs 1
    // to 6 give 0x21, 0x43, 0x65. Only the low four bits of an ID are stored.
    for (int pair = 0; pair < 3; ++pair)
        record[1 + pair] = static_cast<BYTE>((setup.bytes[VarTypeIdByte(2 * pair + 1)] & 0x0F) |
                                             (setup.bytes[VarTypeIdByte(2 * pair + 2)] & 0x0F) << 4);
    for (int k = 1; k <= kVarTypes; ++k) {
        const MemoryType* m = MemoryTypeOf(setup.bytes[VarTypeMemoryByte(k)]);
        // The area code is stored, not the memory type's number: memory type 3 is written as 22.
        // Variable types 1 to 6 land in bytes 4 to 9, with 0 for an undefined one.
        record[3 + k] = m ? m->code : 0;
    }
}

void unpackParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kPanelNodeByte] = record[0];
    for (int pair = 0; pair < 3; ++pair) {
        setup.bytes[VarTypeIdByte(2 * pair + 1)] = record[1 + pair] & 0x0F;
        setup.bytes[VarTypeIdByte(2 * pair + 2)] = record[1 + pair] >> 4;
    }
    for (int k = 1; k <= kVarTypes; ++k) {
        // A non-zero code that is not in the table ends up as memory type 1, while code 0 stays
        // undefined.
        BYTE memory = 1;
        // Reverses the lookup of packParams, so 22 leads back to memory type 3. This relies on
        // each memory type having a code of its own; with duplicates the lower number would win.
        for (WORD id = 1; id <= kMemoryTypes; ++id)
            if (MemoryTypeOf(id)->code == record[3 + k]) {
                memory = static_cast<BYTE>(id);
                break;
            }
        setup.bytes[VarTypeMemoryByte(k)] = record[3 + k] == 0 ? 0 : memory;
    }
}

}  // namespace

void SetHmiPage(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.maxBitItems = 32;
    page.refreshesAtStart = true;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.keepsBitField = nullptr;
    d.hooks.fieldAddressDefaults = fieldDefaults;
}

void SetHmiSetup(DriverDescription& d) {
    d.setupDialog.show = showSetup;
    d.setupDialog.apply = applySetup;
    d.setupDialog.command = setupCommand;
    d.hooks.modelDefaults = modelDefaults;
    // Choosing a model replaces the six bindings but keeps the panel node, which modelDefaults
    // resets as well.
    d.hooks.modelChosen = CopyPlcTypeVarTypes;
    d.hooks.packProtocolParams = packParams;
    d.hooks.unpackProtocolParams = unpackParams;
}

}  // namespace plc::hmi
