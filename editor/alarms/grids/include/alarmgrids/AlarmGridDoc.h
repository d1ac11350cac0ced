// The alarm list document (one alarm block, one alarm a row) and the alarm
// class document (the project's classes, one a row, and a row for a new
// class). Both write every edit straight into the project's alarm set and
// mark the project changed; the project's save writes it.
#pragma once

#include <string>
#include <vector>

#include "pavimoalarmgrids_export.h"
#include "alarmgrids/PavGridDoc.h"

class CAlarmBlock;
class CAlarmData;

// Columns of the alarm list grid.
enum AlarmListColumn : int { kAlarmColMessage = 1, kAlarmColLinkPage = 2, kAlarmColClass = 3, kAlarmColCount = 3 };

class PAVIMOALARMGRIDS_EXPORT CAlarmGridDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CAlarmGridDoc)

public:
    CAlarmGridDoc();
    ~CAlarmGridDoc() override;

    BOOL OpenGridDocument(LPCSTR title) override;
    void InitDocument(CAlarmData* alarms, CAlarmBlock* block);
    void FillHeaders();

    CString GetCellValue(int row, int col) const;
    BOOL SetCellValue(int row, int col, const CString& text);
    // "0: No Link\n" and "%d: %s\n" for every page of the project.
    CString GetLinkPageChoices() const;

    CAlarmBlock* GetBlock() const { return m_pBlock; }
    CAlarmData* GetAlarms() const { return m_pAlarms; }
    int GetRowCount() const;

    // Every open alarm list document, in the order they were made.
    static const std::vector<CAlarmGridDoc*>& OpenDocuments();

private:
    CAlarmData* m_pAlarms = nullptr;
    CAlarmBlock* m_pBlock = nullptr;
    CString m_titles[kAlarmColCount + 1];
};

// Columns of the class grid.
enum AlarmClassColumn : int {
    kClassColName = 1,
    kClassColFg = 2,
    kClassColBg = 3,
    kClassColAck = 4,
    kClassColAckFg = 5,
    kClassColAckBg = 6,
    kClassColMessageOnly = 7,
    kClassColEventOnly = 8,
    kClassColEventLog = 9,
    kClassColLogEvents = 10,
    kClassColPrintEvents = 11,
    kClassColCount = 11
};

class PAVIMOALARMGRIDS_EXPORT CAlarmClassDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CAlarmClassDoc)

public:
    BOOL OpenGridDocument(LPCSTR title) override;
    void InitDocument(CAlarmData* alarms);
    void FillClassGrid();
    void RefreshClassColors();

    CString GetCellValue(int row, int col) const;
    BOOL SetCellValue(int row, int col, const CString& text);
    // Deletes the classes of rows first to last (the new-class row is never
    // passed).
    void DeleteClasses(int first, int last);
    void UpdateAlarmListViews(LPARAM hint);

    int GetRowCount() const { return static_cast<int>(m_cells.size()) - 1; }
    CAlarmData* GetAlarms() const { return m_pAlarms; }

private:
    int classCount() const;
    void writeClassRow(int row);
    void writeNewClassRow(int row);
    void writeColours(int row);
    void appendNewClass(const CString& name);
    void applyToClass(int row, int col, const CString& text);
    CString& cell(int row, int col);

    CAlarmData* m_pAlarms = nullptr;
    // Rows 0 (titles) to K + 1 (the new-class row), columns 0 to 11.
    std::vector<std::vector<CString>> m_cells;
};
