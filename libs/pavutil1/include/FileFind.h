// Finding files: on the search path, beside a module, and a staged search
// over the pattern's folder, the module's folder and the system folders.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"

// FindFirst flags: the low 15 bits name the stage to start with; this bit
// keeps the search to that one stage.
#define PAVUTIL1_FIND_ONE_STAGE 0x8000

extern "C" {

// Looks the name (OEM characters) up in the program folder, the current
// folder and the folders of PATH. On success the buffer (size bytes) holds
// the full path and the result is 1; 0 when not found or when the path, or
// the name itself, does not fit the buffer.
P32PAVUTIL1_EXPORT BOOL FindFile(LPSTR name, DWORD size, HINSTANCE module);
// FindFile for a panel font: a bare name is looked up in the user's fonts
// folder (win32::userFontsFolder) first, so that a font the user made is
// taken before a shipped one of the same file name.
P32PAVUTIL1_EXPORT BOOL FindPanelFontFile(LPSTR name, DWORD size);
// The module's base name with ".hlp" / ".ini", found with FindFile.
P32PAVUTIL1_EXPORT BOOL GetHelpFileName(HINSTANCE module, LPSTR out, DWORD size);
P32PAVUTIL1_EXPORT BOOL GetIniFileName(HINSTANCE module, LPSTR out, DWORD size);

// One file search per process over up to four stages: 0 the folder of the
// pattern, 1 the module's folder (null module: this library), 2 the Windows
// folder, 3 the system folder (neither exists on this platform). Each stage
// makes its folder the current folder. The pattern buffer must hold MAX_PATH
// bytes; it receives folder + name of the first file found (result 0), 1
// when none was found. Paths longer than MAX_PATH - 1 are passed over.
P32PAVUTIL1_EXPORT DWORD FindFirst(HINSTANCE module, LPSTR pattern, DWORD userValue, DWORD flags);
// The next file into out (MAX_PATH bytes): 0, or 1 when there is no more.
P32PAVUTIL1_EXPORT DWORD FindNext(LPSTR out);
// Ends the current search at any time.
P32PAVUTIL1_EXPORT void FileFindInterrupt();
}
