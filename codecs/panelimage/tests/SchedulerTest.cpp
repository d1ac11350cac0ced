// The scheduler element: event entries, their start and end references in
// local time, names, and the events rebuilt from them. The time zone is fixed
// for the whole test program (central European, with daylight saving).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "win32/memory.h"

namespace savegettest {
namespace {


// Plain form of a 61-byte event record, used both to build a project and to compare what comes
// back. The tests fill it by position, so the order of the members matters.
struct Event {
    std::string name;
    WORD repeat = 0;
    WORD minute = 0, hour = 0, weekday = 0, day = 0, month = 0, year = 2000;
    WORD value = 0;
    BYTE startDate = 0, startTime = 0, endDate = 0, endTime = 0;
    DWORD startDateValue = 0, startTimeValue = 0, endDateValue = 0, endTimeValue = 0;
};

// Seconds of a local date at midnight, and of a local time on 1 January 1970.
DWORD localDate(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // Lets mktime decide whether daylight saving applies. Midnight of 21 July 2009 is thus 22:00
    // UTC of the day before, while a January date is only one hour off.
    t.tm_isdst = -1;
    return static_cast<DWORD>(std::mktime(&t));
}
// The zone is one hour ahead of UTC, so 18:45 gives 17:45 UTC, or 63900 seconds. Times before
// 01:00 lie before the epoch and are negative; the casts keep their low 32 bits.
DWORD localTime(int hour, int minute) {
    std::tm t{};
    t.tm_year = 70;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = 0;
    return static_cast<DWORD>(static_cast<LONG>(std::mktime(&t)));
}

class SchedulerTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, and so before any mktime call in the test
    // bodies. The expected seconds depend on this zone.
    static void SetUpTestSuite() {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
    }
    // Builds an 8-byte head with the count and the address of the records, then hangs it into the
    // project. The extra byte keeps the record block from having size zero when the list is empty.
    void setEvents(const std::vector<Event>& events) {
        const VADDR records = fixture.project.keep(61 * events.size() + 1);
        for (size_t i = 0; i < events.size(); ++i) {
            BYTE* r = win32::resolve(records + 61 * i, 61).data();
            const Event& e = events[i];
            const VADDR name = fixture.project.keep(e.name.size() + 1);
            std::memcpy(win32::resolve(name, e.name.size() + 1).data(), e.name.c_str(), e.name.size() + 1);
            // Fields are copied with memcpy because records of 61 bytes put them at unaligned
            // addresses.
            std::memcpy(r, &name, 4);
            // The eight words fill bytes 4 to 19, the four flags bytes 21 to 24 and the four
            // values bytes 25 to 40. roundTrip reads the same offsets, so a change to one needs
            // the same change in the other.
            const WORD words[] = {e.repeat, e.minute, e.hour, e.weekday, e.day, e.month, e.year, e.value};
            std::memcpy(r + 4, words, sizeof words);
            r[21] = e.startDate;
            r[22] = e.startTime;
            r[23] = e.endDate;
            r[24] = e.endTime;
            const DWORD values[] = {e.startDateValue, e.startTimeValue, e.endDateValue, e.endTimeValue};
            std::memcpy(r + 25, values, sizeof values);
        }
        const VADDR block = fixture.project.keep(8);
        const DWORD count = static_cast<DWORD>(events.size());
        std::memcpy(win32::resolve(block, 4).data(), &count, 4);
        std::memcpy(win32::resolve(block + 4, 4).data(), &records, 4);
        fixture.project.project().triggers = block;
    }
    // A global macro set whose one key has a list for key event 8.
    void setEventEightList() {
        // The blocks are built from the inside out, as each one stores the address of the one
        // before: list, key, key array, set, table.
        const WORD list[] = {8 + 5 - 2, 8, 1, 1, 25, 1};
        const VADDR listBlock = fixture.project.keep(13);
        std::memcpy(win32::resolve(listBlock, 12).data(), list, 12);
        const VADDR key = fixture.project.keep(34);
        const WORD code = 5;
        std::memcpy(win32::resolve(key, 2).data(), &code, 2);
        // A key is a code word followed by eight 4-byte list addresses, 34 bytes in all. Event 8
        // is the last of them, at offset 30.
        std::memcpy(win32::resolve(key + 2 + 4 * 7, 4).data(), &listBlock, 4);
        const VADDR keys = fixture.project.keep(4);
        std::memcpy(win32::resolve(keys, 4).data(), &key, 4);
        const VADDR set = fixture.project.keep(10);
        const WORD head[3] = {1, 1, 0};
        std::memcpy(win32::resolve(set, 6).data(), head, 6);
        std::memcpy(win32::resolve(set + 6, 4).data(), &keys, 4);
        const VADDR table = fixture.project.keep(6);
        const WORD marker = 0x4C4D;
        std::memcpy(win32::resolve(table, 2).data(), &marker, 2);
        std::memcpy(win32::resolve(table + 2, 4).data(), &set, 4);
        fixture.project.project().keyMacroTableCount = 1;
        fixture.project.project().keyMacroTables = table;
    }
    // Uses EXPECT because a GoogleTest ASSERT cannot stand in a function that returns a value. The
    // tests therefore check the directory slot before they read from the image.
    std::vector<BYTE> encode() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    // The events of the decoded project.
    std::vector<Event> roundTrip(const std::vector<BYTE>& image) {
        const HGLOBAL decoded = fixture.upload(image);
        std::vector<Event> out;
        // A failed upload gives an empty list, so callers assert the size before they index it.
        if (!decoded) return out;
        GlobalLock(decoded);
        const sPROJECT& p = *win32::resolveAs<sPROJECT>(decoded);
        const BYTE* head = win32::resolve(p.triggers, 8).data();
        DWORD count = 0;
        VADDR records = 0;
        std::memcpy(&count, head, 4);
        std::memcpy(&records, head + 4, 4);
        for (DWORD i = 0; i < count; ++i) {
            const BYTE* r = win32::resolve(records + 61 * i, 61).data();
            Event e;
            VADDR name = 0;
            std::memcpy(&name, r, 4);
            // The name is copied into the event, since the decoded block is freed before the list
            // is returned. A zero address reads as an empty name.
            e.name = name ? reinterpret_cast<const char*>(win32::resolve(name).data()) : "";
            WORD words[8];
            std::memcpy(words, r + 4, sizeof words);
            e.repeat = words[0], e.minute = words[1], e.hour = words[2], e.weekday = words[3];
            e.day = words[4], e.month = words[5], e.year = words[6], e.value = words[7];
            e.startDate = r[21], e.startTime = r[22], e.endDate = r[23], e.endTime = r[24];
            std::memcpy(&e.startDateValue, r + 25, 4);
            std::memcpy(&e.startTimeValue, r + 29, 4);
            std::memcpy(&e.endDateValue, r + 33, 4);
            std::memcpy(&e.endTimeValue, r + 37, 4);
            out.push_back(e);
        }
        GlobalUnlock(decoded);
        GlobalFree(decoded);
        return out;
    }
    // Does no range check: at + count must lie within the image.
    std::vector<BYTE> bytesAt(const std::vector<BYTE>& image, DWORD at, DWORD count) {
        return std::vector<BYTE>(image.begin() + at, image.begin() + at + count);
    }
    PageProject fixture;
};

// The element starts with a head of 9 bytes, and the entries follow it directly. Bytes 4 and 5
// hold the number of entries, which is 0 here.
TEST_F(SchedulerTest, AnEmptyListGivesTheHeadAlone) {
    setEvents({});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(bytesAt(image, element, 9), (std::vector<BYTE>{1, 19, 100, 0, 0, 0, 0, 0, 0}));
}

// setEvents is not called. Unlike an empty list, which still gets a head, a missing list writes no
// element at all.
TEST_F(SchedulerTest, NoListLeavesTheSlotEmpty) {
    const auto image = encode();
    EXPECT_EQ(DirectorySlot(image, 138), 0u);
}

// Entries are 19 bytes each: first the two events, then the three references, then the names. An
// event keeps minute, hour, weekday, day, month and year in bytes 4 to 9, the indexes of its start
// and end references in 10 to 13, its value in 14 and its name pointer in 16.
TEST_F(SchedulerTest, DailyEventWithStartDateAndEndTimeHasTwoReferences) {
    Event e{"ab", 2, 30, 7, 3, 14, 6, 2008, 42};
    e.startDate = 1;
    e.startDateValue = localDate(2009, 7, 21);  // in summer time
    e.endTime = 1;
    e.endTimeValue = localTime(18, 45);
    Event second{"c", 4, 1, 2, 3, 4, 5, 2000, 7};
    second.endDate = 1;
    second.endDateValue = localDate(2010, 1, 15);  // in winter time
    setEvents({e, second});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, element + 4), 5);  // two events, three references
    const DWORD entry = element + 9;
    // The daily event keeps only minute 30 and hour 7 open. Its start index 2 and end index 3
    // count through all entries, so they lead to entry + 38 and entry + 57, checked below.
    EXPECT_EQ(bytesAt(image, entry, 16), (std::vector<BYTE>{0, 0, 0, 4, 30, 7, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 3, 0, 42, 0}));
    EXPECT_EQ(bytesAt(image, entry + 19, 10), (std::vector<BYTE>{0, 0, 0, 4, 1, 2, 0xFF, 4, 5, 0}));  // single shot in 2000
    EXPECT_EQ(bytesAt(image, entry + 38, 19),
              (std::vector<BYTE>{0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 21, 7, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
    // A time reference fills only minute and hour, 18:45 here, just as the date reference before
    // it fills only day, month and year. The third reference is not compared byte by byte but
    // through the end date that comes back.
    EXPECT_EQ(bytesAt(image, entry + 57, 10), (std::vector<BYTE>{0, 0, 0, 13, 45, 18, 0xFF, 0xFF, 0xFF, 0xFF}));
    const DWORD names = entry + 5 * 19;
    EXPECT_EQ(FarPtr(image, entry + 16), names);
    // A name is a length byte, the characters and a closing zero. "ab" takes 4 bytes, so the
    // second name starts at names + 4.
    EXPECT_EQ(bytesAt(image, names, 4), (std::vector<BYTE>{2, 'a', 'b', 0}));
    EXPECT_EQ(FarPtr(image, entry + 19 + 16), names + 4);

    const auto back = roundTrip(image);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "ab");
    EXPECT_EQ(back[0].repeat, 2);
    EXPECT_EQ(back[0].value, 42);
    EXPECT_EQ(back[0].startDate, 1);
    EXPECT_EQ(back[0].startTime, 0);
    EXPECT_EQ(back[0].startDateValue, e.startDateValue);
    EXPECT_EQ(back[0].endDate, 0);
    EXPECT_EQ(back[0].endTime, 1);
    EXPECT_EQ(back[0].endTimeValue, e.endTimeValue);
    EXPECT_EQ(back[1].repeat, 4);
    EXPECT_EQ(back[1].year, 2000);
    EXPECT_EQ(back[1].endDate, 1);
    EXPECT_EQ(back[1].endDateValue, second.endDateValue);
    // The uploaded project writes the same element again.
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const auto again = fixture.encodeProject(decoded);
    GlobalFree(decoded);
    const DWORD at = DirectorySlot(again, 138);
    ASSERT_NE(at, 0u);
    // Head, five entries and the two names, 111 bytes in all. The entries contain name pointers
    // that count from the start of the image, so the comparison also needs the element to land at
    // the same place again.
    const DWORD size = 9 + 5 * 19 + 4 + 3;
    EXPECT_EQ(bytesAt(again, at, size), bytesAt(image, element, size));
}

// Each repeat kind opens its calendar bytes and comes back from them.
TEST_F(SchedulerTest, RepeatKindsComeBackFromTheirOpenBytes) {
    // A field that a repeat kind does not use is stored as 0xFF. Kind 1 keeps minute, hour and
    // weekday, giving 10, 11, 2, while kind 3 keeps the minute alone. The year is stored without
    // its century, 2008 as 8.
    struct Case {
        WORD repeat;
        BYTE byte3;
        std::vector<BYTE> calendar;  // bytes 4-9
    } cases[] = {
        {0, 4, {10, 11, 0xFF, 13, 5, 0xFF}}, {1, 4, {10, 11, 2, 0xFF, 0xFF, 0xFF}},
        {2, 4, {10, 11, 0xFF, 0xFF, 0xFF, 0xFF}}, {3, 4, {10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {4, 4, {10, 11, 0xFF, 13, 5, 8}}, {5, 6, {10, 11, 2, 13, 5, 8}},
    };
    std::vector<Event> events;
    // All events share the same calendar fields, so differences between the entries come from the
    // repeat kind. None has a start or end, so event i is also entry i.
    for (const Case& c : cases) events.push_back({"e", c.repeat, 10, 11, 2, 13, 5, 2008, c.repeat});
    setEvents(events);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    const auto back = roundTrip(image);
    ASSERT_EQ(back.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(image[element + 9 + 19 * i + 3], cases[i].byte3) << i;
        EXPECT_EQ(bytesAt(image, element + 9 + 19 * i + 4, 6), cases[i].calendar) << i;
        EXPECT_EQ(back[i].repeat, cases[i].repeat) << i;
        EXPECT_EQ(back[i].minute, 10) << i;
    }
}

TEST_F(SchedulerTest, TheEventEightFlagIsAddedToTheValueAndTakenOffAgain) {
    setEventEightList();
    // The largest value shows that the sum wraps in 16 bits: 0xFFFF + 1 is stored as 0, and taking
    // 1 off again gives 0xFFFF.
    setEvents({{"x", 5, 0, 0, 0, 0, 0, 2008, 0xFFFF}});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, element + 9 + 14), 0);
    const auto back = roundTrip(image);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].value, 0xFFFF);
}

