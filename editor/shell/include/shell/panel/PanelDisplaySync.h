// The program-wide display properties of the current panel model (what the
// macro editor, the key dialog and the shapes read) taken from the panel's
// display record: they are the record's panel setup part, seen from its
// byte 68 on.
#pragma once

#include "pavimoshell_export.h"
#include "modelservices/PanelDisplayProperties.h"
#include "sDISPLAYREC.h"

PAVIMOSHELL_EXPORT model::PanelDisplayProperties PanelDisplayPropertiesOf(const sDISPLAYREC& record);

// Brings the program-wide properties in line with the current display record.
void SyncPanelDisplayProperties();
