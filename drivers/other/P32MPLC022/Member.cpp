// P32MPLC022 "K-M SUCOM A": Klöckner-Moeller PS 3 and PS 4 controllers on
// their programming port. The address text, the neutral address and the
// reference page are the Suconet K family's, over this plug-in's tables: nine
// PS models in four groups, six memory areas with the panel's own biases, and
// the extra elements Line, Station and Module in the inputs and outputs of
// the byte-counting PS 4 models.
#include <array>

#include "Sucom.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PlcExports.h"

namespace plc::sucom {
namespace {

using namespace suconet;

constexpr BYTE kNumericOnly = 0x01;    // a float scales in numeric fields alone

std::array<FormatEntry, kFormatCount + 1> makeFormats() { return SuconetFormats(kNumericOnly); }

auto makeFormatAreas() { return SuconetFormatAreas(false); }

// The model groups of the tables: PS306 and PS316 count words; PS4-201,
// PS4-141 and PS4-151, the PS416 and the PS4-341 count bytes. Models 3 and 8
// are never offered and have no areas.
enum class Group { WordModels, Ps4, Ps416, Ps4341, None };
constexpr Group groupOf(WORD model) {
    switch (model) {
    case 1: case 7: return Group::WordModels;
    case 2: case 4: case 5: return Group::Ps4;
    case 6: return Group::Ps416;
    case 9: return Group::Ps4341;
    default: return Group::None;
    }
}

struct ModelRow {
    const char* plcString;
    BYTE family;
    BYTE stopBits;
};
constexpr std::array<ModelRow, kModelCount + 1> kModels = {{
    {},
    {"PS 306.", 0, 1}, {"PS 4.", 1, 0}, {"PS 4-100.", 0, 0}, {"PS 4-141.", 1, 0}, {"PS 4-151.", 1, 0},
    {"PS 416...", 2, 1}, {"PS 316...", 0, 1}, {"PS 3.....", 0, 0}, {"PS 4-341.", 3, 0},
}};
constexpr WORD kListOrder[] = {2, 4, 5, 1, 7, 6, 9};
constexpr DWORD kListedModels = 1u << 1 | 1u << 2 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 9;

// The programming port's line: baud rate code 6.
ModelEntry modelEntry(const ModelRow& row) { return SuconetModel(row.plcString, row.stopBits, 6); }

struct Span {
    DWORD lowest, highest;
};
// One area's row: its offsets per group (word models, PS4, PS416, PS4-341),
// the groups that offer it, biases of the word models and the PS416, and
// the neutral area codes of the word models with the PS416 and of the others.
struct AreaRow {
    std::array<Span, 4> offsets;
    std::array<bool, 4> offered;
    LONG wordBias, ps416Bias;
    WORD wordCode, byteCode;
    BYTE radix;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {{{{0, 63}, {0, 2}, {0, 127}, {0, 2}}}, {true, true, false, false}, 8192, 0, 0, 10, 10},
    {{{{0, 63}, {0, 2}, {0, 127}, {0, 2}}}, {true, true, false, false}, 8384, 0, 0, 11, 10},
    {{{{0, 124}, {0, 0}, {0, 0}, {0, 0}}}, {true, false, false, false}, 8256, 16512, 0, 12, 10},
    {{{{125, 2172}, {0, 16383}, {0, 4345}, {0, 14999}}}, {true, true, true, true}, 8323, 16646, 0, 12, 10},
    {{{{24576, 32767}, {24576, 32767}, {24576, 32767}, {24576, 32767}}}, {false, false, false, false}, 0, 0, 0, 0, 16},
    {{{{20480, 32767}, {20480, 32767}, {20480, 32767}, {20480, 32767}}}, {true, false, false, false}, 0, 0, 1, 1, 16},
}};

constexpr BYTE kBlockLimit = 58;
constexpr DWORD kOptimisedFormats = 0x1FE;  // formats 1 to 8

AreaEntry areaEntry(WORD model, WORD area) {
    AreaEntry a;
    const Group group = groupOf(model);
    if (group == Group::None) return a;
    const AreaRow& row = kAreas[area];
    const auto column = static_cast<std::size_t>(group);
    const bool words = group == Group::WordModels;
    a.minOffset = a.validMinOffset = row.offsets[column].lowest;
    a.maxOffset = a.validMaxOffset = row.offsets[column].highest;
    a.available = row.offered[column] ? 1 : 0;
    a.availableSpecial = area == kMarker ? 1 : 0;
    a.offsetBias = words ? row.wordBias : group == Group::Ps416 ? row.ps416Bias : 0;
    a.projectCode = words || group == Group::Ps416 ? row.wordCode : row.byteCode;
    a.offsetRadix = row.radix;
    a.elementSize = words && area <= kMarker ? 2 : 1;
    a.wordSize = a.elementSize;
    // The word models take words in the markers, the others bytes.
    a.defaultFormat = area <= kOutput ? kBit : area <= kMarker && words ? kWord : kByte;
    a.readSpan = a.maxReadSpan = kBlockLimit;
    a.writeBlockSize = kBlockLimit;
    a.optimizableFormats = area == kMarkerLow && words ? 0 : kOptimisedFormats;
    return a;
}

bool carriesElements(WORD model, WORD area) {
    const Group group = groupOf(model);
    return (area == kInput || area == kOutput) && group != Group::WordModels && group != Group::None;
}

// The PS416 keeps its markers below 250 where its low markers would lie.
constexpr SyntaxRules::SplitBias kSplitBiases[] = {{6, kMarker, 250, 16512}};

}  // namespace

