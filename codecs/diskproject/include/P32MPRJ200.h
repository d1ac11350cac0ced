// P32MPRJ200, the disk project codec: the body of a project data file (".mpr"
// after its text magic) written from a packed project image in memory and read
// back into one, whole or one element at a time. The codec never opens a file:
// bodies come and go as global memory blocks; only ReadDIBFolder reads from a
// descriptor that its caller opened.
//
// The library is loaded at run time and looked up by these names.
#pragma once

#include <cstddef>

#include "sPROJECTREF.h"
#include "win32/types.h"

#pragma pack(push, 1)
// The options record of GetProjectExt: its second field addresses the option
// keywords ("501", "fixrmenufield"), separated by blanks.
struct sLOADOPTIONS {
    DWORD reserved;
    VADDR keywords;
};
#pragma pack(pop)

static_assert(sizeof(sLOADOPTIONS) == 8);

// Element kinds of SaveProjectElement and GetProjectElement.
#define PROJECT_ELEMENT_NETWORK 1
#define PROJECT_ELEMENT_TAGS 2

// The source or destination of the tag table element: the 20-byte tag table
// head and the project whose string table holds the names.
struct sTAGELEMENT {
    BYTE* tagHead;
    struct sPROJECT* project;
};

extern "C" {
using GETPROJECTPROC = HGLOBAL (*)(sPROJECTREF body);
using GETPROJECTEXTPROC = HGLOBAL (*)(sPROJECTREF body, const sLOADOPTIONS* options);
using SAVEPROJECTPROC = DWORD (*)(sPROJECTREF project, HGLOBAL* body);
using SAVEPROJECTELEMENTPROC = DWORD (*)(sPROJECTREF project, HGLOBAL* body, WORD kind, void* source);
using GETPROJECTELEMENTPROC = BOOL (*)(sPROJECTREF body, WORD kind, void* destination);
using READDIBFOLDERPROC = DWORD (*)(sPROJECTREF project, int file, int repair);
}
