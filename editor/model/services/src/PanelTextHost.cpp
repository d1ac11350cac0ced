/*
 * Converts text between panel bytes and Unicode, applies the keyboard translation and works out
 * the page rectangle, all by asking the current host. With none installed, a built-in host made on
 * first use answers.
 */
#include "modelservices/PanelTextHost.h"

#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"

namespace model {
namespace {

const PanelTextHost& BuiltInHost() {
    static const PanelTextHost host;
    return host;
}

const PanelTextHost* current = nullptr;

}  // namespace

std::u16string PanelTextHost::PanelStringToUnicode(const std::string& text) const {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) wide.push_back(PanelCharToUnicode(static_cast<BYTE>(c)));
    return wide;
}

// Narrowing can lose text: characters from 0x100 up become question marks, so converting back does
// not restore them.
std::string PanelTextHost::UnicodeToPanelString(const std::u16string& text) const {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) narrow.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return narrow;
}

const PanelTextHost& CurrentPanelTextHost() { return current ? *current : BuiltInHost(); }
void SetCurrentPanelTextHost(const PanelTextHost* host) { current = host; }

Rect GetPageRect() {
    // A rectangle from the host wins. Otherwise the height follows the page's row count, not the
    // panel's visible rows: 40 columns of width 6 give 240 across.
    if (auto rect = CurrentPanelTextHost().PageRect()) return *rect;
    const PanelDescription& panel = CurrentPanelDescription();
    return {0, 0, panel.TextColumns() * panel.CharWidth(), GetPageRowCount() * panel.CharHeight()};
}

std::string TranslateFromKeyboard(const std::string& text) {
    const PanelTextHost& host = CurrentPanelTextHost();
    if (!host.KeyboardTranslationOn() || text.empty()) return text;
    return host.TranslateKbdText(0, text);
}

// The opposite direction to TranslateFromKeyboard, told apart by the first argument. Text also
// stays as it is during a transfer or while a panel image is built.
std::string TranslateForPanel(const std::string& text) {
    const PanelTextHost& host = CurrentPanelTextHost();
    if (!host.KeyboardTranslationOn() || host.TransferRunning() || host.BuildingPanelImage() || text.empty())
        return text;
    return host.TranslateKbdText(1, text);
}

}  // namespace model
