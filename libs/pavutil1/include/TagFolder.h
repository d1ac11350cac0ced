// The project's tag folder: named controller addresses forming a tree (a tag
// may be a folder of member tags). Records name their texts in the project's
// string folder and hold one reference on each. The folders come from project
// images and plug-ins: counts are checked against the block before reading.
#pragma once

#include <cstddef>

#include "p32pavutil1_export.h"
#include "sTAGFOLDER.h"
#include "sTAGREC.h"
#include "uPLCADR.h"
#include "win32/types.h"

struct sPROJECT;

// A plug-in's own test whether two address records name the same controller
// address, given the setup data (64 bytes) of the candidate's node: 1 = same.
using TAGCOMPAREPROC = DWORD (*)(const uPLCADR* wanted, const uPLCADR* candidate, const BYTE* nodeSetup);

extern "C" {
// The record with the id: its outputs (each may be null) and the id; 0 when
// there is none. The name is read only with a buffer and a host.
P32PAVUTIL1_EXPORT WORD GetTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD id, uPLCADR* address,
                                      WORD* parentId, DWORD* isFolder, LPSTR name, int nameSize, WORD* position);
// As GetTagElement for the record at the position.
P32PAVUTIL1_EXPORT WORD GetBasedTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD position, uPLCADR* address,
                                           WORD* parentId, DWORD* isFolder, LPSTR name, int nameSize,
                                           WORD* positionOut);
// The id of the tag that the path ("parent\tname", "\tname" for a top-level
// tag, or a bare name) and the address name; 0 when none does.
P32PAVUTIL1_EXPORT WORD ScanForExistingTag(const sTAGFOLDER* folder, sPROJECT* host, LPCSTR path,
                                           const uPLCADR* address, uPLCADR* found, WORD* position,
                                           TAGCOMPAREPROC compare);
// Adds the tag, or updates the tag that has the same path and address. Parent
// -1 keeps an updated tag's parent (top level for a new one). The id, 0 when
// the name is empty, the folder is full or memory runs out.
P32PAVUTIL1_EXPORT WORD AddTagElement(sTAGFOLDER* folder, sPROJECT* host, LPCSTR name, const uPLCADR* address,
                                      SHORT parentId, BYTE isFolder, TAGCOMPAREPROC compare);
// Removes the tag and, for a folder tag, its members recursively; 0 when
// there is no such tag.
P32PAVUTIL1_EXPORT BOOL DeleteTagElement(sTAGFOLDER* folder, sPROJECT* host, WORD id);
// Releases every name, frees the block; count 0, no block.
P32PAVUTIL1_EXPORT void DeleteTagFolder(sTAGFOLDER* folder, sPROJECT* host);
// The destination gets the descriptor and its own copy of the records; on
// failure it has count 0 and no block, and the result is 0.
P32PAVUTIL1_EXPORT BOOL DuplicateTagFolder(sTAGFOLDER* destination, const sTAGFOLDER* source, sPROJECT* host);
}

// The tag selection dialog "TagSelDlg": the tag tree in an owner-drawn list,
// and the chosen tag applied to a field.
#include "HierDraw.h"
#include "sNETNODEREC.h"

struct sTAGSELECT;
// Non-zero: the tag may be offered.
using TAGFILTERPROC = DWORD (*)(const sTAGSELECT* record, const uPLCADR* address);
// Copies the tag's address into the field's address.
using TAGAPPLYPROC = void (*)(BYTE* fieldAddress, const uPLCADR* tagAddress, sNETNODEREC* node);

// The dialog's call record; it lives in memory for the time of the call.
struct sTAGSELECT {
    WORD currentTag;      // id of the chosen tag
    WORD highlightedTag;  // id of the line last selected (may be a folder)
    sHIERDRAW draw;
    BYTE* target;         // the field record: address at 63, bit 7 of 88 set on OK, tag id at 91
    sPROJECT* host;
    sNETNODEREC* node;    // the field's node; its id filters the tags
    sTAGFOLDER* folder;
    DWORD reserved;
    TAGFILTERPROC filter; // null: every tag is offered
    TAGAPPLYPROC apply;
};

// Field record bytes the dialog reads and writes.
inline constexpr std::size_t kFieldAddressOffset = 63;
inline constexpr std::size_t kFieldFlagsOffset = 88;
inline constexpr BYTE kFieldHasTag = 0x80;
inline constexpr std::size_t kFieldTagIdOffset = 91;

// Item data of a line: the tag id in bits 0-15, the level in bits 24-27,
// bit 31 a folder.
inline constexpr DWORD kTagLineFolder = 0x80000000u;
inline constexpr int kTagLineLevelShift = 24;

// Results of ExecTagSelDlg.
inline constexpr int kTagApplied = 1;
inline constexpr int kTagCancelled = 2;
inline constexpr int kTagListEmpty = 3;

extern "C" {
P32PAVUTIL1_EXPORT int ExecTagSelDlg(HWND parent, sTAGSELECT* record);
P32PAVUTIL1_EXPORT INT_PTR TagSelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the drawing record the one the list's measure messages use. 1.
P32PAVUTIL1_EXPORT BOOL PreInitTagList(HINSTANCE unused, sHIERDRAW* draw);
// Fills the list with the top-level tags that may be offered, opens the
// folder of the current tag and selects it. 1 when the list has lines.
P32PAVUTIL1_EXPORT BOOL InitTagListBox(HWND dialog, HWND list, HWND edit, sTAGSELECT* record);
// A click (LBN_SELCHANGE) or double click (LBN_DBLCLK) on a line.
P32PAVUTIL1_EXPORT void TagActionItem(HWND dialog, HWND list, HWND edit, DWORD itemData, int line, int command,
                                      sHIERDRAW* draw, sTAGSELECT* record, BOOL expand);
P32PAVUTIL1_EXPORT void TagListDrawItem(HWND dialog, sHIERDRAW* draw, sTAGSELECT* record, const DRAWITEMSTRUCT* item);
}
