// A new image brought to the current panel's colours before it replaces a
// project bitmap: a deeper image goes through the image settings dialog, an
// image whose colour table is not the panel's is reduced to it.
#pragma once

#include "pavimoimagereplace_export.h"
#include "win32/types.h"

namespace model {
class PanelDescription;
}

namespace replace {

// The colour bits the panel shows: a colour panel's colour bits, else 1.
PAVIMOIMAGEREPLACE_EXPORT int PanelImageDepth(const model::PanelDescription& panel);
// Bits per pixel of a packed DIB; 0 when its header cannot be read.
int DibBitsOf(HGLOBAL dib);
// Takes the image over and answers the image for the panel, which the caller
// owns; 0 when the user cancelled the conversion (the image is freed then).
HGLOBAL AdaptImageToPanel(HGLOBAL image, const model::PanelDescription& panel);

}  // namespace replace
