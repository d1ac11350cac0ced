#include "model/pages/PictureServices.h"

#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"

namespace model {
namespace {

const PictureServices standIn;
const PictureServices* current = nullptr;

std::optional<DibLayout> LayoutOf(HGLOBAL dib) {
    if (!dib) return std::nullopt;
    return ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
}

// The source itself when it is handed over, else a copy.
HGLOBAL SourceOrCopy(HGLOBAL dib, bool freeSource) { return freeSource ? dib : CopyDibHandle(dib); }

bool HasSize(HGLOBAL dib, Size size) {
    const auto layout = LayoutOf(dib);
    return layout && layout->width == size.cx && layout->height == size.cy;
}

}  // namespace

// Without the editor's helpers no table is known and nothing is rendered:
// reduction keeps the pixels (a copy), scaling succeeds only where the size
// already fits.
ColourTable PictureServices::GetPaletteTable(int, int) const { return {}; }

HGLOBAL PictureServices::ReduceDibColors(HGLOBAL dib, const ColourTable&, int, int, bool freeSource) const {
    if (!dib) return 0;
    const HGLOBAL copy = CopyDibHandle(dib);
    if (copy && freeSource) GlobalFree(dib);
    return copy;
}

HGLOBAL PictureServices::StretchDibToPanel(HGLOBAL dib, Size size, bool freeSource) const {
    return dib && HasSize(dib, size) ? SourceOrCopy(dib, freeSource) : 0;
}

HGLOBAL PictureServices::ResizeDib(HGLOBAL dib, Size size, bool freeSource) const {
    return dib && HasSize(dib, size) ? SourceOrCopy(dib, freeSource) : 0;
}

const PictureServices& CurrentPictureServices() { return current ? *current : standIn; }

bool PictureServicesInstalled() { return current != nullptr; }

void SetCurrentPictureServices(const PictureServices* services) { current = services; }

}  // namespace model
