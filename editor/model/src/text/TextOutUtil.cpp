#include "model/text/TextOutUtil.h"

#include <optional>

namespace model {
namespace {

TextDeviceFactory* textDeviceFactory = nullptr;

}  // namespace

TextDeviceFactory* CurrentTextDeviceFactory() { return textDeviceFactory; }
void SetCurrentTextDeviceFactory(TextDeviceFactory* factory) { textDeviceFactory = factory; }

}  // namespace model

CTextOutUtil::CTextOutUtil(std::string text, const model::Rect& rect, const model::LogFontBytes& font)
    : text_(std::move(text)), rect_(rect), font_(font) {
    LayOut();
}

void CTextOutUtil::SetText(std::string text) {
    text_ = std::move(text);
    LayOut();
}

void CTextOutUtil::SetFont(const model::LogFontBytes& font) {
    font_ = font;
    LayOut();
}

void CTextOutUtil::SetRect(const model::Rect& rect) {
    rect_ = rect;
    LayOut();
}

std::string CTextOutUtil::GetLine(std::size_t i) const { return i < lines_.size() ? lines_[i] : std::string(); }

void CTextOutUtil::LayOut() {
    lines_.clear();
    if (text_.empty()) return;
    model::TextDeviceFactory* factory = model::CurrentTextDeviceFactory();
    std::unique_ptr<model::TextDevice> device = factory ? factory->CreateScreenDevice() : nullptr;
    if (!device || !device->SelectFont(font_)) return;
    fontHeight_ = device->GetFontHeight();

    const LONG width = rect_.Width();
    const LONG height = rect_.Height();
    LONG total = 0;
    bool full = false;
    // The first line is always taken; later ones while they fit in height.
    auto take = [&](std::string line) {
        if (full) return;
        if (!lines_.empty() && total + fontHeight_ > height) {
            full = true;
            return;
        }
        lines_.push_back(std::move(line));
        total += fontHeight_;
    };

    std::string current;
    for (std::size_t i = 0; i < text_.size() && !full; ++i) {
        const char c = text_[i];
        if (c == '\r') {
            take(std::move(current));
            current.clear();
            if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
            continue;
        }
        std::string candidate = current + c;
        if (current.empty() || device->GetTextExtent(candidate).cx <= width) {
            current = std::move(candidate);
            continue;
        }
        const std::size_t blank = c == ' ' ? current.size() : current.rfind(' ');
        if (c == ' ') {
            take(std::move(current));
            current.clear();
        } else if (blank != std::string::npos) {
            take(current.substr(0, blank));
            current = current.substr(blank + 1) + c;
        } else {
            take(std::move(current));
            current = std::string(1, c);
        }
    }
    if (!full && !current.empty()) take(std::move(current));
}

void CTextOutUtil::Draw(model::TextDevice& device, UINT alignment) const {
    if (lines_.empty() || !device.SelectFont(font_)) return;
    device.SetClipRect(rect_);
    LONG x = rect_.left;
    UINT align = model::kTextAlignLeft;
    if (alignment == model::kTextAlignRight) {
        align = model::kTextAlignRight;
        x = rect_.right;
    } else if (alignment == model::kTextAlignCenter) {
        align = model::kTextAlignCenter;
        x = (rect_.left + rect_.right) / 2;
    }
    const UINT previous = device.SetTextAlign(align);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        const int y = rect_.top + static_cast<int>(i) * fontHeight_;
        if (device.GetTextExtent(line).cx <= rect_.Width()) {
            device.TextOut(x, y, line);
            continue;
        }
        std::vector<int> advances;
        advances.reserve(line.size());
        for (char c : line) {
            const std::optional<int> abc = device.GetCharWidthABC(static_cast<BYTE>(c));
            advances.push_back(abc ? *abc : device.GetTextExtent(std::string_view(&c, 1)).cx);
        }
        device.ExtTextOut(x, y, line, advances);
    }
    device.SetTextAlign(previous);
    device.ClearClip();
}
