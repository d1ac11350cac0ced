// P32MPLC215 "Hitachi EHV ETH": EHV controllers over Ethernet. The setup
// offers the two EHV models only; the rows of the H and EH-150 models stay so
// that addresses of projects made for the other Hitachi members convert.
#include "EhvTables.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace hitachi;

constexpr const char* kModels[] = {
    "", "MODEL H300.", "MODEL H700.", "MODEL H2000.", "MODEL H302.", "MODEL H702.", "MODEL H1002.",
    "MODEL H2002.", "MODEL EH150 CPU308.", "MODEL EH150 CPU316.", "MODEL EH150 CPU448.", "MODEL H4010.",
    "MODEL EH150 CPU516.", "MODEL EH150 CPU548.", "", "", "", "", "", "", "", "EHV CPU128", "EHV CPU64.32.16",
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = EhMember();
        m.protocol = 233;
        m.modelCount = 22;
        m.defaultModel = 21;
        m.plcStrings = kModels;
        m.familyText = "Hitachi ETH EHV";
        DriverDescription d = HitachiDescription(m);
        d.variants.setup.listedModels = 1u << 21 | 1u << 22;
        EthernetSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
