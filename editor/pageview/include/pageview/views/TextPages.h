// The pages of a character panel in the project image: storing a page's
// cell grid as packed planes, its plain text, and keeping the page table's
// next and previous links, generated names and password page limits right
// when pages are inserted, deleted or moved.
#pragma once

#include <array>
#include <span>
#include <string>

#include "pavimopageview_export.h"
#include "model/project/EditCell.h"
#include "sPROJECT.h"

// What the page functions need to know of the panel and the page grid.
struct TextPanelShape {
    int columns = 0;
    int rows = 0;       // panel rows
    int pageRows = 0;   // rows of a page's grid (at least the panel rows)
    bool keepsAttributes = false;
    bool colour = false;
    bool touch = false;
    BYTE newPageColour = 0;  // colour byte of a new page's cells: foreground high nibble, background low

    int PageCells() const { return columns * pageRows; }
};

// Modes of RenumberPageLinks.
inline constexpr int kLinksAfterInsert = 0;
inline constexpr int kLinksAfterDelete = 1;

// The page link words of a page record: index of the next page (the page's
// own index for the last page) and of the previous page (0 for the first).
PAVIMOPAGEVIEW_EXPORT WORD GetNextPageLink(const sPROJECT& project, int pageIndex);
PAVIMOPAGEVIEW_EXPORT WORD GetPreviousPageLink(const sPROJECT& project, int pageIndex);
PAVIMOPAGEVIEW_EXPORT void SetPageLinks(sPROJECT& project, int pageIndex, WORD next, WORD previous);

// Fixes the link words of entries start to end - 1 for a page inserted
// (mode 0) or deleted (mode 1) at start.
void RenumberPageLinks(sPROJECT& project, int mode, int start, int end);

// Page table maintenance; FALSE without change when refused.
PAVIMOPAGEVIEW_EXPORT BOOL InsertTextPage(sPROJECT& project, const TextPanelShape& panel, int index);
PAVIMOPAGEVIEW_EXPORT BOOL DeleteTextPage(sPROJECT& project, int index);
PAVIMOPAGEVIEW_EXPORT BOOL MoveTextPage(sPROJECT& project, int from, int to);

// Pages whose name (in a language) is still "Page " + a number are named
// after their current place.
void RenamePages(sPROJECT& project);
// The password levels keep no page number above the page count.
PAVIMOPAGEVIEW_EXPORT void ClampPasswordPages(sPROJECT& project);

// Codes a page's grid (panel.PageCells() cells) into its planes for the
// language. fieldLastRow (-1 for none) is the last row of the page's field
// area. 0 on success, 1 when a plane cannot be coded.
PAVIMOPAGEVIEW_EXPORT int StorePageCells(sPROJECT& project, const TextPanelShape& panel,
                                         std::span<const model::EditCell> cells, int pageIndex, int language,
                                         int fieldLastRow = -1);
// The page's characters, columns x page rows; dots when it has no plane.
PAVIMOPAGEVIEW_EXPORT std::string GetPageText(const sPROJECT& project, const TextPanelShape& panel, int pageIndex,
                                              int language);

// The project's keyboard tables: their flag word and the two 256-byte maps.
struct KeyboardTables {
    WORD flags = 0;
    std::array<BYTE, 256> forward{};  // direction 1
    std::array<BYTE, 256> reverse{};  // direction 0
};
inline constexpr WORD kKeyboardTablesInUse = 0x10;
// Maps every character plane of every page, language and special page
// through one of the tables, in place (entries of 0 leave a byte alone).
PAVIMOPAGEVIEW_EXPORT void TranslatePageKeyboardCodes(int direction, sPROJECT& project, const KeyboardTables& tables);

// A rectangle of cells on a page grid (0-based column and row).
struct CellBox {
    int column = 0, row = 0, width = 0, height = 0;
};
// Marks (set) or clears the cells a large text object covers: character =
// low byte of the object number, attribute bit 7, bit 6 in the first column,
// the row within the object (up to 31) in bits 1-5, bit 0 for numbers of 256
// and more. Objects numbered 512 and more leave no mark.
PAVIMOPAGEVIEW_EXPORT void MarkLargeTextCells(std::span<model::EditCell> grid, int columns, int objectNumber,
                                              CellBox box, bool set);
// Puts (set) or clears the touch area checkerboard in attribute bits 4-6:
// 1 + column parity on even rows, 3 + column parity on odd rows.
PAVIMOPAGEVIEW_EXPORT void MarkTouchAreaCells(std::span<model::EditCell> grid, int columns, CellBox box, bool set);

class CPageVector;
class CSpecialPageVector;

// The marks that large texts (and, with touch areas, the touch objects of
// area kind 192 and above) leave in the stored planes of a character panel's
// pages. flag set writes them for the panel, flag clear takes them out
// again. Pages keep their planes' length; pages without an attribute plane
// cannot carry marks and are left alone.
PAVIMOPAGEVIEW_EXPORT void RebuildPageMarks(bool flag, sPROJECT& project, const TextPanelShape& panel,
                                            const CPageVector& pages, const CSpecialPageVector* specialPages);
PAVIMOPAGEVIEW_EXPORT void RebuildTouchAreaMarks(bool flag, sPROJECT& project, const TextPanelShape& panel,
                                                 const CPageVector& pages, const CSpecialPageVector* specialPages);
// Both of them, on character panels only (graphic panels keep no marks).
PAVIMOPAGEVIEW_EXPORT void UpdateTextModeCells(bool flag, sPROJECT& project, bool graphicPanel,
                                               const TextPanelShape& panel, const CPageVector& pages,
                                               const CSpecialPageVector* specialPages);
