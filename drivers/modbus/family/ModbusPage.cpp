// The Modbus family's controller reference page: area, offset shown as the
// number of the address text, address, data format, bit index and byte
// position. It replaces the framework's page procedure and refresh, because
// the offset edit speaks the text numbering (Modicon references, zero-based
// numbers, April points) and the Modbus RTU node areas hide parts of it.
#include <cstdlib>
#include <string>
#include <vector>

#include "ListComboHelpers.h"
#include "ModbusFamily.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::modbus;

namespace {

constexpr int kAddressLabel = 414;
constexpr DWORD kPreferredFormatFlag = 1u << 22;
constexpr int kModePlain = kChangePlain, kModeFormat = kChangeFormat, kModeArea = kChangeArea;
constexpr int kWrittenField = 0x04;  // usage mask: the field reads and writes
constexpr std::int64_t kModiconSpan = 65536;

HWND item(HWND page, int id) { return GetDlgItem(page, id); }
bool preferred(const _tagDEFIELD& context) { return (context.kindFlags & kPreferredFormatFlag) != 0; }
bool isNodeControl(WORD area) { return area != 0 && area == ThisMember().nodeControlArea; }
bool isOffsetlessNode(WORD area) { return area != 0 && area == ThisMember().offsetlessNodeArea; }
bool multipleSlaves(const _tagDEFIELD& context) {
    return (context.nodeSetup.common.flags & kPlcSetupMultipleControllers) != 0;
}

// The offset kept within the area for the field, stepped (0 up, 1 down, other
// none); the generic base's Modicon areas follow the numbering switch.
std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD model = ModelOfSetup(&context.nodeSetup);
    const WORD area = field.address.common.area, format = field.address.common.format;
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

bool areaOffered(const _tagDEFIELD& context, const tagFIELDREC& field, WORD area) {
    if (isNodeControl(area) && !multipleSlaves(context)) return false;
    const WORD model = ModelOfSetup(&context.nodeSetup);
    return CheckTagContext(model, field.display.displayType, area, field.fieldClass, FieldUsageMask(context)) != FALSE;
}

// Brings the address in line with the tables before every refresh.
void normalise(_tagDEFIELD& context, tagFIELDREC& field, int mode) {
    uPLCADR& a = field.address;
    const WORD model = ModelOfSetup(&context.nodeSetup);
    const WORD areaCount = static_cast<WORD>(ThisMember().areas.size() - 1);
    const WORD type = field.display.displayType;
    const int mask = FieldUsageMask(context);
    const WORD entered = a.common.area;
    if (entered == 0 || entered > areaCount || !areaOffered(context, field, entered)) {
        for (WORD area = 1; area <= areaCount; ++area)
            if (areaOffered(context, field, area)) {
                a.common.area = area;
                break;
            }
    }
    const WORD area = a.common.area;
    if (area != entered || mode == kModeArea) {
        a.common.format = GetAreaDefaultFormat(model, area);
        SetStoredOffset(a, GetAreaMinOffset(model, area));
    }
    if (!IsDataFormatAllowed(model, type, a.common.format, area, field.fieldClass, mask))
        a.common.format = FindAllowedDataFormat(model, type, a.common.format, area, field.fieldClass, mask);
    if (isNodeControl(area)) SetStoredOffset(a, NodeWord(a));
    else SetStoredOffset(a, static_cast<DWORD>(pageOffset(context, field, StoredOffset(a), 2)));
    const BYTE element = GetAreaElementSize(model, area);
    const bool bitList = a.common.format == kBit && element > 0;
    if (bitList && (a.common.bit < 1 || a.common.bit > element * 8)) a.common.bit = 1;
    const BYTE size = GetFormatByteSize(a.common.format);
    if (size == 0 || a.common.byteIndex % size != 0 || a.common.byteIndex + size > element) a.common.byteIndex = 0;
}

void showBytePosition(HWND page, const uPLCADR& a, WORD model) {
    const BYTE element = GetAreaElementSize(model, a.common.area);
    const BYTE size = GetFormatByteSize(a.common.format);
    const bool bytes = size == 1 && element > 1, words = size == 2 && element > 2;
    ShowPageControl(page, kPageByteGroup, bytes);
    for (int i = 0; i < 4; ++i) ShowPageControl(page, kPageByte0 + i, bytes && i < element);
    ShowPageControl(page, kPageWordGroup, words);
    ShowPageControl(page, kPageWord0, words);
    ShowPageControl(page, kPageWord1, words);
    if (bytes) CheckRadioButton(page, kPageByte0, kPageByte3, kPageByte0 + a.common.byteIndex);
    if (words) CheckRadioButton(page, kPageWord0, kPageWord1, a.common.byteIndex ? kPageWord1 : kPageWord0);
}

BOOL refresh(HWND page, _tagDEFIELD& context, int mode) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return FALSE;
    normalise(context, *field, mode);
    const uPLCADR& a = field->address;
    const WORD model = ModelOfSetup(&context.nodeSetup);
    const WORD area = a.common.area;
    const WORD type = field->display.displayType;
    const int mask = FieldUsageMask(context);
    FillCodeList(page, kPageArea, kAreaNameBase,
                 CodesWhere(static_cast<WORD>(ThisMember().areas.size() - 1),
                          [&](WORD id) { return areaOffered(context, *field, id); }),
                 area);
    SetPageTextIfDifferent(page, kPageOffset, std::to_string(TextNumberOf(&context.nodeSetup, model, area, StoredOffset(a))));
    const AreaRange range = RangeOf(model, area);
    const bool numbered = range.minOffset != range.maxOffset;
    EnablePageControl(page, kPageOffset, numbered);
    EnablePageControl(page, kPageOffsetSpin, numbered);
    const bool nodeOverride = isOffsetlessNode(area);
    const bool nodeControl = isNodeControl(area);
    for (const int id : {int{kPageOffset}, int{kPageOffsetLabel}}) ShowPageControl(page, id, !nodeOverride && !nodeControl);
    ShowPageControl(page, kPageOffsetSpin, !nodeControl);
    ShowPageControl(page, kPageAddress, !nodeControl);
    ShowPageControl(page, kAddressLabel, !nodeControl);
    EnablePageControl(page, kPageFormat, !nodeControl);
    const BYTE element = GetAreaElementSize(model, area);
    const bool bitList = a.common.format == kBit && element > 0;
    if (bitList) {
        std::vector<LONG> bits;
        for (int i = 1; i <= element * 8; ++i) bits.push_back(i);
        FillCodeList(page, kPageBitIndex, kBitTextBase, bits, a.common.bit);
    }
    ShowPageControl(page, kPageBitIndex, bitList);
    ShowPageControl(page, kPageBitLabel, bitList);
    showBytePosition(page, a, model);
    FillCodeList(page, kPageFormat, kFormatNameBase,
                 CodesWhere(driverDescription().formatCount,
                          [&](WORD id) { return IsDataFormatAllowed(model, type, id, area, field->fieldClass, mask); }),
                 a.common.format);
    char text[64] = {};
    FormatModbusAddress(text, sizeof text, &context.nodeSetup, &a, field->width, preferred(context) ? 1 : 0);
    if (PageText(page, kPageAddress) != text) {
        SetDlgItemText(page, kPageAddress, text);
        NotifyFieldPageChange(page, kNotifyAddressText);
    }
    return TRUE;
}

