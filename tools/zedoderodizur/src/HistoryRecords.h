// The panel's alarm history and event log as raw bytes: the check of their
// common 6-byte header, the texts of their flags and the column texts of a
// record, and their text exports. Every length is checked against the bytes
// received before a record is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kHistoryHeaderSize = 6;
constexpr std::size_t kAlarmRecordSizeV1 = 15;
constexpr std::size_t kAlarmRecordSizeV2 = 20;
constexpr std::size_t kEventRecordSize = 11;

// What the header says about the records; `status` is the text of the
// status line ("OK, ..." or the reason the data was refused).
struct HistoryLayout {
    bool valid = false;
    std::string status;
    int version = 0;
    std::size_t recordSize = 0;
    std::size_t count = 0;
};

HistoryLayout CheckAlarmHistory(const std::uint8_t* data, std::size_t size);
HistoryLayout CheckEventLog(const std::uint8_t* data, std::size_t size);

// Flag texts: the names of the set bits joined by " | ", or "NONE".
std::string StaticFlagsText(std::uint8_t flags);
std::string DynamicFlagsText(std::uint8_t flags);
std::string LogFlagsText(std::uint8_t flags);
std::string EventTypeText(std::uint8_t type);

bool IsActiveAlarm(const std::uint8_t* record);
// The list columns of one record; `number` is its 1-based row number.
std::vector<std::string> AlarmColumns(const std::uint8_t* record, int version, long number);
std::vector<std::string> EventColumns(const std::uint8_t* record, long number);

// The text exports ("\n" line ends); the layout must be valid.
std::string AlarmExportText(const std::uint8_t* data, const HistoryLayout& layout, char separator, bool onlyActive);
std::string EventExportText(const std::uint8_t* data, const HistoryLayout& layout, char separator);
