// A named text style of a report template: the font, colour, cell alignment
// and line spacing that tables and contents entries print with.
#pragma once

#include <memory>
#include <vector>

#include "reportdialogs_export.h"
#include "afx/CArchive.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32ui/gdi.h"

class REPORTDIALOGS_EXPORT CFontDescription : public CObject {
    DECLARE_SERIAL(CFontDescription)

public:
    // Cell alignment: 0 left, 1 centre, 2 right.
    static constexpr int kAlignmentCount = 3;
    // Line spacing: 0 single up to 5 two and a half lines, by quarters.
    static constexpr int kSpacingCount = 6;

    CFontDescription() = default;
    CFontDescription(const CString& name, const LOGFONT& font, COLORREF colour, int alignment, int spacing)
        : m_strName(name), m_logFont(font), m_colour(colour), m_nAlignment(alignment), m_nSpacing(spacing) {}

    // What a style that the user adds starts as: Helvetica 14 pixels, black,
    // left-aligned, one and a half lines.
    static std::unique_ptr<CFontDescription> MakeNew(const CString& name);

    // The font (60 bytes), colour, name, alignment and spacing. A face name
    // read without its terminator is cut at 31 characters.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    LOGFONT m_logFont{};
    COLORREF m_colour = 0;
    int m_nAlignment = 0;
    int m_nSpacing = 0;
};

// The template's styles in order; the array owns them.
using CFontDescriptionArray = std::vector<std::unique_ptr<CFontDescription>>;
