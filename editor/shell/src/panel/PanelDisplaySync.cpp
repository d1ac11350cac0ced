#include "shell/panel/PanelDisplaySync.h"

#include "model/panel/PanelDisplayData.h"

model::PanelDisplayProperties PanelDisplayPropertiesOf(const sDISPLAYREC& record) {
    model::PanelDisplayProperties properties;
    // The setup's capability byte (record offset 102): bit 3.
    properties.popupSupport = (record.displayFlags & DISPLAY_FLAG_TOUCH) != 0;
    // The setup's int16 at 40 is the record's last touch mode.
    properties.keyDialogValue = static_cast<SHORT>(record.touchType);
    properties.firmwareMajor = record.firmwareMajor;
    properties.firmwareMinor = record.firmwareMinor;
    // The setup's flag word at 48 is the record's capability word.
    properties.flags = record.capabilities;
    return properties;
}

void SyncPanelDisplayProperties() {
    model::CurrentPanelDisplayProperties() = PanelDisplayPropertiesOf(model::CurrentDisplayRecord());
}
