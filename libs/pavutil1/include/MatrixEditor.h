// The recipe matrix: rows are recipe elements (data fields), columns parameter
// sets; each element keeps its values in a value folder indexed by set. The
// dialog "MATRIX_ED" edits working copies of the folders and writes them back
// on OK; ValidateParSets brings every working folder into line with the
// number of sets (the panel image codec calls it before encoding recipes).
#pragma once

#include <cstddef>

#include "p32pavutil1_export.h"
#include "sFOLDER.h"
#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

struct sPROJECT;

#pragma pack(push, 1)
// One element, 32 bytes, in the caller's array; its addresses are 32-bit
// virtual addresses.
struct sMATRIXROW {
    VADDR folder;        // 0: the element's sFOLDER in the caller's data
    BYTE working[10];    // 4: the working folder (an sFOLDER and the word after it)
    BYTE caller14[2];    // 14
    VADDR field;         // 16: the element's field record (tagFIELDREC)
    BYTE caller20[8];    // 20
    BYTE maxTextLength;  // 28: of a text element
    BYTE caller29[3];    // 29
};

// The project's multi-page recipe list: {0, count, address} leading to a
// second record of the same form, whose address leads to the recipe numbers.
struct sRECIPELISTREC {
    DWORD zero;
    WORD count;
    VADDR entries;
};
#pragma pack(pop)

static_assert(sizeof(sMATRIXROW) == 32);
static_assert(offsetof(sMATRIXROW, field) == 16);
static_assert(offsetof(sMATRIXROW, maxTextLength) == 28);
static_assert(sizeof(sRECIPELISTREC) == 10);

// Field record bytes the matrix reads and writes.
inline constexpr std::size_t kFieldDataFormat = 6;   // 2 = ASCII text
inline constexpr BYTE kAsciiFormat = 2;
inline constexpr std::size_t kFieldRecipeName = 103;  // 1 on the field that names its recipe
inline constexpr std::size_t kFieldRecordBytes = 111;

// Callbacks: texts are at most 255 characters and the terminator.
using MATRIXVALUETOTEXTPROC = void (*)(sMATRIXROW* row, DWORD value, LPSTR text);
using MATRIXTEXTTOVALUEPROC = void (*)(sMATRIXROW* row, DWORD* value, LPCSTR text);
using MATRIXROWNAMEPROC = void (*)(sMATRIXROW* row, LPSTR text);

// The caller's record; it lives in memory for the time of the call.
struct sMATRIXED {
    WORD* setCountOut;     // the caller's number of sets: read at start, written on OK
    SHORT setCount;        // working number of sets, 1 to 255
    SHORT setBase;         // added to the shown set numbers
    SHORT rowCount;
    SHORT rowBase;         // added to the shown row numbers
    sMATRIXROW* rows;
    MATRIXVALUETOTEXTPROC valueToText;
    MATRIXTEXTTOVALUEPROC textToValue;
    MATRIXROWNAMEPROC rowName;
    char caption[30];
    char firstLabel[30];
    char secondLabel[30];
    WORD recipeNumber;     // this recipe in the project's multi-page list
    WORD topRow;           // first visible element
    WORD leftSet;          // first visible set
    sPROJECT* host;
    DWORD selectionActive;
    SHORT selection[4];    // first row, last row, first set, last set
    HWND nextViewer;
    COLORREF highlight;
    HBRUSH highlightBrush;
};

inline constexpr int kMatrixVisibleRows = 10;
inline constexpr int kMatrixVisibleSets = 5;
inline constexpr int kMatrixMaxSets = 255;
inline constexpr int kMatrixNumberLimit = 40;

extern "C" {
// 1 = OK (folders and set count written back), 0 = cancelled.
P32PAVUTIL1_EXPORT BOOL StartMatrixEd(HWND parent, sMATRIXED* record);
P32PAVUTIL1_EXPORT INT_PTR MatrixEdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Every set below the set count gets a value (0, or a text cut to the
// element's length) in each working folder; sets from set count - set base
// on are removed. 1.
P32PAVUTIL1_EXPORT BOOL ValidateParSets(sMATRIXED* record);
}

namespace pavutil1 {

P32PAVUTIL1_EXPORT sFOLDER* workingFolder(sMATRIXROW& row);
P32PAVUTIL1_EXPORT bool isTextElement(const sMATRIXROW& row);
P32PAVUTIL1_EXPORT bool isRecipeNameField(const sMATRIXROW& row);
P32PAVUTIL1_EXPORT void setRecipeNameField(sMATRIXROW& row, bool names);
// The most characters a cell of the element holds.
P32PAVUTIL1_EXPORT int cellLimit(const sMATRIXROW& row);

P32PAVUTIL1_EXPORT bool inMultiPageList(const sPROJECT* host, WORD recipe);
// Adds or removes the recipe; false when the list cannot be made or grown.
P32PAVUTIL1_EXPORT bool setInMultiPageList(sPROJECT* host, WORD recipe, bool listed);

}  // namespace pavutil1
