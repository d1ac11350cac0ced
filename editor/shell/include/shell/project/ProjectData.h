// The open project's packed image and its controller plug-in, shared by the
// whole editor; the project document fills and empties them.
#pragma once

#include "pavimoshell_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

extern PAVIMOSHELL_EXPORT HGLOBAL g_hProject;
extern PAVIMOSHELL_EXPORT sPROJECT* g_pProject;

// The version of the running editor, stamped into every saved image.
inline constexpr BYTE kEditorVersion[4] = {6, 10, 2, 3};
