#include "config/PanelData.h"

#include "UtilityFrame.h"
#include "model/panel/DisplayTables.h"
#include "win32/memory.h"

int InitPanelData(HINSTANCE, LPCSTR displaysIniPath) {
    // The display window keeps true colour, so the panel colours need no
    // logical palette.
    if (!panelfiles::LoadPanelModels(displaysIniPath)) return 0;
    // Displays without a touch screen description still run.
    panelfiles::LoadTouchScreens(displaysIniPath);
    // The utility library, and the codecs through it, allocate image blocks
    // with the program's allocator.
    SetAppFmalloc(&AppFmallocExport);
    return 1;
}

const std::vector<PanelDisplayEntry>& GetPanelDisplays() { return panelfiles::PanelDisplays(); }

void FreePanelData() { panelfiles::FreeDisplayTables(); }
