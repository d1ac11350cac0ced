// P32MPLC093 "SEW Eurodrive": MOVIDYN and MOVITRAC inverters and servo drives
// on a serial line, addressed by parameter groups (five for MOVIDYN, thirteen
// for MOVITRAC), each series with its IPOS variables.
#include "ParameterTables.h"

namespace plc {
namespace {

using namespace paramdrive;

constexpr WORD kMovidyn = 1, kMovitrac = 2;

constexpr ModelEntry model(const char* plcString, WORD defaultArea, WORD rdaArea) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 255;
    m.defaultArea = defaultArea;
    m.rdaArea = rdaArea;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

constexpr ModelEntry kModels[] = {{}, model("MOVIDYN.", 1, 5), model("MOVITRAC.", 6, 18)};

// The highest offset of a parameter group is its last parameter's position.
constexpr AreaRow kAreas[] = {
    {},
    {kMovidyn, 99},  {kMovidyn, 39}, {kMovidyn, 19}, {kMovidyn, 33}, {kMovidyn, 255, "IPOSV", AreaKind::Variables},
    {kMovitrac, 26}, {kMovitrac, 33}, {kMovitrac, 15}, {kMovitrac, 24}, {kMovitrac, 19}, {kMovitrac, 31},
    {kMovitrac, 25}, {kMovitrac, 35}, {kMovitrac, 20}, {kMovitrac, 9}, {kMovitrac, 34}, {kMovitrac, 32},
    {kMovitrac, 255, "IPOSV", AreaKind::Variables},
};

constexpr SHORT kNone = -1;
const ModelParameters kParameters[] = {
    {},
    {sew::kMovidynParameters,
     {kNone, 0, 100, 140, 160, 194, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
      kNone}},
    {sew::kMovitracParameters,
     {kNone, kNone, kNone, kNone, kNone, kNone, 0, 27, 61, 77, 102, 122, 154, 180, 216, 237, 247, 282, 315}},
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 111;
        m.modelCount = 2;
        m.areaCount = 18;
        m.familyText = "SEW Eurodrive";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
