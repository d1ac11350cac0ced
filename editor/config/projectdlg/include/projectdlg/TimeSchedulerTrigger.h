// One time scheduler trigger as the scheduler dialog edits it, the checks
// OK runs on it, and the project's scheduler table the triggers are read
// from and written to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimoprojectdlg_export.h"
#include "sPROJECT.h"
#include "sSCHEDENTRY.h"

class PAVIMOPROJECTDLG_EXPORT CTSTTrigger {
public:
    // A new trigger: yearly on 1 January at 00:00, no macro, always active,
    // its period times set to now.
    CTSTTrigger();
    explicit CTSTTrigger(const sSCHEDENTRY& entry, std::string name);

    // The table entry at a list position; bytes 21 to 24 stay clear for a
    // single shot, whose period is not offered. The name is left to the
    // table writer.
    sSCHEDENTRY ToEntry(int position) const;

    std::string m_strName = "Trigger";
    int m_nKind = SCHED_YEARLY;
    int m_nMinute = 0;
    int m_nHour = 0;
    int m_nDayOfWeek = 1;
    int m_nDay = 1;
    int m_nMonth = 1;
    int m_nYear = 2000;
    int m_nMacroKey = SCHED_NO_MACRO;
    int m_nPeriod = 0;
    // After date, after time, before date, before time.
    int m_bFlags[4] = {};
    LONG m_times[4] = {};
};

enum eTRIGGERPERIOD { PERIOD_AFTER_DATE = 0, PERIOD_AFTER_TIME = 1, PERIOD_BEFORE_DATE = 2, PERIOD_BEFORE_TIME = 3 };

// What stops OK on a trigger, and the page control to focus.
struct TriggerCheck {
    enum Failure { None, NoPeriod, InvalidDateTime, PeriodOrder };
    Failure failure = None;
    int focusControl = 0;  // a control of the "Time" page; 0 none
};

// The "Time" page's controls a failed check focuses.
inline constexpr int kTriggerYearEdit = 1009;
inline constexpr int kTriggerMonthEdit = 1010;
inline constexpr int kTriggerDayEdit = 1011;
inline constexpr int kTriggerHourEdit = 1013;
inline constexpr int kTriggerMinuteEdit = 1014;

// The checks of OK in their order. A period asked for with no bound clears
// the trigger's period flag (the trigger falls back to "always").
PAVIMOPROJECTDLG_EXPORT TriggerCheck CheckTrigger(CTSTTrigger& trigger);
// The date at 00:00 exists and lies in the years a 32-bit time reaches;
// else the control to focus.
int CheckTriggerDate(int day, int month, int year);

// The triggers of the project's table, in list order (none without a table;
// only the entries the array holds are read).
PAVIMOPROJECTDLG_EXPORT std::vector<std::unique_ptr<CTSTTrigger>> ReadSchedulerTable(const sPROJECT& project);
// Replaces the project's table: the old table is released; no triggers leave
// no table. False when memory ran out (the project then has no table).
PAVIMOPROJECTDLG_EXPORT bool WriteSchedulerTable(sPROJECT& project, const std::vector<const CTSTTrigger*>& triggers);
PAVIMOPROJECTDLG_EXPORT void FreeSchedulerTable(sPROJECT& project);
