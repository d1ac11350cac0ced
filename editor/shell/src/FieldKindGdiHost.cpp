/*
 * Measures TrueType fonts and text in a scratch memory device context, and passes keyboard
 * translation on with the panel window's settings. Both measuring methods take the same path: raw
 * font bytes become a LOGFONT, the font is created and selected, measured, and all handles are
 * released. When the context, the font or the measurement fails, the caller gets an empty
 * optional, never a zero size.
 */
#include "FieldKindGdiHost.h"

#include <cstring>

#include "pageview/PanelWindow.h"
#include "text/KbdTranslation.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

// The font bytes are copied whole into a LOGFONT below, so the build stops when the two sizes
// differ.
static_assert(sizeof(LOGFONT) == TTF_LOGFONT_SIZE);

std::optional<model::FontMetrics> CFieldKindGdiHost::GetTrueTypeMetrics(const model::LogFontBytes& bytes) const {
    // Fonts are made by the GUI application, created here when the host has none.
    win32::ensureGuiApplication();
    LOGFONT font;
    std::memcpy(&font, bytes.data(), sizeof font);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HFONT created = CreateFontIndirect(&font);
    std::optional<model::FontMetrics> result;
    if (memory && created) {
        const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(created));
        TEXTMETRIC metrics{};
        if (GetTextMetrics(memory, &metrics)) result = model::FontMetrics{metrics.tmHeight, metrics.tmAveCharWidth};
        // GDI cannot properly delete a font that is still selected, so the previous object goes
        // back before the cleanup.
        SelectObject(memory, previous);
    }
    if (created) DeleteObject(reinterpret_cast<HGDIOBJ>(created));
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

std::optional<model::TextExtent> CFieldKindGdiHost::MeasureTrueTypeText(const model::LogFontBytes& bytes,
                                                                        std::string_view text) const {
    win32::ensureGuiApplication();
    LOGFONT font;
    std::memcpy(&font, bytes.data(), sizeof font);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HFONT created = CreateFontIndirect(&font);
    std::optional<model::TextExtent> result;
    if (memory && created) {
        const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(created));
        // Each character adds one pixel: five characters measured at 40 pixels give a width of 45.
        SIZE extent{};
        // The panel draws TrueType fields with one pixel between characters.
        if (GetTextExtentPoint32(memory, text.data(), static_cast<int>(text.size()), &extent))
            result = model::TextExtent{extent.cx + static_cast<LONG>(text.size()), extent.cy};
        SelectObject(memory, previous);
    }
    if (created) DeleteObject(reinterpret_cast<HGDIOBJ>(created));
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

bool CFieldKindGdiHost::KeyboardTranslationActive() const {
    return (PanelWindow().editOptions & EDIT_KEYBOARD_XLAT) != 0;
}

// Works in place on the string's buffer, so the text keeps its length.
void CFieldKindGdiHost::TranslateKbdText(int direction, std::string& text) const {
    ::TranslateKbdText(direction, text.data(), static_cast<int>(text.size()), PanelWindow());
}
