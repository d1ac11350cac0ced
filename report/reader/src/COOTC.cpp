// The touch-object model and its kind classes.
#include <string>

#include "TouchRecordReaderForm.h"
#include "rpproject/COOTCObject.h"
#include "win32ui/gdi.h"

namespace {

enum Kind { kFunctionKey, kAsciiKey, kPushButton, kIlluminated, kSwitch, kLight, kGeneric };

// States of keys, buttons and lights: one in the simple styles, none from
// the transparent style on, else two.
int buttonStates(int style) {
    if (style == 0 || style == 3) return 1;
    return style >= 8 ? 0 : 2;
}

}  // namespace

COOTC::~COOTC() {
    if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

CString COOTC::FitText(const CString& text, int width, int alignment) {
    if (width <= 0) return CString();
    const std::string all(static_cast<const char*>(text));
    const std::size_t w = static_cast<std::size_t>(width);
    std::string fitted;
    if (all.size() >= w) {
        // A longer text keeps its first characters (its last when right-aligned).
        fitted = alignment == 2 ? all.substr(all.size() - w) : all.substr(0, w);
    } else {
        const std::size_t spare = w - all.size();
        const std::size_t before = alignment == 1 ? spare / 2 : alignment == 2 ? spare : 0;
        fitted = std::string(before, ' ') + all + std::string(spare - before, ' ');
    }
    return CString(fitted.c_str());
}

int COOTC::GetFixedFontLabel(CString& text) {
    text = CString();
    if (!(placement & touchreader::common::kPanelFontPlacement)) return 0;
    text = FitText(multiLabel.IsEmpty() ? CString() : multiLabel.GetLanguage(language), columns, 1);
    return 1;
}

int COOTC::GetFixedFontLabelRows() { return placement == touchreader::common::kPanelFontPlacement ? 1 : 0; }

void COOTC::ApplyDefaultColors(int colour1) {
    const bool simple = style == 0 || style == 3;
    const bool lit = kind == kIlluminated || kind == kLight;
    const bool plain = (kind == kFunctionKey || kind == kAsciiKey || kind == kPushButton || kind == kGeneric) && simple;
    const WORD defaultColour1 = colouredPanel ? 8 : 1;
    if (colouredPanel) {
        textColour = 0;
        textBackColour = 8;
        colour[1] = colour[2] = 8;
        colour[3] = 15;
        if (lit || plain) colour[1] = 9, colour[2] = 10;
    } else {
        textColour = 0;
        textBackColour = 1;
        colour[1] = colour[2] = 1;
        colour[3] = 0;
        if (lit) colour[1] = 0, colour[2] = 1;
        else if (plain) colour[1] = 1, colour[2] = 0;
    }
    if (colour1 == -1) colour[0] = defaultColour1;
    else if (colour1 != -2) colour[0] = static_cast<WORD>(colour1);
}

void COOTCFuncKey::ResetToDefaults() {
    keyCode = 0;
    macro = 0;
}
int COOTCFuncKey::GetNumberOfStates() { return buttonStates(style); }

void COOTCPushKey::ResetToDefaults() {
    behaviour = 1;
    macro = 0;
    hasButton = false;
}
int COOTCPushKey::GetNumberOfStates() { return buttonStates(style); }

int COOTCIllumKey::GetNumberOfStates() {
    const int states = buttonStates(style);
    return states == 2 ? 4 : states;
}

void COOTCSwitchKey::ResetToDefaults() {
    positions = 2;
    current = 0;
    positionLabels = {};
}

int COOTCSwitchKey::GetFixedFontLabel(CString& text) {
    text = CString();
    if (!(placement & touchreader::common::kPanelFontPlacement)) return 0;
    // The position labels side by side, each fitted to its share of the width.
    const int share = positions > 0 ? columns / positions : 0;
    CString joined;
    for (int i = 0; i < positions && i < 4; ++i)
        joined += FitText(positionLabels[i], share, i == 0 ? 0 : i == positions - 1 ? 2 : 1);
    text = FitText(joined, columns, 0);
    return 1;
}

int COOTCSwitchKey::GetFixedFontLabelRows() { return placement & touchreader::common::kPanelFontPlacement ? 1 : 0; }

int COOTCSwitchKey::HasLabel() {
    for (int i = 0; i < positions && i < 4; ++i)
        if (!positionLabels[i].IsEmpty()) return 1;
    return 0;
}

int COOTCSwitchKey::SetSwitchPositionLabel(int position, const CString& text) {
    if (position < 0 || position >= 4) return 0;
    positionLabels[position] = text;
    return 1;
}

int COOTCSwitchKey::SetCurrentSwitchPosition(int position) {
    if (position < 0 || position >= positions) return 0;
    current = position;
    return 1;
}

void COOTCLight::ResetToDefaults() {
    light = 0;
    hasLight = false;
}
int COOTCLight::GetNumberOfStates() { return buttonStates(style); }

int COOTCOldKey::GetNumberOfStates() {
    const int states = buttonStates(style);
    return states == 2 && hasLight ? 4 : states;
}

// The older key takes the defaults of the keys.
void COOTCOldKey::ApplyDefaultColors(int colour1) { COOTC::ApplyDefaultColors(colour1); }
