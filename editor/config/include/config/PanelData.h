// The table of panel displays, read once at start-up from the section
// "Panel Model1" of the display INI file and kept for the whole run.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

struct PanelDisplayEntry {
    std::string section;  // the key of "Panel Model1": the display's own section
    std::string name;     // its value: the name shown
    WORD code = 1;        // NCode
    WORD rows = 2;
    WORD columns = 40;
    WORD charWidth = 6;
    WORD charHeight = 8;
};

// Reads the table from the display INI file. 0 after showing "Cannot find
// display definitions" when the section lists no display; 1 otherwise.
int InitPanelData(HINSTANCE instance, LPCSTR displaysIniPath);
// The table read at start-up (empty before and after).
const std::vector<PanelDisplayEntry>& GetPanelDisplays();
// Frees the table (the application's exit).
void FreePanelData();
