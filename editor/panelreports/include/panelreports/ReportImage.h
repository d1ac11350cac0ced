// Operations on a project's report image (sPROJECT +834): creating and
// freeing it, adding and deleting reports, print records and triggers,
// renumbering print records when pages come and go, and the consistency
// check. Every walk over a list stops at its count, at an address that names
// no record and at a record already visited, so a damaged image read from a
// file is never followed out of its blocks or round a loop.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "pavimoreportmodel_export.h"
#include "sPROJECT.h"
#include "sREPORTIMAGE.h"

// The image the project points to, null when it has none (or the pointer
// names no 252-byte block).
PAVIMOREPORTMODEL_EXPORT sREPORTIMAGE* GetReportImage(const sPROJECT& project);
PAVIMOREPORTMODEL_EXPORT void SetReportImage(sPROJECT& project, VADDR image);

// A new empty image (paper 60 x 80, 9600 baud, 21 empty sequences, no
// reports or triggers) stored in the project, with 1 in "printer set up"
// (+822); 0 when memory runs out.
PAVIMOREPORTMODEL_EXPORT int CreateReportImage(sPROJECT& project);
// A new empty image block, not attached; 0 when memory runs out.
PAVIMOREPORTMODEL_EXPORT VADDR NewReportImage();
// Frees the project's image with every record and text it owns; the caller
// clears or replaces the pointer.
PAVIMOREPORTMODEL_EXPORT void FreeReportImage(sPROJECT& project);
// The same for an image given by its address (0 is ignored).
PAVIMOREPORTMODEL_EXPORT void FreeReportImageBlock(VADDR image);

PAVIMOREPORTMODEL_EXPORT int GetReportCount(const sPROJECT& project);
int GetPaperHeight(const sPROJECT& project);
int GetPaperWidth(const sPROJECT& project);

// Where the page editor stands when a report is added: the page being
// edited (from 0) and the rows the panel shows.
struct ReportPageContext {
    int page = 0;
    int panelRows = 16;
    int languages = 1;         // the project's language count
    int currentLanguage = 0;
};

// Appends a report built from a settings block and two header/footer lists
// (their fields are taken over by the report), with one print record of the
// context's page; the report becomes the current one. 1, or 0 without an
// image or memory.
PAVIMOREPORTMODEL_EXPORT int AddReport(sPROJECT& project, const sREPORTSETTINGS& settings, const sHFLIST& header,
                                       const sHFLIST& footer, const std::string& name,
                                       const ReportPageContext& context);
// Removes report `index` (from 0) with its triggers; later reports'
// triggers move one down. 0 without an image or for an index out of range.
PAVIMOREPORTMODEL_EXPORT int DeleteReport(sPROJECT& project, int index);

// The current report of the image operations.
PAVIMOREPORTMODEL_EXPORT void SetCurrentReport(sPROJECT& project, int index);
PAVIMOREPORTMODEL_EXPORT int AppendPrintRecord(sPROJECT& project, const sPRINTRECORD& record);
int DeletePrintRecord(sPROJECT& project, int index);

PAVIMOREPORTMODEL_EXPORT int AppendTrigger(sPROJECT& project, const sTRIGGER& trigger);
int DeleteTrigger(sPROJECT& project, int index);
int RemoveTrigger(sPROJECT& project, const sTRIGGER* trigger);
void DeleteTriggersOfReport(sPROJECT& project, int report);

// Page list changes: records of pages at or after `page` move one up; the
// records of a deleted page go and later ones move down; a moved page's
// records follow it.
PAVIMOREPORTMODEL_EXPORT void OnPageInserted(sPROJECT& project, int page);
PAVIMOREPORTMODEL_EXPORT void OnPageDeleted(sPROJECT& project, int page);
PAVIMOREPORTMODEL_EXPORT void OnPageMoved(sPROJECT& project, int from, int to);

// Records whose last row lies beyond `rows` print rows 1 to `rows`.
PAVIMOREPORTMODEL_EXPORT void ClipPrintRecordsToRows(sPROJECT& project, int rows);

// The consistency check: 1 when the image is consistent or absent; at the
// first fault its message and a line break go to `stream` (when given) and
// the result is 0.
PAVIMOREPORTMODEL_EXPORT int CheckReportImage(const sPROJECT& project, FILE* stream);

// Copies language `language` of a normalised text into `destination`
// (`size` bytes with its zero); a single-language project copies it whole.
void CopyLanguageText(const char* source, char* destination, std::size_t size, int language, int languages);

// Told when a record cannot be allocated; the editor shows "Not enough
// memory". Without a handler nothing is shown.
PAVIMOREPORTMODEL_EXPORT void SetReportOutOfMemoryHandler(std::function<void()> handler);
