// Decoding of the panel's alarm history and event log: flag texts, panel
// time, the header checks and the text exports.
#include <gtest/gtest.h>

#include "HistoryRecords.h"
#include "PanelTime.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bigEndian(std::uint32_t value) {
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

// A version-2 alarm record with the dynamic flags and on time given.
Bytes alarmRecord(std::uint8_t dynamic, std::uint32_t on, std::size_t size = kAlarmRecordSizeV2) {
    Bytes record{0x80, dynamic};
    for (auto byte : bigEndian(on)) record.push_back(byte);
    for (auto byte : bigEndian(on + 60)) record.push_back(byte);
    for (std::uint8_t byte : {0x12, 0x34, 0xAB, 0xCD, 0x0F}) record.push_back(byte);
    if (size == kAlarmRecordSizeV2) {
        record.push_back(0x09);
        record.resize(kAlarmRecordSizeV2, 0xEE);
    }
    return record;
}

Bytes history(std::uint8_t version, std::uint8_t recordSize, const std::vector<Bytes>& records) {
    Bytes data{version, 0, 0, 0, 0, recordSize};
    for (const Bytes& record : records) data.insert(data.end(), record.begin(), record.end());
    return data;
}

TEST(PanelTime, CountsFromNineteenNinetyFiveWithLeapDays) {
    const struct {
        std::uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "1995-01-01 00:00:00"},
        {424u * 86400, "1996-02-29 00:00:00"},
        {425u * 86400, "1996-03-01 00:00:00"},
        {365u * 86400 - 1, "1995-12-31 23:59:59"},
        {1461u * 86400 + 59 * 86400 + 3723, "1999-03-01 01:02:03"},
        {0x7FFFFFFF, "2063-01-19 03:14:07"},
        {0x80000000u, "1995-01-01 00:00:00"},
        {0xFFFFFFFFu, "1995-01-01 00:00:00"},
    };
    for (const auto& item : cases) EXPECT_EQ(PanelTimeText(item.seconds), item.text) << item.seconds;
}

TEST(HistoryFlags, NameTheSetBitsInTheirOrder) {
    EXPECT_EQ(StaticFlagsText(0x03), "NONE");
    EXPECT_EQ(StaticFlagsText(0xA4), "ALUSED | ALTIMD | ALPRAC");
    EXPECT_EQ(DynamicFlagsText(0xC0), "ALACTIVE");
    EXPECT_EQ(DynamicFlagsText(0x80), "ALON");
    EXPECT_EQ(DynamicFlagsText(0x40), "ALACK");
    EXPECT_EQ(DynamicFlagsText(0xE0), "ALACTIVE | ALPRQON");
    EXPECT_EQ(DynamicFlagsText(0x58), "ALACK | ALPRQOF | ALPRQAC");
    EXPECT_EQ(DynamicFlagsText(0x07), "NONE");
    EXPECT_EQ(LogFlagsText(0x0F), "IGNORE_EVENT_ON | IGNORE_EVENT_OFF | IGNORE_EVENT_ACK | EVENT_ONLY");
    EXPECT_EQ(LogFlagsText(0xF0), "NONE");
    EXPECT_EQ(EventTypeText(0x81), "on| print");
    EXPECT_EQ(EventTypeText(0x84), "on | value| print");
    EXPECT_EQ(EventTypeText(0x80), "| print");
    EXPECT_EQ(EventTypeText(0x03), "ack");
    EXPECT_EQ(EventTypeText(0x07), "");
}

