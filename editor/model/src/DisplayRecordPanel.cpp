#include "model/services/DisplayRecordPanel.h"

#include <bit>

namespace model {

int DisplayRecordPanel::ColourBits() const {
    // The colour code is the number of colours (1 on a monochrome panel); a
    // 16-bit code of 65535 stands for a 16-bit panel.
    unsigned colours = record_.colourCode;
    if (colours <= 2) return 1;
    return static_cast<int>(std::bit_width(colours - 1));
}

// The display record has no flag of its own for pixel addressing; panels
// whose objects are ordered by pixel (pixel and SVG z-order) are the
// pixel-addressed graphic panels.
bool DisplayRecordPanel::IsPixelAddressed() const { return (record_.capabilities & DISPLAY_CAP_PIXEL_ZORDER) != 0; }

bool DisplayRecordPanel::Has256ColourObjects() const {
    return (record_.capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS) != 0;
}

}  // namespace model
