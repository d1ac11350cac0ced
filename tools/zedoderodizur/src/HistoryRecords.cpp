#include "HistoryRecords.h"

#include <cstdarg>
#include <cstdio>

#include "PanelTime.h"

namespace {

struct NamedBit {
    std::uint8_t mask;
    const char* name;
};

std::string format(const char* pattern, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

void appendName(std::string& text, const char* name) {
    if (!text.empty()) text += " | ";
    text += name;
}

std::string namesOf(std::uint8_t flags, std::initializer_list<NamedBit> bits, std::string text = {}) {
    for (const NamedBit& bit : bits)
        if (flags & bit.mask) appendName(text, bit.name);
    return text.empty() ? "NONE" : text;
}

std::string valueText(const std::uint8_t* value) {
    return format("%02lx%02lx%02lx%02lx", long(value[0]), long(value[1]), long(value[2]), long(value[3]));
}

HistoryLayout refused(const char* pattern, long value) {
    HistoryLayout layout;
    layout.status = format(pattern, value);
    return layout;
}

constexpr const char* kWrongSize = "Fail, wrong data size (%ld bytes).";
constexpr const char* kWrongVersion = "Fail, wrong version (%ld).";
constexpr const char* kWrongRecordSize = "Fail, wrong event size (%ld).";

}  // namespace

HistoryLayout CheckAlarmHistory(const std::uint8_t* data, std::size_t size) {
    if (size < kHistoryHeaderSize || data[5] == 0 || (size - kHistoryHeaderSize) % data[5] != 0)
        return refused(kWrongSize, long(size));
    const int version = data[0];
    if (version != 1 && version != 2) return refused(kWrongVersion, version);
    const std::size_t expected = version == 1 ? kAlarmRecordSizeV1 : kAlarmRecordSizeV2;
    if (data[5] != expected) return refused(kWrongRecordSize, data[5]);
    HistoryLayout layout{true, {}, version, expected, (size - kHistoryHeaderSize) / expected};
    layout.status = format("OK, %ld alarms.", long(layout.count));
    return layout;
}

HistoryLayout CheckEventLog(const std::uint8_t* data, std::size_t size) {
    if (size < kHistoryHeaderSize || (size - kHistoryHeaderSize) % kEventRecordSize != 0)
        return refused(kWrongSize, long(size));
    if (data[0] != 1) return refused(kWrongVersion, data[0]);
    if (data[5] != kEventRecordSize) return refused(kWrongRecordSize, data[5]);
    HistoryLayout layout{true, {}, 1, kEventRecordSize, (size - kHistoryHeaderSize) / kEventRecordSize};
    layout.status = format("OK, %ld events.", long(layout.count));
    return layout;
}

std::string StaticFlagsText(std::uint8_t flags) {
    return namesOf(flags, {{0x80, "ALUSED"}, {0x40, "ALCLR"}, {0x20, "ALTIMD"}, {0x10, "ALPRON"}, {0x08, "ALPROF"},
                           {0x04, "ALPRAC"}});
}

std::string DynamicFlagsText(std::uint8_t flags) {
    std::string text;
    if ((flags & 0xC0) == 0xC0) text = "ALACTIVE";
    else {
        if (flags & 0x80) appendName(text, "ALON");
        if (flags & 0x40) appendName(text, "ALACK");
    }
    return namesOf(flags, {{0x20, "ALPRQON"}, {0x10, "ALPRQOF"}, {0x08, "ALPRQAC"}}, text);
}

std::string LogFlagsText(std::uint8_t flags) {
    return namesOf(flags, {{0x08, "IGNORE_EVENT_ON"}, {0x04, "IGNORE_EVENT_OFF"}, {0x02, "IGNORE_EVENT_ACK"},
                           {0x01, "EVENT_ONLY"}});
}

std::string EventTypeText(std::uint8_t type) {
    static const char* const kinds[] = {"", "on", "off", "ack", "on | value"};
    const int kind = type & 0x0F;
    std::string text = kind <= 4 ? kinds[kind] : "";
    if (type & 0x80) text += "| print";
    return text;
}

bool IsActiveAlarm(const std::uint8_t* record) { return (record[1] & 0x80) != 0; }

std::vector<std::string> AlarmColumns(const std::uint8_t* record, int version, long number) {
    return {format("%ld.", number),
            StaticFlagsText(record[0]),
            DynamicFlagsText(record[1]),
            PanelTimeText(BigEndian32(record + 2)),
            PanelTimeText(BigEndian32(record + 6)),
            valueText(record + 10),
            format("%02lx", long(record[14])),
            version == 2 ? LogFlagsText(record[15]) : "-"};
}

std::vector<std::string> EventColumns(const std::uint8_t* record, long number) {
    return {format("%ld.", number), EventTypeText(record[0]), format("%ld", long(BigEndian16(record + 1))),
            valueText(record + 3), PanelTimeText(BigEndian32(record + 7))};
}

std::string AlarmExportText(const std::uint8_t* data, const HistoryLayout& layout, char separator, bool onlyActive) {
    const char c = separator;
    std::string text = format("; AlarmNr%cStatic flags%cDynamic flags%cOn time%cOff time%cLink flags%cLog flags\n", c,
                              c, c, c, c, c);
    for (std::size_t index = 0; index < layout.count; ++index) {
        const std::uint8_t* record = data + kHistoryHeaderSize + index * layout.recordSize;
        if (onlyActive && !IsActiveAlarm(record)) continue;  // its number stays used up
        const auto columns = AlarmColumns(record, layout.version, long(index + 1));
        text += format("%d%c", int(index + 1), c);
        for (int column = 1; column <= 4; ++column) text += columns[column] + c;
        text += format("%02lx%c", long(record[14]), c);
        text += columns[7] + "\n";
    }
    return text;
}

std::string EventExportText(const std::uint8_t* data, const HistoryLayout& layout, char separator) {
    const char c = separator;
    std::string text = format("Type%cAlarm%cTime\n", c, c);
    for (std::size_t index = 0; index < layout.count; ++index) {
        const std::uint8_t* record = data + kHistoryHeaderSize + index * layout.recordSize;
        text += EventTypeText(record[0]) + c;
        text += format("%ld%c", long(BigEndian16(record + 1)), c);
        text += PanelTimeText(BigEndian32(record + 7)) + "\n";
    }
    return text;
}
