// The editor's calls of the graphics coder on the project: the block filled
// with the panel palettes, the compress option and the image stamp as the
// coder reads them, the file it made taken back, and the pictures of a
// graphics image decoded into a project.
#pragma once

#include <span>
#include <vector>

#include "sGFXPARAMS.h"
#include "win32/types.h"

namespace shell {

using GraphicsCoderProc = DWORD (*)(sGFXPARAMS&);

// An image stamp (seven bytes: seconds, minutes, hours, day, month, year as
// a u16) in two blocks of the address table, as the codecs read it: the
// time and the date. Both 0 without a stamp.
class StampBlocks {
public:
    explicit StampBlocks(const BYTE* stamp);
    // The time's three bytes and the date's four apart; either may be null.
    StampBlocks(const BYTE* time, const BYTE* date);
    ~StampBlocks();
    StampBlocks(const StampBlocks&) = delete;
    StampBlocks& operator=(const StampBlocks&) = delete;
    VADDR time() const { return time_; }
    VADDR date() const { return date_; }

private:
    VADDR time_ = 0;
    VADDR date_ = 0;
};

// One call that makes a file of the project's pictures.
struct GraphicsCoderInput {
    HGLOBAL project = 0;
    DWORD flags = 0;
    // The pictures' file takes the panel palettes; the TrueType bitmap and
    // alarm icon files take none.
    bool palettes = false;
    // Seven bytes: seconds, minutes, hours, day, month, year (u16); or none.
    const BYTE* stamp = nullptr;
};

// The file the coder made; empty when it made none.
std::vector<BYTE> RunGraphicsCoder(const GraphicsCoderInput& input, GraphicsCoderProc call);

// The coder's flag for a panel of eight colours (its pictures are stored a
// pixel a byte): set when the current panel is one.
DWORD EightColourGraphicsFlag();

// The pictures of a graphics image into `project`, with the panel palettes
// it was coded with; false when the coder could not decode them.
bool DecodeGraphicsIntoProject(HGLOBAL project, std::span<const BYTE> graphics, DWORD flags);

}  // namespace shell
