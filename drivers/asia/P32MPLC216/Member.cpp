// P32MPLC216 "Hitachi EHV SER": EHV controllers on a serial line. The EHV
// models and 36 areas of the Ethernet EHV member, the older models with the
// serial H series rows (so projects made for that member keep their model),
// 32-bit offsets with the high word at 14, and the serial setup. No area
// mirrors bytes, and a "." never names a bit-specified word area.
#include "EhvTables.h"
#include "HSeriesTables.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace hitachi;

constexpr WORD kMicroEh = 16, kMicroEh64 = 20, kFirstEhv = 21, kModelCount = 22;
constexpr WORD kIntOutputWr = 14;

constexpr const char* kModels[] = {
    "", "MODEL H20/64.", "MODEL H200.", "MODEL H300.", "MODEL H700.", "MODEL H2000.", "MODEL H250.",
    "MODEL H302.", "MODEL H702.", "MODEL H1002.", "MODEL H2002.", "MODEL EH150 CPU104.", "MODEL EH150 CPU208.",
    "MODEL EH150 CPU308.", "MODEL EH150 CPU316.", "MODEL EH150 CPU448.", "MODEL MicroEH.", "MODEL H4010.",
    "MODEL EH150 CPU516.", "MODEL EH150 CPU548.", "MODEL MicroEH-64.", "EHV CPU128", "EHV CPU64.32.16",
};

// The older models take the H series rows (model 20 those of the Micro-EH).
WORD hModel(WORD model) { return model == kMicroEh64 ? kMicroEh : model; }
bool ehv(WORD model) { return model >= kFirstEhv && model <= kModelCount; }

bool available(WORD model, WORD area) {
    if (ehv(model)) return EhAvailable(model, area);
    return model >= 1 && model < kFirstEhv && area <= kHAreaCount && HAvailable(hModel(model), area);
}
bool availableSpecial(WORD model, WORD area) { return model >= 1 && model <= kModelCount && area == 11; }

DWORD maxOffset(WORD model, WORD area) {
    if (ehv(model)) return EhMaxOffset(model, area);
    if (model == kMicroEh64 && area == kIntOutputWr) return 32767;
    return area <= kHAreaCount ? HMaxOffset(hModel(model), area) : 0;
}

PartRange partRange(WORD model, WORD area, Part part) {
    if (ehv(model)) return EhPartRange(model, area, part);
    if (area > 8 || !HHasPart(area, part)) return {};
    if (model == kMicroEh || model == kMicroEh64) {
        if (area <= 4 && part == Part::Unit) return {0, 4};
    }
    return HPartRange(hModel(model), area, part);
}

// No word or double-word swap; ASCII INV alone reverses its bytes.
FormatEntry format(WORD id) {
    FormatEntry f = EhFormat(id);
    f.swapped = id == kAsciiInv;
    return f;
}

// FLOAT stays out of the link loops 3 to 8, the internal memory and WP for
// numeric fields and tags.
void formatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& t) {
    EhFormatAreas(t);
    for (const WORD area : {21, 22, 23, 24, 25, 26, 27, 29}) t.at(kFloat, area).displayTypes &= static_cast<BYTE>(~0x81);
}

DWORD optimizableFormats(WORD area) { return area <= 15 || area == 17 || area >= 21 ? 0x7FFE : 0; }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = EhMember();
        m.protocol = 234;
        m.modelCount = kModelCount;
        m.defaultModel = kFirstEhv;
        m.plcStrings = kModels;
        // The older models with the serial H series rows.
        m.available = available;
        m.availableSpecial = availableSpecial;
        m.maxOffset = maxOffset;
        m.partRange = partRange;
        m.format = format;
        m.formatAreas = formatAreas;
        m.optimizableFormats = optimizableFormats;
        m.writeBlockSize = HWriteBlockSize;
        // No bit area writes a bit of a word, and no BIT byte is mirrored.
        m.bitOfWordAreas = {};
        m.flippedBitAreas = {};
        m.highWordAt = 14;
        m.dotForms = false;
        m.mirrorsBytes = false;
        m.neutralFormat = false;
        m.datagramWordsOnly = true;
        m.datagramsSkipAsciiInv = true;
        m.longMessageLength = 120;
        m.familyText = "Hitachi EHV Series";
        DriverDescription d = HitachiDescription(m);
        d.variants.setup.listedModels = 1u << 21 | 1u << 22;
        SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
