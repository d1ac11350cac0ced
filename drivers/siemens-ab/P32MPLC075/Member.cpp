// P32MPLC075 "Profibus DP S7": the S7 family over Profibus DP, ten models.
#include "S7Family.h"

namespace plc {
namespace {

using s7::areaBit;
using enum s7::Area;
constexpr WORD kBlocksOnly = areaBit(kDataBlock) | areaBit(kInput) | areaBit(kOutput) | areaBit(kMemory);

// PLC string, DB offsets, highest DB, I/Q, M, SM, PI, PQ, T/C, HC, offered areas.
constexpr s7::ModelRow kModels[] = {
    {"S7-300.", 16383, 511, 127, 127, 127, 767, 767, 127, 0, kBlocksOnly},
    {"S7-313/314/315.", 16383, 511, 127, 2047, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-412.", 65535, 4095, 4095, 4095, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-413.", 65535, 8191, 2047, 511, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-414.", 65535, 4095, 8191, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-416.", 65535, 4095, 16383, 16383, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-315-2.", 16383, 1023, 127, 2047, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-318-2.", 65535, 2047, 2047, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-417.", 65535, 8191, 16383, 16383, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-319-3PN.", 65535, 4095, 2047, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = s7::S7Description({
        .protocol = 93,
        .seriesText = "SINEC L2-DP S7",
        .models = kModels,
        .baudRate = 10,
        .readSpan = 20,
        .writeOptimisation = false,
    });
    return description;
}

}  // namespace plc
