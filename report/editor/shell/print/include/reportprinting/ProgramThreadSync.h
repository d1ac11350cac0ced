// The report editor exports the lock flag and keeps one instance for the
// libraries that link against it; none of its own threads uses it.
#pragma once

#include "afx/CThreadSync.h"
#include "reportprinting_export.h"

// The program's one instance: made locked at start-up, gone at exit.
REPORTPRINTING_EXPORT CThreadSync* GetProgramThreadSync();
REPORTPRINTING_EXPORT void CreateProgramThreadSync();
REPORTPRINTING_EXPORT void DestroyProgramThreadSync();
