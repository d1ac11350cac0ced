#include "DialogPlacement.h"

namespace pavutil1 {

DialogOrigin centredDialogOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    // The left edge on a multiple of 8 keeps dialogs on the byte grid of
    // planar displays; floor division keeps it there for negative values too.
    const int centre = (screenWidth - windowWidth) / 2 + 4;
    const int x = centre >= 0 ? centre / 8 * 8 : -((-centre + 7) / 8 * 8);
    return {x, (screenHeight - windowHeight) / 2};
}

}  // namespace pavutil1
