// The S7 family's parts of the controller reference page: the data block as
// the page's second number, the byte and word position radio buttons of a
// value inside a larger element, and the S7-200's analog words, whose
// offsets are even.
#include <algorithm>

#include "S7Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace plc::s7 {
namespace {

enum : int {
    kWordGroup = 490, kWord0 = 491, kWord1 = 492, kByteGroup = 493, kByte0 = 494, kByte1, kByte2, kByte3,
};

WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}

// The value's size inside its element: a byte picks one of its bytes, a word
// one of its words.
int valueSize(const tagFIELDREC& field) {
    const WORD format = AddressFormat(field.address);
    return format == FormatBit() || format == FormatAscii() ? 0 : GetFormatByteSize(format);
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const int element = GetAreaElementSize(modelOf(context), AddressArea(field->address));
    const int size = valueSize(*field);
    const bool bytes = size == 1 && element > 1, words = size == 2 && element > 2;
    BYTE position = AddressByteIndex(field->address);
    if (!bytes && !words) position = 0;
    if (words) position &= 2;
    position = static_cast<BYTE>(std::min(position, static_cast<BYTE>(std::max(element - 1, 0))));
    SetAddressByteIndex(field->address, position);
    for (const int id : {kByteGroup, kByte0, kByte1, kByte2, kByte3})
        EnableWindow(GetDlgItem(page, id), bytes && (id == kByteGroup || id - kByte0 < element) ? TRUE : FALSE);
    for (const int id : {kWordGroup, kWord0, kWord1}) EnableWindow(GetDlgItem(page, id), words ? TRUE : FALSE);
    CheckRadioButton(page, kByte0, kByte3, bytes ? kByte0 + position : 0);
    CheckRadioButton(page, kWord0, kWord1, words ? kWord0 + position / 2 : 0);
}

bool command(HWND page, _tagDEFIELD& context, int id, int, bool nested) {
    const bool byteButton = id >= kByte0 && id <= kByte3, wordButton = id == kWord0 || id == kWord1;
    if (!byteButton && !wordButton) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || nested) return true;
    SetAddressByteIndex(field->address, static_cast<BYTE>(byteButton ? id - kByte0 : 2 * (id - kWord0)));
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

// The analog words of the S7-200 lie at even offsets and step by 2.
std::int64_t analogOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD model = modelOf(context), area = AddressArea(field.address);
    const int mask = UsageMaskOf(context, field.usage);
    const LONG value = static_cast<LONG>(std::clamp<std::int64_t>(offset, 0, 0xFFFF));
    if (area != kPeripheralInput && area != kPeripheralOutput)
        return SpinAreaOffset(model, value, AddressFormat(field.address), area, field.width, mask, step);
    const LONG even = value & ~1L;
    const LONG lowest = static_cast<LONG>(GetAreaMinOffset(model, area));
    const LONG highest = static_cast<LONG>(GetAreaMaxOffset(model, area)) & ~1L;
    const LONG stepped = step == 0 ? even + 2 : step == 1 ? even - 2 : even;
    if (stepped > highest) return lowest;
    if (stepped < lowest) return highest;
    return stepped;
}

}  // namespace

void SetS7Page(DriverDescription& d, const Member& member) {
    auto& page = d.variants.page;
    page.form = PageForm::NoOkAction;
    page.keptAddressBytes = 22;  // the start clears nothing
    page.baseSign = BaseSignRule::BcdDecimal;
    page.refreshesAtStart = true;
    if (member.dataBlocks) {
        page.dataBlockArea = kDataBlock;
        page.secondNumberResets = true;
    } else {
        d.pageHooks.offset = analogOffset;
    }
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
}

}  // namespace plc::s7
