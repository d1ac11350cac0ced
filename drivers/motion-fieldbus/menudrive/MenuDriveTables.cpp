// The framework description of a menu-addressed drive, built from the
// member's menus and models. The models differ in the formats their fields
// may use; the table of the setup's model is set as each export hands the
// framework a setup.
#include <cstdlib>
#include <string>

#include "MenuDrive.h"
#include "plcframework/DriverTables.h"

namespace plc::menudrive {
namespace {

// Turns one member's menus and models into the tables that its DriverDescription points at.
// MenuDriveDescription copies the member into g_member, fills arrays of static lifetime and
// returns spans over them, so a second call rewrites the data under an earlier description.
// ThisMember calls driverDescription() before it hands out g_member, which stays empty until
// MenuDriveDescription has run. When the setup changes to another model, takeSetup replaces the
// contents of g_active, the format-area table that the description exposes.
Member g_member{};
std::array<FormatAreas, 2> g_formatAreas{};
FormatAreas g_active{{}, kMaxAreas};

// Needs valid, one-based model and area numbers. Availability is bit `model` of the menu's mask:
// models = 0x22 gives the menu to models 1 and 5.
AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const MenuRow& menu = member.menus[area];
    const ModelRow& row = member.models[model];
    AreaEntry a;
    a.available = (menu.models >> model) & 1u;
    a.availableSpecial = (menu.specialModels >> model) & 1u;
    a.defaultFormat = row.defaultFormat;
    // A highest offset of 0 applies to area 1 alone, and only for a model with firstMenuSingle.
    // ParseMenuAddress recognises such a menu by its equal lowest and highest offsets.
    a.maxOffset = a.validMaxOffset = area == 1 && row.firstMenuSingle ? 0 : member.maxOffset;
    a.elementSize = a.wordSize = row.elementSize;
    a.offsetRadix = member.offsetRadix;
    // Area 2 with menu 10 becomes code 10 in the first form and code 1 in the second.
    a.projectCode = member.menuIsProjectCode ? menu.menu : static_cast<WORD>(area - 1);
    return a;
}

// Every menu is written "MENU <number>." before its parameter number.
std::span<const AreaPrefix> menuPrefixes(const Member& member) {
    // The prefixes keep c_str() pointers into these strings, so both arrays must outlive the call.
    // texts is indexed by area id, prefixes from 0.
    static std::array<std::string, kMaxAreas + 1> texts;
    static std::array<AreaPrefix, kMaxAreas> prefixes{};
    for (WORD area = 1; area <= member.areaCount; ++area) {
        texts[area] = "MENU " + std::to_string(member.menus[area].menu) + ".";
        prefixes[area - 1] = {texts[area].c_str(), area, 0, 0};
    }
    return std::span<const AreaPrefix>(prefixes.data(), member.areaCount);
}

// The format-area table of the setup's model.
void takeSetup(const uPLCSETUP& setup) {
    const WORD model = setup.common.model;
    // A model number outside the member's range falls back to the first format group.
    const BYTE group = model >= 1 && model <= g_member.modelCount ? g_member.models[model].formatGroup : 0;
    g_active.table = g_formatAreas[group & 1].table;
}

}  // namespace

const Member& ThisMember() {
    driverDescription();
    return g_member;
}

BYTE FamilyCodeOf(WORD model) {
    const Member& member = ThisMember();
    return model >= 1 && model <= member.modelCount ? member.models[model].familyCode : 0;
}

DriverDescription MenuDriveDescription(const Member& member) {
    // The counts are checked before the fixed-size arrays are filled, which larger counts would
    // overrun. Both spans carry an unused entry 0, hence the added one.
    if (member.modelCount > kMaxModels || member.areaCount > kMaxAreas || member.models.size() != member.modelCount + 1u ||
        member.menus.size() != member.areaCount + 1u || member.formats == nullptr || member.formatAreas[0] == nullptr)
        std::abort();  // a build fault
    g_member = member;
    const WORD areaCount = member.areaCount;
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    for (WORD model = 1; model <= member.modelCount; ++model) {
        models[model] = member.models[model].entry;
        // Rows are areaCount + 1 entries apart, not kMaxAreas + 1: with 35 areas, model 2 area 1
        // sits at 2 * 36 + 1 = 73.
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    formats = member.formats();
    for (std::size_t group = 0; group < g_formatAreas.size(); ++group) {
        g_formatAreas[group] = FormatAreas{{}, areaCount};
        // A member with one format group gets the same table in both slots.
        const auto fill = member.formatAreas[group] ? member.formatAreas[group] : member.formatAreas[0];
        fill(g_formatAreas[group], areaCount);
    }
    g_active = g_formatAreas[0];
    // Every field type may read and write every menu.
    for (WORD area = 1; area <= areaCount; ++area) access[area] = 0x7F;

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.defaultPlcString = member.models[1].entry.plcString;
    d.models = std::span<const ModelEntry>(models.data(), member.modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (member.modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    // The span looks into g_active itself, so a table copied there by takeSetup shows without a
    // new description.
    d.formatAreas = std::span<const FormatAreaEntry>(g_active.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = menuPrefixes(member);
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    // The drive flags travel with the address as its eleventh byte.
    if (member.driveFlags) d.addressLayout.size = 11;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.models[1].entry.rdaArea;
    // With a single format group the table copied above suits every model, and no switch is
    // needed.
    if (member.formatAreas[1] != nullptr) d.hooks.takeSetup = takeSetup;
    d.hooks.parseAddress = ParseMenuAddress;
    SetMenuDrivePage(d, member);
    SetMenuDriveSetup(d, member);
    return d;
}

}  // namespace plc::menudrive
