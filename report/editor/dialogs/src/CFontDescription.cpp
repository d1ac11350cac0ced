/*
 * Stores and loads a named text style, and builds the default style for a new name.
 */
#include "reportdialogs/CFontDescription.h"

#include "afx/Exceptions.h"

#include <cstring>

namespace {

// Values of LOGFONT fields that the window layer does not name.
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kDevicePrecision = 5;

}  // namespace

IMPLEMENT_SERIAL(CFontDescription, CObject, 1)

void CFontDescription::Serialize(CArchive& ar) {
    // The structure is written as raw bytes, so its size is part of the stored format; a different
    // layout must stop the build.
    static_assert(sizeof(LOGFONT) == 60);
    if (ar.IsStoring()) {
        ar.Write(&m_logFont, sizeof m_logFont);
        ar << static_cast<DWORD>(m_colour) << m_strName << static_cast<LONG>(m_nAlignment) << static_cast<LONG>(m_nSpacing);
        return;
    }
    // Read into a local first, so a font cut short throws before any member has changed.
    LOGFONT font;
    if (ar.Read(&font, sizeof font) != sizeof font) AfxThrowArchiveException(CArchiveException::endOfFile);
    // The stored bytes may lack a closing zero, and the face name is used as a string.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    DWORD colour = 0;
    LONG alignment = 0, spacing = 0;
    ar >> colour >> m_strName >> alignment >> spacing;
    m_logFont = font;
    m_colour = colour;
    m_nAlignment = alignment;
    m_nSpacing = spacing;
}

std::unique_ptr<CFontDescription> CFontDescription::MakeNew(const CString& name) {
    LOGFONT font{};
    // A negative height asks for the character height, not the cell height.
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
