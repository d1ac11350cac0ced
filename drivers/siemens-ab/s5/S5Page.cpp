// The S5 family's parts of the controller reference page: the offset edit
// shows the element (the word number in word areas, whose addresses count
// bytes) and the left or right byte of a word picks the byte; the data block
// is the page's second number.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "S5Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::s5;

namespace {

enum : int { kSideGroup = 413, kRightByte = 430, kLeftByte = 431, kFocusAfterStart = 458 };
constexpr DWORD kFocusFlag = 1u << 30;

WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}
bool wordArea(WORD model, const sPLCADRSHORT& a) { return GetAreaElementSize(model, a.area) == 2; }

// The element offset with wrap-around bounds: above the highest start the
// lowest offset, below the lowest the highest start.
LONG wrapOffset(WORD model, WORD area, WORD format, LONG offset) {
    const LONG lowest = GetAreaMinOffset(model, area), highest = HighestStart(model, area, format, 1);
    if (offset > highest) return lowest;
    if (offset < lowest) return highest;
    return offset;
}

bool sidesApply(WORD model, const sPLCADRSHORT& a) {
    const BYTE f = a.format;
    return GetAreaElementSize(model, a.area) >= 2 && (f == kBit || f == kByte || f == kAscii || f == kByteBcd);
}

// The stored offset (a byte address in word areas) kept within the area:
// its element stepped and wrapped, its byte side kept.
std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const sPLCADRSHORT& a = field.address.reference;
    const WORD model = modelOf(context);
    const bool words = wordArea(model, a);
    const std::int64_t element = words ? offset / 2 : offset;
    const LONG stepped = static_cast<LONG>(std::min<std::int64_t>(element, 0xFFFF)) + (step == 0 ? 1 : step == 1 ? -1 : 0);
    const LONG kept = wrapOffset(model, a.area, a.format, stepped);
    return words ? std::int64_t{kept} * 2 + (offset & 1) : kept;
}

void offsetText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    const sPLCADRSHORT& a = address.reference;
    std::snprintf(text, size, "%u", wordArea(modelOf(context), a) ? a.offset / 2u : unsigned{a.offset});
}

// The element entered, on the byte side the field has.
bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    const sPLCADRSHORT& a = address.reference;
    const WORD model = modelOf(context);
    const std::int64_t element = std::min<unsigned long>(std::strtoul(text, nullptr, 10), 0xFFFF);
    const bool right = sidesApply(model, a) && (a.offset & 1) != 0;
    offset = wordArea(model, a) ? element * 2 + (right ? 1 : 0) : element;
    return true;
}

// The byte side applies to byte-sized values in word areas; other values take the word.
void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    sPLCADRSHORT& a = field->address.reference;
    const WORD model = modelOf(context);
    const bool sides = sidesApply(model, a);
    for (const int id : {kSideGroup, kLeftByte, kRightByte}) EnableWindow(GetDlgItem(page, id), sides ? TRUE : FALSE);
    if (!sides && wordArea(model, a)) a.offset &= static_cast<WORD>(~1u);
    CheckRadioButton(page, kRightByte, kLeftByte, sides && (a.offset & 1) ? kRightByte : kLeftByte);
}

bool command(HWND page, _tagDEFIELD& context, int id, int, bool) {
    if (id != kLeftByte && id != kRightByte) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return false;
    sPLCADRSHORT& a = field->address.reference;
    if (wordArea(modelOf(context), a)) a.offset = static_cast<WORD>((a.offset & ~1u) | (id == kRightByte ? 1u : 0u));
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

}  // namespace

namespace plc::s5 {

void SetS5Page(DriverDescription& d) {
    auto& page = d.variants.page;
    page.form = PageForm::NoOkAction;
    page.keptAddressBytes = 22;  // the start clears nothing
    page.baseSign = BaseSignRule::BcdDecimal;
    page.dataBlockArea = kDataBlock;
    page.secondNumberResets = true;
    page.maxBitItems = 8;  // a bit of a word area lies in the byte its side picks
    page.bitTextFromZero = true;
    page.checksVersion = true;
    page.refreshesAtStart = true;
    page.focusFlag = kFocusFlag;
    page.focusControl = kFocusAfterStart;
    d.pageHooks.offset = pageOffset;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
}

}  // namespace plc::s5
