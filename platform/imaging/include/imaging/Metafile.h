// Windows metafiles (WMF, read by libwmf) and enhanced metafiles (EMF, read
// by libemf2svg): both are converted to SVG by the converter program and
// drawn by Qt SVG at the size the caller asks for. The imaging kit's format
// numbers for them are 15 and 116; their size is given in pixels at
// kMetafileResolution dots per inch.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>

#include "imaging/MetafileUnits.h"

#include "platform_imaging_export.h"

namespace imaging {

enum class MetafileKind { None, Wmf, Emf };
constexpr int kFormatWmf = 15;
constexpr int kFormatEmf = 116;

// The bytes that tell a metafile from other files.
constexpr std::size_t kMetafileHeadBytes = 88;

// What the first bytes say the file is (a placeable or plain WMF header, an
// EMF header record with its signature).
PLATFORM_IMAGING_EXPORT MetafileKind metafileKind(std::span<const std::uint8_t> bytes);

struct MetafileInfo {
    MetafileKind kind = MetafileKind::None;
    QSize size;  // pixels at kMetafileResolution
};
// False for a file that is not a metafile or that its reader refuses.
PLATFORM_IMAGING_EXPORT bool readMetafileInfo(std::span<const std::uint8_t> bytes, MetafileInfo& info);
// The picture drawn on white at the size given (true colour, Format_RGB32);
// a null image when the reader refuses the file or the size is not acceptable.
PLATFORM_IMAGING_EXPORT QImage renderMetafile(std::span<const std::uint8_t> bytes, QSize size);

}  // namespace imaging
