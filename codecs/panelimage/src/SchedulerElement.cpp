#include "SchedulerElement.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// The clock and date event record.
namespace event {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kRepeat = 4;
inline constexpr std::size_t kCalendar = 6;   // minute, hour, day of week, day of month, month
inline constexpr std::size_t kYear = 16;
inline constexpr std::size_t kValue = 18;
inline constexpr std::size_t kTimePresent = 20;
inline constexpr std::size_t kStartDateFlag = 21;
inline constexpr std::size_t kStartTimeFlag = 22;
inline constexpr std::size_t kEndDateFlag = 23;
inline constexpr std::size_t kEndTimeFlag = 24;
inline constexpr std::size_t kStartDate = 25;
inline constexpr std::size_t kStartTime = 29;
inline constexpr std::size_t kEndDate = 33;
inline constexpr std::size_t kEndTime = 37;
}  // namespace event

constexpr DWORD kBlockSize = 18;
constexpr DWORD kHead = 9;
constexpr DWORD kEntrySize = 19;
constexpr BYTE kReferenceBit = 0x01;
constexpr BYTE kEveryBit = 0x02;
constexpr BYTE kStartReference = 5;
constexpr BYTE kEndReference = 13;
constexpr WORD kNone = 0xFFFF;
constexpr BYTE kAbsent = 0xFF;
constexpr WORD kEvery = 5;
constexpr int kYearBase = 2000;
constexpr DWORD kMaxNameLength = 255;

// The calendar bytes 4-9 (index 0-5) each repeat kind leaves open.
constexpr BYTE kWildcards[5] = {
    0b100100,  // yearly: day of week, year
    0b111000,  // weekly: day of month, month, year
    0b111100,  // daily
    0b111110,  // hourly
    0b000100,  // single shot: day of week
};

struct Events {
    DWORD count = 0;
    std::span<BYTE> records;
};

Events projectEvents(const sPROJECT& project) {
    const auto block = win32::resolve(projectDword(project, project::kClockEvents), 8);
    if (block.empty()) return {};
    Events e;
    e.count = readField<DWORD>(block.data(), 0);
    // Only the records the block holds are read.
    const auto bytes = win32::resolve(readField<VADDR>(block.data(), 4));
    e.count = std::min<DWORD>(e.count, static_cast<DWORD>(bytes.size() / kClockEventSize));
    e.records = bytes.first(std::size_t{e.count} * kClockEventSize);
    return e;
}

bool hasStart(const BYTE* r) { return r[event::kStartDateFlag] || r[event::kStartTimeFlag]; }
bool hasEnd(const BYTE* r) { return r[event::kEndDateFlag] || r[event::kEndTimeFlag]; }

// A stored time value in local calendar time; false when the conversion
// cannot give it.
bool localCalendar(DWORD stored, std::tm& out) {
    const std::time_t value = static_cast<LONG>(stored);
    return localtime_r(&value, &out) != nullptr;
}

void writeReference(Image& image, DWORD at, BYTE kind, bool dateFlag, DWORD date, bool timeFlag, DWORD time) {
    BYTE entry[kEntrySize] = {};
    entry[3] = kind;
    std::memset(entry + 4, kAbsent, 6);
    std::memset(entry + 10, 0xFF, 6);
    std::tm t{};
    // A date outside the years the year byte can hold stays absent, as a time the conversion cannot give.
    if (dateFlag && localCalendar(date, t) && t.tm_year + 1900 >= kYearBase && t.tm_year + 1900 < kYearBase + 255) {
        entry[7] = static_cast<BYTE>(t.tm_mday);
        entry[8] = static_cast<BYTE>(t.tm_mon + 1);
        entry[9] = static_cast<BYTE>(t.tm_year + 1900 - kYearBase);
    }
    if (timeFlag && localCalendar(time, t)) {
        entry[4] = static_cast<BYTE>(t.tm_min);
        entry[5] = static_cast<BYTE>(t.tm_hour);
    }
    image.putBytes(at, entry, kEntrySize);
}

std::string eventName(const BYTE* record) {
    const auto text = win32::resolve(readField<VADDR>(record, event::kName));
    if (text.empty()) return {};
    std::string name(reinterpret_cast<const char*>(text.data()), strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);  // the length is one byte
    return name;
}

}  // namespace

