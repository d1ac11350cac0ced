#include "reportdialogs/CFontDescription.h"

#include <cstring>

namespace {

// Values of LOGFONT fields that the window layer does not name.
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kDevicePrecision = 5;

}  // namespace

std::unique_ptr<CFontDescription> CFontDescription::MakeNew(const CString& name) {
    LOGFONT font{};
    font.lfHeight = -14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = kAnsiCharset;
    font.lfOutPrecision = kDevicePrecision;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = FF_ROMAN;
    std::strncpy(font.lfFaceName, "Helvetica", LF_FACESIZE - 1);
    // Spacing 2 is one and a half lines.
    return std::make_unique<CFontDescription>(name, font, RGB(0, 0, 0), 0, 2);
}
