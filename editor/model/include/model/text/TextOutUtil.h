// CTextOutUtil: a text laid out into lines that fit a rectangle in a
// Windows font, and drawn there clipped and aligned. Measuring goes through
// a screen device of the installed text-device factory.
#pragma once

#include <string>
#include <vector>

#include "modelservices/Geometry.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/TextDevice.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CTextOutUtil {
public:
    CTextOutUtil(std::string text, const model::Rect& rect, const model::LogFontBytes& font);
    virtual ~CTextOutUtil() = default;

    void SetText(std::string text);
    void SetFont(const model::LogFontBytes& font);
    void SetRect(const model::Rect& rect);

    // Line i, or an empty text.
    std::string GetLine(std::size_t i) const;
    std::size_t GetLineCount() const { return lines_.size(); }
    // Draws the lines with the alignment (model::kTextAlignRight,
    // model::kTextAlignCenter, else left) clipped to the rectangle.
    void Draw(model::TextDevice& device, UINT alignment) const;

private:
    void LayOut();

    std::string text_;
    model::Rect rect_;
    model::LogFontBytes font_;
    std::vector<std::string> lines_;
    int fontHeight_ = 0;
};
