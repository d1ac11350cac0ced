// P32MPLC165 "GE Fanuc SRTP": the GE Fanuc Series 90 and VersaMax
// controllers over Ethernet with SRTP, each by its IP address; the Series 90
// tables with a node control area and without the fault-clearing areas.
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
};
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
