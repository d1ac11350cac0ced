#include "reportshell/CFontContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "reportshell/DeviceMapping.h"

IMPLEMENT_SERIAL(CFontContainer, CObject, 1)

namespace {

struct DefaultStyle {
    const char* name;
    LONG height;
    LONG weight;
    BYTE italic;
    int spacing;
};

constexpr DefaultStyle kDefaults[CFontContainer::kDefaultStyles] = {
    {"Table title style", -30, FW_BOLD, 0, 4},
    {"Table level 1 subtitle style", -20, FW_BOLD, 1, 2},
    {"Table header row style", -14, FW_BOLD, 0, 1},
    {"Table normal text style", -14, FW_NORMAL, 0, 0},
    {"TOC Level 1", -20, FW_BOLD, 0, 4},
    {"TOC Level 2", -14, FW_BOLD, 0, 1},
    {"TOC Level 3", -14, FW_NORMAL, 1, 0},
    {"Table emphasized items style", -14, FW_NORMAL, 1, 1},
};

constexpr float kSpacingFactors[CFontDescription::kSpacingCount] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f};
constexpr BYTE kDevicePrecision = 5;

CFontContainer*& current() {
    static CFontContainer* container = nullptr;
    return container;
}

}  // namespace

CFontContainer* GetFontContainer() { return current(); }
void SetFontContainer(CFontContainer* container) { current() = container; }

CFontContainer::CFontContainer() {
    m_stylePage.SetStyles(&m_styles);
    ResetStyles();
}

CFontContainer::~CFontContainer() {
    ReleaseStyle();
    if (current() == this) current() = nullptr;
}

void CFontContainer::ResetStyles() {
    m_styles.clear();
    for (const DefaultStyle& style : kDefaults) {
        // The font goes through a platform font and back, as every stored
        // style will when it is drawn.
        const HFONT made = CreateFont(style.height, 0, 0, 0, style.weight, style.italic, 0, 0, 0, kDevicePrecision,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | DEFAULT_PITCH, "Helvetica");
        LOGFONT font{};
        GetObject(reinterpret_cast<HGDIOBJ>(made), sizeof font, &font);
        DeleteObject(reinterpret_cast<HGDIOBJ>(made));
        m_styles.push_back(std::make_unique<CFontDescription>(CString(style.name), font, RGB(0, 0, 0), 0, style.spacing));
    }
}

const CFontDescription* CFontContainer::GetStyle(int number) const {
    return valid(number) ? m_styles[static_cast<std::size_t>(number)].get() : nullptr;
}

const int* CFontContainer::SelectStyle(HDC dc, int number, BYTE measure) {
    if (m_bSelected && number == m_nSelected) return m_widths;
    if (!valid(number)) return nullptr;
    ReleaseStyle();
    m_nSelected = number;
    const CFontDescription& style = *m_styles[static_cast<std::size_t>(number)];
    m_hFont = CreateFontIndirect(&style.m_logFont);
    m_hOldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_hFont));
    m_oldColour = SetTextColor(dc, style.m_colour);
    if (measure == 1) {
        std::memset(m_widths, 0, sizeof m_widths);
        const MeasuredWidths& measured = widthsOf(dc, style.m_logFont);
        std::copy(measured.widths.begin(), measured.widths.end(), m_widths);
        long sum = 0;
        for (int i = 0; i < 96; ++i) sum += m_widths[i];
        m_nAverageWidth = static_cast<int>(sum / 96);
    }
    m_hDC = dc;
    m_bSelected = 1;
    return m_widths;
}

// A report selects its styles over and over while it measures and draws its
// rows; the widths of a font depend on the font and the device's resolution
// alone, so each is measured once.
const CFontContainer::MeasuredWidths& CFontContainer::widthsOf(HDC dc, const LOGFONT& font) {
    const int resolution = GetDeviceCaps(dc, LOGPIXELSY);
    for (const MeasuredWidths& known : m_measured)
        if (known.resolution == resolution && std::memcmp(&known.font, &font, sizeof font) == 0) return known;
    MeasuredWidths& measured = m_measured.emplace_back();
    measured.font = font;
    measured.resolution = resolution;
    if (GetCharWidth(dc, kFirstMeasured, kLastMeasured, measured.widths.data())) return measured;
    // A context that could not measure is asked again next time.
    m_measured.pop_back();
    static const MeasuredWidths none{};
    return none;
}

void CFontContainer::ReleaseStyle() {
    if (m_bSelected != 1) return;
    SelectObject(m_hDC, m_hOldFont);
    SetTextColor(m_hDC, m_oldColour);
    DeleteObject(reinterpret_cast<HGDIOBJ>(m_hFont));
    m_hFont = nullptr;
    m_hOldFont = nullptr;
    m_bSelected = 0;
    m_nSelected = -1;
}

bool CFontContainer::GetStyleFont(int number, LOGFONT& font, COLORREF& colour) const {
    const CFontDescription* style = GetStyle(number);
    if (!style) return false;
    font = style->m_logFont;
    colour = style->m_colour;
    return true;
}

int CFontContainer::FillStyleCombo(CComboBox* combo) const {
    if (m_styles.empty() || !combo) return 0;
    combo->ResetContent();
    for (const auto& style : m_styles) combo->AddString(style->m_strName);
    return GetCount();
}

float CFontContainer::GetSpacingFactor(int number) const {
    const CFontDescription* style = GetStyle(number);
    const int spacing = style ? style->m_nSpacing : -1;
    return spacing >= 0 && spacing < CFontDescription::kSpacingCount ? kSpacingFactors[spacing] : 1.5f;
}

float CFontContainer::GetLinesHeightMm(int number, BYTE extraOnly, int lines) const {
    const CFontDescription* style = GetStyle(number);
    if (!style) return 0.0f;
    const float height = static_cast<float>(std::labs(style->m_logFont.lfHeight));
    const float factor = GetSpacingFactor(number) - (extraOnly == 1 ? 1.0f : 0.0f);
    return factor * height * static_cast<float>(lines) / (GetReportDeviceMapping().verticalDpi / 25.4f);
}

int CFontContainer::GetLineTop(int number, int line) const {
    const CFontDescription* style = GetStyle(number);
    if (!style) return 0;
    const float height = static_cast<float>(std::labs(style->m_logFont.lfHeight));
    const float factor = GetSpacingFactor(number);
    const float n = static_cast<float>(line);
    return static_cast<int>(n * height + (2.0f * n + 1.0f) * (factor - 1.0f) * height / 2.0f);
}

void CFontContainer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_styles.size()));
        for (const auto& style : m_styles) ar.WriteObject(style.get());
        return;
    }
    // Read aside first, so that a damaged record leaves the styles whole.
    CFontDescriptionArray read;
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CFontDescription));
        if (!object) AfxThrowArchiveException(CArchiveException::badClass);
        // A reference back to a style already read would be owned twice.
        for (const auto& style : read)
            if (style.get() == object) AfxThrowArchiveException(CArchiveException::badIndex);
        read.emplace_back(static_cast<CFontDescription*>(object));
    }
    ReleaseStyle();
    m_styles = std::move(read);
}