TEST(HistoryLayout, RefusesDataThatIsNotWholeRecordsOfAKnownVersion) {
    const struct {
        Bytes data;
        bool events;
        const char* status;
    } cases[] = {
        {{1, 0, 0, 0, 0}, false, "Fail, wrong data size (5 bytes)."},
        {{1, 0, 0, 0, 0, 0}, false, "Fail, wrong data size (6 bytes)."},
        {history(2, 20, {Bytes(19)}), false, "Fail, wrong data size (25 bytes)."},
        {history(3, 20, {Bytes(20)}), false, "Fail, wrong version (3)."},
        {history(1, 20, {Bytes(20)}), false, "Fail, wrong event size (20)."},
        {history(2, 15, {}), false, "Fail, wrong event size (15)."},
        {history(2, 20, {}), false, "OK, 0 alarms."},
        {history(1, 11, {Bytes(10)}), true, "Fail, wrong data size (16 bytes)."},
        {history(2, 11, {Bytes(11)}), true, "Fail, wrong version (2)."},
        {history(1, 12, {Bytes(11)}), true, "Fail, wrong event size (12)."},
        {history(1, 11, {Bytes(11), Bytes(11)}), true, "OK, 2 events."},
    };
    for (const auto& item : cases) {
        const HistoryLayout layout = item.events ? CheckEventLog(item.data.data(), item.data.size())
                                                 : CheckAlarmHistory(item.data.data(), item.data.size());
        EXPECT_EQ(layout.status, item.status);
        EXPECT_EQ(layout.valid, std::string(item.status).starts_with("OK"));
    }
}

TEST(AlarmExport, WritesEveryRecordAtItsVersionsSize) {
    const Bytes v1 = history(1, 15, {alarmRecord(0x00, 0, 15), alarmRecord(0xC0, 86400, 15)});
    const HistoryLayout layout = CheckAlarmHistory(v1.data(), v1.size());
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(AlarmExportText(v1.data(), layout, ';', false),
              "; AlarmNr;Static flags;Dynamic flags;On time;Off time;Link flags;Log flags\n"
              "1;ALUSED;NONE;1995-01-01 00:00:00;1995-01-01 00:01:00;0f;-\n"
              "2;ALUSED;ALACTIVE;1995-01-02 00:00:00;1995-01-02 00:01:00;0f;-\n");
    const auto columns = AlarmColumns(v1.data() + 6 + 15, 1, 2);
    EXPECT_EQ(columns, (std::vector<std::string>{"2.", "ALUSED", "ALACTIVE", "1995-01-02 00:00:00",
                                                 "1995-01-02 00:01:00", "1234abcd", "0f", "-"}));
}

TEST(AlarmExport, OnlyActiveAlarmsKeepTheirNumbers) {
    const Bytes v2 = history(2, 20, {alarmRecord(0x80, 0), alarmRecord(0x40, 0), alarmRecord(0xC0, 0),
                                     alarmRecord(0xA0, 0)});
    const HistoryLayout layout = CheckAlarmHistory(v2.data(), v2.size());
    const std::string text = AlarmExportText(v2.data(), layout, ',', true);
    EXPECT_NE(text.find("\n1,ALUSED,ALON,"), std::string::npos);
    EXPECT_EQ(text.find("\n2,"), std::string::npos);
    EXPECT_NE(text.find("\n3,ALUSED,ALACTIVE,"), std::string::npos);
    EXPECT_NE(text.find("\n4,ALUSED,ALON | ALPRQON,1995-01-01 00:00:00,1995-01-01 00:01:00,0f,"
                        "IGNORE_EVENT_ON | EVENT_ONLY\n"),
              std::string::npos);
}

TEST(EventExport, WritesTypeAlarmAndTime) {
    const Bytes record{0x04, 0x01, 0x02, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x00, 0x0E, 0x10};
    const Bytes log = history(1, 11, {record});
    const HistoryLayout layout = CheckEventLog(log.data(), log.size());
    EXPECT_EQ(EventExportText(log.data(), layout, ','), "Type,Alarm,Time\non | value,258,1995-01-01 01:00:00\n");
    EXPECT_EQ(EventColumns(log.data() + 6, 1),
              (std::vector<std::string>{"1.", "on | value", "258", "deadbeef", "1995-01-01 01:00:00"}));
    const Bytes empty = history(1, 11, {});
    EXPECT_EQ(EventExportText(empty.data(), CheckEventLog(empty.data(), empty.size()), ';'), "Type;Alarm;Time\n");
}

}  // namespace
