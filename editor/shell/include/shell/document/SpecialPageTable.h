// The special page table of the project image (the 52-byte block at root
// offset 770, flagged at 766) with its records, the numbering of the special
// pages (menu command, code 1-9, table index 0-8), the rows a special page
// reserves for the panel firmware, the editable page area and the fit zoom.
#pragma once

#include "pavimoshell_export.h"
#include "sOVLREC.h"
#include "sPROJECT.h"

inline constexpr int kSpecialPageCount = 9;

PAVIMOSHELL_EXPORT int SpecialPageIndexFromCommand(int command);
PAVIMOSHELL_EXPORT int SpecialPageIndexFromCode(int code);
// Command and code both ways (128 and code 10 are the global keys; other
// commands give code 100, other codes the current-page command 32821).
PAVIMOSHELL_EXPORT int SpecialPageCodeFromCommand(int command);
PAVIMOSHELL_EXPORT int CommandFromSpecialPageCode(int code);

BOOL CreateSpecialPageTable(sPROJECT& project);
PAVIMOSHELL_EXPORT BOOL FreeSpecialPageTable(sPROJECT& project, BOOL flag);
// Frees a table record (index 0-8) with its planes and touch folder entry;
// FALSE when there was no record.
PAVIMOSHELL_EXPORT BOOL FreeSpecialPage(sPROJECT& project, sOVLREC* record, int index, BOOL flag);
PAVIMOSHELL_EXPORT sOVLREC* GetSpecialPage(const sPROJECT& project, int code);
// A new zeroed record with the page's rows, the table created first when
// missing; null for codes outside 1-9 or when memory runs out.
PAVIMOSHELL_EXPORT sOVLREC* CreateSpecialPage(sPROJECT& project, int code);

// Rows of the system page: 7, or 10 once the special pages were adapted to
// a panel model with the 0x200 display flag.
int SystemPageReservedRows();
PAVIMOSHELL_EXPORT void SetSystemPageReservedRows(int rows);
// Rows of the event page: 2 with bit 0 of byte 457, else 3 (also without a
// project).
int EventPageReservedRows(const sPROJECT* project);
// Rows the special page of the code reserves above its own area.
int ReservedRowsOfCode(int code, const sPROJECT* project);
// The rows reserved by the special page being edited; 0 on ordinary pages.
PAVIMOSHELL_EXPORT int GetSpecialPageReservedRows(const sPROJECT* project);

struct PageArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The editable page area in panel units, from the panel display model.
PAVIMOSHELL_EXPORT PageArea GetPageRect(const sPROJECT* project);

// The largest zoom (50 to 800 %) at which a page of the given size fits a
// client area reduced by 20 on each side length.
PAVIMOSHELL_EXPORT int FitZoom(int clientWidth, int clientHeight, int pageWidth, int pageHeight);
