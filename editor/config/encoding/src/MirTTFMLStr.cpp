/*
 * Builds the comparison keys of texts and messages and searches them. Both kinds of object are
 * reduced to the same values, so one list can match a text with a message.
 */
#include "encoding/MirTTFMLStr.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "model/text/StaticText.h"
#include "model/fields/MsgTextField.h"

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
    // Copies no more than the key's 60 bytes; if the source is shorter, the rest stays zero and
    // still compares equal.
    std::copy_n(logFont.begin(), std::min(logFont.size(), font.size()), font.begin());
    text.PutNormalized(object.GetNormalizedText().c_str());
}

CMirTTFMLStr::CMirTTFMLStr(const CTTFMsgTextField& object, int message) : CMirTTFMLStr(object, 0, message) {}

CMirTTFMLStr::CMirTTFMLStr(const CTTFMsgTextField& object, int list, int message) {
    const auto& lists = object.GetMessageLists();
    // Checked before the list is used; a null list is refused like a bad index. The style is not
    // set here and stays 0.
    if (list < 0 || static_cast<std::size_t>(list) >= lists.size() || lists[list] == nullptr)
        throw std::out_of_range("message list index");
    const CMLStringVector& messages = lists[list]->GetStringVector();
    if (message < 0 || static_cast<std::size_t>(message) >= messages.size())
        throw std::out_of_range("message index");
    const std::array<LONG, 2> colours = object.GetColourPair();
    textColour = static_cast<DWORD>(colours[0]);
    backgroundColour = static_cast<DWORD>(colours[1]);
    object.GetLogFont(font.data());
    // A message the list holds no text for keys as an empty text.
    if (const CLightMLStringBasic* entry = messages[message]) text = *entry;
}

// The image number is left out, since a key being looked up does not have one yet.
bool CMirTTFMLStr::IsSame(const CMirTTFMLStr& other) const {
    return textColour == other.textColour && backgroundColour == other.backgroundColour && font == other.font &&
           style == other.style && std::strcmp(text.GetNormalized().GetString(), other.text.GetNormalized().GetString()) == 0;
}

CMirTTFMLStr* CMirTTFMLStrVector::FindSame(const CMirTTFMLStr& key) const {
    // Searches in order of adding. The pointer returned stays valid when keys are added later,
    // because the vector moves only the owning pointers.
    for (const auto& held : keys_)
        if (held->IsSame(key)) return held.get();
    return nullptr;
}
