// The framework description of a prefix-table member, built from its rows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "PrefixTableFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::prefixtable {
namespace {

// Turns a member's rows of models, areas, formats and prefixes into the description the framework
// reads. PrefixTableDescription copies the member into g_member, expands its rows into static
// tables, hangs the hooks on the description and last lets the member finish it. The hooks get no
// member among their arguments, so they read its settings from g_member. ThisMember asks for
// driverDescription() first, because g_member holds only defaults until PrefixTableDescription has
// run. Tables and g_member are shared, so one member is described at a time.
Member g_member{};

constexpr BYTE kAdmitRestricted = 0x01;  // filter bit 0x001
constexpr int kMaskRestricted = kMaskSpecialArea;  // filter bit 0x100 (field-kind bit 29)

ModelEntry modelEntry(const ModelRow& row) {
    ModelEntry m;
    m.plcString = row.plcString;
    m.baudRate = row.baudRate;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = row.minNode;
    m.maxNode = row.maxNode;
    m.defaultNode = row.defaultNode;
    m.defaultArea = row.defaultArea;
    m.rdaArea = row.rdaArea;
    m.rdaElements = row.rdaElements;
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

AreaEntry areaEntry(const AreaRow& row) {
    AreaEntry a;
    a.available = row.offered ? 1 : 0;
    a.availableSpecial = row.special ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    a.minOffset = row.minOffset;
    a.maxOffset = row.maxOffset;
    // The marker is resolved here, before adjustArea sees the entry. A member that narrows
    // maxOffset for one model must therefore set validMaxOffset too, or the read/write range keeps
    // the row's old end.
    a.validMinOffset = row.validMinOffset == kSameAsOffsets ? row.minOffset : row.validMinOffset;
    a.validMaxOffset = row.validMaxOffset == kSameAsOffsets ? row.maxOffset : row.validMaxOffset;
    a.minBlock = row.minBlock;
    a.maxBlock = row.maxBlock;
    a.blockRadix = 10;
    a.elementSize = row.elementSize;
    a.wordSize = row.unitSize;
    a.offsetRadix = row.radix;
    a.projectCode = row.projectCode;
    a.offsetBias = row.bias;
    a.readSpan = a.maxReadSpan = row.readSpan;
    a.optimizableFormats = row.optimizableFormats;
    return a;
}

// The area filter's restricted step.
bool restrictedAccepted(WORD, WORD area, int mask) {
    const bool restricted = IsAreaRestricted(area);
    switch (g_member.restrictedFilter) {
    case RestrictedFilter::AdmittedByEither:
        // An ordinary area passes with any mask; a restricted one needs bit 0x001 or bit 0x100, so
        // mask 0 hides it and mask 0x101 shows it beside the others.
        return !restricted || (mask & (kAdmitRestricted | kMaskRestricted)) != 0;
    case RestrictedFilter::OnlyWithSpecial:
        return SpecialTagAreaAccepted(restricted, mask, true);
    case RestrictedFilter::OnlyRestricted:
        return SpecialTagAreaAccepted(restricted, mask, false);
    }
    return true;
}

// The common parser, except that a member may refuse an address whose
// current area lies outside its table instead of starting at area 1.
BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (address == nullptr) return FALSE;
    // Tested before the parser runs, so a refused address keeps its bytes. With a table of five
    // areas, current area 6 is refused; area 0 passes on to the parser.
    if (!g_member.outsideAreaStartsAtOne && AddressArea(*address) > driverDescription().areaCount) return FALSE;
    return ParsePlcAddress(text, setup, *address, width, special) ? TRUE : FALSE;
}

// The drives name their areas in mixed case; the common parser compares the
// upper-cased text with the table, so the table it reads is upper-cased once.
std::span<const AreaPrefix> upperCasePrefixes(std::span<const AreaPrefix> prefixes, bool trimLeadingBlanks) {
    // Static because the returned span and the text pointers in it outlive the call. A second call
    // refills both vectors and ends the validity of the first span. The texts get their final
    // count before the loop, so no c_str() pointer moves while the table is filled.
    static std::vector<std::string> texts;
    static std::vector<AreaPrefix> table;
    texts.assign(prefixes.size(), {});
    table.assign(prefixes.begin(), prefixes.end());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (prefixes[i].text == nullptr) continue;
        texts[i] = prefixes[i].text;
        // A text of blanks alone becomes empty: the search then yields npos, and erase removes
        // everything.
        if (trimLeadingBlanks) texts[i].erase(0, texts[i].find_first_not_of(' '));
        std::transform(texts[i].begin(), texts[i].end(), texts[i].begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        table[i].text = texts[i].c_str();
    }
    return table;
}

// The common writer over the compared prefixes, with the blanks the area's
// own prefix begins with put back in front.
BOOL formatWithLeadingBlanks(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                             int special) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    std::string written = FormatPlcAddress(setup, *address, width, special);
    if (written.empty()) {
        text[0] = '\0';
        return FALSE;
    }
    const WORD area = AddressArea(*address);
    for (const AreaPrefix& entry : g_member.prefixes) {
        if (entry.area != area || entry.kind != 0 || entry.text == nullptr) continue;
        const std::string_view own(entry.text);
        // Counts the blanks in the member's original prefix, not the trimmed copy the common
        // writer used. For " MENU 0." that is one, so "MENU 0.12" becomes " MENU 0.12". The min
        // covers a prefix of blanks alone, where the search yields npos.
        written.insert(0, std::min(own.find_first_not_of(' '), own.size()), ' ');
        break;
    }
    // Cuts the text to leave room for the terminator under both limits, the caller's size and
    // kAddressTextSize. A size of 1 leaves the empty string.
    if (written.size() >= std::min(size, kAddressTextSize)) written.resize(std::min(size, kAddressTextSize) - 1);
    std::copy(written.begin(), written.end(), text);
    text[written.size()] = '\0';
    return TRUE;
}

}  // namespace

