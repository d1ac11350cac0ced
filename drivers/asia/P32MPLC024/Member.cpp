// P32MPLC024 "Hitachi H series": H, EH-150 and Micro-EH controllers on a
// serial line. The older member: 20 areas, offsets of 16 bits, no FLOAT and
// no BYTE formats, no byte mirroring, a slave id, and a tag import
// descriptor for the controller maker's programming tool.
#include "HSeriesTables.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace hitachi;

constexpr const char* kModels[] = {
    "", "MODEL H20/64.", "MODEL H200.", "MODEL H300.", "MODEL H700.", "MODEL H2000.", "MODEL H250.",
    "MODEL H302.", "MODEL H702.", "MODEL H1002.", "MODEL H2002.", "MODEL EH150 CPU104.", "MODEL EH150 CPU208.",
    "MODEL EH150 CPU308.", "MODEL EH150 CPU316.", "MODEL EH150 CPU448.", "MODEL MicroEH.", "MODEL H4010.",
    "MODEL EH150 CPU516.", "MODEL EH150 CPU548.",
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 42;
        m.modelCount = kHModelCount;
        m.defaultModel = 12;
        m.areaCount = kHAreaCount;
        m.plcStrings = kModels;
        m.areas = kHAreas;
        m.prefixes = kHPrefixes;
        m.available = HAvailable;
        m.availableSpecial = HAvailableSpecial;
        m.maxOffset = HMaxOffset;
        m.partRange = HPartRange;
        m.hasPart = HHasPart;
        m.format = HFormat;
        m.formatAreas = HFormatAreas;
        m.optimizableFormats = HOptimizableFormats;
        m.writeAccess = HWriteAccess;
        m.writeBlockSize = HWriteBlockSize;
        m.bitDigitAreas = kHBitDigitAreas;
        m.flippedBitAreas = kHBitDigitAreas;
        m.offsetHighWord = false;
        m.floatSuffix = false;
        m.dotForms = false;
        m.widthOfAllModels = true;
        m.datagramWordsOnly = true;
        m.familyText = "Hitachi H Series";
        DriverDescription d = HitachiDescription(m);
        SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
