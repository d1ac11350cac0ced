// The named text styles of the report: tables and text items name a style
// by its number, and the container turns it into a font, a colour and a
// line spacing on a device context. One container is current at a time.
#pragma once

#include <array>
#include <deque>

#include "reportshell_export.h"
#include "afx/CArchive.h"
#include "afxui/afxwin.h"
#include "reportdialogs/CFontDescription.h"
#include "reportdialogs/CStyleDialog.h"

class REPORTSHELL_EXPORT CFontContainer : public CObject {
    DECLARE_SERIAL(CFontContainer)

public:
    static constexpr int kWidthEntries = 256;
    static constexpr int kDefaultStyles = 8;

    CFontContainer();
    ~CFontContainer() override;
    CFontContainer(const CFontContainer&) = delete;
    CFontContainer& operator=(const CFontContainer&) = delete;

    void ResetStyles();
    int GetCount() const { return static_cast<int>(m_styles.size()); }
    const CFontDescription* GetStyle(int number) const;

    // Selects the style on dc; the character width table, or null for a
    // number that names no style (the selection then stays). Reselecting
    // the selected style returns the table without touching dc.
    const int* SelectStyle(HDC dc, int number, BYTE measure);
    void ReleaseStyle();
    int GetAverageCharWidth() const { return m_nAverageWidth; }
    int GetSelectedStyle() const { return m_nSelected; }

    bool GetStyleFont(int number, LOGFONT& font, COLORREF& colour) const;
    int FillStyleCombo(CComboBox* combo) const;
    float GetSpacingFactor(int number) const;
    // Millimetres of n lines in the style (only the spacing added to them
    // with extraOnly), at the report device mapping's vertical resolution.
    float GetLinesHeightMm(int number, BYTE extraOnly, int lines) const;
    // The top of line n in logical units: each line takes factor × height,
    // its text in the middle of that share.
    int GetLineTop(int number, int line) const;

    CStyleDialog& GetStylePage() { return m_stylePage; }
    CFontDescriptionArray& GetStyles() { return m_styles; }

    // The styles: their count, then one object each; what is read replaces them.
    void Serialize(CArchive& ar) override;

private:
    static constexpr UINT kFirstMeasured = 32;
    static constexpr UINT kLastMeasured = 128;
    struct MeasuredWidths {
        LOGFONT font;
        int resolution;
        std::array<int, kLastMeasured - kFirstMeasured + 1> widths;
    };

    bool valid(int number) const { return number >= 0 && number < GetCount(); }
    const MeasuredWidths& widthsOf(HDC dc, const LOGFONT& font);

    CFontDescriptionArray m_styles;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    COLORREF m_oldColour = 0;
    BYTE m_bSelected = 0;
    HDC m_hDC = nullptr;
    CStyleDialog m_stylePage;
    int m_nSelected = -1;
    int m_widths[kWidthEntries] = {};
    int m_nAverageWidth = 0;
    std::deque<MeasuredWidths> m_measured;
};

// The current container; the view makes it and a template read replaces it.
REPORTSHELL_EXPORT CFontContainer* GetFontContainer();
REPORTSHELL_EXPORT void SetFontContainer(CFontContainer* container);
