/*
 * Supplies the host for field kinds and its default text conversion, which maps each panel byte to
 * the character of the same number and back.
 */
#include "modelservices/FieldKindHost.h"

#include <algorithm>

namespace model {
namespace {

FieldKindHost builtIn;
FieldKindHost* installed = nullptr;

}  // namespace

int FontCharTable::CountMarked() const { return static_cast<int>(std::count(used.begin(), used.end(), true)); }

std::u16string FieldKindHost::PanelStringToUnicode(std::string_view text) const {
    std::u16string wide;
    // Without the unsigned step a signed char such as 0xE4 would widen to 0xFFE4.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::string FieldKindHost::UnicodeToPanelString(std::u16string_view text) const {
    std::string narrow;
    // Characters from 256 up have no single byte and become a question mark.
    for (char16_t c : text) narrow.push_back(c < 256 ? static_cast<char>(c) : '?');
    return narrow;
}

FieldKindHost& CurrentFieldKindHost() { return installed ? *installed : builtIn; }
void SetCurrentFieldKindHost(FieldKindHost* host) { installed = host; }

}  // namespace model
