#include "reportshell/CDefault.h"

#include <cstring>

CDefault::CDefault() {
    m_font.lfHeight = -16;
    m_font.lfWeight = FW_NORMAL;
    m_font.lfOutPrecision = 3;  // stroke
    m_font.lfClipPrecision = 2;  // stroke
    m_font.lfQuality = DRAFT_QUALITY;
    m_font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(m_font.lfFaceName, "Arial", LF_FACESIZE - 1);
}

void CDefault::GetTextMargins(float& left, float& top, float& right, float& bottom) const {
    left = m_fTextMargins[0];
    top = m_fTextMargins[1];
    right = m_fTextMargins[2];
    bottom = m_fTextMargins[3];
}

void CDefault::SetDefaultFont(const LOGFONT& font) {
    m_font = font;
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

CDefault& GetDefaults() {
    static CDefault defaults;
    return defaults;
}
