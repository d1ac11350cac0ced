/*
 * Defines the open project's global handle and locked pointer, initially empty.
 */
#include "shell/project/ProjectData.h"

HGLOBAL g_hProject = 0;
sPROJECT* g_pProject = nullptr;
