// P32MPLC165 "GE Fanuc SRTP": the GE Fanuc Series 90 and VersaMax
// controllers over Ethernet with SRTP, each by its IP address; the Series 90
// tables with a node control area and without the fault-clearing areas.
#include "SnpFamily.h"

namespace plc {
namespace {

using snp::ModelRow;
constexpr auto kModels = snp::JoinModels(snp::kSeries90Models, snp::kLaterSeries90Models);
// The setup dialog lists models 2-7, 9-11, 13 and 17-19.
constexpr DWORD kListedModels = 0xE2EFC;

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = snp::SnpDescription({
        .protocol = 183,
        .familyText = "GE-Fanuc Ethernet SRTP Series 90",
        .defaultModel = 10,
        .invalidModelIndex = 10,
        .models = kModels,
        .realSwapped = true,
        .line = snp::EthernetLine(),
        .faultAreas = false,
        .nodeControl = true,
        .byteBitModel = 10,
        .listedModels = kListedModels,
    });
    return description;
}

}  // namespace plc
