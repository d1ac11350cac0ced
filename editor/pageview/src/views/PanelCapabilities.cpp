#include "pageview/views/PanelCapabilities.h"

#include "kernel/objects/PanelWindow.h"

namespace {

bool Bit(WORD word, int bit) { return (word >> bit) & 1; }

}  // namespace

// The display flags word holds what the screen and its touch layer can do,
// the capability word what the firmware draws.
PanelCapabilities CurrentPanelCapabilities() {
    const sDISPLAYREC& display = PanelWindow().display;
    PanelCapabilities panel;
    panel.touchInput = Bit(display.displayFlags, 3);
    panel.graphicFiles = Bit(display.displayFlags, 4);
    panel.bitmaps = Bit(display.displayFlags, 7);
    panel.colouredObjects = Bit(display.displayFlags, 9);
    panel.touchScreen = Bit(display.displayFlags, 12);
    panel.trendWindows = Bit(display.capabilities, 3);
    panel.meters = Bit(display.capabilities, 4);
    panel.graphicPanel = Bit(display.capabilities, 7);
    panel.videoInput = Bit(display.capabilities, 14);
    panel.firmware = display.firmwareMajor * 100 + display.firmwareMinor;
    return panel;
}
