// Feeds arbitrary panel data to the decoders of the alarm history and event
// log (with their column texts and exports) and of the trend directory and
// trend buffers; none may read outside the bytes given.
#include <cstddef>
#include <cstdint>

#include "HistoryRecords.h"
#include "TrendRecords.h"

namespace {

void history(const std::uint8_t* data, std::size_t size) {
    for (const HistoryLayout& layout : {CheckAlarmHistory(data, size), CheckEventLog(data, size)}) {
        if (!layout.valid) continue;
        for (std::size_t index = 0; index < layout.count; ++index) {
            const std::uint8_t* record = data + kHistoryHeaderSize + index * layout.recordSize;
            if (layout.recordSize == kEventRecordSize) EventColumns(record, long(index));
            else AlarmColumns(record, layout.version, long(index));
        }
        if (layout.recordSize == kEventRecordSize) EventExportText(data, layout, ',');
        else AlarmExportText(data, layout, ',', true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t* body = data + 2;
    const std::size_t bodySize = size - 2;
    switch (data[0] % 3) {
        case 0: history(body, bodySize); break;
        case 1: ParseTrendDirectory(body, bodySize); break;
        default:
            WriteTrendLines([](const std::string&) {}, "T", body, bodySize, data[1], ';');
            break;
    }
    return 0;
}
