// The engine's description over a member's tables and its parts of the
// reference page.
#include "TableEngine.h"

#include <string>

#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/AddressText.h"
#include "win32ui/window.h"

namespace plc::engine {
namespace {

constexpr DWORD kCommandUsage = 1u << 29;
constexpr int kOffsetMask = 0x1E;
constexpr UINT kFromCharText = 2601, kAddressOffsetText = 2602;

// EngineDescription fills this, and the page hooks, which are plain functions without a member
// argument, read it. The member's spans still point at the tables they were built on, so those
// must outlive it.
Member g_member{};

// A mask of 0x20 marks area 5. The limit of 32 comes first because shifting a 32-bit value that
// far is undefined; higher areas count as having several cells.
bool singleCell(WORD area) { return area < 32 && (g_member.singleCellAreas & (1u << area)) != 0; }
bool hasCpuNumber() { return driverDescription().addressLayout.place(AddressField::Block).width != 0; }

bool offersArea(const _tagDEFIELD& context, WORD area) {
    if (g_member.commandArea == 0 || (context.kindFlags & kCommandUsage) == 0) return true;
    // With a command area of 9, a field with the usage bit is offered area 9 alone, while a field
    // without it is offered every area, 9 included.
    return area == g_member.commandArea;
}

std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const WORD area = AddressArea(field.address);
    // Whatever offset or step comes in, a single-cell area answers 0, so spinning cannot move off
    // its cell.
    if (singleCell(area)) return 0;
    return SpinAreaOffset(context.nodeSetup.common.model, static_cast<LONG>(offset), AddressFormat(field.address), area,
                          field.width, FieldUsageMask(context) & kOffsetMask, step);
}

void refresh(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = context.nodeSetup.common.model;
    const WORD area = AddressArea(field->address);
    // The label follows the area, so it is chosen anew at each refresh.
    SetPageTextIfDifferent(page, kPageOffsetLabel,
                           LoadDriverString(area == g_member.stringArea ? kFromCharText : kAddressOffsetText));
    const bool offsetShown = !singleCell(area);
    for (const int id : {int{kPageOffsetLabel}, int{kPageOffset}}) ShowPageControl(page, id, offsetShown);
    // The spin control is only ever hidden here; for an area with several cells its state is left
    // as it was.
    if (!offsetShown) ShowPageControl(page, kPageOffsetSpin, false);
    const bool cpu = hasCpuNumber();
    for (const int id : {int{kPageSecondNumber}, int{kPageSecondLabel}}) ShowPageControl(page, id, cpu);
    // The second number's spin stays hidden even where the CPU number itself is shown.
    ShowPageControl(page, kPageSecondSpin, false);
    // The edit is open only when there is a choice: limits of 1 and 4 enable it, equal limits
    // leave the number visible but locked.
    if (cpu)
        EnableWindow(GetDlgItem(page, kPageSecondNumber),
                     GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area) ? TRUE : FALSE);
}

}  // namespace

std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount> StandardDisplayForms() {
    std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount> forms{};
    // The 0 in front only fills the place of type 0, whose codes are the bases themselves. So
    // forms[0][2] is 2, while forms[3] holds 48 for every base.
    constexpr WORD other[kDisplayTypeCount] = {0, 16, 64, 48, 49, 80, 81};
    for (WORD base = 0; base < kNumericBaseCount; ++base) {
        forms[0][base] = base;
        for (int type = 1; type < kDisplayTypeCount; ++type) forms[type][base] = other[type];
    }
    return forms;
}

DriverDescription EngineDescription(const Member& member) {
    // The copy must be in place before a hook runs, as the hooks answer from g_member and not from
    // the argument.
    g_member = member;
    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = member.areaCount;
    d.formatCount = member.formatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.models = member.models;
    d.areas = member.areas;
    d.formats = member.formats;
    d.formatAreas = member.formatAreas;
    d.areaAccess = member.areaAccess;
    d.prefixes = member.prefixes;
    d.addressLayout = member.layout;
    d.formatIds = {1, 2, 4, 6, 8};
    d.variants.address.fallbackRdaArea = member.fallbackRdaArea;
    d.variants.address.tagCopyLength = member.tagCopyLength;
    d.variants.address.blanksBeforeOffset = true;
    d.variants.address.decimalByteSuffix = member.decimalByteSuffix;
    d.variants.page.form = PageForm::AddressOnly;
    // The same test as hasCpuNumber, so the page has a second number exactly when refresh shows
    // its controls.
    d.variants.page.secondNumber = member.layout.place(AddressField::Block).width != 0;
    d.variants.page.secondNumberKeptOnAreaChange = true;  // the CPU number is the controller's
    d.pageHooks.offersArea = offersArea;
    d.pageHooks.offset = keptOffset;
    d.pageHooks.refresh = refresh;
    d.hooks = member.hooks;
    d.setupDialog = member.setupDialog;
    return d;
}

}  // namespace plc::engine