Formats CommonFormats() {
    Formats f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1);
    f[kWord] = FormatRow(2, 2);
    f[kWordBcd] = FormatRow(2, 2);
    f[kDword] = FormatRow(4, 3);
    f[kDwordBcd] = FormatRow(4, 3);
    f[kAscii] = FormatRow(0, 4);
    f[kReal] = FormatRow(4, 3);
    for (WORD id = kSpecial2; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

const Member& ThisMember() {
    driverDescription();
    return g_member;
}

bool IsAreaRestricted(WORD area) {
    const Member& member = ThisMember();
    return area >= 1 && area < member.areas.size() && member.areas[area].restricted;
}

DriverDescription PrefixTableDescription(const Member& member) {
    // A shallow copy: the spans and strings still point into the member's own tables, which must
    // live as long as the driver is used.
    g_member = member;
    const WORD modelCount = static_cast<WORD>(member.models.size() - 1);
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    if (member.models.empty() || modelCount > kMaxModels || member.areas.empty() || areaCount > kMaxAreas)
        std::abort();  // a build fault of the member's tables
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static Formats formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreas formatAreas{{}, kMaxAreas};
    formatAreas.areaCount = areaCount;
    for (WORD model = 1; model <= modelCount; ++model) {
        models[model] = modelEntry(member.models[model]);
        for (WORD area = 1; area <= areaCount; ++area) {
            // The row length is the member's own area count plus one, not the maximum, so the used
            // cells lie together at the front as the span below expects. With five areas, model 1,
            // area 3 is cell 1 * 6 + 3 = 9. Model 0 and area 0 keep unused cells.
            AreaEntry& entry = areas[model * (areaCount + 1) + area];
            entry = areaEntry(member.areas[area]);
            if (member.adjustArea) member.adjustArea(model, area, entry);
        }
    }
    formats = member.formats();
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.areas[area].access;
    member.formatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.capability = {member.capability, 0, 0, 0, 0};
    d.familyText = member.familyText;
    d.defaultPlcString = member.models[member.defaultModel].plcString;
    d.models = std::span<const ModelEntry>(models.data(), modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = upperCasePrefixes(member.prefixes, member.prefixLeadingBlanks);
    if (member.prefixLeadingBlanks) d.hooks.formatAddress = formatWithLeadingBlanks;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.fallbackRdaArea;
    d.variants.address.ordinaryTextsInUnlistedAreas = member.textsReachUnlistedAreas;
    d.variants.page.maxBitItems = member.maxBitItems;
    d.hooks.parseAddress = parseAddress;
    d.hooks.checkTagArea = restrictedAccepted;
    d.hooks.checkFieldArea = restrictedAccepted;
    SetPrefixTablePage(d);
    // Runs last, so a member's own hooks and values replace the family's instead of being
    // overwritten by them.
    if (member.finish) member.finish(d);
    return d;
}

}  // namespace plc::prefixtable
