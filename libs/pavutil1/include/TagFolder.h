// The project's tag folder: named controller addresses forming a tree (a tag
// may be a folder of member tags). Records name their texts in the project's
// string folder and hold one reference on each. The folders come from project
// images and plug-ins: counts are checked against the block before reading.
#pragma once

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
WORD GetTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD id, uPLCADR* address, WORD* parentId,
                   DWORD* isFolder, LPSTR name, int nameSize, WORD* position);
// As GetTagElement for the record at the position.
WORD GetBasedTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD position, uPLCADR* address, WORD* parentId,
                        DWORD* isFolder, LPSTR name, int nameSize, WORD* positionOut);
// The id of the tag that the path ("parent\tname", "\tname" for a top-level
// tag, or a bare name) and the address name; 0 when none does.
WORD ScanForExistingTag(const sTAGFOLDER* folder, sPROJECT* host, LPCSTR path, const uPLCADR* address,
                        uPLCADR* found, WORD* position, TAGCOMPAREPROC compare);
// Adds the tag, or updates the tag that has the same path and address. Parent
// -1 keeps an updated tag's parent (top level for a new one). The id, 0 when
// the name is empty, the folder is full or memory runs out.
WORD AddTagElement(sTAGFOLDER* folder, sPROJECT* host, LPCSTR name, const uPLCADR* address, SHORT parentId,
                   BYTE isFolder, TAGCOMPAREPROC compare);
// Removes the tag and, for a folder tag, its members recursively; 0 when
// there is no such tag.
BOOL DeleteTagElement(sTAGFOLDER* folder, sPROJECT* host, WORD id);
// Releases every name, frees the block; count 0, no block.
void DeleteTagFolder(sTAGFOLDER* folder, sPROJECT* host);
// The destination gets the descriptor and its own copy of the records; on
// failure it has count 0 and no block, and the result is 0.
BOOL DuplicateTagFolder(sTAGFOLDER* destination, const sTAGFOLDER* source, sPROJECT* host);
}