BYTE FamilyCode(WORD model) { return model >= 1 && model <= kModelCount ? kModels[model].family : 0; }

}  // namespace plc::sucom

namespace plc {

const suconet::SyntaxRules& suconet::MemberSyntax() {
    static const SyntaxRules rules{sucom::carriesElements, {{{0, 1}, {0, 8}, {0, 6}}}, sucom::kSplitBiases};
    return rules;
}

const DriverDescription& driverDescription() {
    using namespace suconet;
    static const DriverDescription description = [] {
        static const auto formats = sucom::makeFormats();
        static const auto formatAreas = sucom::makeFormatAreas();
        static std::array<ModelEntry, kModelCount + 1> models{};
        static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
        // Numeric, message and ASCII fields may write everywhere but in the inputs.
        static constexpr std::array<BYTE, kAreaCount + 1> access = {0, 0, 0x07, 0x07, 0x07, 0x07, 0x07};
        for (WORD model = 1; model <= kModelCount; ++model) {
            models[model] = sucom::modelEntry(sucom::kModels[model]);
            for (WORD area = 1; area <= kAreaCount; ++area)
                areas[model * (kAreaCount + 1) + area] = sucom::areaEntry(model, area);
        }
        DriverDescription d;
        DescribeSuconetSyntax(d);
        d.protocol = 40;
        d.familyText = "K-M SUCOS PS";
        d.defaultPlcString = sucom::kModels[kDefaultModel].plcString;
        d.models = models;
        d.areas = areas;
        d.formats = formats;
        d.formatAreas = formatAreas;
        d.areaAccess = access;
        d.variants.setup.modelOrder = sucom::kListOrder;
        d.variants.setup.listedModels = sucom::kListedModels;
        d.hooks.packProtocolParams = sucom::PackProtocolParams;
        d.hooks.unpackProtocolParams = sucom::UnpackProtocolParams;
        d.setupDialog.show = sucom::ShowSetupValues;
        d.setupDialog.apply = sucom::ReadSetupValues;
        d.setupDialog.command = sucom::SetupCommand;
        SetSuconetPage(d);
        return d;
    }();
    return description;
}

}  // namespace plc

// 58 bytes a request for every valid model and area, whatever message length
// the host set.
DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    return plc::GetAreaReadSpan(plc::ModelOf(setup), plc::AddressArea(*address));
}
