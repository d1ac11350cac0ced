// The panel manager's touch level: how far the current panel takes touch
// objects (0 none, 2 touch cells, 3 dynamic objects and trend windows), and
// the touch bit (the panel's touch screen is used). The project data file
// stores the pair as the touch folder code.
#include "model/panel/PanelDisplayData.h"
#include "shell/app/Managers.h"

namespace {

// The panel display setup: its capability word (record word 102) and its
// flags byte (low byte of record word 116).
constexpr WORD kTouchUsed = 0x0008;
constexpr WORD kTouchScreen = 0x1000;
constexpr WORD kDynamicObjects = 0x0038;
// The identification reply: a touch screen fitted, and the objects the
// panel's firmware takes.
constexpr std::size_t kReplyTouchScreen = 38;
constexpr std::size_t kReplyObjects = 58;
constexpr BYTE kReplyTakesDynamicObjects = 0x20;

int g_touchLevel = 3;
int g_touchBit = 1;

void applyIdentification(sDISPLAYREC& display, const BYTE* reply) {
    if (reply[kReplyTouchScreen] != 0)
        display.displayFlags |= kTouchScreen | kTouchUsed;
    else
        display.displayFlags &= static_cast<WORD>(~(kTouchScreen | kTouchUsed));
    if ((reply[kReplyObjects] & kReplyTakesDynamicObjects) != 0) {
        g_touchLevel = 3;
        display.capabilities |= kDynamicObjects;
    } else {
        g_touchLevel = 2;
        display.capabilities &= static_cast<WORD>(~kDynamicObjects);
    }
}

int levelOfDisplaySetup(const sDISPLAYREC& display) {
    if ((display.capabilities & kDynamicObjects) != 0) return 3;
    return (display.displayFlags & kTouchScreen) != 0 ? 2 : 0;
}

}  // namespace

void CPanelMgr::UpdateTouchLevel(const BYTE* identification) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    if (identification != nullptr)
        applyIdentification(display, identification);
    else
        g_touchLevel = levelOfDisplaySetup(display);
    g_touchBit = (display.displayFlags & kTouchUsed) != 0 ? 1 : 0;
}

int CPanelMgr::GetTouchLevel() { return g_touchLevel; }

int CPanelMgr::GetTouchBit() { return g_touchBit; }

int CPanelMgr::GetTouchFolderCode(int level, int bit) {
    switch (level) {
    case 1:
    case 2: return bit == 1 ? 3 : 0;
    case 3: return bit == 1 ? 1 : bit == 0 ? 2 : 0;
    default: return 0;
    }
}

void CPanelMgr::TakeTouchFolderCode(int code) {
    switch (code) {
    case 0: g_touchLevel = 0, g_touchBit = 0; break;
    case 1: g_touchLevel = 3, g_touchBit = 1; break;
    case 2: g_touchLevel = 3, g_touchBit = 0; break;
    case 3: g_touchLevel = 2, g_touchBit = 1; break;
    default: break;
    }
}
