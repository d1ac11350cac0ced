// The field kinds' window-side needs bound to the window layer: the metrics
// of a TrueType font through the graphics interface (a memory device context
// compatible with the screen, the font selected into it).
#pragma once

#include "model/services/FieldKindHost.h"

class CFieldKindGdiHost : public model::FieldKindHost {
public:
    std::optional<model::FontMetrics> GetTrueTypeMetrics(const model::LogFontBytes& font) const override;
    std::optional<model::TextExtent> MeasureTrueTypeText(const model::LogFontBytes& font,
                                                          std::string_view text) const override;
    // The panel font's keyboard tables, while they are loaded.
    bool KeyboardTranslationActive() const override;
    void TranslateKbdText(int direction, std::string& text) const override;
};
