// Image files: their information and their pictures, for every format the
// Qt image readers decode (BMP, PNG, JPEG, GIF, PBM/PGM/PPM, XBM, XPM and the
// plug-in formats installed). Other files, metafiles among them, fail to load.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/Picture.h"

namespace imaging {

struct FileInfo {
    int width = 0;
    int height = 0;
    int bits = 0;              // bits per pixel of the stored picture
    std::int64_t colors = 0;   // colour-table entries, or 2^bits for true colour
    std::string format;        // the reader's format name ("bmp", "png", ...)
};

// False for a file no reader decodes, a damaged file or one above kMaxPixels.
bool readFileInfo(const std::string& path, FileInfo& info);
// The first page of the file; false as for readFileInfo.
bool loadFile(const std::string& path, Picture& picture);
// Saves a BMP file (file header and packed DIB) at 1, 4, 8 or 24 bits; other
// depths are stored at the next of these. A picture with more colours than
// the depth holds is reduced with the fixed palette and no dithering.
bool saveBmp(const Picture& picture, const std::string& path, int bits);

}  // namespace imaging
