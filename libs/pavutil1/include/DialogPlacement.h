// Where a centred dialog goes; the window layer moves the window there.
#pragma once

#include "p32pavutil1_export.h"

namespace pavutil1 {

struct DialogOrigin {
    int x;
    int y;
};

// Centred on the screen, with the left edge on a multiple of 8 pixels.
P32PAVUTIL1_EXPORT DialogOrigin centredDialogOrigin(int screenWidth, int screenHeight, int windowWidth,
                                                    int windowHeight);

}  // namespace pavutil1
