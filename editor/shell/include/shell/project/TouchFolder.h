// The touch folder record of the project image as plain functions: the
// default record of a new project, its release, removal of single entries
// (old grid cells become bitmap uses of their page first), and the shift of
// page entries when pages come and go. The 70-byte record is the image's
// extension block (sPROJECTEXT): grid kind, columns and rows in its first
// words, the record version at 6, ten kind slots at 16, the list of page
// entries at 56/58, the trend buffer entry at 62.
#pragma once

#include <cstddef>
#include <string>

#include "pavimoshell_export.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"

// A grid cell of record versions 0 to 2 (28 bytes): a key code and a cell
// rectangle (1-based rows and columns) with two bitmap names.
#pragma pack(push, 1)
struct sTOUCHGRIDCELL {
    BYTE zero0[8];     // 0
    WORD keyCode;      // 8: 0xFFFF none
    WORD zero10;       // 10
    WORD firstRow;     // 12
    WORD lastRow;      // 14
    WORD firstColumn;  // 16
    WORD lastColumn;   // 18
    WORD bitmap1;      // 20: string folder id of the second image's name; 0 or 0xFFFF none
    WORD bitmap0;      // 22: string folder id of the first image's name
    BYTE zero24[4];    // 24
};
#pragma pack(pop)
static_assert(sizeof(sTOUCHGRIDCELL) == 28);
static_assert(offsetof(sTOUCHGRIDCELL, keyCode) == 8);
static_assert(offsetof(sTOUCHGRIDCELL, bitmap1) == 20);

inline constexpr WORD kNoTouchKey = 0xFFFF;
inline constexpr WORD kTouchEntryGrid = 10;
inline constexpr WORD kTouchEntryPage = 100;
inline constexpr WORD kTouchEntryPageExtra = 101;
inline constexpr WORD kLastGridCellVersion = 2;

// Where the bitmaps of converted grid cells go: the project's bitmap table.
// Gives the named bitmap a user (kind, key, 0-based column and row, image
// index) and drops the cell's old user; false when no bitmap has the name.
class TouchBitmapUses {
public:
    virtual ~TouchBitmapUses() = default;
    virtual bool MoveUser(const std::string& name, WORD kind, WORD key, int column, int row, int image) = 0;
    // A page's touch object at a cell that can go: the page loses it.
    virtual bool DeleteTouchObject(int pageIndex, int objectIndex) {
        (void)pageIndex;
        (void)objectIndex;
        return false;
    }
};
// The uses in force; none until the editor installs its own (the names of
// converted cells are then only released).
TouchBitmapUses* CurrentTouchBitmapUses();
PAVIMOSHELL_EXPORT void SetTouchBitmapUses(TouchBitmapUses* uses);

// The folder block of the image; null when it has none.
PAVIMOSHELL_EXPORT sPROJECTEXT* GetTouchFolder(const sPROJECT& project);

PAVIMOSHELL_EXPORT BOOL CreateDefaultTouchFolder(sPROJECT& project, WORD gridKind, WORD columns, WORD rows,
                                                 BYTE folderCode);
PAVIMOSHELL_EXPORT void ReleaseTouchFolderRecords(sPROJECT& project);
void RemoveTouchFolder(sPROJECT& project, int currentPage);
// currentPage: the page being edited (1-based); its entry is not converted.
PAVIMOSHELL_EXPORT BOOL RemoveTouchFolderEntry(sPROJECT& project, WORD kind, WORD key, BOOL renumber, int currentPage);
PAVIMOSHELL_EXPORT BOOL ShiftPageTouchEntries(sPROJECT& project, WORD from, BOOL up);
BOOL ConvertTouchEntryCells(sPROJECT& project, const sOBLISTREC& entry);
// The touch object (kind byte 6 = 6) at a cell of a page's field records;
// -1 when none.
int FindTouchCellObject(const sPROJECT& project, int pageIndex, int column, int row);

enum TouchEntryOperation { kTouchEntryGet = 1, kTouchEntryAdd = 2, kTouchEntryRemove = 3 };
// Get copies the entry into `entry`; add takes the entry (its cells now
// belong to the folder); remove releases the entry's cells.
PAVIMOSHELL_EXPORT BOOL AccessTouchFolderEntry(sPROJECT& project, int operation, WORD kind, WORD key,
                                               sOBLISTREC& entry);
