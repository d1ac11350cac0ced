// P32MPLC044 "Cegelec 80": the Cegelec Series 80 controllers (80-05 to
// 80-75) over SNP or SNP-X, point to point or on a 1:N multidrop line.
#include "SnpFamily.h"

namespace plc {
namespace {

using snp::ModelRow;
constexpr auto kModels = snp::JoinModels(snp::kSeries90Models, std::array<ModelRow, 2>{{
    {"PACRX3i", 10, {32768, 32768, 7680, 32768, 1024, 512, 0, 0, 0, 32640, 32640, 32640}},
    {"VMMicro64points", 11, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 32640, 128, 128}},
}});

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = snp::SnpDescription({
        .protocol = 62,
        .familyText = "Cegelec Series 80",
        .defaultModel = 6,
        .invalidModelIndex = 6,
        .models = kModels,
    });
    return description;
}

}  // namespace plc
