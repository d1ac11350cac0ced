// The key of one TrueType text that a panel without TrueType rendering gets
// as a ready-made image: its colours, its font, its text in every language
// and its style. Two page objects with equal keys share one image number.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "pavimoconfig_export.h"
#include "CLightMLStringBasic.h"
#include "win32/types.h"

class CTTFMsgTextField;
class CTTFText;

class PAVIMOCONFIG_EXPORT CMirTTFMLStr {
public:
    static constexpr std::size_t kLogFontSize = 60;
    using LogFont = std::array<BYTE, kLogFontSize>;

    CMirTTFMLStr() = default;
    CMirTTFMLStr(DWORD textColour, DWORD backgroundColour, const LogFont& font, const CLightMLStringBasic& text);
    // The text object's colours, font and text; the style from byte 31 of
    // its record.
    explicit CMirTTFMLStr(const CTTFText& object);
    // The message field's colours and font with one message of its first
    // list, or of the list `list`; a list or message index outside the
    // field throws std::out_of_range.
    CMirTTFMLStr(const CTTFMsgTextField& object, int message);
    CMirTTFMLStr(const CTTFMsgTextField& object, int list, int message);
    virtual ~CMirTTFMLStr() = default;

    // Equal colours, font bytes, style and normalised texts.
    bool IsSame(const CMirTTFMLStr& other) const;

    DWORD textColour = 0;
    DWORD backgroundColour = 0;
    LogFont font{};
    CLightMLStringBasic text;
    DWORD imageNumber = 0;
    BYTE style = 0;
};

// The keys met so far; the preparation owns them and drops them when it
// ends.
class CMirTTFMLStrVector {
public:
    virtual ~CMirTTFMLStrVector() = default;
    // The key equal to `key`; null when none is.
    CMirTTFMLStr* FindSame(const CMirTTFMLStr& key) const;
    void Add(std::unique_ptr<CMirTTFMLStr> key) { keys_.push_back(std::move(key)); }
    std::size_t size() const { return keys_.size(); }

private:
    std::vector<std::unique_ptr<CMirTTFMLStr>> keys_;
};
