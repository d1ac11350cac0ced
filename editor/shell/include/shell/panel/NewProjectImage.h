// The packed image of a new project with its defaults: from scratch with the
// printer and format defaults of the main INI file, or from the open project,
// whose panel setup and fonts it keeps while dropping its network.
#pragma once

#include <string>

#include "pavimoshell_export.h"
#include "win32/types.h"

class CPanelDisplayData;

// What the new image takes from the panel display model and the program.
struct NewProjectSettings {
    BYTE displayType = 0;         // byte 12
    // The panel model: it fills the image's panel model block, and its
    // display record tells whether the panel has a touch grid (display flag
    // 0x08) and built-in screens of its own (0x10). None: a bare block.
    CPanelDisplayData* panelModel = nullptr;
    std::string iniPath;          // the main INI file
    std::string description;      // the project description text
};

// Printer type names; a name not in the table gives the last index.
int PrinterTypeIndex(const std::string& name);
const char* PrinterTypeName(int index);

// The new image; on success g_hProject and g_pProject refer to it (a given
// current project handle is unlocked). 0 when memory runs out, and then the
// globals are untouched.
PAVIMOSHELL_EXPORT HGLOBAL CreateNewProjectImage(HGLOBAL current, const NewProjectSettings& settings);
