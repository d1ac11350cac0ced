// Image files: their information and their pictures, for every format the
// Qt image readers decode (BMP, PNG, JPEG, GIF, PBM/PGM/PPM, XBM, XPM and the
// plug-in formats installed), and Windows and enhanced metafiles (WMF, EMF),
// which are drawn at a resolution the caller may choose. Other files fail.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/Metafile.h"
#include "imaging/Picture.h"

#include "platform_imaging_export.h"

namespace imaging {

struct FileInfo {
    int width = 0;
    int height = 0;
    int bits = 0;              // bits per pixel of the stored picture
    std::int64_t colors = 0;   // colour-table entries, or 2^bits for true colour
    std::string format;        // the reader's format name ("bmp", "png", ..., "wmf", "emf")
    int formatCode = 0;        // kFormatWmf (15) or kFormatEmf (116) for metafiles, else 0
    int xResolution = 96;      // dots per inch; width and height are pixels at it
    int yResolution = 96;
};

// False for a file no reader decodes, a damaged file or one above kMaxPixels.
PLATFORM_IMAGING_EXPORT bool readFileInfo(const std::string& path, FileInfo& info);
// The first page of the file; false as for readFileInfo. A metafile is
// drawn at the metafile resolution given (dots per inch; 0 for its own), so
// that its size is width x resolution / xResolution by height x resolution /
// yResolution of its information.
PLATFORM_IMAGING_EXPORT bool loadFile(const std::string& path, Picture& picture, int metafileResolution = 0);
// The metafile resolution at which a metafile fits a box of that many
// pixels: the smaller of xResolution x width / picture width and
// yResolution x height / picture height, each truncated.
PLATFORM_IMAGING_EXPORT int metafileResolutionToFit(const FileInfo& info, int width, int height);
// Saves a BMP file (file header and packed DIB) at 1, 4, 8 or 24 bits; other
// depths are stored at the next of these. A picture with more colours than
// the depth holds is reduced with the fixed palette and no dithering.
PLATFORM_IMAGING_EXPORT bool saveBmp(const Picture& picture, const std::string& path, int bits);

}  // namespace imaging