// The length byte holds at most 255, so 300 characters are cut to 255. With the length byte and
// the closing zero the name takes 257 bytes, which is where the next name must begin.
TEST_F(SchedulerTest, LongNamesAreCutToTheirLengthByte) {
    setEvents({{std::string(300, 'n'), 5}, {"next", 5}});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    const DWORD name = FarPtr(image, element + 9 + 16);
    EXPECT_EQ(image[name], 255);
    EXPECT_EQ(image[name + 256], 0);
    EXPECT_EQ(FarPtr(image, element + 9 + 19 + 16), name + 257);
    const auto back = roundTrip(image);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, std::string(255, 'n'));
    EXPECT_EQ(back[1].name, "next");
}

// Uploaded entries are read only as far as the image holds them, and a
// reference index must name a reference entry.
TEST_F(SchedulerTest, UploadedCountsAndReferencesAreChecked) {
    // This event has a single reference, so the image holds entry 0 for the event and entry 1 for
    // its start time.
    Event e{"ab", 2, 30, 7};
    e.startTime = 1;
    e.startTimeValue = localTime(6, 15);
    setEvents({e});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 138);
    ASSERT_NE(element, 0u);
    // Each case overwrites one 16-bit field of the good image; startTime is the flag expected
    // after the upload. A count that is too large leaves the reference at index 1 usable, while
    // index 0 (the event) and index 7 (past the two entries) lose it.
    struct Case {
        const char* what;
        DWORD at;
        WORD value;
        BYTE startTime;
    } cases[] = {{"count beyond the image", element + 4, 0xFFFF, 1},
                 {"start naming the event itself", element + 9 + 10, 0, 0},
                 {"start beyond the entries", element + 9 + 10, 7, 0}};
    for (const Case& c : cases) {
        std::vector<BYTE> changed = image;
        // Writes the value low byte first, as the image stores it.
        changed.at(c.at) = static_cast<BYTE>(c.value);
        changed.at(c.at + 1) = static_cast<BYTE>(c.value >> 8);
        Resum(changed);
        const auto back = roundTrip(changed);
        ASSERT_FALSE(back.empty()) << c.what;
        EXPECT_EQ(back[0].name, "ab") << c.what;
        EXPECT_EQ(back[0].startTime, c.startTime) << c.what;
        // No more events may come back than 19-byte entries fit between the head and the end of
        // the image.
        EXPECT_LE(back.size(), (changed.size() - element - 9) / 19) << c.what;
    }
}

}  // namespace
}  // namespace savegettest
