// P32MPLC006 "GE Fanuc 90": the GE Fanuc Series 90, VersaMax and PACSystems
// RX3i controllers over SNP or SNP-X, point to point or on a 1:N multidrop
// line.
#include "SnpFamily.h"

namespace plc {
namespace {

using snp::ModelRow;
constexpr auto kModels = snp::JoinModels(snp::JoinModels(snp::kSeries90Models, snp::kLaterSeries90Models),
                                        std::array<ModelRow, 2>{{
    {"PACRX3i", 19, {32768, 32768, 7680, 32768, 1024, 512, 0, 0, 0, 32640, 32640, 32640}},
    {"VMMicro64points", 20, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 32640, 128, 128}},
                                        }});

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = snp::SnpDescription({
        .protocol = 25,
        .familyText = "GE-Fanuc Series 90",
        .defaultModel = 6,
        .invalidModelIndex = 6,
        .models = kModels,
        .realSwapped = true,
    });
    return description;
}

}  // namespace plc