DWORD WriteScheduler(sPROJECT& project, Image& image, DWORD cursor) {
    if (projectDword(project, project::kClockEvents) == 0) return cursor;
    const Events events = projectEvents(project);
    std::vector<std::string> names;
    DWORD n = events.count, namesSize = 0;
    for (DWORD i = 0; i < events.count; ++i) {
        const BYTE* r = events.records.data() + std::size_t{i} * kClockEventSize;
        n += (hasStart(r) ? 1 : 0) + (hasEnd(r) ? 1 : 0);
        names.push_back(eventName(r));
        namesSize += static_cast<DWORD>(names.back().size()) + 2;
    }
    if (n > 0xFFFF) return cursor;
    DWORD start = cursor, end = cursor + kHead + kEntrySize * n + namesSize;
    image.at(start, end - start);
    image.KeepInPage(start, end);
    image.CheckImageLimit(end);
    CurrentPass().elementStart = start;
    const BYTE head[kHead] = {1, kEntrySize, 100, 0, static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), 0, 0, 0};
    image.putBytes(start, head, kHead);
    DWORD name = start + kHead + kEntrySize * n;
    WORD reference = static_cast<WORD>(events.count);
    const WORD flag = CurrentPass().event8 ? 1 : 0;
    for (DWORD i = 0; i < events.count; ++i) {
        const BYTE* r = events.records.data() + std::size_t{i} * kClockEventSize;
        BYTE entry[kEntrySize] = {};
        const WORD repeat = readField<WORD>(r, event::kRepeat);
        entry[3] = repeat == kEvery ? 6 : 4;
        for (int c = 0; c < 5; ++c) entry[4 + c] = static_cast<BYTE>(readField<WORD>(r, event::kCalendar + 2 * c));
        entry[9] = static_cast<BYTE>(readField<WORD>(r, event::kYear) + 48);
        if (repeat < kEvery)
            for (int b = 0; b < 6; ++b)
                if (kWildcards[repeat] & (1 << b)) entry[4 + b] = kAbsent;
        writeField<WORD>(entry, 10, kNone);
        writeField<WORD>(entry, 12, kNone);
        writeField<WORD>(entry, 14, static_cast<WORD>(readField<WORD>(r, event::kValue) + flag));
        if (hasStart(r)) writeField<WORD>(entry, 10, reference++);
        if (hasEnd(r)) writeField<WORD>(entry, 12, reference++);
        const DWORD at = start + kHead + kEntrySize * i;
        image.putBytes(at, entry, kEntrySize);
        image.putFarPtr(at + 16, name);
        image.put8(name, static_cast<BYTE>(names[i].size()));
        image.putBytes(name + 1, names[i].data(), static_cast<DWORD>(names[i].size()));
        image.put8(name + 1 + static_cast<DWORD>(names[i].size()), 0);
        name += static_cast<DWORD>(names[i].size()) + 2;
    }
    DWORD at = start + kHead + kEntrySize * events.count;
    for (DWORD i = 0; i < events.count; ++i) {
        const BYTE* r = events.records.data() + std::size_t{i} * kClockEventSize;
        if (hasStart(r)) {
            writeReference(image, at, kStartReference, r[event::kStartDateFlag], readField<DWORD>(r, event::kStartDate),
                           r[event::kStartTimeFlag], readField<DWORD>(r, event::kStartTime));
            at += kEntrySize;
        }
        if (hasEnd(r)) {
            writeReference(image, at, kEndReference, r[event::kEndDateFlag], readField<DWORD>(r, event::kEndDate),
                           r[event::kEndTimeFlag], readField<DWORD>(r, event::kEndTime));
            at += kEntrySize;
        }
    }
    return name;
}

