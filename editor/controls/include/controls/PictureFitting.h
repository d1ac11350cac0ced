// Where a picture is placed inside a control: a picture smaller than the
// control keeps its size and is centred; a larger one is shrunk with its
// aspect ratio kept and centred. The picture controls and the image list
// boxes place every picture this way.
#pragma once

#include "pavimocontrols_export.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

namespace controls {

// The picture's rectangle inside the container; the picture size is taken
// as it is (no enlargement), sizes scaled with rounding.
PAVIMOCONTROLS_EXPORT RECT FitPicture(SIZE picture, const RECT& container);

}  // namespace controls
