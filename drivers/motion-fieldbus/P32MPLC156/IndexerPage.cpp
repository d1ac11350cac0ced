// The reference page's parts: the index as the page's second number, the
// send mode (105: to every axis or to one) for command and write-only
// fields of a multi-axis setup, the axes in hexadecimal, the controls a
// command record has no use for, the signed flag the host sets and the
// record's own sign, and what the host learns as the page is left.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Indexer.h"
#include "sNETNODEREC.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::indexer {
namespace {

constexpr int kSendMode = 105, kSendModeLabel = 106, kNodeLabel = 435, kNodeList = 436;
constexpr UINT kSendModeNames = 350, kRecordNames = 2000;
constexpr UINT kSetSigned = 2563, kClearSigned = 2564;
constexpr DWORD kWriteOnlyField = 1u << 28, kCommandField = 1u << 29;
constexpr DWORD kNotReadableFlag = 0x1, kCommandReportFlag = 0x2;
constexpr std::size_t kCommandTextSize = 260;

// What the sign was last derived for, so that only a change of record or
// format sets it anew.
WORD g_signArea = 0xFFFF, g_signFormat = 0xFFFF;

bool multipleAxes(const _tagDEFIELD& context) {
    const auto* project = win32::resolveAs<sNETNODEREC>(context.plcSetup);
    const BYTE flags = project ? project->flags : context.nodeSetup.common.flags;
    return (flags & kPlcSetupMultipleControllers) != 0;
}

void setSigned(tagFIELDREC& field, bool on) {
    if (on) field.display.flags |= kDispSigned;
    else field.display.flags &= static_cast<BYTE>(~kDispSigned);
    field.address.bytes[kSignedByte] = on ? 1 : 0;
}

// After a change of record or format in decimal the record's own sign; no
// sign for the other bases, BCD, BIT and ASCII.
void settleSign(tagFIELDREC& field, const Record& record) {
    const WORD area = AddressArea(field.address), format = AddressFormat(field.address);
    const bool decimal = ((field.display.flags & kDispBaseMask) >> kDispBaseShift) == kBaseDecimal;
    const bool signless = !decimal || IsFormatBCD(format) || format == BIT || format == ASCII;
    if (signless) setSigned(field, false);
    else if (area != g_signArea || format != g_signFormat) setSigned(field, (record.flags & SIGNED) != 0);
    else setSigned(field, (field.display.flags & kDispSigned) != 0);
    g_signArea = area;
    g_signFormat = format;
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    const Record* record = field ? RecordOf(AddressArea(field->address)) : nullptr;
    if (record == nullptr) return;
    BYTE& mode = field->address.bytes[kSendModeByte];
    const bool choosable = multipleAxes(context) && (context.kindFlags & (kWriteOnlyField | kCommandField)) != 0;
    if (!choosable || (mode != kBroadcast && mode != kNodeOnly)) mode = kNodeOnly;
    for (const int id : {kSendMode, kSendModeLabel}) ShowAndEnablePageControl(page, id, choosable);
    if (choosable) FillCodeList(page, kSendMode, kSendModeNames, {kBroadcast, kNodeOnly}, mode);
    if (mode == kBroadcast)
        for (const int id : {kNodeList, kNodeLabel}) ShowWindow(GetDlgItem(page, id), SW_HIDE);
    if (record->flags & COMMAND)
        for (const int id : {kPageFormat, kPageAddress, kPageAddressLabel, kPageFormatLabel})
            EnableWindow(GetDlgItem(page, id), FALSE);
    settleSign(*field, *record);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (id != kSendMode) return false;
    tagFIELDREC* field = FieldOf(context);
    if (nested || field == nullptr || code != CBN_SELCHANGE) return true;
    const LONG mode = ChosenCode(page, kSendMode, field->address.bytes[kSendModeByte]);
    if (mode == kBroadcast || mode == kNodeOnly) field->address.bytes[kSendModeByte] = static_cast<BYTE>(mode);
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

void start(_tagDEFIELD&) { g_signArea = g_signFormat = 0xFFFF; }

// The host learns whether the record can be read (kind flag bit 0) and, for
// a command record, that it is one and its name (the text at +148).
void left(HWND, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    const Record* record = field ? RecordOf(AddressArea(field->address)) : nullptr;
    if (record == nullptr) return;
    if (record->flags & READABLE) context.kindFlags &= ~kNotReadableFlag;
    else context.kindFlags |= kNotReadableFlag;
    if (!(record->flags & COMMAND)) {
        context.kindFlags &= ~kCommandReportFlag;
        return;
    }
    context.kindFlags |= kCommandReportFlag;
    const auto text = win32::resolve(context.commandText, kCommandTextSize);
    if (text.size() < kCommandTextSize) return;
    const std::size_t length = std::min(std::strlen(record->name), kCommandTextSize - 1);
    std::memcpy(text.data(), record->name, length);
    text[length] = '\0';
}

void nodeText(const uPLCSETUP& node, char* text, std::size_t size) {
    std::snprintf(text, size, "%02X", static_cast<unsigned>(node.common.nodeId));
}

UINT areaNames(WORD) { return kRecordNames; }

}  // namespace

void SetIndexerPage(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::Common;
    page.baseSign = BaseSignRule::Unchecked;
    page.maxBitItems = 32;
    page.secondNumber = true;
    page.secondNumberOnlyWithBlocks = true;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.start = start;
    d.pageHooks.left = left;
    d.pageHooks.nodeText = nodeText;
    d.pageHooks.areaNames = areaNames;
}

}  // namespace plc::indexer

using namespace plc;
using namespace plc::indexer;

// The host sets or clears the field's signed flag through notifications.
INT_PTR DefineLocalDBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == kSetSigned || header->code == kClearSigned) {
            const auto* context = static_cast<_tagDEFIELD*>(GetDlgContext(page));
            if (tagFIELDREC* field = context ? FieldOf(*context) : nullptr) setSigned(*field, header->code == kSetSigned);
            return TRUE;
        }
    }
    return ReferencePageProc(page, message, wParam, lParam);
}
