// P32MPLC006 "GE Fanuc 90": the GE Fanuc Series 90, VersaMax and PACSystems
// RX3i controllers over SNP or SNP-X, point to point or on a 1:N multidrop
// line.
#include "SnpFamily.h"

namespace plc {
namespace {

using snp::ModelRow;
// Highest offsets of %I, %Q, %G, %M, %T, %S, %SA, %SB, %SC, %R, %AI, %AQ.
constexpr ModelRow kModels[] = {
    {"90-20.", 0, {48, 48, snp::kAbsent, 1024, 256, 32, 32, 32, 32, 256, 16, 16}},
    {"90-30 311.", 1, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 512, 64, 32}},
    {"90-30 331.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 64}},
    {"90-70 731/732.", 3, {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-70 771/772.", 4, {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-70 781/782.", 5, {12288, 12288, 7680, 12288, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-30 341.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 9999, 1024, 256}},
    {"90-30 Micro.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 256, 128, 128}},
    {"90-30 313.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 1024, 64, 32}},
    {"90-30 351.", 2, {2048, 2048, 1280, 4096, 256, 128, 32, 32, 32, 32640, 32640, 32640}},
    {"90-70 788.", 10, {352, 352, 7680, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-30 Micro 28.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 128}},
    {"90-30 350/374", 12, {2048, 2048, 1280, 4096, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 32640, 32640, 32640}},
    {"VMNano (NDD101...", 13, {512, 512, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 256, 128, 128}},
    {"VMMicro (UDR001...", 14, {512, 512, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 256, 128, 128}},
    {"VMMicro (UAL006...", 15, {512, 512, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 2048, 128, 128}},
    {"VM CPU001", 16, {2048, 2048, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 16768, 16768, 16768}},
    {"VM CPU002", 17, {2048, 2048, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 20864, 20864, 20864}},
    {"VM (CPU005...", 18, {2048, 2048, 1280, 1024, 256, 128, snp::kAbsent, snp::kAbsent, snp::kAbsent, 32128, 32128, 32128}},
    {"PACRX3i", 19, {32768, 32768, 7680, 32768, 1024, 512, 0, 0, 0, 32640, 32640, 32640}},
    {"VMMicro64points", 20, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 32640, 128, 128}},
};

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