LONG chosen(HWND page, int id) { return GetCBSelectionData(item(page, id)); }

void onCommand(HWND page, _tagDEFIELD& context, int id, int code) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    uPLCADR& a = field->address;
    const WORD model = ModelOfSetup(&context.nodeSetup);
    const bool listChosen = code == CBN_SELCHANGE, focusLost = code == EN_KILLFOCUS;
    switch (id) {
    case kPageFormat:
        if (const LONG format = listChosen ? chosen(page, id) : -1; format > 0) {
            a.common.format = static_cast<WORD>(format);
            refresh(page, context, kModeFormat);
            NotifyFieldPageChange(page, kNotifyFormatChosen);
        }
        return;
    case kPageArea:
        if (const LONG area = listChosen ? chosen(page, id) : -1; area > 0) {
            a.common.area = static_cast<WORD>(area);
            refresh(page, context, kModeArea);
        }
        return;
    case kPageBitIndex:
        if (const LONG bit = listChosen ? chosen(page, id) : -1; bit > 0) {
            a.common.bit = static_cast<WORD>(bit);
            refresh(page, context, kModePlain);
        }
        return;
    case kPageOffset: {
        if (!focusLost) return;
        const std::string text = PageText(page, id);
        char* end = nullptr;
        long long number = std::strtoll(text.c_str(), &end, 10);
        if (end == text.c_str() || number < 0) {
            refresh(page, context, kModePlain);
            return;
        }
        if (ThisMember().zeroBasedText && ZeroBased(&context.nodeSetup)) ++number;
        const std::int64_t stored = ShiftReferenceNumber(model, a.common.area, 1, number);
        if (stored >= 0 && stored <= 0xFFFFFFFFLL)
            SetStoredOffset(a, static_cast<DWORD>(pageOffset(context, *field, stored, 2)));
        refresh(page, context, kModePlain);
        return;
    }
    case kPageAddress: {
        if (!focusLost) return;
        const WORD before = a.common.format;
        ParseModbusAddress(PageText(page, id).c_str(), &context.nodeSetup, &a, field->width, preferred(context) ? 1 : 0);
        refresh(page, context, a.common.format != before ? kModeFormat : kModePlain);
        return;
    }
    default:
        if (id >= kPageByte0 && id <= kPageByte3) a.common.byteIndex = static_cast<BYTE>(id - kPageByte0);
        else if (id == kPageWord0 || id == kPageWord1) a.common.byteIndex = id == kPageWord1 ? 2 : 0;
        else return;
        refresh(page, context, kModePlain);
        return;
    }
}

void onSpin(HWND page, _tagDEFIELD& context, HWND spin, int direction) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || spin != item(page, kPageOffsetSpin)) return;
    const int step = direction == 0 || direction == 1 ? direction : 2;
    SetStoredOffset(field->address, static_cast<DWORD>(pageOffset(context, *field, StoredOffset(field->address), step)));
    refresh(page, context, kModePlain);
}

const FamilyPage kModbusPage{refresh, onCommand, onSpin};

}  // namespace

INT_PTR DefineLocalDBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunFamilyPage(kModbusPage, page, message, wParam, lParam);
}

BOOL ExpInitFieldControls(HWND page, _tagDEFIELD* context, int change) {
    return InitFamilyPage(kModbusPage, page, context, change);
}
