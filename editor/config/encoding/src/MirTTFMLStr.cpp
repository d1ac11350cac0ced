#include "encoding/MirTTFMLStr.h"

#include <algorithm>
#include <cstring>

#include "model/StaticText.h"

namespace {
// The style byte of a TrueType text's record.
constexpr std::size_t kStyleByte = 31;
}  // namespace

CMirTTFMLStr::CMirTTFMLStr(DWORD textColour, DWORD backgroundColour, const LogFont& font, const CLightMLStringBasic& text)
    : textColour(textColour), backgroundColour(backgroundColour), font(font), text(text) {}

CMirTTFMLStr::CMirTTFMLStr(const CTTFText& object)
    : textColour(static_cast<DWORD>(object.GetTextColourValue())),
      backgroundColour(static_cast<DWORD>(object.GetBackgroundColourValue())),
      style(object.RecordByte(kStyleByte)) {
    const auto& logFont = object.GetLogFont();
    std::copy_n(logFont.begin(), std::min(logFont.size(), font.size()), font.begin());
    text.PutNormalized(object.GetNormalizedText().c_str());
}

bool CMirTTFMLStr::IsSame(const CMirTTFMLStr& other) const {
    return textColour == other.textColour && backgroundColour == other.backgroundColour && font == other.font &&
           style == other.style && std::strcmp(text.GetNormalized().GetString(), other.text.GetNormalized().GetString()) == 0;
}

CMirTTFMLStr* CMirTTFMLStrVector::FindSame(const CMirTTFMLStr& key) const {
    for (const auto& held : keys_)
        if (held->IsSame(key)) return held.get();
    return nullptr;
}
