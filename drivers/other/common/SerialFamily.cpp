/*
 * Turns a member's callbacks and constants into the description the framework works with. Describe
 * first has tablesOf expand the callbacks into static tables, then lets the description refer to
 * them, so they must outlive it. Building again refills the same tables, which also affects a
 * description made earlier.
 */
#include "SerialFamily.h"

#include <vector>

namespace plc::serialfamily {

AddressLayout TenByteMemberWithoutBlock() {
    AddressLayout l = TenByteMember();
    l.set(AddressField::Block, 0, 0);
    return l;
}

namespace {

// One member per plug-in: the tables its description points into.
struct Tables {
    std::vector<ModelEntry> models;
    std::vector<AreaEntry> areas;
    std::vector<FormatEntry> formats;
    std::vector<BYTE> access;
    FormatAreas formatAreas{{}, 0};
};

Tables& tablesOf(const Member& member) {
    static Tables t;
    // Ids start at 1, so row 0 and column 0 hold blank entries. With 26 areas the stride is 27,
    // and model 2, area 3 sits at index 57.
    const std::size_t stride = member.areaCount + 1u;
    t.models.assign(member.modelCount + 1u, ModelEntry{});
    t.areas.assign((member.modelCount + 1u) * stride, AreaEntry{});
    for (WORD model = 1; model <= member.modelCount; ++model) {
        t.models[model] = member.model(model);
        for (WORD area = 1; area <= member.areaCount; ++area) t.areas[model * stride + area] = member.area(model, area);
    }
    t.formats.assign(kFormatCount + 1u, FormatEntry{});
    for (WORD id = 1; id <= kFormatCount; ++id) t.formats[id] = member.format(id);
    t.access.assign(stride, 0);
    for (WORD area = 1; area <= member.areaCount; ++area)
        t.access[area] = member.access ? member.access(area) : kValueFieldsWrite;
    t.formatAreas = FormatAreas{{}, member.areaCount};
    member.formatAreas(t.formatAreas);
    return t;
}

}  // namespace

DriverDescription Describe(const Member& member) {
    const Tables& t = tablesOf(member);
    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = member.areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.familyText = member.familyText;
    d.defaultPlcString = member.defaultPlcString;
    d.models = t.models;
    d.areas = t.areas;
    d.formats = t.formats;
    // The table has room for the largest member, but the rows are packed by this member's own area
    // count. Nine areas use the first 15 * 10 = 150 entries; a count above kMostAreas would ask
    // for more than the table holds.
    d.formatAreas = std::span<const FormatAreaEntry>(t.formatAreas.table).first((kFormatCount + 1u) * (member.areaCount + 1u));
    d.areaAccess = t.access;
    d.prefixes = member.prefixes;
    d.addressLayout = member.layout;
    d.variants.address.fallbackRdaArea = member.fallbackRdaArea;
    if (member.addressOnlyPage) {
        d.variants.page.form = PageForm::AddressOnly;
        d.variants.page.refreshesAtStart = true;
        d.variants.page.checksVersion = true;
    }
    // Hooks run last, so a member can override anything set above.
    if (member.hooks) member.hooks(d);
    return d;
}

}  // namespace plc::serialfamily
