// Where a centred dialog goes; the window layer moves the window there.
#pragma once

namespace pavutil1 {

struct DialogOrigin {
    int x;
    int y;
};

// Centred on the screen, with the left edge on a multiple of 8 pixels.
DialogOrigin centredDialogOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

}  // namespace pavutil1
