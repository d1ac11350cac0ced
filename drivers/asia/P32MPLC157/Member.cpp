// P32MPLC157 "Hitachi ETH": H and EH-150 controllers over Ethernet, the
// EHV member's tables over models 1 to 14, offsets of 16 bits. Its model 14
// is the Micro-EH; FLOAT is no value a numeric field or a tag may show.
#include <iterator>

#include "EhvTables.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace hitachi;

constexpr WORD kMicroEh = 14;

constexpr const char* kModels[] = {
    "", "MODEL H300.", "MODEL H700.", "MODEL H2000.", "MODEL H302.", "MODEL H702.", "MODEL H1002.",
    "MODEL H2002.", "MODEL EH150 CPU308.", "MODEL EH150 CPU316.", "MODEL EH150 CPU448.", "MODEL H4010.",
    "MODEL EH150 CPU516.", "MODEL EH150 CPU548.", "MODEL MicroEH-64.",
};

bool available(WORD model, WORD area) {
    if (model == kMicroEh) return area >= 1 && area <= 21;
    return model < kMicroEh && EhAvailable(model, area);
}

bool availableSpecial(WORD model, WORD area) { return model >= 1 && model <= kMicroEh && EhAvailableSpecial(model, area); }

DWORD maxOffset(WORD model, WORD area) {
    if (model != kMicroEh) return model < kMicroEh ? EhMaxOffset(model, area) : 0;
    constexpr DWORD micro[] = {0, 95, 7, 95, 7, 15, 1, 15, 1, 0, 0, 1023, 1983, 2047, 32767, 61951, 255,
                               511, 511, 511, 511, 100};
    return area < std::size(micro) ? micro[area] : EhMaxOffset(model, area);
}

PartRange partRange(WORD model, WORD area, Part part) {
    if (model != kMicroEh || area > 8) return EhPartRange(model, area, part);
    if (part == Part::Master) return area <= 4 ? PartRange{0, 0} : PartRange{1, 4};
    if (part == Part::Unit) return area <= 4 ? PartRange{0, 4} : PartRange{0, 7};
    return {0, 7};
}

// FLOAT reads as a plain number: no numeric field or tag takes it.
FormatEntry format(WORD id) {
    FormatEntry f = EhFormat(id);
    if (id == kFloat) f.displayForms = CommonDisplayForms();
    return f;
}
void formatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& t) {
    EhFormatAreas(t);
    for (WORD area = 1; area <= kMaxAreas; ++area) t.at(kFloat, area).displayTypes &= static_cast<BYTE>(~0x81);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = EhMember();
        m.protocol = 175;
        m.modelCount = kMicroEh;
        m.defaultModel = 1;
        m.plcStrings = kModels;
        // The Micro-EH model's areas, ranges and formats.
        m.available = available;
        m.availableSpecial = availableSpecial;
        m.maxOffset = maxOffset;
        m.partRange = partRange;
        m.format = format;
        m.formatAreas = formatAreas;
        m.offsetHighWord = false;
        m.floatSuffix = false;
        m.familyText = "Hitachi ETH";
        DriverDescription d = HitachiDescription(m);
        EthernetSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