namespace {

// The side of an event that reference entry `index` gives: its flags and values.
void readReference(const ImageView& image, DWORD entries, WORD count, WORD index, BYTE* record, std::size_t dateFlag,
                   std::size_t timeFlag, std::size_t date, std::size_t time) {
    if (index == kNone || index >= count) return;
    const DWORD r = entries + kEntrySize * DWORD{index};
    if (!(image.u8(r + 3) & kReferenceBit)) return;  // names an event, not a reference
    record[dateFlag] = 1;
    record[timeFlag] = 1;
    if (image.u8(r + 7) == kAbsent && image.u8(r + 8) == kAbsent && image.u8(r + 9) == kAbsent) {
        record[dateFlag] = 0;
    } else {
        std::tm t{};
        t.tm_mday = image.u8(r + 7);
        t.tm_mon = image.u8(r + 8) - 1;
        t.tm_year = kYearBase + image.u8(r + 9) - 1900;
        t.tm_isdst = -1;  // the rules of that date decide
        const std::time_t value = std::mktime(&t);
        if (value == static_cast<std::time_t>(-1)) record[dateFlag] = 0;
        else writeField<DWORD>(record, date, static_cast<DWORD>(value));
    }
    if (image.u8(r + 4) == kAbsent && image.u8(r + 5) == kAbsent) {
        record[timeFlag] = 0;
    } else {
        std::tm t{};
        t.tm_min = image.u8(r + 4);
        t.tm_hour = image.u8(r + 5);
        t.tm_mday = 1;
        t.tm_year = 70;
        t.tm_isdst = 0;
        writeField<DWORD>(record, time, static_cast<DWORD>(static_cast<LONG>(std::mktime(&t))));
    }
}

// The repeat kind from the open calendar bytes, and the words those bytes leave.
void readRepeat(const BYTE* e, BYTE* record) {
    const auto open = [&](int b) { return e[b] == kAbsent; };
    const auto word = [&](int b, WORD value) {
        writeField<WORD>(record, b == 9 ? event::kYear : event::kCalendar + 2 * (b - 4), value);
    };
    WORD kind = 0;
    if (e[3] & kEveryBit) {
        kind = kEvery;
    } else if (open(7) && open(5) && open(6) && open(8) && open(9)) {
        kind = 3;
        word(7, 1), word(8, 1), word(5, 0), word(6, 0), word(9, 0);
    } else if (open(7) && open(6) && open(8) && open(9)) {
        kind = 2;
        word(7, 1), word(8, 1), word(6, 0), word(9, 0);
    } else if (open(7) && open(8) && open(9)) {
        kind = 1;
        word(7, 1), word(8, 1), word(9, 0);
    } else if (open(6) && open(9)) {
        kind = 0;
        word(6, 0), word(9, 0);
    } else if (open(6)) {
        kind = 4;
        word(6, 0);
    }
    writeField<WORD>(record, event::kRepeat, kind);
}

}  // namespace

int DecodeSchedulerElement(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD entries = element + kHead;
    const DWORD room = image.size() > entries ? (image.size() - entries) / kEntrySize : 0;
    const WORD count = static_cast<WORD>(std::min<DWORD>(image.u16(element + 4), room));
    std::vector<DWORD> events;
    for (WORD i = 0; i < count; ++i)
        if (!(image.u8(entries + kEntrySize * i + 3) & kReferenceBit)) events.push_back(entries + kEntrySize * i);
    const VADDR block = AllocateForProject(kBlockSize);
    if (!block) return 0;
    const DWORD size = std::max<DWORD>(1, static_cast<DWORD>(events.size())) * kClockEventSize;
    const VADDR records = AllocateForProject(size);
    if (!records) return 0;
    BYTE* head = win32::resolve(block, kBlockSize).data();
    writeField<DWORD>(head, 0, static_cast<DWORD>(events.size()));
    writeField<VADDR>(head, 4, records);
    writeField<VADDR>(&project, project::kClockEvents, block);
    BYTE* out = win32::resolve(records, size).data();
    const WORD flag = CurrentUpload().event8 ? 1 : 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const DWORD at = events[i];
        BYTE* record = out + i * kClockEventSize;
        BYTE e[kEntrySize];
        for (DWORD b = 0; b < kEntrySize; ++b) e[b] = image.u8(at + b);
        DWORD name = 0;
        std::string text;
        if (image.farPtr(at + 16, name) && image.text(name, text))
            writeField<VADDR>(record, event::kName, CopyForApplication(text.c_str()));
        for (int c = 0; c < 5; ++c) writeField<WORD>(record, event::kCalendar + 2 * c, e[4 + c]);
        writeField<WORD>(record, event::kYear, static_cast<WORD>(e[9] + kYearBase));
        writeField<WORD>(record, event::kValue, static_cast<WORD>(readField<WORD>(e, 14) - flag));
        readReference(image, entries, count, readField<WORD>(e, 10), record, event::kStartDateFlag, event::kStartTimeFlag,
                      event::kStartDate, event::kStartTime);
        readReference(image, entries, count, readField<WORD>(e, 12), record, event::kEndDateFlag, event::kEndTimeFlag,
                      event::kEndDate, event::kEndTime);
        readRepeat(e, record);
        const bool anyTime = readField<DWORD>(record, event::kStartDate) || readField<DWORD>(record, event::kStartTime) ||
                             readField<DWORD>(record, event::kEndDate) || readField<DWORD>(record, event::kEndTime);
        record[event::kTimePresent] = anyTime ? 1 : 0;
    }
    return 1;
}

}  // namespace saveget
