/*
 * Moves scheduler triggers between the project's heap blocks and CTSTTrigger objects, and checks
 * the values of a single trigger. ReadSchedulerTable copies everything out of the blocks, so its
 * objects do not depend on the table afterwards. WriteSchedulerTable replaces the whole table: it
 * frees the old one, then builds a header, one array of entries and a text block for each name.
 * FreeSchedulerTable takes the same structure apart. The project's triggers field is the link to
 * it all, with 0 for no table. Writing does not call CheckTrigger, so a caller that wants checked
 * values has to run it first.
 */
#include "projectdlg/TimeSchedulerTrigger.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

#include "win32/heaptext.h"
#include "win32/memory.h"

namespace {

// The years a 32-bit C time reaches, which the panel's times are.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2038;
// Yearly triggers are checked in a leap year, so 29 February passes.
constexpr int kYearlyCheckYear = 2000;

// The clamp keeps the narrowing to LONG in range: the -1 of a failed time() becomes 0, and a later
// clock stops at the largest LONG.
LONG Now() {
    const std::time_t now = std::time(nullptr);
    return static_cast<LONG>(std::clamp<std::time_t>(now, 0, std::numeric_limits<LONG>::max()));
}

// Blocks of the table come from the heap; a table an older writer left in
// a global block is released all the same.
void FreeBlock(VADDR block) {
    if (block && !win32::heapFree(block)) GlobalFree(block);
}

// Returns 0 only on failure. Even an empty text gets a block, of one byte for its terminator, so
// callers can test the result. The caller owns the block.
VADDR CopyText(const std::string& text) {
    const VADDR block = win32::heapAlloc(text.size() + 1);
    if (auto bytes = win32::resolve(block, text.size() + 1); !bytes.empty()) {
        std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
        return block;
    }
    FreeBlock(block);
    return 0;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The calendar day and the seconds into the day of a stored time value.
struct DayAndTime {
    long day = 0;
    long seconds = 0;
};
// The day number is only good for comparing. A day of the year is at most 365, so a factor of 400
// keeps the years apart: 31 December 2023 gives 809564 and 1 January 2024 gives 809600, later but
// not by one.
DayAndTime LocalDayAndTime(LONG value) {
    const std::time_t t = value;
    std::tm local{};
    localtime_r(&t, &local);
    return {(local.tm_year + 1900L) * 400L + local.tm_yday, local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec};
}

// Times are compared only when both dates are set and fall on the same day. A period with times
// alone is therefore not refused here, and neither are equal bounds.
bool PeriodOutOfOrder(const CTSTTrigger& t) {
    if (!t.m_bFlags[PERIOD_AFTER_DATE] || !t.m_bFlags[PERIOD_BEFORE_DATE]) return false;
    const DayAndTime after = LocalDayAndTime(t.m_times[PERIOD_AFTER_DATE]);
    const DayAndTime before = LocalDayAndTime(t.m_times[PERIOD_BEFORE_DATE]);
    if (before.day != after.day) return before.day < after.day;
    if (!t.m_bFlags[PERIOD_AFTER_TIME] || !t.m_bFlags[PERIOD_BEFORE_TIME]) return false;
    return LocalDayAndTime(t.m_times[PERIOD_BEFORE_TIME]).seconds < LocalDayAndTime(t.m_times[PERIOD_AFTER_TIME]).seconds;
}

// The hour and minute every kind but hourly has; the first failing one is
// focused.
int CheckClock(const CTSTTrigger& t) {
    if (!InRange(t.m_nHour, 0, 23)) return kTriggerHourEdit;
    if (!InRange(t.m_nMinute, 0, 59)) return kTriggerMinuteEdit;
    return 0;
}

// Returns 0 when the values pass, the id of the edit to focus when one fails, or -1 for a failure
// that has no edit to focus.
int CheckDateAndTime(const CTSTTrigger& t) {
    switch (t.m_nKind) {
    case SCHED_HOURLY:
        // The panel fires it every hour: only the minute counts.
        return InRange(t.m_nMinute, 0, 59) ? 0 : -1;
    case SCHED_EVERY:
        // All three at zero is refused. 0 days, 0 hours and 30 minutes passes, while 32 days fails
        // on the day.
        if (t.m_nDay > 31 || (t.m_nDay == 0 && t.m_nHour == 0 && t.m_nMinute == 0)) return kTriggerDayEdit;
        return CheckClock(t);
    case SCHED_YEARLY:
        if (const int focus = CheckTriggerDate(t.m_nDay, t.m_nMonth, kYearlyCheckYear)) return focus;
        return CheckClock(t);
    case SCHED_SINGLE_SHOT:
        if (const int focus = CheckTriggerDate(t.m_nDay, t.m_nMonth, t.m_nYear)) return focus;
        return CheckClock(t);
    default:
        return CheckClock(t);
    }
}

}  // namespace

// One reading of the clock fills all the bounds, so they start out equal.
CTSTTrigger::CTSTTrigger() {
    const LONG now = Now();
    std::fill(std::begin(m_times), std::end(m_times), now);
}

// Flags and times are listed as after date, after time, before date, before time. The PERIOD_
// indexes have to number them in that order, or ToEntry would write them back to other fields.
CTSTTrigger::CTSTTrigger(const sSCHEDENTRY& e, std::string name)
    : m_strName(std::move(name)), m_nKind(e.kind), m_nMinute(e.minute), m_nHour(e.hour), m_nDayOfWeek(e.dayOfWeek),
      m_nDay(e.day), m_nMonth(e.month), m_nYear(e.year), m_nMacroKey(e.macroKey), m_nPeriod(e.periodOnly),
      m_bFlags{e.afterDateSet, e.afterTimeSet, e.beforeDateSet, e.beforeTimeSet},
      m_times{e.afterDate, e.afterTime, e.beforeDate, e.beforeTime} {}

// The name stays 0 here, because its text needs a heap block, which WriteSchedulerTable allocates.
sSCHEDENTRY CTSTTrigger::ToEntry(int position) const {
    sSCHEDENTRY e{};
    e.kind = static_cast<WORD>(m_nKind);
    e.minute = static_cast<WORD>(m_nMinute);
    e.hour = static_cast<WORD>(m_nHour);
    e.dayOfWeek = static_cast<WORD>(m_nDayOfWeek);
    e.day = static_cast<WORD>(m_nDay);
    e.month = static_cast<WORD>(m_nMonth);
    e.year = static_cast<WORD>(m_nYear);
    e.macroKey = static_cast<WORD>(m_nMacroKey);
    e.periodOnly = m_nPeriod ? 1 : 0;
    // A single shot is stored with its four period flags at 0, whatever the object holds. The
    // times below are written all the same.
    if (m_nKind != SCHED_SINGLE_SHOT) {
        e.afterDateSet = m_bFlags[PERIOD_AFTER_DATE] ? 1 : 0;
        e.afterTimeSet = m_bFlags[PERIOD_AFTER_TIME] ? 1 : 0;
        e.beforeDateSet = m_bFlags[PERIOD_BEFORE_DATE] ? 1 : 0;
        e.beforeTimeSet = m_bFlags[PERIOD_BEFORE_TIME] ? 1 : 0;
    }
    e.afterDate = m_times[PERIOD_AFTER_DATE];
    e.afterTime = m_times[PERIOD_AFTER_TIME];
    e.beforeDate = m_times[PERIOD_BEFORE_DATE];
    e.beforeTime = m_times[PERIOD_BEFORE_TIME];
    e.position = position;
    return e;
}

int CheckTriggerDate(int day, int month, int year) {
    std::tm date{};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    // -1 lets mktime work out daylight saving itself, so a wrong guess cannot shift midnight into
    // the day before.
    date.tm_isdst = -1;
    std::tm normalised = date;
    // A date that does not exist comes back from mktime as another one.
    const bool exists = std::mktime(&normalised) != static_cast<std::time_t>(-1) && normalised.tm_mday == day &&
                        normalised.tm_mon == month - 1 && normalised.tm_year == year - 1900;
    if (exists && InRange(year, kFirstYear, kLastYear)) return 0;
    if (!InRange(month, 1, 12)) return kTriggerMonthEdit;
    if (!InRange(day, 1, 31)) return kTriggerDayEdit;
    if (!InRange(year, kFirstYear, kLastYear)) return kTriggerYearEdit;
    // Each part is in range but the date does not exist: 31 April comes back as 1 May, and the day
    // gets the focus.
    return kTriggerDayEdit;
}

// May change the trigger: a period without any bound is switched off before NoPeriod is returned.
// The checks stop at the first failure.
TriggerCheck CheckTrigger(CTSTTrigger& trigger) {
    const bool anyBound = std::any_of(std::begin(trigger.m_bFlags), std::end(trigger.m_bFlags), [](int f) { return f != 0; });
    if (trigger.m_nPeriod && !anyBound) {
        trigger.m_nPeriod = 0;
        return {TriggerCheck::NoPeriod, 0};
    }
    // std::max turns the -1 of an hourly trigger into 0, so no control id is handed on.
    if (const int focus = CheckDateAndTime(trigger)) return {TriggerCheck::InvalidDateTime, std::max(focus, 0)};
    if (PeriodOutOfOrder(trigger)) return {TriggerCheck::PeriodOrder, 0};
    return {};
}

std::vector<std::unique_ptr<CTSTTrigger>> ReadSchedulerTable(const sPROJECT& project) {
    std::vector<std::unique_ptr<CTSTTrigger>> triggers;
    const auto head = win32::resolve(project.triggers, sizeof(sSCHEDTABLE));
    if (head.empty()) return triggers;
    sSCHEDTABLE table{};
    std::memcpy(&table, head.data(), sizeof table);
    const auto entries = win32::resolve(table.entries);
    // The stored count is not relied on alone. A count of 10 over a block with room for 3 entries
    // reads 3.
    const std::size_t held = std::min<std::size_t>(table.count, entries.size() / sizeof(sSCHEDENTRY));
    for (std::size_t i = 0; i < held; ++i) {
        sSCHEDENTRY entry{};
        std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
        triggers.push_back(std::make_unique<CTSTTrigger>(entry, win32::textAt(entry.name)));
    }
    return triggers;
}

void FreeSchedulerTable(sPROJECT& project) {
    const VADDR block = project.triggers;
    // Cleared before anything is released, so the project does not point at freed blocks.
    project.triggers = 0;
    const auto head = win32::resolve(block, sizeof(sSCHEDTABLE));
    if (!head.empty()) {
        sSCHEDTABLE table{};
        std::memcpy(&table, head.data(), sizeof table);
        const auto entries = win32::resolve(table.entries);
        const std::size_t held = std::min<std::size_t>(table.count, entries.size() / sizeof(sSCHEDENTRY));
        for (std::size_t i = 0; i < held; ++i) {
            VADDR name = 0;
            // Names go first, since their addresses are held in the array that is freed after
            // them.
            std::memcpy(&name, entries.data() + i * sizeof(sSCHEDENTRY) + offsetof(sSCHEDENTRY, name), sizeof name);
            FreeBlock(name);
        }
        FreeBlock(table.entries);
    }
    FreeBlock(block);
}

// The old table is gone even when this returns false, and the project is then left with none. An
// empty list succeeds and also leaves none.
bool WriteSchedulerTable(sPROJECT& project, const std::vector<const CTSTTrigger*>& triggers) {
    FreeSchedulerTable(project);
    if (triggers.empty()) return true;
    const std::size_t size = triggers.size() * sizeof(sSCHEDENTRY);
    const VADDR block = win32::heapCalloc(sizeof(sSCHEDTABLE));
    const VADDR entries = win32::heapCalloc(size);
    auto head = win32::resolve(block, sizeof(sSCHEDTABLE));
    auto array = win32::resolve(entries, size);
    if (head.empty() || array.empty()) {
        FreeBlock(block);
        FreeBlock(entries);
        return false;
    }
    const sSCHEDTABLE table{static_cast<DWORD>(triggers.size()), entries};
    std::memcpy(head.data(), &table, sizeof table);
    // The table is linked before the names are copied, so that FreeSchedulerTable can undo a
    // failure halfway. Entries not reached yet are still zero from heapCalloc, and FreeBlock skips
    // a name of 0.
    project.triggers = block;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        sSCHEDENTRY entry = triggers[i]->ToEntry(static_cast<int>(i));
        entry.name = CopyText(triggers[i]->m_strName);
        std::memcpy(array.data() + i * sizeof entry, &entry, sizeof entry);
        if (!entry.name) {
            FreeSchedulerTable(project);
            return false;
        }
    }
    return true;
}
